#pragma once
// The cryptographic primitives the content needs: CRC-32 (zlib), SHA-1, MD5 and AES-256-CBC with
// PKCS#7 padding (OpenSSL EVP), and Base64 for keys kept as text. Never hand-rolled.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ByteBuffer.h"

namespace platform {

using Sha1Digest = std::array<unsigned char, 20>;
using Md5Digest = std::array<unsigned char, 16>;
using AesKey = std::array<unsigned char, 32>;
using AesIv = std::array<unsigned char, 16>;

// The standard CRC-32 (IEEE 802.3, reflected EDB88320); 0 for no bytes.
uint32_t Crc32(std::string_view bytes);

Sha1Digest Sha1(std::string_view bytes);
Md5Digest Md5(std::string_view bytes);

// Lower-case hexadecimal, two digits per byte, no separators.
std::string HexLower(std::string_view bytes);

// Standard Base64 (with padding); nullopt for text that is not Base64.
std::optional<std::string> Base64Decode(std::string_view text);

// Deciphers bytes [0, size) of the buffer in place and shortens it by the padding. Returns false
// and sets error for a length that is no multiple of the block or for bad padding (a wrong key).
bool AesCbcDecryptInPlace(const AesKey& key, const AesIv& iv, ByteBuffer& buffer, std::string& error);

// Enciphers plain bytes; the result is longer by the padding (1..16 bytes).
std::optional<std::string> AesCbcEncrypt(const AesKey& key, const AesIv& iv, std::string_view plain, std::string& error);

}  // namespace platform
