#pragma once
// Zip archives held in memory: the container format of the asset bundles. The central directory
// is read here straight from the byte buffer (one pass, entries found by name through a hash of
// views into the buffer); libzip writes archives in memory without time stamps, so the same
// entries always give the same bytes. Entries are inflated and checked with libdeflate, whose
// inflate and CRC-32 measured several times zlib's on the game's bundles (docs/benchmarks.md).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ByteBuffer.h"

struct zip;
struct zip_source;
struct libdeflate_decompressor;

namespace platform {

class ZipArchive {
public:
    // Takes the bytes (they must outlive the archive, so it owns them). Returns nullptr and sets
    // error when the bytes are no zip archive.
    static std::unique_ptr<ZipArchive> Open(ByteBuffer bytes, std::string& error);
    // mktime and localtime read the zone file again at every call while TZ is unset; TZ naming
    // that same file lets it be read once. Call before any thread starts: it sets the environment.
    static void PinLocalTimeZone();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // No asset is larger; an entry that claims more is refused without allocating it.
    static constexpr uint64_t kMaxEntryBytes = 64u << 20;

    bool Contains(const std::string& name) const;
    // The entry's uncompressed bytes, or nullopt when there is no such entry or it is damaged
    // (claims more than kMaxEntryBytes, inflates to more or fewer bytes than it claims, fails its
    // CRC-32) or is neither stored nor deflated.
    std::optional<std::string> Read(const std::string& name, std::string& error) const;
    std::vector<std::string> Names() const;

private:
    ZipArchive() = default;
    // An entry as the central directory describes it.
    struct Entry {
        std::string_view name;  // in the buffer
        uint64_t size;
        uint64_t compressedSize;
        uint64_t localHeader;  // offset of the entry's local header
        uint32_t crc;
        uint16_t method;
        uint16_t flags;
    };
    // Reads the end record and the central directory; false (and error) when they are not sound.
    bool ReadDirectory(std::string& error);
    // The entry's compressed bytes in the buffer, past its local header; nullptr (and error)
    // when the local header is missing or the bytes would run past the directory.
    const unsigned char* EntryData(const Entry& entry, std::string& error) const;

    ByteBuffer mBytes;
    std::vector<Entry> mEntries;  // in directory order
    std::unordered_map<std::string_view, size_t> mByName;  // the first entry of each name
    uint64_t mDirectoryOffset = 0;  // entries' data end before the directory
    mutable libdeflate_decompressor* mInflater = nullptr;  // made at the first deflated entry
};

class ZipWriter {
public:
    enum class Method { Store, Deflate };
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries are written in the order added. False (with error) for a duplicate or bad name.
    bool Add(const std::string& name, std::string bytes, Method method, std::string& error);
    // The finished archive; the writer cannot be used after this.
    std::optional<std::string> Finish(std::string& error);

private:
    zip_source* mSource = nullptr;
    zip* mZip = nullptr;
    std::vector<std::unique_ptr<std::string>> mEntryBytes;  // kept alive until the archive is written
};

}  // namespace platform
