#include "tools/tokscan/framework/engine.h"

#include <gtest/gtest.h>

#include "tools/tokscan/framework/test_support.h"
#include "tools/tokscan/framework/utilities.h"

namespace rzq::tokscan {
namespace {

// A toy phase over statement tokens: a letter is copied, a '.' reserves a
// pending '._defop' that the next ';' decides, a '(' pushes a state for
// ever (until the stack is full), '$' goes through a state number out of
// range.
std::vector<TokenRecord> g_input;
std::size_t g_next = 0;
const TokenRecord *toy_lower()
{
    static TokenRecord end{st::kEndMarker, 0, 0, 0};
    return g_next < g_input.size() ? &g_input[g_next++] : &end;
}

enum : int { kItems = 1, kBottom, kDeep };
constexpr std::array<std::string_view, 4> kSymbols{"", "<items>", "BOTTOM-MARKER", "<deep>"};
constexpr std::array<std::uint8_t, 4> kFrames{1, 1, 1, 1};
const SyncState kSync[] = {{kItems, {st::kEndOfStatement}}};
const EngineConfig kToy{'z', kSymbols, kFrames, kBottom, &kStatementTokens, &kStatementTokens, 8, 4, 12, kSync};

class Toy final : public Engine {
public:
    Toy() : Engine(kToy) { set_lower(0, toy_lower); }

protected:
    int start() override
    {
        push(kItems);
        return started();
    }
    int run(int state) override
    {
        if (state == kBottom) {
            if (kind() != st::kEndMarker)
                return fail("A001");
            emit(st::kEndMarker, 0, 0, 0);
            return done(false);
        }
        if (state == kDeep) {
            push(kDeep);
            return done(false);
        }
        switch (kind()) {
        case st::kLetter: emit_copy(st::kLetter); return done(true);
        case st::kDot: reserve_pending(); return done(true);
        case st::kSemicolon: decide_pending(st::kDotDefop, '.', 0); return done(true);
        case st::kEndOfStatement: return done(true);
        case st::kEndMarker: pop(); return done(false);
        default: break;
        }
        if (kind() == kind_of(kStatementNames, "("))
            push(kDeep);
        else if (kind() == st::kDollar)
            push(9);
        else
            return fail("A001");
        return done(true);
    }
};

class EngineTest : public test::Scratch {
protected:
    void SetUp() override
    {
        test::Scratch::SetUp();
        test::write_message_file("m.cer", {
            {"z A001 04 02   02  01=20 02=07", "\"%s,%u,%i: %s\n\"", "-"},
            {"z A002 00 02   00", "\"bad state\n\"", "-"},
            {"z A004 06 03   01  01=20", "\"deep\n\"", "-"},
        });
        test::write_file("s.f", "");
        begin("s.f", {}, "m.cer");
        g_next = 0;
    }
    std::string run(std::vector<std::int32_t> kinds)
    {
        g_input.clear();
        g_next = 0;
        for (std::int32_t k : kinds)
            g_input.push_back(TokenRecord{k, 0, 'c', 0});
        toy_.reset();
        std::string names;
        for (int i = 0; i < 50; ++i) {
            const TokenRecord *r = toy_.next();
            names += std::string(kStatementTokens.name(r->kind)) + " ";
            if (r->kind == st::kEndMarker || (r->kind == st::kErrorTerminal && r->w2 == kAbort))
                break;
        }
        return names;
    }
    Toy toy_;
};

TEST_F(EngineTest, APendingRecordHoldsBackLaterOnes)
{
    g_input = {TokenRecord{st::kDot, 0, '.', 0}, TokenRecord{st::kLetter, 40, 'B', 0}};
    toy_.reset();
    // The letter is queued behind the pending dot: the next pull has to run
    // on until the ';' decides it.
    g_input.push_back(TokenRecord{st::kSemicolon, 0, ';', 0});
    EXPECT_EQ(toy_.next()->kind, st::kDotDefop);
    EXPECT_EQ(g_next, 3u);
    EXPECT_EQ(toy_.next()->kind, st::kLetter);
}

TEST_F(EngineTest, RecoveryResumesAtTheSynchronisingState)
{
    EXPECT_EQ(run({st::kLetter, st::kStar, st::kLetter, st::kEndOfStatement, st::kLetter}),
              "letter ERROR_TERMINAL letter END-MARKER ");
    EXPECT_EQ(out_, "z-A001-FATAL  -,0,0: *\n");   // no file open: no name
}

TEST_F(EngineTest, StackOverflowAndBadStatesAreReported)
{
    EXPECT_EQ(run({st::kLetter, kind_of(kStatementNames, "("), st::kLetter}), "letter ERROR_TERMINAL ");
    EXPECT_EQ(out_, "z-A004-ABORT  -deep\n");
    out_.clear();
    EXPECT_EQ(run({st::kDollar, st::kEndOfStatement}), "ERROR_TERMINAL END-MARKER ");
    EXPECT_EQ(out_, "z-A002-FATAL  -bad state\n");
}

TEST(PairLookup, StepsThroughEqualKeysAndAnswersAbsentKeys)
{
    const std::int32_t keys[] = {2, 3, 4, 5, 6, 7, 8, 9};
    const std::int32_t values[] = {56, 53, 41, 43, 42, 59, 56, 43};
    PairTable t{8, 0, keys, values};
    std::int32_t first = 0, second = 56;
    std::vector<std::int32_t> hits;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lookup_value_pair(t, 1, &first, &second), 0);
        hits.push_back(first);
    }
    EXPECT_EQ(hits, (std::vector<std::int32_t>{2, 8, 2}));
    first = 11;
    EXPECT_EQ(lookup_value_pair(t, 0, &first, &second), 1);
    EXPECT_EQ(second, -999);
    EXPECT_EQ(t.cursor, 0);
    first = 4;
    EXPECT_EQ(lookup_value_pair(first_pair_table(), 0, &first, &second), 0);
    EXPECT_EQ(second, 41);
}

TEST(AppendText, AppendsWithItsTerminator)
{
    char buf[16] = "";
    append_text(buf, "");
    EXPECT_STREQ(buf, "");
    append_text(buf, "AB");
    append_text(buf, "C");
    EXPECT_STREQ(buf, "ABC");
}

}  // namespace
}  // namespace rzq::tokscan
