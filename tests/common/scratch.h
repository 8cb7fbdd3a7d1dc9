// A test fixture with a scratch directory of its own, made fresh for each test and removed
// after it; portable, so that the files room's suite runs on both sides.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

class scratchtest : public testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::random_device seed;
        for (int i = 0;; ++i) {
            ASSERT_LT(i, 100) << "no scratch directory could be made";
            fs::path p = fs::temp_directory_path() / ("shopprice-test-" + std::to_string(seed()));
            std::error_code ec;
            if (fs::create_directory(p, ec)) {
                dir = p.string();
                break;
            }
        }
    }
    void TearDown() override {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Even where a test took away the owner's permissions, or made a file read-only; what a
        // link leads to is never touched.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (!it->is_symlink(ec) && (it->is_directory(ec) || it->is_regular_file(ec)))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
        EXPECT_FALSE(fs::exists(dir, ec)) << dir;
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    // The whole of a file; "" when it is missing.
    std::string get(const std::string& name) const {
        std::ifstream f(at(name), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    // The names in the directory, sorted: a temporary file left behind shows here.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
    std::string dir;
};
