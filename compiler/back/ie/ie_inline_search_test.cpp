// SCAN, VERIFY and INDEX as inline loops: the results of empty arguments,
// the loops' blocks and branches, and the declines.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "back/ie/ie_test_support.h"
#include "back/constant_slots.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

class IeInlineSearchTest : public IeTest {
protected:
    void prepare() {
        back::begin_constant_slots(0);
        options_.optimization_level = 2;
        unit_.frame_offset = 0;
        prepare_phase_with_unit();
        b_ = block();
        start(b_, gen(b_, 96, kI4, nullptr, nullptr));
    }
    Lgs* text(std::int32_t offset) { return IE_CreateAXD(0, variable(kChar, 2, offset), nullptr, kChar); }
    // An AAD whose appended values are the two lengths (constants given as values >= 0).
    il::Aad* lengths(Record* first, Record* second) {
        il::Aad* aad = il::new_aad(&unit_);
        auto* values = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * 2);
        values->argument_count = 2;
        Record* given[2] = {first, second};
        for (int k = 0; k < 2; ++k) {
            std::int32_t n = 0;
            if (is_kind(given[k], il::kind::kCnt)) {
                n = IE_GetValue(given[k]);
                values->entries()[k] = {3, {kI4, 0}, 0, reinterpret_cast<Record*>(static_cast<std::uintptr_t>(n))};
            } else {
                values->entries()[k] = {1, {0, 0}, 0, given[k]};
            }
        }
        aad->words[kAadAppendedValues] = values;
        return aad;
    }
    std::string all_blocks() { return chain_listing(b_); }
    int blocks() {
        int n = 0;
        for (Oud* b = b_; b; b = static_cast<Oud*>(b->link)) ++n;
        return n;
    }
    // The target of the branch or goto that ends the block before its end marker.
    static Record* exit_target(Oud* b) {
        Record* r = b->begin;
        while (r->link != b->end) r = r->link;
        return static_cast<Gen*>(r)->operand(1);
    }
    Oud* nth(int n) {
        Oud* b = b_;
        while (n-- > 0) b = static_cast<Oud*>(b->link);
        return b;
    }
    Oud* b_ = nullptr;
};

