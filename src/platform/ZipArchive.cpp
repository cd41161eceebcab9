/*
 * Reads zip archives held in memory with its own directory parser and libdeflate, and writes them
 * through libzip. Open takes over the bytes and indexes the central directory once; Read then
 * looks an entry up, bounds its sizes, finds its data and checks the CRC. The writer collects
 * entries with Add and produces the archive in Finish, after which it takes no more. Both sides
 * treat an empty byte string as an archive without entries.
 */
#include "platform/ZipArchive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <stdexcept>

#include <libdeflate.h>
#include <zip.h>

#include "platform/Crypto.h"
#include "platform/LittleEndian.h"

namespace platform {

namespace {
// 1980-01-01 00:00:00, the first moment a zip entry can carry: a fixed stamp keeps output stable.
constexpr zip_uint16_t kDosTime = 0;
// DOS dates hold the years since 1980 from bit 9, the month from bit 5 and the day below: month 1,
// day 1 gives 32 + 1 = 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint64_t kMaxExpansion = 1032;
}  // namespace

const uint64_t ZipArchive::kMaxEntryBytes;

// A TZ that is already set is kept. setenv changes the environment of the whole process, so this
// belongs before other threads start.
void ZipArchive::PinLocalTimeZone() {
#ifndef __EMSCRIPTEN__  // the browser's zone comes from the page, not from a file
    if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
    tzset();
#endif
}

// Only the directory is checked here; damage within an entry's data shows when that entry is read.
std::unique_ptr<ZipArchive> ZipArchive::Open(ByteBuffer bytes, std::string& error) {
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->mBytes = std::move(bytes);
    if (!archive->ReadDirectory(error)) return nullptr;
    return archive;
}

// Fills mEntries and mByName from the central directory. Entry names are views into mBytes, so
// those bytes must stay unchanged as long as the archive lives.
bool ZipArchive::ReadDirectory(std::string& error) {
    const std::string_view bytes = mBytes.View();
    auto u16 = [bytes](size_t at) { return GetLittle<uint16_t>(bytes, at); };
    auto u32 = [bytes](size_t at) { return GetLittle<uint32_t>(bytes, at); };
    // The end record (22 bytes and a comment of at most 65,535) closes the archive; its comment
    // must reach exactly to the end, so that a signature inside a comment is not taken for it.
    constexpr size_t kEndSize = 22;
    if (bytes.empty()) return true;  // what the writer gives for no entries
    if (bytes.size() < kEndSize) {
        error = "not a zip archive";
        return false;
    }
    size_t end = std::string_view::npos;
    // The lowest place the end record can start. For 100 bytes it is 78 - min(78, 65535) = 0; for
    // 100,000 bytes it is 99,978 - 65,535 = 34,443.
    const size_t lowest = bytes.size() - kEndSize - std::min<size_t>(bytes.size() - kEndSize, 0xFFFF);
    // Searches backwards from the last possible place. The decrement happens within the test, so
    // lowest itself is still tried and an index of 0 ends the loop without wrapping into the body.
    for (size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
        if (u32(at) == 0x06054b50u && at + kEndSize + u16(at + 20) == bytes.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos) {
        error = "not a zip archive";
        return false;
    }
    const uint32_t count = u16(end + 10), directorySize = u32(end + 12), directoryOffset = u32(end + 16);
    // The disk number, the directory's disk and the count on this disk: in a single-file archive
    // the first two are 0 and the third equals the total.
    if (u16(end + 4) != 0 || u16(end + 6) != 0 || u16(end + 8) != count) {
        error = "multi-disk zip archives are not supported";
        return false;
    }
    // Zip64 archives put these all-ones values in the old fields and keep the real ones elsewhere,
    // so they must not be used as sizes.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
        error = "zip64 archives are not supported";
        return false;
    }
    // The offset is tested first, so that the subtraction cannot wrap below zero.
    if (directoryOffset > end || directorySize > end - directoryOffset) {
        error = "zip archive directory lies beyond the archive";
        return false;
    }
    // EntryData uses this as the upper bound for local headers and entry data, which must lie
    // before the directory.
    mDirectoryOffset = directoryOffset;
    mEntries.reserve(count);
    mByName.reserve(count);
    const size_t directoryEnd = directoryOffset + directorySize;
    size_t at = directoryOffset;
    for (uint32_t i = 0; i < count; ++i) {
        constexpr size_t kHeaderSize = 46;
        // at never passes directoryEnd, because each step forward was checked against the bytes
        // left; the subtraction therefore cannot wrap.
        if (directoryEnd - at < kHeaderSize || u32(at) != 0x02014b50u) {
            error = "zip archive directory is damaged at entry " + std::to_string(i);
            return false;
        }
        // A record is 46 fixed bytes, then name, extra field and comment. A 5-byte name with
        // neither of the others makes the next record start 51 bytes on.
        const size_t nameLength = u16(at + 28), variable = nameLength + u16(at + 30) + u16(at + 32);
        if (directoryEnd - at - kHeaderSize < variable) {
            error = "zip archive directory is damaged at entry " + std::to_string(i);
            return false;
        }
        Entry entry{bytes.substr(at + kHeaderSize, nameLength), u32(at + 24), u32(at + 20), u32(at + 42), u32(at + 16), u16(at + 10),
                    u16(at + 8)};
        if (entry.size == 0xFFFFFFFFu || entry.compressedSize == 0xFFFFFFFFu || entry.localHeader == 0xFFFFFFFFu) {
            error = "zip64 archives are not supported";
            return false;
        }
        // emplace leaves a name that is already present alone: of duplicate entries Read finds the
        // first, while Names lists them all.
        mByName.emplace(entry.name, mEntries.size());
        mEntries.push_back(entry);
        at += kHeaderSize + variable;
    }
    return true;
}

// Returns a pointer into mBytes, valid while the archive lives, or null with the reason in error.
// The compressed size comes from the central directory, not from the local header.
const unsigned char* ZipArchive::EntryData(const Entry& entry, std::string& error) const {
    const std::string_view bytes = mBytes.View();
    constexpr size_t kLocalSize = 30;
    size_t at = static_cast<size_t>(entry.localHeader);
    // The 30 fixed bytes of the local header must fit before the directory; this is tested before
    // the signature is read.
    if (entry.localHeader > mDirectoryOffset || mDirectoryOffset - entry.localHeader < kLocalSize || GetLittle<uint32_t>(bytes, at) != 0x04034b50u) {
        error = "cannot open " + std::string(entry.name) + ": no local header";
        return nullptr;
    }
    size_t lengths = static_cast<size_t>(entry.localHeader) + 26;
    const uint64_t data = entry.localHeader + kLocalSize + GetLittle<uint16_t>(bytes, lengths) + GetLittle<uint16_t>(bytes, lengths);
    // Again compares before subtracting, so that a large claimed size cannot wrap the sum and
    // pass.
    if (data > mDirectoryOffset || entry.compressedSize > mDirectoryOffset - data) {
        error = "cannot read " + std::string(entry.name) + ": Premature end of file";
        return nullptr;
    }
    return mBytes.Data() + data;
}

ZipArchive::~ZipArchive() {
    if (mInflater) libdeflate_free_decompressor(mInflater);
}

bool ZipArchive::Contains(const std::string& name) const { return mByName.count(name) != 0; }

// Gives the whole entry or nothing: any mismatch in size, stream or checksum returns nullopt with
// the reason in error.
std::optional<std::string> ZipArchive::Read(const std::string& name, std::string& error) const {
    auto found = mByName.find(name);
    if (found == mByName.end()) {
        error = "no entry " + name;
        return std::nullopt;
    }
    const Entry& entry = mEntries[found->second];
    // Method 0 is plain storage and 8 is deflate.
    const bool stored = entry.method == 0, deflated = entry.method == 8;
    if (!stored && !deflated) {
        error = std::string("cannot open ") + name + ": unsupported compression";
        return std::nullopt;
    }
    // Bit 0 of the flags marks an encrypted entry.
    if (entry.flags & 0x1) {
        error = std::string("cannot open ") + name + ": encrypted entry";
        return std::nullopt;
    }
    // The declared size comes from the file itself: a damaged entry may claim more than the
    // archive could hold (deflate expands at most about 1,032 times), more than any asset is, or
    // than memory allows.
    std::string out;
    // A 1,000-byte archive allows at most 1,000 * 1,032 + 1,024 = 1,033,024 bytes, or
    // kMaxEntryBytes if that is less.
    const uint64_t limit = std::min<uint64_t>(static_cast<uint64_t>(mBytes.Size()) * kMaxExpansion + 1024, kMaxEntryBytes);
    try {
        // Thrown so that an impossible claim and a failed allocation in resize end in the same
        // handler.
        if (entry.size > limit || entry.compressedSize > mBytes.Size()) throw std::length_error("beyond the archive");
        out.resize(entry.size);
    } catch (const std::exception&) {
        error = "damaged entry " + name + ": claims " + std::to_string(entry.size) + " bytes";
        return std::nullopt;
    }
    const unsigned char* raw = EntryData(entry, error);
    if (!raw) return std::nullopt;
    // Copies the smaller of the two sizes, which keeps within both buffers; unequal sizes are
    // refused just below.
    if (stored) std::memcpy(out.data(), raw, std::min(entry.compressedSize, entry.size));
    if (stored && entry.compressedSize != entry.size) {
        // Nothing may follow the declared bytes: an entry that holds more is damaged.
        error = entry.compressedSize > entry.size
                    ? "damaged entry " + name + ": holds more than the " + std::to_string(entry.size) + " bytes it claims"
                    : std::string("cannot read ") + name + ": Premature end of file";
        return std::nullopt;
    }
    if (deflated) {
        // Created at the first deflated entry and kept for later ones, until the destructor frees
        // it. Because reads share it, two threads must not read from one archive at once.
        if (!mInflater) mInflater = libdeflate_alloc_decompressor();
        if (!mInflater) {
            error = std::string("cannot read ") + name + ": out of memory";
            return std::nullopt;
        }
        size_t inflated = 0;
        // With a place given for the actual size, libdeflate reports a stream that ends short as
        // success, so the size must be compared below.
        libdeflate_result result = libdeflate_deflate_decompress(mInflater, raw, entry.compressedSize, out.data(), out.size(), &inflated);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
            error = "damaged entry " + name + ": holds more than the " + std::to_string(entry.size) + " bytes it claims";
            return std::nullopt;
        }
        if (result != LIBDEFLATE_SUCCESS || inflated != out.size()) {
            error = std::string("cannot read ") + name + ": " + (result == LIBDEFLATE_SUCCESS ? "Premature end of file" : "Zlib error: data error");
            return std::nullopt;
        }
    }
    if (Crc32(out) != entry.crc) {
        error = "damaged entry " + name;
        return std::nullopt;
    }
    return out;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> names;
    names.reserve(mEntries.size());
    for (const Entry& entry : mEntries) names.emplace_back(entry.name);
    return names;
}

