#include "frame/startup/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

DataDirLock::DataDirLock(const std::string& dir) {
    const std::string path = dir + kFile;
    // An existing lock file is only opened, never written: a second game
    // changes nothing in the directory. A link or a pipe under the name is
    // not followed or waited on.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) return;
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::Taken : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

std::string DataDirLock::takenMessage(const std::string& dir) {
    return "The game is already running on the data directory " + dir + "; close it before starting another.\n" +
           "Trò chơi đang chạy trên thư mục dữ liệu " + dir + "; hãy đóng nó trước khi mở thêm.\n";
}
