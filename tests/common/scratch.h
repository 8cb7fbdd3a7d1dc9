// The tests' one scratch directory: made fresh, its files written, read and listed, and
// removed with all below it at the end; with a gtest fixture that holds one. Portable, so that
// the files room's suite runs on both sides.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/scratchside.h"

class scratch {
  public:
    // `owner`: the user who gets the directory and every file written in it, where the tests
    // may give them away, so that a run as that user may write there.
    explicit scratch(std::optional<unsigned> owner = std::nullopt)
        : dir_(newscratch()), owner_(owner) {
        own(dir_);
    }
    ~scratch() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Even where a test took away the owner's permissions, or made a file read-only; what a
        // link leads to is never touched.
        for (auto it = fs::recursive_directory_iterator(dir_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (!it->is_symlink(ec) && (it->is_directory(ec) || it->is_regular_file(ec)))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        if (fs::exists(dir_, ec))
            ADD_FAILURE() << "scratch directory left: " << dir_;
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // The whole of a file; "" when it is missing.
    std::string readfile(const std::string& name) const {
        std::ifstream f(path(name), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void writefile(const std::string& name, std::string_view bytes) const {
        {
            std::ofstream f(path(name), std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        own(path(name));
    }
    // Whether anything stands under `name`, a dangling link included.
    bool exists(const std::string& name) const {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(path(name), ec));
    }
    // The names in the directory, sorted: a temporary file left behind shows here.
    std::vector<std::string> listdir() const {
        std::vector<std::string> all;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

  private:
    void own(const std::string& p) const {
        if (owner_ && !giveto(p, *owner_))
            throw std::runtime_error("cannot give " + p + " away");
    }
    std::string dir_;
    std::optional<unsigned> owner_;
};

// A test with a scratch directory of its own, made fresh for each test and removed after it.
class scratchtest : public testing::Test {
  protected:
    std::string at(const std::string& name) const { return tmp.path(name); }
    std::string get(const std::string& name) const { return tmp.readfile(name); }
    void put(const std::string& name, const std::string& bytes) const {
        tmp.writefile(name, bytes);
    }
    std::vector<std::string> names() const { return tmp.listdir(); }
    scratch tmp;
    const std::string dir = tmp.dir();
};
