/*
 * Checks the digest, Base64 and AES-CBC routines against known values and against input they must
 * refuse. The helpers convert between hex text and raw bytes, so that keys, cipher texts and
 * digests can stand in the tests as readable literals. Deciphering works in place on a ByteBuffer,
 * which is why the AES tests first copy the cipher text string into one.
 */
#include <gtest/gtest.h>

#include "platform/Crypto.h"

namespace {

std::string Hex(std::string_view bytes) { return platform::HexLower(bytes); }
template <size_t N>
std::string Hex(const std::array<unsigned char, N>& bytes) {
    return platform::HexLower({reinterpret_cast<const char*>(bytes.data()), N});
}
// Takes two digits per byte, so "0a1" gives the single byte 0x0a: a lone last digit is dropped.
// std::stoi throws on a pair that holds no hex number.
std::string Unhex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}
// The text must stand for at most N bytes, since std::copy does not check the room in the array. A
// shorter text leaves zeros at the end.
template <size_t N>
std::array<unsigned char, N> Array(std::string_view hex) {
    std::string bytes = Unhex(hex);
    std::array<unsigned char, N> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

TEST(Crypto, StandardCheckValues) {
    EXPECT_EQ(platform::Crc32(""), 0u);
    EXPECT_EQ(platform::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(platform::Crc32("Assets/UI/Prefab/GameDialog.prefab"), 2999844297u);
    EXPECT_EQ(Hex(platform::Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hex(platform::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(platform::Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Crypto, Base64DecodesPaddedTextAndRefusesOther) {
    EXPECT_EQ(platform::Base64Decode("AAECAwQFBgcICQoLDA0ODw==").value(), Unhex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(platform::Base64Decode("YWJj").value(), "abc");
    EXPECT_EQ(platform::Base64Decode("YWI=").value(), "ab");
    // Three characters without their "=" are refused, although "YWI=" above decodes; the next text
    // has the right length but a character outside the alphabet.
    EXPECT_FALSE(platform::Base64Decode("YWJ").has_value());
    EXPECT_FALSE(platform::Base64Decode("Y!Jj").has_value());
}

// NIST SP 800-38A, F.2.5/F.2.6 (CBC-AES256): the padded cipher text starts with the published
// blocks, and deciphering gives the plain text back without the padding.
TEST(Crypto, AesCbcMatchesThePublishedVectors) {
    auto key = Array<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto iv = Array<16>("000102030405060708090a0b0c0d0e0f");
    std::string plain = Unhex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    std::string error;
    auto cipher = platform::AesCbcEncrypt(key, iv, plain, error);
    ASSERT_TRUE(cipher) << error;
    ASSERT_EQ(cipher->size(), 48u);  // one whole block of padding
    EXPECT_EQ(Hex(cipher->substr(0, 32)), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");

    platform::ByteBuffer buffer(cipher->size());
    std::copy(cipher->begin(), cipher->end(), buffer.Data());
    ASSERT_TRUE(platform::AesCbcDecryptInPlace(key, iv, buffer, error)) << error;
    // Equal only if deciphering also cut the view from 48 bytes to 32, dropping the padding block.
    EXPECT_EQ(buffer.View(), plain);
}

TEST(Crypto, AesDecryptRefusesWrongKeyAndBadLengths) {
    auto key = Array<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto iv = Array<16>("000102030405060708090a0b0c0d0e0f");
    std::string error;
    auto cipher = platform::AesCbcEncrypt(key, iv, "some bundle bytes", error).value();
    auto wrong = key;
    // CBC carries no checksum, so a wrong key shows only in padding that makes no sense. Key, IV
    // and text are fixed, so the outcome is the same on every run.
    wrong[0] ^= 1;
    platform::ByteBuffer buffer(cipher.size());
    std::copy(cipher.begin(), cipher.end(), buffer.Data());
    EXPECT_FALSE(platform::AesCbcDecryptInPlace(wrong, iv, buffer, error));
    EXPECT_FALSE(error.empty());

    // Padded cipher text is a multiple of 16 bytes and at least one block long: 15 and 17 break
    // the first rule, 0 the second.
    for (size_t size : {size_t(0), size_t(15), size_t(17)}) {
        platform::ByteBuffer odd(size);
        for (size_t i = 0; i < size; ++i) odd.Data()[i] = 0;
        EXPECT_FALSE(platform::AesCbcDecryptInPlace(key, iv, odd, error)) << size;
    }
}

}  // namespace
