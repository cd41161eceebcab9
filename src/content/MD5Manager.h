#pragma once
// File digests for the version check: MD5 as 32 lower-case hexadecimal digits.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ByteBuffer.h"

class MD5Manager {
public:
    static MD5Manager& GetInstance();
    // Nullopt (and an error logged) when the file cannot be read; that never equals a digest.
    // With read given, the bytes that were read go there (for a caller that uses them next).
    std::optional<std::string> BuildFileMd5(const std::string& filename, platform::ByteBuffer* read = nullptr) const;
    static std::string FormatMD5(std::string_view bytes);

private:
    MD5Manager() = default;
};
