#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "front/const/diagnostic_api.h"
#include "front/const/fatal_test_util.h"
#include "il/constants.h"
#include "il/type_descriptors.h"
#include "il/variables.h"
#include "par/opt_messages.h"
#include "par/par_test_support.h"

namespace rzq::par {
namespace {

class OptMessagesTest : public testing::ParallelizerTest {
protected:
    void SetUp() override {
        ParallelizerTest::SetUp();
        options_.optmsg = 1;
        PRL_file_options = &options_;
        at_.head.line = 12;
        at_.statement_number = 3;
        other_.head.line = 14;
        other_.statement_number = 4;
    }
    static int size(const OptMessageQueue& q) {
        int n = 0;
        for (OptMessageEntry* e = q.head; e; e = e->next) ++n;
        return n;
    }
    static std::vector<int> numbers(const OptMessageQueue& q) {
        std::vector<int> v;
        for (OptMessageEntry* e = q.head; e; e = e->next) v.push_back(e->number);
        return v;
    }
    static il::Record* i4(std::int32_t v) {
        return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0u,
                                    static_cast<std::uint32_t>(v));
    }

    front::StatementPosition at_{};
    front::StatementPosition other_{};
};

TEST_F(OptMessagesTest, IdenticalMessagesAreQueuedOnce) {
    PRL_queue_message(0, 0, 5202, &at_, i4(7), nullptr, nullptr);
    PRL_queue_message(0, 0, 5202, &at_, i4(7), nullptr, nullptr);
    EXPECT_EQ(size(PRL_pending_messages), 1);
    PRL_queue_message(0, 0, 5202, &at_, i4(8), nullptr, nullptr);
    EXPECT_EQ(size(PRL_pending_messages), 2);
    PRL_queue_message(0, 0, 5202, &other_, i4(7), nullptr, nullptr);
    EXPECT_EQ(size(PRL_pending_messages), 3);
    EXPECT_EQ(size(PRL_final_messages), 0);
}

TEST_F(OptMessagesTest, InsertCountsMustAgree) {
    PRL_queue_message(1, 0, 5101, &at_, i4(1), i4(2), nullptr);
    PRL_queue_message(1, 0, 5101, &at_, i4(1), nullptr, nullptr);
    EXPECT_EQ(size(PRL_final_messages), 2);
    PRL_queue_message(1, 0, 5102, &at_, i4(1), nullptr, nullptr);
    PRL_queue_message(1, 0, 5102, &at_, i4(1), i4(2), nullptr);
    EXPECT_EQ(size(PRL_final_messages), 4);
}

TEST_F(OptMessagesTest, IntegerInsertsAreTheirSignedDecimalText) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {{7, "7"}, {42, "42"}, {99, "99"}, {1234, "1234"}, {-5, "-5"}, {0, "0"}};
    for (const auto& c : cases) {
        PRL_clear_message_queues();
        PRL_queue_message(1, 0, 5204, &at_, i4(c.value), nullptr, nullptr);
        ASSERT_NE(PRL_final_messages.head, nullptr);
        EXPECT_STREQ(PRL_final_messages.head->inserts[0], c.text);
        EXPECT_EQ(PRL_final_messages.head->insert_count, 1);
    }
}

TEST_F(OptMessagesTest, NameInsertsOfVariablesAndSpellings) {
    il::Var* v = il::new_var(il::type_descriptor(il::type::kI4), "alpha");
    il::Spl* s = il::make_spelling("beta");
    PRL_queue_message(1, 0, 5131, &at_, v, s, nullptr);
    ASSERT_NE(PRL_final_messages.head, nullptr);
    EXPECT_STREQ(PRL_final_messages.head->inserts[0], "alpha");
    EXPECT_STREQ(PRL_final_messages.head->inserts[1], "beta");
    PRL_queue_message(1, 0, 5131, &at_, v, s, nullptr);
    EXPECT_EQ(size(PRL_final_messages), 1);
}

TEST_F(OptMessagesTest, OnlyForcedMessagesWithoutTheOption) {
    options_.optmsg = 0;
    PRL_queue_message(0, 0, 5202, &at_, nullptr, nullptr, nullptr);
    EXPECT_EQ(size(PRL_pending_messages), 0);
    PRL_queue_message(0, 1, 5202, &at_, nullptr, nullptr, nullptr);
    EXPECT_EQ(size(PRL_pending_messages), 1);
}

TEST_F(OptMessagesTest, BeforeTheParallelizerTheCompileUnitsOptionsCount) {
    PRL_file_options = nullptr;
    PRL_queue_message(0, 0, 5202, &at_, nullptr, nullptr, nullptr);
    EXPECT_EQ(size(PRL_pending_messages), 1);
}

TEST_F(OptMessagesTest, UnqueueZeroWithdrawsTheRefusalsAtThePosition) {
    for (int n : {5202, 5203, 5204, 5208, 5209, 8310})
        PRL_queue_message(0, 0, n, &at_, nullptr, nullptr, nullptr);
    PRL_queue_message(0, 0, 5202, &other_, nullptr, nullptr, nullptr);
    PRL_unqueue_messages(&at_, 0);
    EXPECT_EQ(numbers(PRL_pending_messages), (std::vector<int>{5202, 5204}));
    EXPECT_EQ(PRL_pending_messages.tail->number, 5204);
}

TEST_F(OptMessagesTest, UnqueueOf8310SearchesTheFinalQueue) {
    PRL_queue_message(1, 0, 8310, &at_, nullptr, nullptr, nullptr);
    PRL_queue_message(0, 0, 8310, &at_, nullptr, nullptr, nullptr);
    PRL_unqueue_messages(&at_, 8310);
    EXPECT_EQ(size(PRL_final_messages), 0);
    EXPECT_EQ(size(PRL_pending_messages), 1);
}

TEST_F(OptMessagesTest, MoveAndCommit) {
    PRL_queue_message(0, 0, 5202, &at_, nullptr, nullptr, nullptr);
    PRL_queue_message(0, 0, 5203, &at_, nullptr, nullptr, nullptr);
    PRL_queue_message(0, 0, 5202, &other_, nullptr, nullptr, nullptr);
    PRL_move_queued_messages(5202, 1);
    EXPECT_EQ(numbers(PRL_final_messages), (std::vector<int>{5202, 5202}));
    EXPECT_EQ(numbers(PRL_pending_messages), (std::vector<int>{5203}));
    PRL_move_queued_messages(5203, 0);
    EXPECT_EQ(size(PRL_pending_messages), 0);
    PRL_queue_message(0, 0, 5208, &at_, nullptr, nullptr, nullptr);
    PRL_commit_loop_messages();
    EXPECT_EQ(numbers(PRL_final_messages), (std::vector<int>{5202, 5202, 5208}));
    EXPECT_EQ(PRL_final_messages.tail->number, 5208);
    EXPECT_EQ(PRL_pending_messages.head, nullptr);
}

TEST_F(OptMessagesTest, AnIntegerInsertOfAnotherTypeIsFatal) {
    driver::CompilerContext context{};
    driver::WorkArea areas[driver::kWorkAreaCount]{};
    driver::create_context(&context, areas, 16, "qcx");
    context.message_directory = RZQ_MSG_DIR;
    std::memcpy(context.phase_name, "PRL ", 5);
    il::Record* i2 = il::make_il_constant(il::type::kI2, 0, 3);
    RZQ_STOPS_WITH(context, PRL_queue_message(1, 0, 5204, &at_, i2, nullptr, nullptr), "1454");   // 5204
    driver::g_context = nullptr;
}

}  // namespace
}  // namespace rzq::par
