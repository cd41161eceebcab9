#pragma once
// A byte array that is not zero-filled on allocation: bundle files of many megabytes are read
// into it and deciphered in place, so every byte is written before it is read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(size_t size) : mData(new unsigned char[size]), mSize(size) {}

    unsigned char* Data() { return mData.get() + mOffset; }
    const unsigned char* Data() const { return mData.get() + mOffset; }
    size_t Size() const { return mSize; }
    bool Empty() const { return mSize == 0; }
    // Shortens the valid part (after padding is stripped); the storage stays.
    void Truncate(size_t size) {
        if (size < mSize) mSize = size;
    }
    // Drops the first count bytes from the valid part (a file header) without moving the rest.
    void DropFront(size_t count) {
        count = count < mSize ? count : mSize;
        mOffset += count;
        mSize -= count;
    }
    std::string_view View() const { return {reinterpret_cast<const char*>(Data()), mSize}; }

private:
    std::unique_ptr<unsigned char[]> mData;
    size_t mOffset = 0;
    size_t mSize = 0;
};

// The file's bytes from offset to its end (nullopt when it cannot be opened or read); large files
// are read with no copy beyond the one into the buffer.
std::optional<ByteBuffer> ReadFileBytes(const std::string& path, size_t offset = 0);
// Which file a path names now and in what state: equal identities mean unchanged content (a file
// replaced by a rename, or written again, has another).
struct FileIdentity {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentifyFile(const std::string& path);

}  // namespace platform
