#pragma once
// The cipher of the bundle files: the 10-byte header "AESEncrypt", then AES-256-CBC with PKCS#7
// padding. The 32-byte key is derived from the text key with an iterated SHA-1 over the key and
// the salt; salt and IV are the deployment settings AB_SALT and AB_IV (Base64), read from Config.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ByteBuffer.h"
#include "platform/Crypto.h"

struct AES {
    static constexpr std::string_view AESHead = "AESEncrypt";

    // B = SHA-1 applied 99 times, first to (password + salt); key = SHA-1(B) followed by the first
    // 12 bytes of SHA-1("1" + B).
    static platform::AesKey DeriveKey(std::string_view password, std::string_view salt);

    // The deciphered content of a bundle file, or nullopt: silently when it is missing or lacks
    // the header (the caller reports the bundle), logged when it cannot be read or deciphered.
    // The file is opened once.
    static std::optional<platform::ByteBuffer> AESFileByteDecrypt(const std::string& path, const std::string& key);
    // The same for a bundle file's bytes read already (path only names it in the log).
    static std::optional<platform::ByteBuffer> AESByteDecrypt(platform::ByteBuffer file, const std::string& path, const std::string& key);
    // Deciphers in place; false with error set for empty data, an empty key or a failed cipher.
    static bool AESDecrypt(platform::ByteBuffer& data, const std::string& key, std::string& error);

    // Wraps a plain file in place (header + cipher text); a file that has the header is left.
    static bool AESFileEncrypt(const std::string& path, const std::string& key);
    static std::optional<std::string> AESEncrypt(std::string_view data, const std::string& key, std::string& error);
};
