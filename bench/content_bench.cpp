// Content loading: opening a 20 MB bundle (read, decipher, open the container) beside OpenSSL's
// raw AES-256-CBC deciphering of the same bytes, and LoadResource of an already cached asset.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "content/AES.h"
#include "content/AssetBundle.h"
#include "content/AssetBundleConfig.h"
#include "content/AssetBundleManager.h"
#include "content/Crc32.h"
#include "content/ResourceManager.h"
#include "content/TextAsset.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"
#include "shell/Config.h"

namespace {

namespace fs = std::filesystem;
// 20 x 1,048,576 = 20,971,520 bytes, which splits evenly into the twenty entries made below.
constexpr size_t kBundleBytes = 20u << 20;

// Shared fixture: the bundle as a file for the complete path, and its cipher, key and IV in memory
// for the bare OpenSSL run.
struct BigBundle {
    fs::path dir;
    std::string file;
    std::string cipher;  // the file without its header
    platform::AesKey key{};
    platform::AesIv iv{};

    BigBundle() {
        // These settings come first because the enciphering and the key derivation below depend on
        // them.
        Config::AB_KEY = "Bench123";
        Config::AB_SALT = "AAECAwQFBgcICQoLDA0ODw==";
        Config::AB_IV = "ZmVkY2JhOTg3NjU0MzIxMA==";
        platform::Log::GetInstance().SetEchoToStderr(false);
        dir = fs::temp_directory_path() / "tapmarch-content-bench";
        fs::create_directories(dir);
        // Images and sounds dominate bundle size and are stored uncompressed: random bytes in
        // stored entries stand for them.
        std::mt19937 random(42);
        platform::ZipWriter writer;
        std::string error;
        for (int i = 0; i < 20; ++i) {
            std::string bytes(kBundleBytes / 20, '\0');
            // The cast keeps the low eight bits of each number, and the fixed seed repeats the
            // same bytes in every run.
            for (char& c : bytes) c = static_cast<char>(random());
            writer.Add("image" + std::to_string(i) + ".png", std::move(bytes), platform::ZipWriter::Method::Store, error);
        }
        std::string zip = writer.Finish(error).value();
        cipher = AES::AESEncrypt(zip, Config::AB_KEY, error).value();
        file = (dir / "image_").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a benchmark reads it.
        std::ofstream(file, std::ios::binary) << AES::AESHead << cipher;
        key = AES::DeriveKey(Config::AB_KEY, platform::Base64Decode(Config::AB_SALT).value());
        auto ivBytes = platform::Base64Decode(Config::AB_IV).value();
        // Copies as many bytes as were decoded, so the setting must fit iv: 24 Base64 characters,
        // two of them padding, give 18 - 2 = 16 bytes, one AES block.
        std::copy(ivBytes.begin(), ivBytes.end(), iv.begin());
    }
};

// Built on the first call and then reused; each benchmark here calls it before its timed loop,
// which keeps the setup out of the figures.
BigBundle& Bundle() {
    static BigBundle bundle;
    return bundle;
}

void BM_RawAes256CbcDecrypt(benchmark::State& state) {
    BigBundle& bundle = Bundle();
    std::vector<unsigned char> out(bundle.cipher.size());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int written = 0, last = 0;
        // Starts the CBC chain again from the IV; without it, a pass would not begin from the
        // state the cipher text needs.
        EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, bundle.key.data(), bundle.iv.data());
        EVP_DecryptUpdate(context, out.data(), &written, reinterpret_cast<const unsigned char*>(bundle.cipher.data()),
                          static_cast<int>(bundle.cipher.size()));
        // Update holds back the last block until Final checks its padding, so the rest goes after
        // the bytes already written: of 32 cipher bytes, Update gives 16 and Final at most 15
        // more.
        EVP_DecryptFinal_ex(context, out.data() + written, &last);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bundle.cipher.size()));
}
BENCHMARK(BM_RawAes256CbcDecrypt)->Unit(benchmark::kMillisecond);

void BM_OpenBundle20MB(benchmark::State& state) {
    BigBundle& bundle = Bundle();
    for (auto _ : state) {
        auto bytes = AES::AESFileByteDecrypt(bundle.file, Config::AB_KEY);
        std::string error;
        // Opening takes over the buffer, so each pass has to read and decipher the file anew.
        auto opened = AssetBundle::Open(std::move(*bytes), error);
        // Looking up one of image0 to image19 shows that the container's entries were found too.
        if (!opened || !opened->Contains("image7.png")) state.SkipWithError("bundle did not open");
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (bundle.cipher.size() + AES::AESHead.size())));
}
BENCHMARK(BM_OpenBundle20MB)->Unit(benchmark::kMillisecond);

// The parts of opening, to show where the time goes.
void BM_OpenBundle20MB_ReadOnly(benchmark::State& state) {
    BigBundle& bundle = Bundle();
    for (auto _ : state) benchmark::DoNotOptimize(platform::ReadFileBytes(bundle.file, AES::AESHead.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bundle.cipher.size()));
}
BENCHMARK(BM_OpenBundle20MB_ReadOnly)->Unit(benchmark::kMillisecond);

void BM_LoadResourceCached(benchmark::State& state) {
    BigBundle& bundle = Bundle();
    const std::string path = "Assets/Game/Csv/Prop.csv";
    {
        platform::ZipWriter writer;
        std::string error;
        writer.Add("Prop.csv", "id,name\n1,gold\n", platform::ZipWriter::Method::Deflate, error);
        std::string zip = writer.Finish(error).value();
        std::ofstream(bundle.dir / "csv_Prop", std::ios::binary) << AES::AESHead << AES::AESEncrypt(zip, Config::AB_KEY, error).value();
        // The bundle and entry names must match the file and zip entry written above, and the
        // checksum is of the same path that is loaded below.
        AssetBundleConfig config{"1.0.0", {{path, Crc32::GetCrc32(path), "csv_Prop", "Prop.csv", {}}}};
        std::ofstream(bundle.dir / "AssetBundleConfig.xml") << config.ToXml();
    }
    auto& manager = AssetBundleManager::GetInstance();
    manager.SetBundleRoot(bundle.dir.string() + "/");
    manager.LoadAssetBundleConfig();
    auto& resources = ResourceManager::GetInstance();
    // The first load, outside the timing, fills the cache; if it fails, the skip keeps the loop
    // from running.
    if (!resources.LoadResource<TextAsset>(path)) state.SkipWithError("asset did not load");
    for (auto _ : state) benchmark::DoNotOptimize(resources.LoadResource<TextAsset>(path));
}
BENCHMARK(BM_LoadResourceCached);

}  // namespace
