#include "tools/ccconv/ccconv.h"

#include "tools/common/test_support.h"

namespace {

using rzq::ccconv::Mode;
using tools::test::Outcome;
using tools::test::Scratch;

TEST(Conversion, ControlCharactersAndOverprinting)
{
    struct Case {
        const char* input;
        Mode mode;
        const char* output;
        int invalid;
    };
    const Case cases[] = {
        {" A\n0B\n1C\n", Mode::kNone, "A\n\nB\n\fC\n", 0},
        {" ABCDEF\n+XY\n", Mode::kNone, "ABCDEF\rXY\n", 0},
        {" ABCDEF\n+XY\n", Mode::kN, "XYCDEF\n", 0},
        {"0ABCDEF\n+XY\n", Mode::kN, "\nXYCDEF\n", 0},
        {" AB\n+WXYZ\n", Mode::kN, "WXYZ\n", 0},
        {" ABCDEF\n+XYZ\n+Q\n", Mode::kN, "QYZDEF\n", 0},
        {"1\n+TITLE\n", Mode::kNone, "\fTITLE\n", 0},
        {"1\n+TITLE\n", Mode::kN, "\fTITLE\n", 0},
        {" AA\n+BB\n+CC\n", Mode::kNone, "AA\rBB\rCC\n", 0},
        {" A\n+B\n", Mode::kNone, "AB\n", 0},
        {"+X\n", Mode::kNone, "X\n", 0},
        {"QRST\n\n X\n", Mode::kNone, "QRST\n\nX\n", 1},
        {" A\r\n B\r\n", Mode::kNone, "A\nB\n", 0},
        // The text after the last line feed is not written.
        {" A\n B", Mode::kNone, "A\n", 0},
        {" tail", Mode::kNone, "", 0},
        {" A\nQ", Mode::kNone, "A\n", 0},
        {"", Mode::kNone, "", 0},
    };
    for (const Case& c : cases) {
        int invalid = 0;
        EXPECT_EQ(rzq::ccconv::convert(c.input, c.mode, invalid), c.output) << c.input;
        EXPECT_EQ(invalid, c.invalid) << c.input;
    }
}

class CcconvTest : public Scratch {
protected:
    Outcome ccconv(const std::vector<std::string>& args, const std::string& input = "")
    {
        std::vector<std::string> argv = {RZQ_CCCONV};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, input);
    }
};

TEST_F(CcconvTest, FilesMessagesAndStatus)
{
    write("in.txt", "QRST\n A\n");
    write("two.txt", "Q\nR\n");
    std::filesystem::create_hard_link("in.txt", "same.txt");
    struct Case {
        std::vector<std::string> args;
        std::string stdin_text;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{"in.txt"}, "", 0, "QRST\nA\nccconv: invalid 1 line carriage control conventions in in.txt\n"},
        {{"-e", "in.txt"}, "", 0, "QRST\nA\n"},
        {{"-n", "-e", "in.txt"}, "", 0, "QRST\nA\n"},
        {{"-e", "-n", "two.txt"}, "", 0, "Q\nR\nccconv: invalid 2 lines carriage control conventions in two.txt\n"},
        {{}, "Q\n", 0, "Q\nccconv: invalid 1 line carriage control conventions in Standard input\n"},
        {{"/e"}, " A\n+B\n", 0, "AB\n"},
        {{"-x", "in.txt"}, "", 1, "ccconv: unknown parameter -x\n"},
        {{"gone.txt"}, "", 1, "ccconv: cannot open gone.txt\n"},
        {{"in.txt", "in.txt"}, "", 1, "ccconv: input and output files must be different\n"},
        {{"in.txt", "same.txt"}, "", 1, "ccconv: input and output files must be different\n"},
        {{"in.txt", "no/such/out.txt"}, "", 1, "ccconv: cannot open no/such/out.txt\n"},
        {{"-e", "in.txt", "out.txt"}, "", 0, ""},
    };
    for (const Case& c : cases) {
        Outcome r = ccconv(c.args, c.stdin_text);
        EXPECT_EQ(r.status, c.status) << c.out;
        EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(read("in.txt"), "QRST\n A\n");
    EXPECT_EQ(read("out.txt"), "QRST\nA\n");
    // An output that cannot be written whole is not left behind.
    write("long.txt", std::string(3000, 'x').insert(0, " ") + "\n");
    Outcome full = run_program(with_file_limit({RZQ_CCCONV, "long.txt", "long.out"}));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "ccconv: cannot write long.out\n");
    EXPECT_FALSE(exists("long.out"));
    // Standard input that cannot be read (a folder) is not an empty input.
    Outcome folder = run_program({"/bin/sh", "-c", "exec \"$0\" <.", RZQ_CCCONV});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.out, "ccconv: cannot open Standard input\n");
#if !defined(__SANITIZE_ADDRESS__)
    // A line longer than the memory there is: the work area cannot be had.
    Outcome endless = run_program({"/bin/sh", "-c", "ulimit -v 50000 && exec \"$0\" </dev/zero", RZQ_CCCONV});
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.out, "ccconv: cannot reserve work area\n");
#endif
    // An absolute path is a file name, not an option.
    EXPECT_EQ(ccconv({"-e", dir_ + "/in.txt"}).out, "QRST\nA\n");
}

}  // namespace
