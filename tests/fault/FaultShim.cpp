// A preloaded library that counts the file-system calls of one operation and
// fails or ends the process at a chosen one. The program under test marks the
// operation with merkwerk_fault_begin() / merkwerk_fault_end() (looked up with
// dlsym, so it runs unchanged without this library).
//
//   MERKWERK_FAULT_MODE   count | fail | kill
//   MERKWERK_FAULT_AT     N: the call that fails or ends the process (from 1)
//   MERKWERK_FAULT_ERRNO  EIO (default) or ENOSPC: the error of a failed call
//
// Counted calls: open, openat, creat, write, fsync, fdatasync, rename,
// renameat, link, linkat, unlink, unlinkat, close, mkdir, mkdirat.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Mode { Count, Fail, Kill };

std::atomic<bool> g_active{false};
std::atomic<long> g_calls{0};
Mode g_mode = Mode::Count;
long g_at = 0;
int g_errno = EIO;
char g_log[64][48];  // the names of the counted calls, for the report

void Configure() {
    const char* mode = std::getenv("MERKWERK_FAULT_MODE");
    if (mode && std::strcmp(mode, "fail") == 0) {
        g_mode = Mode::Fail;
    } else if (mode && std::strcmp(mode, "kill") == 0) {
        g_mode = Mode::Kill;
    }
    const char* at = std::getenv("MERKWERK_FAULT_AT");
    g_at = at ? std::atol(at) : 0;
    const char* err = std::getenv("MERKWERK_FAULT_ERRNO");
    g_errno = err && std::strcmp(err, "ENOSPC") == 0 ? ENOSPC : EIO;
}

// True when this call is to fail (errno set); ends the process in kill mode.
bool Hit(const char* name) {
    if (!g_active.load()) {
        return false;
    }
    const long n = ++g_calls;
    if (n <= 64) {
        std::snprintf(g_log[n - 1], sizeof g_log[0], "%s", name);
    }
    if (n != g_at) {
        return false;
    }
    if (g_mode == Mode::Kill) {
        ::kill(::getpid(), SIGKILL);
    }
    if (g_mode == Mode::Fail) {
        errno = g_errno;
        return true;
    }
    return false;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void merkwerk_fault_begin() {
    Configure();
    g_calls = 0;
    g_active = true;
}

// Ends the operation; returns the number of calls counted.
long merkwerk_fault_end() {
    g_active = false;
    return g_calls.load();
}

// The name of counted call n (from 1), for reports; empty beyond the log.
const char* merkwerk_fault_call(long n) {
    return n >= 1 && n <= 64 ? g_log[n - 1] : "";
}

#define MW_OPEN_LIKE(fn)                                              \
    int fn(const char* path, int flags, ...) {                        \
        mode_t mode = 0;                                              \
        if (flags & (O_CREAT | O_TMPFILE)) {                          \
            va_list ap;                                               \
            va_start(ap, flags);                                      \
            mode = mode_t(va_arg(ap, int));                           \
            va_end(ap);                                               \
        }                                                             \
        if (Hit(#fn)) {                                               \
            return -1;                                                \
        }                                                             \
        static auto real = Next<int (*)(const char*, int, ...)>(#fn); \
        return real(path, flags, mode);                               \
    }
MW_OPEN_LIKE(open)
MW_OPEN_LIKE(open64)

#define MW_OPENAT_LIKE(fn)                                                 \
    int fn(int dir, const char* path, int flags, ...) {                    \
        mode_t mode = 0;                                                   \
        if (flags & (O_CREAT | O_TMPFILE)) {                               \
            va_list ap;                                                    \
            va_start(ap, flags);                                           \
            mode = mode_t(va_arg(ap, int));                                \
            va_end(ap);                                                    \
        }                                                                  \
        if (Hit(#fn)) {                                                    \
            return -1;                                                     \
        }                                                                  \
        static auto real = Next<int (*)(int, const char*, int, ...)>(#fn); \
        return real(dir, path, flags, mode);                               \
    }
MW_OPENAT_LIKE(openat)
MW_OPENAT_LIKE(openat64)

int creat(const char* path, mode_t mode) {
    if (Hit("creat")) {
        return -1;
    }
    static auto real = Next<int (*)(const char*, mode_t)>("creat");
    return real(path, mode);
}

ssize_t write(int fd, const void* buf, size_t count) {
    if (fd > 2 && Hit("write")) {
        return -1;
    }
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, buf, count);
}

int fsync(int fd) {
    if (Hit("fsync")) {
        return -1;
    }
    static auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    if (Hit("fdatasync")) {
        return -1;
    }
    static auto real = Next<int (*)(int)>("fdatasync");
    return real(fd);
}

int close(int fd) {
    if (fd > 2 && Hit("close")) {
        // A failed close still releases the descriptor, as on Linux.
        static auto real = Next<int (*)(int)>("close");
        const int saved = errno;
        real(fd);
        errno = saved;
        return -1;
    }
    static auto real = Next<int (*)(int)>("close");
    return real(fd);
}

int rename(const char* from, const char* to) {
    if (Hit("rename")) {
        return -1;
    }
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (Hit("renameat")) {
        return -1;
    }
    static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromDir, from, toDir, to);
}

int link(const char* from, const char* to) {
    if (Hit("link")) {
        return -1;
    }
    static auto real = Next<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (Hit("linkat")) {
        return -1;
    }
    static auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    if (Hit("unlink")) {
        return -1;
    }
    static auto real = Next<int (*)(const char*)>("unlink");
    return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
    if (Hit("unlinkat")) {
        return -1;
    }
    static auto real = Next<int (*)(int, const char*, int)>("unlinkat");
    return real(dir, path, flags);
}

int mkdir(const char* path, mode_t mode) {
    if (Hit("mkdir")) {
        return -1;
    }
    static auto real = Next<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

int mkdirat(int dir, const char* path, mode_t mode) {
    if (Hit("mkdirat")) {
        return -1;
    }
    static auto real = Next<int (*)(int, const char*, mode_t)>("mkdirat");
    return real(dir, path, mode);
}

}  // extern "C"
