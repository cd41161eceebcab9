/*
 * Reads a regular file from an offset to its end, and builds an identity from a file's metadata
 * without opening it. Failures come back as nullopt, never as a partly filled buffer.
 */
#include "platform/ByteBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
struct Descriptor {
    int fd;
    // Closes the file on each return path of ReadFileBytes.
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool ReadAt(int fd, unsigned char* out, size_t size, size_t offset) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        // pread may deliver less than asked, hence the loop; 0 means the file ended early, for
        // instance because it shrank after fstat.
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}
}  // namespace

std::optional<ByteBuffer> ReadFileBytes(const std::string& path, size_t offset) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    size_t size = static_cast<size_t>(info.st_size);
    // An offset equal to the size is allowed and gives an empty buffer.
    if (offset > size) return std::nullopt;
    ByteBuffer buffer(size - offset);
    if (!ReadAt(file.fd, buffer.Data(), buffer.Size(), offset)) return std::nullopt;
    return buffer;
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // The time is joined into nanoseconds: 5 s and 7 ns give 5000000007.
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_size),
                        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace platform
