// A bundle file: an enciphered one (starting with the cipher's header) is deciphered first; the
// container is then opened and every entry read, as the loader does.
#include "FuzzSupport.h"
#include "content/AES.h"
#include "platform/ZipArchive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    fuzzsupport::UseTestCipher();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ByteBuffer bytes(size);
    std::copy(data, data + size, bytes.Data());
    std::string error;
    if (fuzzsupport::Text(data, size).starts_with(AES::AESHead) && !AES::AESDecrypt(bytes, Config::AB_KEY, error)) return 0;
    auto archive = platform::ZipArchive::Open(std::move(bytes), error);
    if (!archive) return 0;
    for (const std::string& name : archive->Names()) archive->Read(name, error);
    return 0;
}
