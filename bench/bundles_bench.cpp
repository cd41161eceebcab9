// The game's own bundles, packed from assets/ as the build packs them: every bundle file read,
// deciphered and opened, every entry read, inflated and checked. Beside it in the same run: the
// former way of reading entries (libzip's own inflate and check, both zlib), OpenSSL's raw
// AES-256-CBC of the same files, and zlib against libdeflate for inflate and CRC-32 alone.
//
//     build-release/bench/bundles_bench
//     bench/scripts/ratios.py bundles     (the figures beside their references, with the ratios)
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "content/AES.h"
#include "content/BundleBuilder.h"
#include "content/BundleMap.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"
#include "shell/Config.h"

namespace {

namespace fs = std::filesystem;

// Opens a zip archive held in memory and hands each entry, read and inflated by libzip, to use.
template <typename Use>
void ForEachEntry(const platform::ByteBuffer& zipBytes, Use&& use) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zipBytes.Data(), zipBytes.Size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_index(archive, index, 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        use(archive, index, stat, std::move(bytes));
    }
    zip_discard(archive);
}

struct RealBundles {
    std::vector<std::string> files;
    int64_t fileBytes = 0;
    std::vector<platform::ByteBuffer> plain;  // each bundle deciphered: a zip archive
    struct Deflated {
        std::string raw;
        size_t size;
    };
    std::vector<Deflated> deflated;  // the raw deflate streams of every compressed entry
    std::vector<std::string> entries;  // every entry's bytes
    int64_t entryBytes = 0, deflatedOutBytes = 0;

    RealBundles() {
        platform::ZipArchive::PinLocalTimeZone();  // as the game's start does
        platform::Log::GetInstance().SetEchoToStderr(false);
        Config::AB_KEY = "Bench123";
        Config::AB_SALT = "AAECAwQFBgcICQoLDA0ODw==";
        Config::AB_IV = "ZmVkY2JhOTg3NjU0MzIxMA==";
        const std::string assets = TAPMARCH_SOURCE_DIR "/assets";
        const fs::path out = fs::temp_directory_path() / "tapmarch-bundles-bench";
        fs::remove_all(out);
        fs::create_directories(out);
        std::vector<std::string> errors;
        auto mapText = platform::FileSystem::GetInstance().ReadFile(assets + "/BundleMap.txt");
        auto map = BundleMap::Parse(*mapText, "BundleMap.txt", errors);
        BundleBuildResult built = BundleBuilder::Build(*map, {assets, out.string(), "1.0"});
        for (const BuiltBundle& bundle : built.bundles) {
            files.push_back((out / bundle.name).string());
            fileBytes += static_cast<int64_t>(bundle.bytes);
            plain.push_back(AES::AESFileByteDecrypt(files.back(), Config::AB_KEY).value());
            ReadRawEntries(plain.back());
        }
    }

    void ReadRawEntries(const platform::ByteBuffer& zipBytes) {
        ForEachEntry(zipBytes, [&](zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, std::string&& bytes) {
            entryBytes += static_cast<int64_t>(bytes.size());
            entries.push_back(std::move(bytes));
            if (stat.comp_method != ZIP_CM_DEFLATE) return;
            std::string raw(stat.comp_size, '\0');
            zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
            zip_fread(file, raw.data(), raw.size());
            zip_fclose(file);
            deflated.push_back({std::move(raw), stat.size});
            deflatedOutBytes += static_cast<int64_t>(stat.size);
        });
    }
};

RealBundles& Bundles() {
    static RealBundles bundles;
    return bundles;
}

// What the game does with each bundle: one read of the file, decipher, open, read every entry.
void BM_RealBundlesEveryEntry(benchmark::State& state) {
    RealBundles& bundles = Bundles();
    for (auto _ : state) {
        for (const std::string& file : bundles.files) {
            auto bytes = AES::AESFileByteDecrypt(file, Config::AB_KEY);
            std::string error;
            auto archive = platform::ZipArchive::Open(std::move(*bytes), error);
            for (const std::string& name : archive->Names()) benchmark::DoNotOptimize(archive->Read(name, error));
        }
    }
    state.SetBytesProcessed(state.iterations() * bundles.fileBytes);
    state.counters["bundles"] = static_cast<double>(bundles.files.size());
}
BENCHMARK(BM_RealBundlesEveryEntry)->Unit(benchmark::kMillisecond);

