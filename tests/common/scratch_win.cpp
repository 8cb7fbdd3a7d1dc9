// The Windows side of the tests' scratch directories: a fresh name in the folder for temporary
// files; a file is never given away, every run being the user's own.
#include <filesystem>
#include <random>
#include <stdexcept>

#include "common/scratchside.h"

std::string newscratch() {
    namespace fs = std::filesystem;
    std::random_device seed;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / ("shopprice-test-" + std::to_string(seed()));
        std::error_code ec;
        if (fs::create_directory(p, ec))
            return p.string();
    }
    throw std::runtime_error("no scratch directory could be made");
}

bool giveto(const std::string&, unsigned) {
    return true;
}
