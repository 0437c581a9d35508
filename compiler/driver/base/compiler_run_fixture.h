// Test fixture: a scratch directory per test, and runs of the built rzq_comp
// (or another program) in it with standard output and error captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/base/test_scratch.h"
#include "platform/platform.h"

namespace rzq::testing_support {

struct CompilerOutcome {
    int status;
    int signal;
    std::string output;   // standard output and standard error
};

class CompilerRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_scratch_folder("rzq_run");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good()) << name;
    }

    CompilerOutcome run_program(const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        rzq::platform::SpawnOptions options;
        options.stdout_path = (dir_ / "out.txt").string();
        options.stderr_path = "&1";
        options.working_directory = dir_.string();
        auto r = rzq::platform::run_process(argv, options);
        EXPECT_TRUE(r.started) << program;
        std::ifstream in(dir_ / "out.txt", std::ios::binary);
        std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return {r.status, r.signal, out};
    }
    CompilerOutcome run_compiler(const std::vector<std::string>& args) {
        return run_program(std::string(RZQ_BIN_DIR) + "/rzq_comp", args);
    }

    std::filesystem::path dir_;
};

}  // namespace rzq::testing_support
