// Arbitrary bytes as a real file read through the program-file reader, with its checks
// of kind and size: a regular file within the limit must read exactly as its bytes parse.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "program/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara;
    const int fd = ::memfd_create("kelvara-fuzz.kvp", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ProgramFileContent read = ReadProgramFile("/proc/self/fd/" + std::to_string(fd));
    ::close(fd);
    const ProgramFileContent parsed = ParseProgramFile(bytes);
    if (read.ok() != parsed.ok() || read.code() != parsed.code() || read.value_or({}) != parsed.value_or({}))
        std::abort();
    return 0;
}
