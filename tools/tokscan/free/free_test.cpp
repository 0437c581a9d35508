#include <gtest/gtest.h>

#include "tools/tokscan/framework/test_support.h"
#include "tools/tokscan/free/line.h"
#include "tools/tokscan/free/statement.h"

namespace rzq::tokscan {
namespace {

class FreeLineTest : public test::Scratch {
protected:
    // Token lines of the free line records up to END-MARKER; while the
    // WAITER records of line 2 are taken, the file named `include` is
    // opened as an upper phase would.
    std::string lines(const std::string &source, const std::string &include = {})
    {
        test::write_file("s.f90", source);
        begin("s.f90");
        std::string out;
        bool opened = include.empty();
        for (int guard = 0; guard < 10000; ++guard) {
            const TokenRecord *r = free_line_phase_next();
            out += token_line(kFreeLineTokens, *r);
            if (r->kind == kFreeLineTokens.end_marker || (r->kind == kFreeLineTokens.error_terminal && r->w2 == kAbort))
                break;
            if (!opened && kFreeLineTokens.name(r->kind) == "WAITER" && position_line(static_cast<std::uint32_t>(r->w3)) == 2) {
                // The fourth WAITER of the line after the INCLUDE line.
                for (int i = 0; i < 3; ++i)
                    out += token_line(kFreeLineTokens, *free_line_phase_next());
                include_push(include, static_cast<std::uint32_t>(r->w3));
                opened = true;
            }
        }
        return out;
    }
};

TEST_F(FreeLineTest, EmptyIncludeFileComesBetweenTheWaitersAndTheFirstCharacter)
{
    test::write_file("empty.inc", "");
    std::string out = lines("a\nb\n", "empty.inc");
    std::size_t begin = out.find("INCLUDE-BEGIN-FILE");
    std::size_t end = out.find("INCLUDE-END-FILE");
    ASSERT_NE(begin, std::string::npos) << out;
    ASSERT_NE(end, std::string::npos) << out;
    // Four WAITER records at the INCLUDE file's start between the two markers.
    std::string inside = out.substr(begin, end - begin);
    std::size_t waiters = 0;
    for (std::size_t at = inside.find("WAITER"); at != std::string::npos; at = inside.find("WAITER", at + 1))
        ++waiters;
    EXPECT_EQ(waiters, 4u) << out;
    // The first character of the line after the wait follows the file's end.
    EXPECT_NE(out.find("letter [40] ('b'", end), std::string::npos) << out;
    EXPECT_EQ(out_, "");
}

TEST_F(FreeLineTest, AnEmptySourceGivesFourWaitersThenEndMarkerOnEveryLaterCallOfBothPhases)
{
    test::write_file("e.f90", "");
    for (PullFn pull : {free_line_phase_next, free_stmt_phase_next}) {
        begin("e.f90");
        const Interface &interface = pull == free_line_phase_next ? kFreeLineTokens : kStatementTokens;
        std::string out;
        for (int i = 0; i < 8; ++i)
            out += std::string(interface.name(pull()->kind)) + " ";
        EXPECT_EQ(out, "WAITER WAITER WAITER WAITER END-MARKER END-MARKER END-MARKER END-MARKER ");
    }
    EXPECT_EQ(out_, "");
}

TEST(FreeStatementSymbols, SymbolsAreInByteOrderWithAFramePerSymbol)
{
    auto symbols = free_stmt_symbols();
    EXPECT_EQ(free_stmt_frame_sizes().size(), symbols.size());
    for (std::size_t i = 2; i < symbols.size(); ++i)
        EXPECT_LT(symbols[i - 1], symbols[i]) << i;
}

}  // namespace
}  // namespace rzq::tokscan
