#pragma once
// A byte array that is not zero-filled on allocation: bundle files of many megabytes are read
// into it and deciphered in place, so every byte is written before it is read.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(size_t size) : mData(new unsigned char[size]), mSize(size) {}

    unsigned char* Data() { return mData.get(); }
    const unsigned char* Data() const { return mData.get(); }
    size_t Size() const { return mSize; }
    bool Empty() const { return mSize == 0; }
    // Shortens the valid part (after padding is stripped); the storage stays.
    void Truncate(size_t size) {
        if (size < mSize) mSize = size;
    }
    std::string_view View() const { return {reinterpret_cast<const char*>(mData.get()), mSize}; }

private:
    std::unique_ptr<unsigned char[]> mData;
    size_t mSize = 0;
};

// The file's bytes from offset to its end (nullopt when it cannot be opened or read); large files
// are read with no copy beyond the one into the buffer.
std::optional<ByteBuffer> ReadFileBytes(const std::string& path, size_t offset = 0);
// Up to count bytes from the start of the file; nullopt when it cannot be opened.
std::optional<std::string> ReadFilePrefix(const std::string& path, size_t count);

}  // namespace platform