// The former way of the same: the file opened for its header and again for its bytes, entries
// inflated and checked by libzip (zlib).
void BM_RealBundlesEveryEntryFormerWay(benchmark::State& state) {
    RealBundles& bundles = Bundles();
    for (auto _ : state) {
        for (const std::string& file : bundles.files) {
            benchmark::DoNotOptimize(platform::FileSystem::GetInstance().Exists(file));
            std::string head(AES::AESHead.size(), '\0');
            if (FILE* f = std::fopen(file.c_str(), "rb")) {
                benchmark::DoNotOptimize(std::fread(head.data(), 1, head.size(), f));
                std::fclose(f);
            }
            auto bytes = platform::ReadFileBytes(file);
            bytes->DropFront(AES::AESHead.size());
            std::string error;
            AES::AESDecrypt(*bytes, Config::AB_KEY, error);
            ForEachEntry(*bytes, [](zip_t*, zip_uint64_t, const zip_stat_t&, std::string&& out) {
                benchmark::DoNotOptimize(out.data());
            });
        }
    }
    state.SetBytesProcessed(state.iterations() * bundles.fileBytes);
}
BENCHMARK(BM_RealBundlesEveryEntryFormerWay)->Unit(benchmark::kMillisecond);

// The cipher alone over the same bundles' bytes (OpenSSL, through the game's own call).
void BM_RealBundlesRawAes(benchmark::State& state) {
    RealBundles& bundles = Bundles();
    std::vector<std::string> ciphers;
    for (const std::string& file : bundles.files) ciphers.push_back(*platform::FileSystem::GetInstance().ReadFile(file));
    for (auto _ : state) {
        for (const std::string& cipher : ciphers) {
            platform::ByteBuffer buffer(cipher.size() - AES::AESHead.size());
            std::memcpy(buffer.Data(), cipher.data() + AES::AESHead.size(), buffer.Size());
            std::string error;
            benchmark::DoNotOptimize(AES::AESDecrypt(buffer, Config::AB_KEY, error));
        }
    }
    state.SetBytesProcessed(state.iterations() * bundles.fileBytes);
}
BENCHMARK(BM_RealBundlesRawAes)->Unit(benchmark::kMillisecond);

void BM_InflateZlib(benchmark::State& state) {
    RealBundles& bundles = Bundles();
    std::string out;
    for (auto _ : state) {
        for (const auto& entry : bundles.deflated) {
            out.resize(entry.size);
            z_stream stream{};
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.raw.data()));
            stream.avail_in = static_cast<uInt>(entry.raw.size());
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            benchmark::DoNotOptimize(inflate(&stream, Z_FINISH));
            inflateEnd(&stream);
        }
    }
    state.SetBytesProcessed(state.iterations() * bundles.deflatedOutBytes);
}
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMicrosecond);

void BM_InflateLibdeflate(benchmark::State& state) {
    RealBundles& bundles = Bundles();
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    std::string out;
    for (auto _ : state) {
        for (const auto& entry : bundles.deflated) {
            out.resize(entry.size);
            benchmark::DoNotOptimize(
                libdeflate_deflate_decompress(inflater, entry.raw.data(), entry.raw.size(), out.data(), out.size(), nullptr));
        }
    }
    libdeflate_free_decompressor(inflater);
    state.SetBytesProcessed(state.iterations() * bundles.deflatedOutBytes);
}
BENCHMARK(BM_InflateLibdeflate)->Unit(benchmark::kMicrosecond);

void BM_Crc32Zlib(benchmark::State& state) {
    RealBundles& bundles = Bundles();
    for (auto _ : state)
        for (const std::string& entry : bundles.entries)
            benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(entry.data()), static_cast<uInt>(entry.size())));
    state.SetBytesProcessed(state.iterations() * bundles.entryBytes);
}
BENCHMARK(BM_Crc32Zlib)->Unit(benchmark::kMicrosecond);

void BM_Crc32Libdeflate(benchmark::State& state) {
    RealBundles& bundles = Bundles();
    for (auto _ : state)
        for (const std::string& entry : bundles.entries) benchmark::DoNotOptimize(libdeflate_crc32(0, entry.data(), entry.size()));
    state.SetBytesProcessed(state.iterations() * bundles.entryBytes);
}
BENCHMARK(BM_Crc32Libdeflate)->Unit(benchmark::kMicrosecond);

}  // namespace
