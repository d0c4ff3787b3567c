#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kelvara::test {

// A folder of its own under /tmp for one test, removed with everything in it.
struct TempFolder {
    TempFolder() {
        char name[] = "/tmp/kelvara-test-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

} // namespace kelvara::test
