// The tests' one scratch directory: made fresh under /tmp, its files written, read and listed,
// and removed with all below it at the end; with a gtest fixture that holds one.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"

class scratch {
  public:
    // `owner`: when the tests run as root, the user who gets the directory and every file
    // written in it, so that a run as that user may write there.
    explicit scratch(std::optional<unsigned> owner = std::nullopt)
        : dir_(scratchdir("shopprice-test")) {
        if (owner && geteuid() == 0)
            owner_ = owner;
        own(dir_);
    }
    ~scratch() {
        if (!removetree(dir_))
            ADD_FAILURE() << "scratch directory left: " << dir_;
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string readfile(const std::string& name) const {
        return readall(path(name));
    } // "": missing
    void writefile(const std::string& name, std::string_view bytes) const {
        {
            std::ofstream f(path(name), std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        own(path(name));
    }
    // Whether anything stands under `name`, a dangling link included.
    bool exists(const std::string& name) const {
        struct stat st;
        return lstat(path(name).c_str(), &st) == 0;
    }
    // The names in the directory, sorted: a temporary file left behind shows here.
    std::vector<std::string> listdir() const { return filesin(dir_); }

  private:
    void own(const std::string& p) const {
        if (owner_ && chown(p.c_str(), *owner_, *owner_) != 0)
            throw std::runtime_error("chown " + p);
    }
    std::string dir_;
    std::optional<unsigned> owner_;
};

// A test with a scratch directory of its own, made fresh for each test and removed after it.
class scratchtest : public testing::Test {
  protected:
    std::string at(const std::string& name) const { return tmp.path(name); }
    std::string get(const std::string& name) const { return tmp.readfile(name); }
    std::vector<std::string> names() const { return tmp.listdir(); }
    scratch tmp;
    const std::string dir = tmp.dir();
};
