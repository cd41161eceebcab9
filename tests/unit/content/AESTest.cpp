/*
 * Checks the checksum, key derivation and file encryption that content bundles rest on. Fixed
 * expected values and a bundle enciphered by OpenSSL tie the results to outside implementations,
 * while the other cases write files to a temporary folder and read them back. UseTestCipher sets
 * the global Config values first wherever bundles are enciphered or deciphered.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "content/AES.h"
#include "content/AssetBundle.h"
#include "content/Crc32.h"

namespace {

using namespace content_test;

// 0xCBF43926 is the usual check value of CRC-32 for "123456789". The path's checksum is above
// 2147483647, so it holds only as an unsigned number.
TEST(Crc32, ResourceKeys) {
    EXPECT_EQ(Crc32::GetCrc32(""), 0u);
    EXPECT_EQ(Crc32::GetCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32::GetCrc32("Assets/UI/Prefab/GameDialog.prefab"), 2999844297u);
}

// The expected key was computed with Python's hashlib (make_openssl_bundle.sh prints it).
TEST(AES, KeyDerivationMatchesAnIndependentComputation) {
    auto salt = platform::Base64Decode("AAECAwQFBgcICQoLDA0ODw==").value();
    platform::AesKey key = AES::DeriveKey("Fx7kP2qa", salt);
    // 64 hex digits are 32 bytes, the key size of AES-256.
    EXPECT_EQ(platform::HexLower({reinterpret_cast<const char*>(key.data()), key.size()}),
              "beb8e2a4e9a91b3ce1887e3b042b00702445a2f1fd49873ecb42e8d48e9b13f5");
}

// The fixture was enciphered by `openssl enc -aes-256-cbc` around a zip made by Python.
TEST(AES, ReadsABundleEncipheredByOpenSsl) {
    UseTestCipher();
    auto bytes = AES::AESFileByteDecrypt(TAPMARCH_FIXTURES_DIR "/content/openssl_bundle", Config::AB_KEY);
    ASSERT_TRUE(bytes);
    std::string error;
    auto bundle = AssetBundle::Open(std::move(*bytes), error);
    ASSERT_TRUE(bundle) << error;
    // The comparison covers the order of the names as well as the names themselves.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Hello.txt", "Map.xml"}));
    EXPECT_TRUE(bundle->Contains("Map.xml"));
}

TEST(AES, RefusesFilesWithoutHeaderOrWithAWrongKey) {
    UseTestCipher();
    fs::path dir = MakeTempDir("aes");
    LogCapture log;
    // A valid zip without the header is refused.
    platform::ZipWriter writer;
    std::string error;
    writer.Add("a.txt", "a", platform::ZipWriter::Method::Store, error);
    WriteFile(dir / "plain", writer.Finish(error).value());
    EXPECT_FALSE(AES::AESFileByteDecrypt((dir / "plain").string(), Config::AB_KEY));
    EXPECT_FALSE(AES::AESFileByteDecrypt((dir / "missing").string(), Config::AB_KEY));

    WriteBundle(dir / "b", {{"a.txt", "a"}});
    log.Clear();
    // The log is cleared before this call, so the message found below can only come from the wrong
    // key. The same file opens with the right key further down, which shows that the file itself
    // is sound.
    EXPECT_FALSE(AES::AESFileByteDecrypt((dir / "b").string(), "Wrong123"));
    EXPECT_TRUE(log.HasContaining("AES-256-CBC deciphering failed"));
    // The header alone, with no ciphertext after it, has its own error message.
    WriteFile(dir / "headonly", "AESEncrypt");
    log.Clear();
    EXPECT_FALSE(AES::AESFileByteDecrypt((dir / "headonly").string(), Config::AB_KEY));
    EXPECT_TRUE(log.HasContaining("密文不得为空"));
    EXPECT_TRUE(AES::AESFileByteDecrypt((dir / "b").string(), Config::AB_KEY));
    // 16 bytes are one whole AES block, so the length gives no reason to refuse and the empty key
    // is what counts.
    platform::ByteBuffer some(16);
    EXPECT_FALSE(AES::AESDecrypt(some, "", error));
    EXPECT_EQ(error, "密钥不得为空");
    EXPECT_FALSE(AES::AESEncrypt("", Config::AB_KEY, error));
    EXPECT_EQ(error, "明文不得为空");
}

TEST(AES, FileEncryptWrapsOnceAndTheLoaderReadsIt) {
    UseTestCipher();
    fs::path dir = MakeTempDir("aes-wrap");
    WriteFile(dir / "f", "plain bytes");
    LogCapture log;
    ASSERT_TRUE(AES::AESFileEncrypt((dir / "f").string(), Config::AB_KEY));
    std::string once = ReadFile(dir / "f");
    EXPECT_EQ(once.substr(0, 10), "AESEncrypt");
    // A second run succeeds without touching the file: the header marks it as done, and only a log
    // line tells the difference. Enciphering twice would leave the loader with ciphertext after
    // one decryption.
    ASSERT_TRUE(AES::AESFileEncrypt((dir / "f").string(), Config::AB_KEY));
    EXPECT_EQ(ReadFile(dir / "f"), once);
    EXPECT_TRUE(log.Has(platform::LogLevel::Log, "已经加密过了！" + (dir / "f").string()));
    EXPECT_EQ(AES::AESFileByteDecrypt((dir / "f").string(), Config::AB_KEY).value().View(), "plain bytes");
}

}  // namespace
