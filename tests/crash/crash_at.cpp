// Preloaded (LD_PRELOAD) into a program under test: once TAPMARCH_CRASH_ARMED is set in its
// environment, every call that changes a file (write to a file other than the standard streams,
// ftruncate, fsync, fdatasync, rename, unlink) is counted, and the process is killed on the spot
// at call number TAPMARCH_CRASH_AT, before that call happens, as a power cut or kill would.
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long gCount = 0;

void MaybeCrash() {
    if (!getenv("TAPMARCH_CRASH_ARMED")) return;
    const char* at = getenv("TAPMARCH_CRASH_AT");
    if (at && ++gCount == atol(at)) raise(SIGKILL);
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t count) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd > 2) MaybeCrash();
    return real(fd, bytes, count);
}

int ftruncate(int fd, off_t length) {
    static auto real = Real<int (*)(int, off_t)>("ftruncate");
    MaybeCrash();
    return real(fd, length);
}

int fsync(int fd) {
    static auto real = Real<int (*)(int)>("fsync");
    MaybeCrash();
    return real(fd);
}

int fdatasync(int fd) {
    static auto real = Real<int (*)(int)>("fdatasync");
    MaybeCrash();
    return real(fd);
}

int rename(const char* from, const char* to) {
    static auto real = Real<int (*)(const char*, const char*)>("rename");
    MaybeCrash();
    return real(from, to);
}

int unlink(const char* path) {
    static auto real = Real<int (*)(const char*)>("unlink");
    MaybeCrash();
    return real(path);
}
}
