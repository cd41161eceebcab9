/*
 * Packs an element's runtime record into a fixed-size block with a checksum, unpacks it again, and
 * offers the file steps around saves and their backups. EncodeElementState and DecodeElementState
 * must handle the same fields in the same order and widths, as the block holds no field names.
 * BinarySerilize and BinaryDeSerilalize add file access and turn failures into a warning plus
 * false or an empty result. The remaining helpers move directories aside, keep unreadable files,
 * write file pairs and log XML errors.
 */
#include "map/BinarySerializeOpt.h"

#include <cstring>

#include "platform/AtomicWriteBatch.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/LittleEndian.h"
#include "platform/Log.h"

namespace {

using platform::GetLittle;
using platform::PutLittle;

// Element state file: "TMES", version (u16), the nine fields in order (little-endian; booleans
// one byte 0/1, floats by their bits), then the CRC-32 of all bytes before it.
constexpr std::string_view kMagic = "TMES";
// Decoding accepts exactly this number, so a changed layout needs a new one, and files with the
// old number are then refused.
constexpr uint16_t kVersion = 1;
// Magic 4, version 2, fields 31 and CRC 4 make 41 bytes. A changed field must be changed in this
// sum too, or decoding rejects what encoding writes.
constexpr size_t kSize = 4 + 2 + (4 + 1 + 4 + 4 + 8 + 1 + 4 + 4 + 1) + 4;

// The bits of a float as an integer and back (std::bit_cast where every library has it).
template <typename To, typename From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    // memcpy copies the bits without the undefined behaviour of reading a float through an integer
    // pointer.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Returns false for a byte above 1. The position has moved on even then, so the fields that follow
// are still read from their right places.
bool GetBool(std::string_view bytes, size_t& at, bool& value) {
    uint8_t byte = GetLittle<uint8_t>(bytes, at);
    value = byte == 1;
    return byte <= 1;
}

}  // namespace

std::string BinarySerializeOpt::EncodeElementState(const ElementRuntimeDataBase& record) {
    std::string out;
    out.reserve(kSize);
    out += kMagic;
    PutLittle<uint16_t>(out, kVersion);
    PutLittle<uint32_t>(out, static_cast<uint32_t>(record.mElementType));
    PutLittle<uint8_t>(out, record.active ? 1 : 0);
    // A negative count survives the unsigned form: -1 is stored as 4294967295 and the int32_t cast
    // in decoding brings it back.
    PutLittle<uint32_t>(out, static_cast<uint32_t>(record.curTapTimes));
    PutLittle<uint32_t>(out, BitCast<uint32_t>(record.coolDown));
    PutLittle<uint64_t>(out, BitCast<uint64_t>(record.coolDownStartTime));
    PutLittle<uint8_t>(out, record.coolDownEndClicked ? 1 : 0);
    PutLittle<uint32_t>(out, static_cast<uint32_t>(record.mapActiveTimes));
    PutLittle<uint32_t>(out, static_cast<uint32_t>(record.elementActiveTimes));
    PutLittle<uint8_t>(out, record.mIsChanged ? 1 : 0);
    // The checksum is computed before PutLittle appends to out, so it covers the first 37 bytes
    // and not itself.
    PutLittle<uint32_t>(out, platform::Crc32(out));
    return out;
}

std::optional<ElementRuntimeDataBase> BinarySerializeOpt::DecodeElementState(std::string_view bytes, std::string& error) {
    // The exact size is checked first, which keeps each later read inside the 41 bytes; longer
    // files are refused as well.
    if (bytes.size() != kSize || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not an element state file";
        return std::nullopt;
    }
    size_t at = kMagic.size();
    uint16_t version = GetLittle<uint16_t>(bytes, at);
    if (version != kVersion) {
        error = "element state version " + std::to_string(version) + " is not known";
        return std::nullopt;
    }
    // A separate position is used for the checksum at byte 37, so at stays on the first field.
    size_t crcAt = kSize - 4;
    if (GetLittle<uint32_t>(bytes, crcAt) != platform::Crc32(bytes.substr(0, kSize - 4))) {
        error = "element state checksum does not match";
        return std::nullopt;
    }
    ElementRuntimeDataBase record;
    record.mElementType = static_cast<ElementType>(static_cast<int32_t>(GetLittle<uint32_t>(bytes, at)));
    bool ok = GetBool(bytes, at, record.active);
    record.curTapTimes = static_cast<int32_t>(GetLittle<uint32_t>(bytes, at));
    record.coolDown = BitCast<float>(GetLittle<uint32_t>(bytes, at));
    record.coolDownStartTime = BitCast<double>(GetLittle<uint64_t>(bytes, at));
    // GetBool stands left of && so that it runs even after an earlier bad boolean; the other way
    // round it would be skipped and the next fields read one byte too early.
    ok = GetBool(bytes, at, record.coolDownEndClicked) && ok;
    record.mapActiveTimes = static_cast<int32_t>(GetLittle<uint32_t>(bytes, at));
    record.elementActiveTimes = static_cast<int32_t>(GetLittle<uint32_t>(bytes, at));
    ok = GetBool(bytes, at, record.mIsChanged) && ok;
    if (!ok) {
        error = "element state holds a boolean that is neither 0 nor 1";
        return std::nullopt;
    }
    return record;
}

