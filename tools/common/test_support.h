// Test fixture of the tools: a scratch directory that is the working
// directory while a test runs, file helpers, and a program run with its
// standard output (and error) caught.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tools::test {

struct Outcome {
    int status = -1;
    std::string out;   // standard output (with standard error when joined)
};

class Scratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rzq_tools_XXXXXX").string();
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
    static void write(const std::string& file, const std::string& bytes)
    {
        std::filesystem::path p(file);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream o(file, std::ios::binary);
        o << bytes;
        ASSERT_TRUE(o.good());
    }
    // A shell script, made executable.
    static void script(const std::string& file, const std::string& body)
    {
        write(file, "#!/bin/sh\n" + body);
        ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool exists(const std::string& file) { return std::filesystem::exists(file); }
    // Runs argv with standard input from input; standard error joins the
    // output when join_error is set, else it is dropped.
    Outcome run_program(const std::vector<std::string>& argv, const std::string& input = "", bool join_error = true)
    {
        write(dir_ + "/.stdin", input);
        rzq::platform::SpawnOptions opts;
        opts.stdin_path = dir_ + "/.stdin";
        opts.stdout_path = dir_ + "/.stdout";
        opts.stderr_path = join_error ? "&1" : "/dev/null";
        auto r = rzq::platform::run_process(argv, opts);
        EXPECT_TRUE(r.started) << argv[0];
        return Outcome{r.status, read(dir_ + "/.stdout")};
    }

    // argv run with the files it writes limited to one block, so that a
    // longer output fails to be written (the program is not killed for it).
    static std::vector<std::string> with_file_limit(std::vector<std::string> argv)
    {
        argv.insert(argv.begin(), {"/bin/sh", "-c", "ulimit -f 1 && trap '' XFSZ && exec \"$0\" \"$@\""});
        return argv;
    }

    std::string dir_;
    std::filesystem::path old_;
};

}  // namespace tools::test