// On any failure mZip stays null, which Add and Finish report as a writer that is not open.
ZipWriter::ZipWriter() {
    mSource = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    if (!mSource) return;
    zip_source_keep(mSource);  // the archive's bytes are read back from it after closing
    mZip = zip_open_from_source(mSource, ZIP_TRUNCATE, nullptr);
    // A failed open takes over no reference, so both the first one and the one from
    // zip_source_keep are released here.
    if (!mZip) {
        zip_source_free(mSource);
        zip_source_free(mSource);
        mSource = nullptr;
    }
}

// After a successful Finish only the source is left to free; otherwise zip_discard drops the
// unfinished archive without writing it.
ZipWriter::~ZipWriter() {
    if (mZip) zip_discard(mZip);
    if (mSource) zip_source_free(mSource);
}

bool ZipWriter::Add(const std::string& name, std::string bytes, Method method, std::string& error) {
    if (!mZip) {
        error = "zip writer not open";
        return false;
    }
    // libzip does not copy the buffer and reads it only in zip_close, so the bytes must live until
    // then. Each string has its own allocation because growing the vector would move short strings
    // along with their characters.
    mEntryBytes.push_back(std::make_unique<std::string>(std::move(bytes)));
    const std::string& kept = *mEntryBytes.back();
    zip_source_t* source = zip_source_buffer(mZip, kept.data(), kept.size(), 0);
    if (!source) {
        error = zip_strerror(mZip);
        return false;
    }
    // On success the archive owns the source; only after a failure is it freed here. Without an
    // overwrite flag a name that was already added is an error.
    zip_int64_t index = zip_file_add(mZip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        error = "cannot add " + name + ": " + zip_strerror(mZip);
        return false;
    }
    auto entry = static_cast<zip_uint64_t>(index);
    zip_int32_t zipMethod = method == Method::Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    // Deflate uses level 9. The mode 0100644, a regular file with rw-r--r--, goes into the upper
    // 16 bits, where Unix zip tools look for it.
    if (zip_set_file_compression(mZip, entry, zipMethod, method == Method::Deflate ? 9 : 0) != 0 ||
        zip_file_set_dostime(mZip, entry, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(mZip, entry, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
        error = "cannot set attributes of " + name + ": " + zip_strerror(mZip);
        return false;
    }
    return true;
}

std::optional<std::string> ZipWriter::Finish(std::string& error) {
    if (!mZip) {
        error = "zip writer not open";
        return std::nullopt;
    }
    // The compression happens here. A failed close leaves the archive open, so mZip is kept for
    // the destructor to discard.
    if (zip_close(mZip) != 0) {
        error = std::string("cannot write the archive: ") + zip_strerror(mZip);
        return std::nullopt;
    }
    // zip_close has freed the archive; clearing the pointer prevents a second free and makes later
    // Add and Finish calls fail.
    mZip = nullptr;
    std::string out;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An archive without entries is never written by libzip: that is the empty string here.
    if (zip_source_stat(mSource, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size > 0) {
        if (zip_source_open(mSource) != 0) {
            error = "cannot read the archive back";
            return std::nullopt;
        }
        out.resize(stat.size);
        zip_int64_t got = zip_source_read(mSource, out.data(), out.size());
        zip_source_close(mSource);
        if (got != static_cast<zip_int64_t>(out.size())) {
            error = "cannot read the archive back";
            return std::nullopt;
        }
    }
    // Only now may the entries' buffers go, since zip_close has read them.
    mEntryBytes.clear();
    return out;
}

}  // namespace platform
