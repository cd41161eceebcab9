/*
 * Reads a whole file into memory and returns its MD5 as text, optionally handing the bytes on to
 * spare a second read.
 */
#include "content/MD5Manager.h"

#include "platform/ByteBuffer.h"
#include "platform/Crypto.h"
#include "platform/Log.h"

MD5Manager& MD5Manager::GetInstance() {
    static MD5Manager instance;
    return instance;
}

std::optional<std::string> MD5Manager::BuildFileMd5(const std::string& filename, platform::ByteBuffer* read) const {
    auto bytes = platform::ReadFileBytes(filename);
    if (!bytes) {
        platform::LogError("BuildFileMd5: cannot read " + filename);
        return std::nullopt;
    }
    platform::Md5Digest digest = platform::Md5(bytes->View());
    // Moved only after hashing, since the move gives the buffer away; on a failed read the
    // caller's buffer is left untouched.
    if (read) *read = std::move(*bytes);
    return FormatMD5({reinterpret_cast<const char*>(digest.data()), digest.size()});
}

std::string MD5Manager::FormatMD5(std::string_view bytes) { return platform::HexLower(bytes); }
