#include "tools/tokscan/framework/listing.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tools/tokscan/framework/test_support.h"

namespace rzq::tokscan {
namespace {

using ListingTest = test::Scratch;

TEST_F(ListingTest, TokenLinesPrintEachAttributeByItsType)
{
    test::write_file("prog.f", "      END\n");
    begin("prog.f");
    source_reader();
    const char *abc = "ABC";
    struct Case {
        TokenRecord record;
        const char *line;
    };
    const Case cases[] = {
        {{kind_of(kFinalNames, "{(END)}"), 0, make_position(0, 12, 7), 0}, "{(END)} (\"prog.f\",12,7)\n"},
        {{kind_of(kFinalNames, "{(name)}"), 0, reinterpret_cast<Word>(abc), make_position(0, 3, 7)},
         "{(name)} (\"ABC\",\"prog.f\",3,7)\n"},
        {{fin::kErrorTerminal, 0, kFatal, make_position(0, 1, kMissingColumn)},
         "{(ERROR_TERMINAL)} (2,\"prog.f\",1,-1)\n"},
        {{kind_of(kFinalNames, "{(,)}"), 0, ',', make_position(0, 2, 9)}, "{(,)} (',',\"prog.f\",2,9)\n"},
        {{kind_of(kFinalNames, "{(BLANK_IRREGULAR)}"), 0, '\t', make_position(0, 2, 9)},
         "{(BLANK_IRREGULAR)} ('\\x9',\"prog.f\",2,9)\n"},
        {{fin::kOp, 5, reinterpret_cast<Word>(abc), make_position(0, 1, 1)}, "{(OP)} [\"5\"] (\"ABC\",\"prog.f\",1,1)\n"},
        {{fin::kOp, 83, reinterpret_cast<Word>(abc), make_position(0, 1, 1)}, "{(OP)} [\"**\"] (\"ABC\",\"prog.f\",1,1)\n"},
        {{fin::kOp, 126, reinterpret_cast<Word>(abc), make_position(0, 1, 1)}, "{(OP)} [\"defined\"] (\"ABC\",\"prog.f\",1,1)\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(token_line(kFinalTokens, c.record), c.line);
    EXPECT_EQ(token_line(kStatementTokens, TokenRecord{st::kLetter, 39, 'a', make_position(0, 1, 7)}),
              "letter [39] ('a',\"prog.f\",1,7)\n");
}

TEST_F(ListingTest, TheSummaryNamesTheHighestLevelOfTheFinalStream)
{
    struct Case {
        const char *source;
        std::vector<std::string> args;
        int status;
        const char *summary;
    };
    const Case cases[] = {
        {"      END\n", {}, 0, "Highest error level is ZERO   \n"},
        {"\tX = 1\n", {"-n"}, 0, "Highest error level is ZERO   \n"},
        {"      (X)\n      END\n", {}, 1, "Highest error level is FATAL  \n"},
    };
    for (const Case &c : cases) {
        test::write_file("s.f", c.source);
        out_.clear();
        std::vector<std::string> args{tools::kGuardWord};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("s.f");
        EXPECT_EQ(list(args), c.status) << c.source;
        ASSERT_GE(out_.size(), std::string(c.summary).size());
        EXPECT_EQ(out_.substr(out_.size() - std::string(c.summary).size()), c.summary) << out_;
        EXPECT_NE(out_.find("{(END-MARKER)}"), std::string::npos) << out_;
    }
}

// Nineteen nested INCLUDE files list cleanly in both forms, a directive
// line after each INCLUDE line too; a twentieth level is refused with A005.
TEST_F(ListingTest, IncludeFilesNestNineteenDeep)
{
    struct Case {
        bool free;
        const char *after;   // the line after each INCLUDE line
    };
    const Case cases[] = {{false, ""}, {false, "CHPF$ DISTRIBUTE A(BLOCK)\n"},
                          {true, ""}, {true, "!HPF$ DISTRIBUTE A(BLOCK)\n"}};
    for (const Case &c : cases) {
        std::string indent = c.free ? "" : "      ";
        for (int depth : {kMaxIncludeLevel - 1, kMaxIncludeLevel}) {
            for (int i = 1; i <= depth; ++i) {
                std::string text = i < depth ? indent + "INCLUDE 'n" + std::to_string(i + 1) + ".inc'\n" + c.after
                                             : indent + "Y = 2\n";
                test::write_file("n" + std::to_string(i) + ".inc", text + indent + "X = 1\n");
            }
            test::write_file("s.f", indent + "PROGRAM P\n" + indent + "INCLUDE 'n1.inc'\n" + indent + "END\n");
            out_.clear();
            std::vector<std::string> args{tools::kGuardWord};
            if (c.free)
                args.push_back("-free");
            args.push_back("s.f");
            bool deepest = depth == kMaxIncludeLevel;
            EXPECT_EQ(list(args), deepest ? 1 : 0) << c.free << c.after << depth;
            EXPECT_EQ(out_.find("-A004-"), std::string::npos) << out_;
            if (deepest) {
                EXPECT_NE(out_.find("0-A005-ABORT  -n19.inc"), std::string::npos) << out_;
            } else {
                EXPECT_NE(out_.find("(\"Y\",\"n19.inc\""), std::string::npos) << out_;
                EXPECT_NE(out_.find("Highest error level is ZERO"), std::string::npos) << out_;
            }
        }
    }
}

TEST_F(ListingTest, AListingThatCannotBeWrittenIsToldWithStatusOne)
{
    test::write_file("s.f", "      END\n");
    platform::SpawnOptions opts;
    opts.stdout_path = "/dev/full";
    opts.stderr_path = "err";
    auto r = platform::run_process({RZQ_TOKSCAN, tools::kGuardWord, "s.f"}, opts);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 1);
    std::ifstream err("err");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "tokscan: the listing cannot be written.\n");
}

}  // namespace
}  // namespace rzq::tokscan
