#include "front/const/diagnostic_api.h"
#include "il/variables.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/context.h"
#include "driver/base/context.h"
#include "driver/base/unit_entry.h"
#include "driver/base/option_block.h"
#include "front/const/fatal_test_util.h"

namespace rzq::front {
namespace {

// A file-name record with its text.
struct FileName {
    FileNameRecord record{};
    char text[16];
};

// A name record with its text.
struct Name {
    il::Spl record{};
    char text[16];   // the spelling's text, after the record
};

class DiagnosticApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver::create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
        context_.current_options = &block_;
        context_.current_unit = &unit_;
        std::strcpy(file_.record.text, "t.f90");
        file_.record.length = 5;
        statement_.head.kind = il::kind::kSib;
        statement_.head.line = 7;
        statement_.file = &file_.record;
        statement_.statement_number = 3;
        token_.kind = 30;
        token_.line = 9;
    }
    // The context goes with the fixture: later tests must not reach it.
    void TearDown() override {
        if (::rzq::driver::g_context == &context_) ::rzq::driver::g_context = nullptr;
    }
    const driver::QueuedMessage& last() const {
        const driver::QueuedMessage* m = unit_.message_groups->first;
        while (m->next) m = m->next;
        return *m;
    }
    driver::CompilerContext context_{};
    driver::WorkArea areas_[driver::kWorkAreaCount]{};
    driver::OptionBlock block_{};
    driver::UnitEntry unit_{};
    FileName file_{};
    StatementPosition statement_{};
    PositionRecord token_{};
};

TEST_F(DiagnosticApiTest, StatementNodeCarriesItsNumber) {
    issue_diagnostic(1048, &statement_, nullptr, 0, 4, 1, kInsert1Text, "X", nullptr, nullptr);
    const driver::QueuedMessage& m = last();
    EXPECT_EQ(m.line, 7);
    EXPECT_EQ(m.position2, 3);
    EXPECT_EQ(m.column, 4);
    EXPECT_STREQ(m.inserts[0], "X");
}

TEST_F(DiagnosticApiTest, TokenWithFileRecordHasNoStatementNumber) {
    issue_diagnostic(1048, &token_, &file_.record, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(last().line, 9);
    EXPECT_EQ(last().position2, 0);
}

TEST_F(DiagnosticApiTest, LineArgumentWins) {
    issue_diagnostic(1048, &statement_, nullptr, 12, 0, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(last().line, 12);
}

TEST_F(DiagnosticApiTest, NameRecordPrintsItsTwin) {
    Name written{}, upper{};
    std::strcpy(written.record.text(), "Alpha");
    std::strcpy(upper.record.text(), "ALPHA");
    upper.record.link = &written.record;
    issue_diagnostic_named(1048, &token_, &file_.record, &upper.record, 1);
    EXPECT_STREQ(last().inserts[0], "Alpha");
}

TEST_F(DiagnosticApiTest, BackendWithoutStatementHasNoPosition) {
    int subprogram = 0;
    issue_backend_diagnostic(1048, nullptr, &subprogram, 2, "A", "B", nullptr);
    EXPECT_EQ(context_.diagnostic_context, &subprogram);
    EXPECT_EQ(last().insert_count, 2);
    EXPECT_EQ(last().file_name, nullptr);
}

using DiagnosticApiDeathTest = DiagnosticApiTest;

TEST_F(DiagnosticApiDeathTest, MissingPositionStops) {
    RZQ_STOPS_WITH(context_, issue_diagnostic_at(1234, nullptr, nullptr), "3e6");  // 998
}

TEST_F(DiagnosticApiDeathTest, ManagedMissingPositionGivesNumberPlus90000) {
    block_.managed_target = 1;
    RZQ_STOPS_WITH(context_, issue_diagnostic_at(1234, nullptr, nullptr), "16462");  // 91234
}

TEST_F(DiagnosticApiDeathTest, PositionWithoutFileRecordStops) {
    RZQ_STOPS_WITH(context_, issue_diagnostic(1048, &token_, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr),
                   "3e7");  // 999
}

}  // namespace
}  // namespace rzq::front
