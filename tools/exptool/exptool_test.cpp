#include <cstdlib>

#include "tools/common/test_support.h"

namespace {

using tools::test::Outcome;
using tools::test::Scratch;

// A dumper's report: names from column 27, a rule line, a blank line, the
// summary.
const char kReport[] =
    "Microsoft (R) COFF/PE Dumper\n"
    "\n"
    "    ordinal hint RVA      name\n"
    "\n"
    "          1    0 00001000 first_export\r\n"
    "          2    1 00001010 second@8   \n"
    "  _____ not a name ______\n"
    "          3    2 00001020 third\n"
    "\n"
    "  Summary\n"
    "          4    3 00001030 after_summary\n";

class ExptoolTest : public Scratch {
protected:
    void SetUp() override
    {
        Scratch::SetUp();
        std::filesystem::create_directory("bin");
        std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        saved_path_ = path;
        ::setenv("PATH", (dir_ + "/bin:" + path).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", saved_path_.c_str(), 1);
        Scratch::TearDown();
    }
    // The stand-in dumper records its arguments and prints report.txt.
    void dumper() { script("bin/dumpbin", "printf '%s\\n' \"$@\" > \"" + dir_ + "/args.txt\"\ncat \"" + dir_ + "/report.txt\"\n"); }
    Outcome exptool(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {RZQ_EXPTOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv);
    }
    std::string saved_path_;
};

TEST_F(ExptoolTest, WritesTheExportsOfTheReport)
{
    dumper();
    write("report.txt", kReport);
    struct Case {
        std::vector<std::string> args;
        std::string def, dumper_args;
    };
    const Case cases[] = {
        {{"lib/util.dll"}, "lib/util.def", "/exports\nlib/util.dll\n"},
        {{"  a.dll.bak", "more"}, "a.def", "/exports\na.dll.bak\nmore\n"},
        {{"\"lib/my util.dll\""}, "lib/my util.def", "/exports\nlib/my util.dll\n"},
    };
    std::filesystem::create_directory("lib");
    for (const Case& c : cases) {
        Outcome r = exptool(c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read(c.def), "EXPORTS\nfirst_export\nsecond@8\nthird\n");
        EXPECT_EQ(read("args.txt"), c.dumper_args);
    }
    // An existing definition file is overwritten; a report without the
    // header writes none.
    write("report.txt", "Dump of file x.dll\n\n  Summary\n");
    write("a.def", "old");
    EXPECT_EQ(exptool({"x.dll"}).status, 0);
    EXPECT_FALSE(exists("x.def"));
    // The dumper's error is told, with status 1.
    write("report.txt", "Microsoft (R) COFF/PE Dumper\n\nLINK : fatal error LNK1181: cannot open input file 'gone.dll'\n");
    Outcome r = exptool({"gone.dll"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " LINK : fatal error LNK1181: cannot open input file 'gone.dll'\n");
    EXPECT_FALSE(exists("gone.def"));
    // A definition file that cannot be written whole is not left behind.
    std::string report = "    ordinal hint RVA      name\n";
    for (int i = 0; i < 200; ++i)
        report += "          1    0 00001000 export_name_" + std::to_string(i) + "\n";
    write("report.txt", report + "  Summary\n");
    r = run_program(with_file_limit({RZQ_EXPTOOL, "big.dll"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " Error writing big.def\n");
    EXPECT_FALSE(exists("big.def"));
}

#if !defined(__SANITIZE_ADDRESS__)
// A report line longer than the memory there is takes no more than its cut.
TEST_F(ExptoolTest, AnEndlessReportLineIsCut)
{
    script("bin/dumpbin", "head -c 100000000 /dev/zero | tr '\\000' x; echo\ncat \"" + dir_ + "/report.txt\"\n");
    write("report.txt", kReport);
    Outcome r = run_program({"/bin/sh", "-c", "ulimit -v 50000 && exec \"$0\" a.dll", RZQ_EXPTOOL});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("a.def"), "EXPORTS\nfirst_export\nsecond@8\nthird\n");
}
#endif

TEST_F(ExptoolTest, UsageAndAMissingDumper)
{
    Outcome r = exptool({"UTIL.DLL"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "\n Usage:  exptool <dllfile>\n\n         <dllfile> is a DLL filename\n"
              "         The .dll extension is required\n\n"
              " Output: A file with the same name as the dll \n"
              "         having the '.def' extension. If a file\n"
              "         with this name already exists, it is\n"
              "         overwritten.\n");
    EXPECT_EQ(exptool({}).out, r.out);
    ::setenv("PATH", (dir_ + "/bin").c_str(), 1);
    r = exptool({"util.dll"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " An Error occurred running the DUMPBIN utility.\n");
    EXPECT_FALSE(exists("util.def"));
}

}  // namespace
