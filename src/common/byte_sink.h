#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvara {

// Where written bytes end up: a file, a pipe, a terminal, or a stand-in of a test.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes some of the bytes: the count written (at least 1), or -1 with the errno value.
    virtual long long Write(const char* data, size_t size, int& error) = 0;
    // Takes the destination back to the first `bytes` bytes written through this sink,
    // where that can be done (a regular file); elsewhere nothing.
    virtual void CutBack(uint64_t bytes) = 0;
    // 0, or the errno value of the last flush and close.
    virtual int Close() = 0;
};

// An open file descriptor: a file made by Create, or standard output as it was given.
class FileSink final : public ByteSink {
public:
    // Creates the file or empties it; nullptr with the errno value when that fails.
    static std::unique_ptr<FileSink> Create(const std::string& path, int& error);
    // Standard output, left open by Close (its data synced where it is a file).
    static std::unique_ptr<FileSink> StandardOutput();
    ~FileSink() override;

    long long Write(const char* data, size_t size, int& error) override;
    void CutBack(uint64_t bytes) override;
    int Close() override;

private:
    FileSink(int fd, bool owned);

    int fd;
    bool owned;
    bool regular = false; // a regular file, which can be cut back
    int64_t start = 0;    // where our first byte went
};

} // namespace kelvara
