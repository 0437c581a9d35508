// Test fixture of dbgjoin: a scratch directory that is the working
// directory while a test runs, an environment of its own and the captured
// messages.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/dbgjoin/context.h"

namespace rzq::dbgjoin::test {

class Scratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rzq_dbgjoin_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Context context()
    {
        return Context{out_, [this](const char *name) -> std::optional<std::string> {
                           auto it = env_.find(name);
                           if (it == env_.end())
                               return std::nullopt;
                           return it->second;
                       }};
    }
    static void write(const std::string &file, const std::string &bytes)
    {
        std::filesystem::path p(file);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream o(file, std::ios::binary);
        o << bytes;
        ASSERT_TRUE(o.good());
    }
    static std::string read(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string output() const { return out_.str(); }

    std::string dir_;
    std::filesystem::path old_;
    std::map<std::string, std::string> env_;
    std::ostringstream out_;
};

}  // namespace rzq::dbgjoin::test
