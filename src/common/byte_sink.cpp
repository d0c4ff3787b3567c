/*
 * Writes bytes to a file descriptor and can take back the tail of what it wrote. The constructor
 * settles whether the descriptor is a regular file and where its first byte will land, and CutBack
 * relies on both. Write may take only part of the data, so callers loop; after Close, writes fail
 * with EBADF.
 */
#include "common/byte_sink.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kelvara {

namespace {

#ifdef _WIN32
int64_t Position(int fd) { return _lseeki64(fd, 0, SEEK_CUR); }
bool IsRegular(int fd) {
    struct _stat64 info {};
    return _fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
}
#else
int64_t Position(int fd) {
    // An appending descriptor writes at the end whatever its offset says.
    const int flags = ::fcntl(fd, F_GETFL);
    struct stat info {};
    if (flags >= 0 && (flags & O_APPEND) && ::fstat(fd, &info) == 0) return info.st_size;
    return ::lseek(fd, 0, SEEK_CUR);
}
bool IsRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}
#endif

} // namespace

FileSink::FileSink(int f, bool o) : fd(f), owned(o) {
    regular = IsRegular(fd);
    if (regular) {
        start = Position(fd);
        // Without a known start there is nothing to measure a cut from, so the file is treated
        // like a pipe.
        if (start < 0) regular = false;
    }
}

FileSink::~FileSink() {
    // The errno value is dropped here; a caller who needs it calls Close first, which sets fd to
    // -1 and leaves nothing to do.
    if (owned && fd >= 0) Close();
}

std::unique_ptr<FileSink> FileSink::Create(const std::string& path, int& error) {
#ifdef _WIN32
    const int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    return std::unique_ptr<FileSink>(new FileSink(fd, true));
}

std::unique_ptr<FileSink> FileSink::StandardOutput() {
#ifdef _WIN32
    _setmode(1, _O_BINARY); // the lines carry their own line ends
#endif
    return std::unique_ptr<FileSink>(new FileSink(1, false));
}

long long FileSink::Write(const char* data, size_t size, int& error) {
    if (fd < 0) {
        error = EBADF;
        return -1;
    }
    for (;;) {
#ifdef _WIN32
        // _write returns an int, so a larger piece is limited to INT_MAX and the caller's loop
        // sends the rest.
        const long long n = ::_write(fd, data, static_cast<unsigned>(size > INT_MAX ? INT_MAX : size));
#else
        const long long n = ::write(fd, data, size);
#endif
        if (n > 0) return n;
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without a reason is a full device, as Linux's /dev/full says.
        error = n < 0 ? errno : ENOSPC;
        return -1;
    }
}

void FileSink::CutBack(uint64_t bytes) {
    if (!regular || fd < 0) return;
    // When output is appended to a file of 100 bytes, start is 100 and CutBack(20) leaves 120
    // bytes, so the earlier content stays.
    const int64_t length = start + static_cast<int64_t>(bytes);
#ifdef _WIN32
    if (_chsize_s(fd, length) == 0) _lseeki64(fd, length, SEEK_SET);
#else
    // Truncating does not move the offset; without the seek, a later write would leave a gap of
    // zero bytes.
    if (::ftruncate(fd, length) == 0) ::lseek(fd, length, SEEK_SET);
#endif
}

int FileSink::Close() {
    if (fd < 0) return 0;
    int error = 0;
#ifdef _WIN32
    if (regular && ::_commit(fd) != 0) error = errno;
    if (owned && ::_close(fd) != 0 && error == 0) error = errno;
#else
    // A file's last blocks may fail only when they reach the disk (NFS, quotas).
    if (regular && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    // An earlier sync error is kept over one from close, as it came first.
    if (owned && ::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
#endif
    fd = -1;
    return error;
}

} // namespace kelvara
