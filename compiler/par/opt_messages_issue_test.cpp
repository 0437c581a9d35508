#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/diagnostic_api.h"
#include "front/const/records.h"
#include "il/records.h"
#include "par/opt_messages.h"
#include "par/par_test_support.h"

namespace rzq::par {
namespace {

struct FileName {
    front::FileNameRecord record{};
    char text[16];
};

class OptMessagesIssueTest : public testing::ParallelizerTest {
protected:
    void SetUp() override {
        ParallelizerTest::SetUp();
        driver::create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
        context_.current_options = &block_;
        context_.current_unit = &entry_;
        std::strcpy(file_.record.text, "t.f90");
        file_.record.length = 5;
        at_.head.kind = il::kind::kSib;
        at_.head.line = 7;
        at_.file = &file_.record;
        at_.statement_number = 3;
        options_.optmsg = 1;
        PRL_file_options = &options_;
    }
    void TearDown() override {
        if (driver::g_context == &context_) driver::g_context = nullptr;
        ParallelizerTest::TearDown();
    }
    std::vector<int> issued() const {
        std::vector<int> v;
        for (const driver::MessageGroup* g = entry_.message_groups; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next) v.push_back(m->number);
        std::sort(v.begin(), v.end());
        return v;
    }

    driver::CompilerContext context_{};
    driver::WorkArea areas_[driver::kWorkAreaCount]{};
    driver::OptionBlock block_{};
    driver::UnitEntry entry_{};
    FileName file_{};
    front::StatementPosition at_{};
};

TEST_F(OptMessagesIssueTest, TheFinalQueueIsIssuedAndKept) {
    il::Pud* parent = add_unit();
    il::Pud* outlined = add_unit(parent);
    outlined->prl_marks = il::pud_prl::kOutlined | il::pud_prl::kParallelRegion;
    PRL_current_unit = outlined;
    // Numbers the catalogue holds today.
    PRL_queue_message(1, 0, 1431, &at_, nullptr, nullptr, nullptr);
    PRL_queue_message(1, 0, 1433, &at_, nullptr, nullptr, nullptr);
    PRL_queue_message(0, 0, 1434, &at_, nullptr, nullptr, nullptr);  // pending: not issued
    PRL_issue_queued_messages();
    EXPECT_EQ(issued(), (std::vector<int>{1431, 1433}));
    EXPECT_EQ(context_.diagnostic_context, parent);  // an outlined unit reports as its parent
    EXPECT_NE(PRL_final_messages.head, nullptr);
}

}  // namespace
}  // namespace rzq::par
