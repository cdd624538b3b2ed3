// Preloaded into the real game by the kill tests: counts the file operations
// that change the directory ZENDRA_KILL_DIR (an open for writing, a write, a
// sync, a rename, an unlink) and kills the process with SIGKILL just before
// operation ZENDRA_KILL_AT (counted from 1). With ZENDRA_KILL_AT unset or 0 the
// process runs on and, when it exits, writes the count to ZENDRA_KILL_COUNT.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {

std::atomic<long> count{0};

const std::string& dir() {
    static const std::string d = [] {
        const char* e = getenv("ZENDRA_KILL_DIR");
        std::string s = e ? e : "";
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    }();
    return d;
}

long killAt() {
    static const long at = [] {
        const char* e = getenv("ZENDRA_KILL_AT");
        return e ? atol(e) : 0L;
    }();
    return at;
}

bool inDir(const char* path) {
    const std::string& d = dir();
    if (!path || d.empty() || strncmp(path, d.c_str(), d.size()) != 0) return false;
    return path[d.size()] == '\0' || path[d.size()] == '/';
}

bool fdInDir(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return inDir(target);
}

void tick() {
    if (++count == killAt()) kill(getpid(), SIGKILL);
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

__attribute__((destructor)) void report() {
    const char* out = getenv("ZENDRA_KILL_COUNT");
    if (!out || killAt() != 0) return;
    if (FILE* f = fopen(out, "w")) {
        fprintf(f, "%ld\n", count.load());
        fclose(f);
    }
}

}  // namespace

extern "C" {

// The mode argument is there only when the flags create a file.
#define ZENDRA_OPEN(name)                                                      \
    int name(const char* path, int flags, ...) {                               \
        mode_t mode = 0;                                                       \
        if (flags & (O_CREAT | O_TMPFILE)) {                                   \
            va_list ap;                                                        \
            va_start(ap, flags);                                               \
            mode = va_arg(ap, mode_t);                                         \
            va_end(ap);                                                        \
        }                                                                      \
        if (writes(flags) && inDir(path)) tick();                              \
        return next<int (*)(const char*, int, ...)>(#name)(path, flags, mode); \
    }
ZENDRA_OPEN(open)
ZENDRA_OPEN(open64)
#undef ZENDRA_OPEN

ssize_t write(int fd, const void* buf, size_t n) {
    if (fd > 2 && fdInDir(fd)) tick();
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buf, n);
}
int fsync(int fd) {
    if (fdInDir(fd)) tick();
    return next<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd) {
    if (fdInDir(fd)) tick();
    return next<int (*)(int)>("fdatasync")(fd);
}
int rename(const char* from, const char* to) {
    if (inDir(from) || inDir(to)) tick();
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}
int unlink(const char* path) {
    if (inDir(path)) tick();
    return next<int (*)(const char*)>("unlink")(path);
}
int remove(const char* path) {
    if (inDir(path)) tick();
    return next<int (*)(const char*)>("remove")(path);
}

}  // extern "C"
