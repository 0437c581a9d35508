#include "opt/opt_messages.h"

#include <gtest/gtest.h>

#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/gen_utils.h"
#include "opt/message_test_support.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

class OptMessagesTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        MP_optimization_count() = 0;
        MP_current_statement_marker() = nullptr;
    }
    void TearDown() override {
        MP_optimization_count() = 0;
        MP_current_statement_marker() = nullptr;
        OptTest::TearDown();
    }
    // A block whose begin marker carries the statement of the line.
    Oud* block_at(int line) {
        Oud* b = block();
        b->begin_marker()->operand(1) = capture_.statement(line);
        return b;
    }
    testing::MessageCapture capture_;
};

TEST_F(OptMessagesTest, EachNumberNeedsItsOwnMessageClass) {
    struct Case {
        int number;
        std::uint8_t driver::OptionBlock::*flag;
        bool shown;
    };
    using B = driver::OptionBlock;
    const Case cases[] = {
        {8101, &B::inline_messages, true}, {8104, &B::inline_messages, true},
        {8201, &B::preex_messages, true},  {8202, &B::unroll_messages, true},
        {8204, &B::unroll_messages, true}, {8206, &B::eval_messages, true},
        {8213, &B::eval_messages, true},   {8220, &B::eval_messages, true},
        {8220, &B::preex_messages, true},  {8202, &B::eval_messages, false},
        {8201, &B::eval_messages, false},  {8209, &B::preex_messages, false},
        {8220, &B::unroll_messages, false}, {8103, &B::unroll_messages, false},
    };
    Oud* b = block_at(12);
    for (const Case& c : cases) {
        testing::MessageCapture capture;
        options_ = driver::OptionBlock{};
        options_.optmsg = 1;
        options_.*(c.flag) = 1;
        MP_issue_opt_message_at_gen(c.number, b->end, "4");
        EXPECT_EQ(capture.numbers().size(), c.shown ? 1u : 0u) << c.number;
    }
}

TEST_F(OptMessagesTest, NothingIsShownWithoutMessageOptionsButEveryCallCounts) {
    options_.eval_messages = 1;  // a class without the switch that turns messages on
    Oud* b = block_at(3);
    MP_issue_opt_message_at_gen(8209, b->end, nullptr);
    MP_issue_opt_message_at_gen(8205, b->end, nullptr);  // not checked while messages are off
    EXPECT_TRUE(capture_.issued().empty());
    EXPECT_EQ(MP_optimization_count(), 2);
}

TEST_F(OptMessagesTest, TheMessageStandsAtTheNearestStatementWithItsInsert) {
    options_.optmsg = options_.unroll_messages = 1;
    Oud* b = block_at(21);
    Gen* g = gen(b, 8, {var("x"), var("y")});
    MP_issue_opt_message_at_gen(8202, g, "4");
    ASSERT_EQ(capture_.issued().size(), 1u);
    EXPECT_EQ(capture_.issued()[0].line, 21);
    EXPECT_EQ(capture_.issued()[0].insert, "4");
    EXPECT_EQ(capture_.reported_unit(), &unit_);
}

TEST_F(OptMessagesTest, AnOutlinedUnitReportsAsItsHost) {
    options_.optmsg = options_.eval_messages = 1;
    il::Pud outlined{};
    outlined.option_block = &options_;
    outlined.parent = &unit_;
    outlined.prl_marks = il::pud_prl::kOutlined;
    current_pud() = &outlined;
    MP_issue_opt_message(8209, capture_.statement(5), nullptr);
    EXPECT_EQ(capture_.reported_unit(), &unit_);
    current_pud() = &unit_;
}

TEST_F(OptMessagesTest, NearMakesTheMarkerCurrentForLaterMessages) {
    options_.optmsg = options_.eval_messages = 1;
    Oud* b = block_at(30);
    Gen* g = gen(b, 8, {var("x"), var("y")});
    MP_issue_opt_message_near(8206, g);
    EXPECT_EQ(MP_current_statement_marker(), b->begin_marker());
    MP_issue_opt_message_current(8207, nullptr);
    ASSERT_EQ(capture_.issued().size(), 2u);
    EXPECT_EQ(capture_.issued()[1].line, 30);
}

TEST_F(OptMessagesTest, The8101TextIsKeptForTheObject) {
    MP_clear_message_texts();
    il::Record* at = capture_.statement(8);
    MP_issue_opt_message(8101, at, "SUB");
    ASSERT_NE(message_texts(), nullptr);
    EXPECT_STREQ(message_texts()->text, "SUB");
    EXPECT_EQ(message_texts()->statement, at);
    MP_clear_message_texts();
}

TEST_F(OptMessagesTest, LoopPairsStandAtTheEarlierLoopAndNameTheLaterLine) {
    Oud* first = block_at(10);
    Oud* second = block_at(14);
    il::Iod a{}, b{};
    a.operands[0] = first;
    b.operands[0] = second;
    options_.optmsg = options_.eval_messages = 1;
    MP_issue_loop_pair_message(8210, &b, &a);  // fusion and interchange need class f
    MP_issue_loop_pair_message(8211, &a, &b);
    EXPECT_TRUE(capture_.issued().empty());
    options_.ef_messages = 1;
    MP_issue_loop_pair_message(8210, &b, &a);
    MP_issue_loop_pair_message(8211, &a, &b);
    ASSERT_EQ(capture_.issued().size(), 2u);
    for (const testing::IssuedMessage& m : capture_.issued()) {
        EXPECT_EQ(m.line, 10);
        EXPECT_EQ(m.insert, "14");
    }
}

TEST_F(OptMessagesTest, LoopPairsOfAnOutlinedUnitGetNoMessage) {
    options_.optmsg = options_.ef_messages = 1;
    Oud* first = block_at(10);
    il::Iod a{};
    a.operands[0] = first;
    unit_.prl_marks = il::pud_prl::kOutlined;
    MP_issue_loop_pair_message(8211, &a, &a);
    unit_.prl_marks = 0;
    EXPECT_TRUE(capture_.issued().empty());
}

using OptMessagesDeathTest = OptMessagesTest;

TEST_F(OptMessagesDeathTest, NumbersOutsideTheGroupsAreInternalErrorsOnceMessagesAreOn) {
    options_.optmsg = 1;
    EXPECT_DEATH(MP_issue_opt_message(8205, nullptr, nullptr), "0x42\\(10\\)");
    EXPECT_DEATH(MP_issue_loop_pair_message(8209, nullptr, nullptr), "0x42\\(10\\)");
}

}  // namespace
}  // namespace rzq::opt