TEST_F(IeInlineSearchTest, EmptyArgumentsGiveTheirAnswersAtOnce) {
    struct Case {
        int which;  // 0 SCAN, 1 VERIFY, 2 INDEX
        std::int32_t first, second;
        const char* expected;
    } cases[] = {
        {0, 0, 3, "move i4 std,#0\n"}, {1, 0, 3, "move i4 std,#0\n"}, {0, 5, 0, "move i4 std,#0\n"},
        {1, 5, 0, "move i4 std,#1\n"}, {2, 5, 0, "move i4 std,#1\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.which);
        prepare();
        Record* r = IE_CreateTemp(kI4);
        il::Aad* aad = lengths(i4(k.first), i4(k.second));
        if (k.which == 0) IE_InlineScan(kI4, r, text(-16), text(-32), nullptr, aad);
        else if (k.which == 1) IE_InlineVerify(kI4, r, text(-16), text(-32), nullptr, aad);
        else IE_InlineIndex(kI4, r, text(-16), text(-32), nullptr, aad);
        EXPECT_FALSE(IE_value_failed);
        EXPECT_EQ(all_blocks(), std::string("sid -\n") + k.expected + "efu\n");
    }
}

TEST_F(IeInlineSearchTest, BackThatIsNotTheConstantFalseDeclines) {
    prepare();
    Cnt* yes = il::make_il_constant(kL4, 0, 1);
    IE_InlineScan(kI4, IE_CreateTemp(kI4), text(-16), text(-32), yes, lengths(i4(4), i4(2)));
    EXPECT_TRUE(IE_value_failed);
    IE_InlineIndex(kI4, IE_CreateTemp(kI4), text(-16), text(-32), IE_CreateTemp(kL4), lengths(i4(4), i4(2)));
    EXPECT_TRUE(IE_value_failed);
    EXPECT_EQ(all_blocks(), "sid -\ncallpe i4 -,-,-\nefu\n");  // nothing made
}

TEST_F(IeInlineSearchTest, ScanLoopsOverStringAndSet) {
    prepare();
    Record* r = IE_CreateTemp(kI4);
    IE_InlineScan(kI4, r, text(-16), text(-32), il::make_il_constant(kL4, 0, 0), lengths(i4(4), i4(2)));
    EXPECT_FALSE(IE_value_failed);
    std::string all = all_blocks();
    // 0: set-up; 1: outer loop head; 2: inner loop; 3: found; 4: next byte of SET;
    // 5: after the inner loop; 6: next byte of STRING; 7: the end.
    ASSERT_EQ(blocks(), 8) << all;
    EXPECT_EQ(exit_target(nth(0)), nth(7));  // an empty STRING
    EXPECT_EQ(exit_target(nth(1)), nth(5));  // an empty SET
    EXPECT_EQ(exit_target(nth(2)), nth(4));  // bytes differ
    EXPECT_EQ(exit_target(nth(3)), nth(5));  // found: leave the inner loop
    EXPECT_EQ(exit_target(nth(4)), nth(2));  // more of SET
    EXPECT_EQ(exit_target(nth(5)), nth(7));  // a position found
    EXPECT_EQ(exit_target(nth(6)), nth(1));  // more of STRING
    EXPECT_NE(listing(nth(2)).find("load i1 std,bxd(-1,x1)\nload i1 std,bxd(0,x1)\ncmp i1 prg,std,std\nbnecc"),
              std::string::npos)
        << listing(nth(2));
    EXPECT_EQ(listing(nth(7)), "sid -\nmove i4 std,prg\nefu\n");
}

TEST_F(IeInlineSearchTest, VerifyAnswersThePositionNoByteOfSetMatches) {
    prepare();
    Record* lt = IE_CreateTemp(kI4);
    IE_InlineVerify(kI4, IE_CreateTemp(kI4), text(-16), text(-32), nullptr, lengths(i4(4), lt));
    EXPECT_FALSE(IE_value_failed);
    // 0: the SET length test; 1: an empty SET gives 1; 2: set-up; 3: outer; 4: inner;
    // 5: next byte of SET; 6: no byte matched; 7: next byte of STRING; 8: the end.
    ASSERT_EQ(blocks(), 9) << all_blocks();
    EXPECT_EQ(exit_target(nth(0)), nth(2));
    EXPECT_EQ(listing(nth(1)), "sid -\nmove i4 prg,#1\ngoto oud\nefu\n");
    EXPECT_EQ(exit_target(nth(1)), nth(8));
    EXPECT_EQ(exit_target(nth(4)), nth(7));  // a byte of SET matched: the next position
    EXPECT_EQ(exit_target(nth(5)), nth(4));
    EXPECT_EQ(exit_target(nth(6)), nth(8));
    EXPECT_EQ(exit_target(nth(7)), nth(3));
}

TEST_F(IeInlineSearchTest, IndexComparesEachCandidate) {
    prepare();
    Record* lb = IE_CreateTemp(kI4);
    IE_InlineIndex(kI4, IE_CreateTemp(kI4), text(-16), text(-32), nullptr, lengths(i4(10), lb));
    EXPECT_FALSE(IE_value_failed);
    // 0: an empty SUBSTRING gives 1; 1: set-up; 2: SUBSTRING's first byte; 3: a candidate's first
    // byte; 4: the rest's start; 5: the end of SUBSTRING reached?; 6: bytes compared; 7: next bytes;
    // 8: found; 9: next candidate; 10: the end.
    ASSERT_EQ(blocks(), 11) << all_blocks();
    EXPECT_NE(listing(nth(0)).find("move i4 prg,#1\nlcmp i4 prg,std,std\nbeqcc"), std::string::npos) << listing(nth(0));
    EXPECT_EQ(exit_target(nth(0)), nth(10));
    EXPECT_EQ(exit_target(nth(1)), nth(10));  // LS < LB
    EXPECT_EQ(exit_target(nth(3)), nth(9));
    EXPECT_EQ(exit_target(nth(5)), nth(8));
    EXPECT_EQ(exit_target(nth(6)), nth(9));
    EXPECT_EQ(exit_target(nth(7)), nth(5));
    EXPECT_EQ(exit_target(nth(8)), nth(10));
    EXPECT_EQ(exit_target(nth(9)), nth(3));
    EXPECT_NE(listing(nth(8)).find("add i4 prg,prg,#1\ngoto"), std::string::npos) << listing(nth(8));
}

}  // namespace
}  // namespace rzq::back::ie
