// An element state file. The form has one spelling per state, so a state that reads must write
// back to the same bytes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "map/BinarySerializeOpt.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes = fuzzsupport::Text(data, size);
    std::string error;
    auto state = BinarySerializeOpt::DecodeElementState(bytes, error);
    if (state && BinarySerializeOpt::EncodeElementState(*state) != bytes) std::abort();
    return 0;
}