bool BinarySerializeOpt::BinarySerilize(const std::string& path, const ElementRuntimeDataBase& record) {
    if (!WriteFile(path, EncodeElementState(record))) {
        platform::LogWarning("此类无法转换成二进制 ElementRuntimeDataBase,cannot write " + path);
        return false;
    }
    return true;
}

std::optional<ElementRuntimeDataBase> BinarySerializeOpt::BinaryDeSerilalize(const std::string& path) {
    std::optional<std::string> bytes = ReadFile(path);
    // Preset for a file that cannot be read; DecodeElementState overwrites it when the bytes are
    // there but wrong.
    std::string error = "cannot read " + path;
    std::optional<ElementRuntimeDataBase> record;
    if (bytes) record = DecodeElementState(*bytes, error);
    if (!record) platform::LogWarning("无法反序列化" + error + ": " + path);
    return record;
}

bool BinarySerializeOpt::Exists(const std::string& path) { return platform::FileSystem::GetInstance().Exists(path); }

void BinarySerializeOpt::MoveAsideDirectories(const std::string& path, const std::string& backupPath) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    fileSystem.MoveAsideDirectory(path);
    fileSystem.MoveAsideDirectory(backupPath);
}

// present says the main file was there, recovered that the backup supplied the data. With both
// true the bad file goes to KeepUnreadable with false and the log reports a recovery; with
// neither, only the start from empty data is logged.
void BinarySerializeOpt::KeepOrRecover(const std::string& path, bool present, bool recovered) {
    if (present) {
        std::string kept = platform::FileSystem::GetInstance().KeepUnreadable(path, !recovered);
        if (!kept.empty()) platform::LogError("无法读取的存档已保存到:" + kept);
    }
    if (recovered) platform::LogError(std::string(present ? "存档无法读取" : "存档不存在") + "，已从备份恢复:" + path);
    else platform::LogError("存档和备份都无法读取，从空白数据开始:" + path);
}

// Both names get the same bytes in the same batch, so the backup matches the main file.
void BinarySerializeOpt::AddFilePair(platform::AtomicWriteBatch& batch, const std::string& path, const std::string& backupPath,
                                     std::string_view bytes) {
    batch.Add(path, bytes);
    batch.Add(backupPath, bytes);
}

bool BinarySerializeOpt::WriteFile(const std::string& path, std::string_view bytes) {
    return platform::FileSystem::GetInstance().WriteFileAtomic(path, bytes);
}

std::optional<std::string> BinarySerializeOpt::ReadFile(const std::string& path) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    // A directory at the path counts as no file, so callers get the same empty result as for a
    // failed read.
    if (fileSystem.IsDirectory(path)) return std::nullopt;
    return fileSystem.ReadFile(path);
}

// The result is false in every case, so a caller can log and fail in one return statement.
bool BinarySerializeOpt::XmlWriteFailed(std::string_view typeName, const std::string& error) {
    platform::LogWarning("此类无法转换成xml " + std::string(typeName) + "," + error);
    return false;
}

void BinarySerializeOpt::XmlReadFailed(const std::string& path, const std::string& error) {
    platform::LogWarning("此xml无法转成对象: " + path + "," + error);
}

void BinarySerializeOpt::DeserializeFailed(const std::string& error) { platform::LogWarning("无法反序列化" + error); }
