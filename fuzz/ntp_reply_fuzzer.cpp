// A reply of the network time server.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "shell/WorldTimeManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

// Neither the result nor the error is looked at: inputs of any length, even zero, only have to
// come back from the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> reply(data, data + size);
    uint64_t msSince1900 = 0;
    std::string error;
    ReadNtpTransmitTime(reply, msSince1900, error);
    return 0;
}
