#include "tools/common/test_support.h"

namespace {

using tools::test::Outcome;
using tools::test::Scratch;

using ErrpipeTest = Scratch;

TEST_F(ErrpipeTest, JoinsErrorToOutputAndPassesTheStatusOn)
{
    const std::string usage =
        "\nERRPIPE Version W1.0\n\nUsage: errpipe command [ arguments ] [ > logfile ]\n"
        "       errpipe command [ arguments ] [ >> logfile ]\n\n"
        "       errpipe redirects stderr to stdout, then runs the command.\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{}, 2, usage},
        {{"-x", "sh"}, 2, usage},
        {{"/bin/sh", "-c", "echo out; echo err >&2; echo more; exit 3"}, 3, "out\nerr\nmore\n"},
        {{"sh", "-c", "exit 0"}, 0, ""},
        {{"no-such-command-here"}, 1, "Errpipe: spawn failed: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {RZQ_ERRPIPE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // errpipe's own standard error is dropped: all must reach the output.
        Outcome r = run_program(argv, "", false);
        EXPECT_EQ(r.status, c.status) << c.out;
        EXPECT_EQ(r.out, c.out);
    }
}

}  // namespace
