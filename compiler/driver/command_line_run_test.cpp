// Runs the built compiler with wrong switches: the numbered message and the
// exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/base/command_line_test_util.h"
#include "platform/platform.h"

namespace rzq::driver {
namespace {

struct RunCase {
    const char* name;
    std::vector<std::string> args;   // "SRC" stands for a clean source file (also below),
                                     // "OBJ" for an object file name
    std::string first_line;          // "0007 -q": message and insert; else literal text
    int status;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class CompilerRunTest : public testing_support::ContextFixture,
                        public ::testing::WithParamInterface<RunCase> {
protected:
    void TearDown() override {
        for (const std::string& p : files_) platform::remove_file(p);
    }
    std::string temp_file(const char* suffix, const std::string& contents) {
        auto f = platform::create_temp_file(platform::temp_directory(), "run", suffix);
        EXPECT_TRUE(f);
        if (!f) return "";
        EXPECT_EQ(::write(f->fd, contents.data(), contents.size()),
                  static_cast<ssize_t>(contents.size()));
        ::close(f->fd);
        files_.push_back(f->path);
        return f->path;
    }
    std::vector<std::string> files_;
};

TEST_P(CompilerRunTest, PrintsTheNumberedMessage) {
    const RunCase& c = GetParam();
    std::string program = std::string(RZQ_BIN_DIR) + "/rzq_comp";
    if (!platform::file_exists(program)) GTEST_SKIP() << "rzq_comp is not built";
    std::string source = temp_file(".f", "      END\n");
    std::string output = temp_file(".out", "");
    std::string object = temp_file(".obj", "");
    std::vector<std::string> argv{program};
    for (const std::string& a : c.args) argv.push_back(a == "SRC" ? source : a == "OBJ" ? object : a);
    platform::SpawnOptions opts;
    opts.stdout_path = output;
    opts.stderr_path = "&1";
    platform::SpawnResult r = platform::run_process(argv, opts);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, c.status);

    std::ifstream in(output);
    std::string first;
    std::getline(in, first);
    std::string expected = c.first_line;
    if (expected.size() > 5 && expected[4] == ' ' && std::isdigit(expected[0])) {
        expected = message_line(expected.substr(0, 4).c_str(), expected.substr(5).c_str());
        expected.pop_back();
    }
    if (auto at = expected.find("SRC"); at != std::string::npos) expected.replace(at, 3, source);
    EXPECT_EQ(first, expected);
}

INSTANTIATE_TEST_SUITE_P(
    WrongSwitches, CompilerRunTest,
    ::testing::Values(
        RunCase{"UnknownLetter", {"-q", "SRC"}, "0007 -q", 0},
        RunCase{"ValueMissing", {"SRC", "-x"}, "0001 -x", 0},
        RunCase{"ListModeLetter", {"-rlib.dll", "SRC"}, "0007 -rlib.dll", 0},
        // The object goes to a file, so nothing but the summary is printed.
        RunCase{"Silenced", {"-nnomsg", "-nobjout", "-q", "SRC", "OBJ"},
                "Encountered 0 errors, 0 warnings, 0 informations in file SRC.", 0},
        RunCase{"CommandName", {"-ncmdname=zt95", "-q", "SRC"},
                "zt95: The option -q is not accepted here; it is ignored.", 0},
        RunCase{"UnopenableListing", {"-Z", "/no/such/dir/l.lst", "SRC"},
                "qcx: Listing file: No such file or directory", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rzq::driver
