#pragma once
// A file system whose writes stop half-way and report failure (a full disk, a crash), for the
// tests of every save path.
#include <string_view>

#include "platform/FileSystem.h"

namespace testsupport {

class HalfWritingFileSystem : public platform::FileSystem {
protected:
    bool WriteAll(int fd, std::string_view bytes) override {
        platform::FileSystem::WriteAll(fd, bytes.substr(0, bytes.size() / 2));
        return false;
    }
};

}  // namespace testsupport
