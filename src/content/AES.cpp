/*
 * Turns bundle bytes into cipher text and back, with one key and IV for both directions. The
 * file-level functions handle the header and the log, and pass the bytes without the header to
 * AESDecrypt or AESEncrypt, which refuse empty input and get their key and IV from Parameters.
 * Parameters keeps its last result in function statics, so a run of bundles with one key derives
 * it once.
 */
#include "content/AES.h"

#include <cstring>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "shell/Config.h"

namespace {

struct CipherParameters {
    platform::AesKey key{};
    platform::AesIv iv{};
};

// Deriving the key costs a hundred hashes; the settings never change while the game runs, so the
// result for the last inputs is kept.
bool Parameters(const std::string& key, CipherParameters& out, std::string& error) {
    static std::string cachedKey, cachedSalt, cachedIv;
    static CipherParameters cached;
    static bool valid = false;
    if (valid && key == cachedKey && Config::AB_SALT == cachedSalt && Config::AB_IV == cachedIv) {
        out = cached;
        return true;
    }
    // Both settings are decoded and checked before cached is written, so a failure leaves the
    // previous result still matching its own inputs.
    auto salt = platform::Base64Decode(Config::AB_SALT);
    auto iv = platform::Base64Decode(Config::AB_IV);
    if (!salt) {
        error = "AB_SALT is not Base64";
        return false;
    }
    if (!iv || iv->size() != 16) {
        error = "AB_IV is not 16 bytes of Base64";
        return false;
    }
    cached.key = AES::DeriveKey(key, *salt);
    std::memcpy(cached.iv.data(), iv->data(), 16);
    cachedKey = key;
    cachedSalt = Config::AB_SALT;
    cachedIv = Config::AB_IV;
    valid = true;
    out = cached;
    return true;
}

}  // namespace

platform::AesKey AES::DeriveKey(std::string_view password, std::string_view salt) {
    std::string input(password);
    input.append(salt);
    platform::Sha1Digest b = platform::Sha1(input);
    // The first digest is of password plus salt; i then runs from 1 to 98, so 98 more make 99 in
    // all.
    for (int i = 1; i < 99; ++i) b = platform::Sha1({reinterpret_cast<const char*>(b.data()), b.size()});
    std::string_view bView(reinterpret_cast<const char*>(b.data()), b.size());
    platform::Sha1Digest first = platform::Sha1(bView);
    platform::Sha1Digest second = platform::Sha1("1" + std::string(bView));
    platform::AesKey key{};
    // A SHA-1 digest has 20 bytes: the first fills key bytes 0 to 19, and the leading 12 bytes of
    // the second fill 20 to 31.
    std::memcpy(key.data(), first.data(), 20);
    std::memcpy(key.data() + 20, second.data(), 12);
    return key;
}

bool AES::AESDecrypt(platform::ByteBuffer& data, const std::string& key, std::string& error) {
    if (data.Empty()) {
        error = "密文不得为空";
        return false;
    }
    if (key.empty()) {
        error = "密钥不得为空";
        return false;
    }
    CipherParameters parameters;
    if (!Parameters(key, parameters, error)) return false;
    return platform::AesCbcDecryptInPlace(parameters.key, parameters.iv, data, error);
}

std::optional<std::string> AES::AESEncrypt(std::string_view data, const std::string& key, std::string& error) {
    if (data.empty()) {
        error = "明文不得为空";
        return std::nullopt;
    }
    if (key.empty()) {
        error = "密钥不得为空";
        return std::nullopt;
    }
    CipherParameters parameters;
    if (!Parameters(key, parameters, error)) return std::nullopt;
    return platform::AesCbcEncrypt(parameters.key, parameters.iv, data, error);
}

std::optional<platform::ByteBuffer> AES::AESFileByteDecrypt(const std::string& path, const std::string& key) {
    auto file = platform::ReadFileBytes(path);
    if (!file) return std::nullopt;
    return AESByteDecrypt(std::move(*file), path, key);
}

std::optional<platform::ByteBuffer> AES::AESByteDecrypt(platform::ByteBuffer file, const std::string& path, const std::string& key) {
    // A plain, unenciphered file is refused even when its content would open.
    if (!file.View().starts_with(AESHead)) return std::nullopt;
    // The header has to go first, since the cipher text starts at byte 10. A file of the header
    // alone becomes empty data here, which AESDecrypt refuses, and that is logged.
    file.DropFront(AESHead.size());
    std::string error;
    if (!AESDecrypt(file, key, error)) {
        platform::LogError(error + ": " + path);
        return std::nullopt;
    }
    return file;
}

bool AES::AESFileEncrypt(const std::string& path, const std::string& key) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    auto content = fileSystem.ReadFile(path);
    if (!content) return false;
    // At most the first 10 bytes are compared, and a shorter file simply differs. A second run
    // thus succeeds without enciphering the file twice.
    if (content->compare(0, AESHead.size(), AESHead) == 0) {
        platform::LogInfo("已经加密过了！" + path);
        return true;
    }
    std::string error;
    auto cipher = AESEncrypt(*content, key, error);
    if (!cipher) {
        platform::LogError(error + ": " + path);
        return false;
    }
    return fileSystem.WriteFileAtomic(path, std::string(AESHead) + *cipher);
}
