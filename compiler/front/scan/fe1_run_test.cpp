// FE1 through the built rzq_comp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

class Fe1Run : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rzq_fe1_" + std::to_string(rzq::platform::process_id()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string compile(const std::string& source, const std::vector<std::string>& options) {
        {
            std::ofstream out(dir_ / "t.f90", std::ios::binary);
            out << source;
            EXPECT_TRUE(out.good());
        }
        std::vector<std::string> argv{std::string(RZQ_BIN_DIR) + "/rzq_comp"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("t.f90");
        rzq::platform::SpawnOptions o;
        o.stdout_path = (dir_ / "out.txt").string();
        o.stderr_path = "&1";
        o.working_directory = dir_.string();
        auto r = rzq::platform::run_process(argv, o);
        EXPECT_TRUE(r.started);
        std::ifstream in(dir_ / "out.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
};

TEST_F(Fe1Run, UnitWithoutEndGetsOneMessage) {
    std::string out = compile("program p\nx = 1\n", {"-Free"});
    // A warning alone: the assembler text on standard output is complete.
    EXPECT_EQ(out,
              ".386\n.model FLAT\n"
              "Fortran error message:\n"
              "  rzq1026i-w  \"t.f90\", line 1: The END statement is missing; one is assumed.\n"
              "END\n"
              "Encountered 0 errors, 1 warning, 0 informations in file t.f90.\n");
}

TEST_F(Fe1Run, LineFlagsAndOrderMessagesAtTheirLines) {
    std::string out = compile("program p\nx = 1\ninteger k\nreturn\nend\n", {"-Free"});
    EXPECT_NE(out.find("\"t.f90\", line 3: A specification statement follows"), std::string::npos) << out;
    EXPECT_NE(out.find("rzq1308i-s  \"t.f90\", line 4:"), std::string::npos) << out;
}

TEST_F(Fe1Run, ContainedProcedureWithoutHeader) {
    std::string out = compile("module m\ncontains\ninteger k\nend\nend\n", {"-Free"});
    EXPECT_NE(out.find("rzq1313i-w  \"t.f90\", line 3:"), std::string::npos) << out;
    EXPECT_EQ(out.find("rzq1026"), std::string::npos) << out;
}

TEST_F(Fe1Run, DeveloperSkipOfAnExternalProcedureBody) {
    std::string out = compile("subroutine s\nx = 1\ninteger k\nend\n", {"-Free", "-zffe=e"});
    EXPECT_NE(out.find("rzq1130i-s  \"t.f90\", line 1: SUBROUTINE is not allowed here"), std::string::npos)
        << out;
    // The body is not read: no order message for its specification statement.
    EXPECT_EQ(out.find("rzq1318"), std::string::npos) << out;
}

}  // namespace
