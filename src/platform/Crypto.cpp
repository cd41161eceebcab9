/*
 * Wraps libdeflate and OpenSSL EVP behind functions that take byte views and return values, with
 * no state kept between calls. Checksums, digests and hexadecimal text come directly from their
 * input. The two AES functions follow one pattern: check the length, start a context, run update
 * and final, then cut the result to the bytes really written. Their failures come back as a text
 * built from OpenSSL's error queue.
 */
#include "platform/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <libdeflate.h>

#include <climits>
#include <memory>

namespace platform {

namespace {
// Lets unique_ptr free the context on every return path, including the early error returns.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Takes the earliest queued error and clears the rest, so that a later failure does not report a
// stale one. With an empty queue the text is only what.
std::string OpenSslError(const char* what) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return what;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

// N must equal the digest size of md, because EVP_Digest writes that many bytes whatever the array
// holds.
template <size_t N>
std::array<unsigned char, N> Digest(const EVP_MD* md, std::string_view bytes) {
    std::array<unsigned char, N> out{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, md, nullptr);
    return out;
}
}  // namespace

uint32_t Crc32(std::string_view bytes) { return libdeflate_crc32(0, bytes.data(), bytes.size()); }

Sha1Digest Sha1(std::string_view bytes) { return Digest<20>(EVP_sha1(), bytes); }

Md5Digest Md5(std::string_view bytes) { return Digest<16>(EVP_md5(), bytes); }

std::string HexLower(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: 0xAF gives the indexes 10 and 15 and so "af", while a signed char
    // could give a negative index.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Each 4 characters yield 3 bytes, padding included, which is the space EVP_DecodeBlock needs.
    std::string out(text.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                 reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t padding = 0;
    // "TQ==" decodes to a length of 3 with two padding characters, which leaves the single byte
    // "M".
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(length) - padding);
    return out;
}

bool AesCbcDecryptInPlace(const AesKey& key, const AesIv& iv, ByteBuffer& buffer, std::string& error) {
    // Padding adds at least one byte, so even an empty plaintext has a block of ciphertext. The
    // upper limit is there because EVP takes lengths as int.
    if (buffer.Size() == 0 || buffer.Size() % 16 != 0 || buffer.Size() > INT_MAX) {
        error = "ciphertext length " + std::to_string(buffer.Size()) + " is not a positive multiple of 16";
        return false;
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1) {
        error = OpenSslError("cannot start AES-256-CBC");
        return false;
    }
    // EVP allows the output to be the input for CBC; the final block is held back and written by
    // DecryptFinal after the padding has been checked.
    int written = 0;
    int finalWritten = 0;
    unsigned char* data = buffer.Data();
    // For 48 bytes with 5 of padding, the update writes 32 and the final step 11, so 43 remain. If
    // the final step fails, earlier blocks are already overwritten and the buffer no longer holds
    // the ciphertext.
    if (EVP_DecryptUpdate(context.get(), data, &written, data, static_cast<int>(buffer.Size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), data + written, &finalWritten) != 1) {
        error = OpenSslError("AES-256-CBC deciphering failed (wrong key or damaged data)");
        return false;
    }
    buffer.Truncate(static_cast<size_t>(written + finalWritten));
    return true;
}

std::optional<std::string> AesCbcEncrypt(const AesKey& key, const AesIv& iv, std::string_view plain, std::string& error) {
    // Keeps the length and its padding within the int that EVP counts in.
    if (plain.size() > INT_MAX - 32) {
        error = "plaintext too large";
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1) {
        error = OpenSslError("cannot start AES-256-CBC");
        return std::nullopt;
    }
    // Padding takes up to a whole block: 16 plain bytes become 32, and 20 also become 32. The
    // surplus is cut off after the final step.
    std::string out(plain.size() + 16, '\0');
    auto* outData = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_EncryptUpdate(context.get(), outData, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), outData + written, &finalWritten) != 1) {
        error = OpenSslError("AES-256-CBC enciphering failed");
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

}  // namespace platform
