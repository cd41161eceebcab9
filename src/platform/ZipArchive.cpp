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
std::string ErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// 1980-01-01 00:00:00, the first moment a zip entry can carry: a fixed stamp keeps output stable.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint64_t kMaxExpansion = 1032;
}  // namespace

const uint64_t ZipArchive::kMaxEntryBytes;

void ZipArchive::PinLocalTimeZone() {
#ifndef __EMSCRIPTEN__  // the browser's zone comes from the page, not from a file
    if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
    tzset();
#endif
}

std::unique_ptr<ZipArchive> ZipArchive::Open(ByteBuffer bytes, std::string& error) {
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->mBytes = std::move(bytes);
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(archive->mBytes.Data(), archive->mBytes.Size(), 0, &zipError);
    if (!source) {
        error = ErrorText(&zipError);
        return nullptr;
    }
    archive->mZip = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!archive->mZip) {
        zip_source_free(source);
        error = ErrorText(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    archive->IndexLocalHeaders();
    return archive;
}

void ZipArchive::IndexLocalHeaders() {
    // The writer puts each entry's local header and data right after the one before, sizes in
    // the header. Any other layout (a data descriptor, a gap, a bad signature) ends the index;
    // the entries past it are read through libzip.
    const std::string_view bytes = mBytes.View();
    const size_t size = bytes.size();
    auto u16 = [bytes](size_t at) { return uint32_t{GetLittle<uint16_t>(bytes, at)}; };
    auto u32 = [bytes](size_t at) { return GetLittle<uint32_t>(bytes, at); };
    size_t at = 0;
    while (at + 30 <= size && u32(at) == 0x04034b50u && !(u16(at + 6) & 0x8)) {
        LocalEntry entry{at + 30, u16(at + 26), 0, u32(at + 18), static_cast<uint16_t>(u16(at + 8))};
        entry.dataOffset = entry.nameOffset + entry.nameLength + u16(at + 28);
        if (entry.dataOffset > size || entry.compressedSize > size - entry.dataOffset) break;
        mLocal.push_back(entry);
        at = entry.dataOffset + entry.compressedSize;
    }
}

const unsigned char* ZipArchive::LocalData(size_t index, const std::string& name, uint64_t compressedSize, uint16_t method) const {
    // Used only where the local header agrees with libzip's directory entry.
    if (index >= mLocal.size()) return nullptr;
    const LocalEntry& entry = mLocal[index];
    if (entry.compressedSize != compressedSize || entry.method != method || entry.nameLength != name.size() ||
        std::memcmp(mBytes.Data() + entry.nameOffset, name.data(), name.size()) != 0)
        return nullptr;
    return mBytes.Data() + entry.dataOffset;
}

ZipArchive::~ZipArchive() {
    if (mZip) zip_discard(mZip);
    if (mInflater) libdeflate_free_decompressor(mInflater);
}

bool ZipArchive::Contains(const std::string& name) const { return zip_name_locate(mZip, name.c_str(), ZIP_FL_ENC_GUESS) >= 0; }

std::optional<std::string> ZipArchive::Read(const std::string& name, std::string& error) const {
    zip_int64_t index = zip_name_locate(mZip, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        error = "no entry " + name;
        return std::nullopt;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(mZip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = std::string("cannot stat ") + name + ": " + zip_strerror(mZip);
        return std::nullopt;
    }
    const bool stored = stat.comp_method == ZIP_CM_STORE, deflated = stat.comp_method == ZIP_CM_DEFLATE;
    const zip_uint64_t needed = ZIP_STAT_COMP_METHOD | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
    if ((!stored && !deflated) || (stat.valid & needed) != needed) {
        error = std::string("cannot open ") + name + ": unsupported compression";
        return std::nullopt;
    }
    // The declared size comes from the file itself: a damaged entry may claim more than the
    // archive could hold (deflate expands at most about 1,032 times), more than any asset is, or
    // than memory allows.
    std::string out;
    const zip_uint64_t limit = std::min<zip_uint64_t>(static_cast<zip_uint64_t>(mBytes.Size()) * kMaxExpansion + 1024, kMaxEntryBytes);
    try {
        if (stat.size > limit || stat.comp_size > mBytes.Size()) throw std::length_error("beyond the archive");
        out.resize(stat.size);
    } catch (const std::exception&) {
        error = "damaged entry " + name + ": claims " + std::to_string(stat.size) + " bytes";
        return std::nullopt;
    }
    // The entry's bytes as they are in the archive: in place when the local headers lead to
    // them, else read through libzip.
    const unsigned char* raw = LocalData(static_cast<size_t>(index), name, stat.comp_size, stat.comp_method);
    if (!raw) {
        zip_file_t* file = zip_fopen_index(mZip, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED);
        if (!file) {
            error = std::string("cannot open ") + name + ": " + zip_strerror(mZip);
            return std::nullopt;
        }
        mCompressed.resize(stat.comp_size);
        zip_int64_t got = stat.comp_size == 0 ? 0 : zip_fread(file, mCompressed.data(), stat.comp_size);
        bool ok = got == static_cast<zip_int64_t>(stat.comp_size);
        if (!ok) error = std::string("cannot read ") + name + ": " + zip_file_strerror(file);
        zip_fclose(file);
        if (!ok) return std::nullopt;
        raw = reinterpret_cast<const unsigned char*>(mCompressed.data());
    }
    if (stored) std::memcpy(out.data(), raw, std::min<zip_uint64_t>(stat.comp_size, stat.size));
    if (stored && stat.comp_size != stat.size) {
        // Nothing may follow the declared bytes: an entry that holds more is damaged.
        error = stat.comp_size > stat.size ? "damaged entry " + name + ": holds more than the " + std::to_string(stat.size) + " bytes it claims"
                                           : std::string("cannot read ") + name + ": Premature end of file";
        return std::nullopt;
    }
    if (deflated) {
        if (!mInflater) mInflater = libdeflate_alloc_decompressor();
        if (!mInflater) {
            error = std::string("cannot read ") + name + ": out of memory";
            return std::nullopt;
        }
        size_t inflated = 0;
        libdeflate_result result = libdeflate_deflate_decompress(mInflater, raw, stat.comp_size, out.data(), out.size(), &inflated);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
            error = "damaged entry " + name + ": holds more than the " + std::to_string(stat.size) + " bytes it claims";
            return std::nullopt;
        }
        if (result != LIBDEFLATE_SUCCESS || inflated != out.size()) {
            error = std::string("cannot read ") + name + ": " + (result == LIBDEFLATE_SUCCESS ? "Premature end of file" : "Zlib error: data error");
            return std::nullopt;
        }
    }
    if (Crc32(out) != stat.crc) {
        error = "damaged entry " + name;
        return std::nullopt;
    }
    return out;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(mZip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(mZip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name) names.emplace_back(name);
    }
    return names;
}

ZipWriter::ZipWriter() {
    mSource = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    if (!mSource) return;
    zip_source_keep(mSource);  // the archive's bytes are read back from it after closing
    mZip = zip_open_from_source(mSource, ZIP_TRUNCATE, nullptr);
    if (!mZip) {
        zip_source_free(mSource);
        zip_source_free(mSource);
        mSource = nullptr;
    }
}

ZipWriter::~ZipWriter() {
    if (mZip) zip_discard(mZip);
    if (mSource) zip_source_free(mSource);
}

bool ZipWriter::Add(const std::string& name, std::string bytes, Method method, std::string& error) {
    if (!mZip) {
        error = "zip writer not open";
        return false;
    }
    mEntryBytes.push_back(std::make_unique<std::string>(std::move(bytes)));
    const std::string& kept = *mEntryBytes.back();
    zip_source_t* source = zip_source_buffer(mZip, kept.data(), kept.size(), 0);
    if (!source) {
        error = zip_strerror(mZip);
        return false;
    }
    zip_int64_t index = zip_file_add(mZip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        error = "cannot add " + name + ": " + zip_strerror(mZip);
        return false;
    }
    auto entry = static_cast<zip_uint64_t>(index);
    zip_int32_t zipMethod = method == Method::Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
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
    if (zip_close(mZip) != 0) {
        error = std::string("cannot write the archive: ") + zip_strerror(mZip);
        return std::nullopt;
    }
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
    mEntryBytes.clear();
    return out;
}

}  // namespace platform
