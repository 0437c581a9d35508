// FE0 over whole sources: the line readers, classification, nesting and the
// unit list together.
#include "front/scan/fe0.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/base/frame_test_util.h"
#include "front/const/assembly.h"
#include "front/const/records.h"
#include "driver/base/source_input.h"
#include "front/scan/unit_test_util.h"
#include "front/scan/units.h"

namespace rzq::scan {
namespace {

class Fe0Scan : public ::testing::Test {
protected:
    driver::UnitEntry* scan(const std::string& source, bool fixed = false) {
        testing::MemorySource src({{"main.f", source}, {"inc.h", "      Y = 2\n"}});
        return scan_from(src, fixed);
    }
    driver::UnitEntry* scan_from(testing::MemorySource& src, bool fixed = false) {
        block_ = driver::OptionBlock{};
        block_.fixed_form = fixed ? 1 : 0;
        block_.language_level = '9';
        UnitHooks hooks = store_.hooks(block_);
        hooks.options_reset = &reset;
        current_ = &block_;
        return fe0_scan(src, block_, hooks);
    }
    // The statement records (kind 0) of a unit.
    static std::vector<const LineRecord*> initials(const driver::UnitEntry* u) {
        std::vector<const LineRecord*> v;
        for (const LineRecord* r = u->statements; r; r = r->next)
            if (r->kind == kLineInitial && !(r->flags & (kRecFileMarker | kRecSkipped))) v.push_back(r);
        return v;
    }

    driver::OptionBlock block_{};
    static inline driver::OptionBlock* current_ = nullptr;
    static void reset() { current_->language_level = 'R'; }

private:
    testing::RecordStore store_;
};

TEST_F(Fe0Scan, EmptySourceIsOneMainProgram) {
    driver::UnitEntry* u = scan("");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->next, nullptr);
    EXPECT_EQ(u->kind, 1);
    EXPECT_STREQ(u->name, "MAIN");
    EXPECT_TRUE(initials(u).empty());
}

TEST_F(Fe0Scan, SemicolonSeparatesStatements) {
    driver::UnitEntry* u = scan("X = 1; Y = 2\n");
    auto s = initials(u);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->code, code::kAssignment);
    EXPECT_EQ(s[1]->code, code::kAssignment);
    EXPECT_TRUE(s[1]->flags & kRecSharedLine);
    EXPECT_TRUE(s[0]->flags & kRecExecutable);
}

TEST_F(Fe0Scan, SixDigitLabelIsNoLabel) {
    driver::UnitEntry* u = scan("123456 CONTINUE\n");
    auto s = initials(u);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->label, 0u);
    EXPECT_TRUE(s[0]->diagnostics & kDiagLabelTooLong);
    EXPECT_FALSE(s[0]->flags & kRecLabelled);
    EXPECT_EQ(s[0]->code, code::kContinue);
}

TEST_F(Fe0Scan, ModulesAreOrderedBeforeTheirUsers) {
    driver::UnitEntry* list = scan(
        "program a\n  use m1\nend program\n"
        "module m1\n  use m2\nend module\n"
        "module m2\nend module\n");
    order_units_by_use(list, false);
    std::vector<std::string> names;
    std::vector<int> orders;
    for (driver::UnitEntry* u = list; u; u = u->next) {
        names.push_back(u->name);
        orders.push_back(u->order);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "M1", "M2"}));
    EXPECT_EQ(orders, (std::vector<int>{3, 2, 1}));
}

TEST_F(Fe0Scan, ClassificationThroughTheReader) {
    driver::UnitEntry* u = scan(
        "IFX = 1\nIF (X) 10, 20, 30\nDO 10 I = 1.5\nDO 10 I = 1, 5\nTYPE(POINT) :: P\n"
        "INCLUDE(1) = 2\n");
    auto s = initials(u);
    std::vector<int> codes;
    for (const LineRecord* r : s) codes.push_back(r->code);
    // In free form DO 10 I = 1.5 is a DO statement, in fixed form an assignment.
    EXPECT_EQ(codes, (std::vector<int>{1, 6, 12, 12, 99, 1}));
    s = initials(scan("      DO 10 I = 1.5\n      END\n", true));
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0]->code, code::kAssignment);
}

TEST_F(Fe0Scan, LogicalIfWithWhereGivesThreeRecords) {
    driver::UnitEntry* u = scan("IF (A) WHERE (M) X = Y\n");
    std::vector<std::pair<int, bool>> recs;
    for (const LineRecord* r = u->statements; r; r = r->next)
        if (r->kind == kLineInitial && !(r->flags & kRecFileMarker))
            recs.push_back({r->code, (r->flags & kRecAction) != 0});
    EXPECT_EQ(recs, (std::vector<std::pair<int, bool>>{{7, false}, {23, true}, {1, true}}));
}

TEST_F(Fe0Scan, UnnamedBlockDataAndUnitSplit) {
    driver::UnitEntry* list = scan("block data\nend\n! next\nsubroutine s\nend\n");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_STREQ(list->name, "__BLKDT__");
    EXPECT_EQ(list->kind, 2);
    EXPECT_STREQ(list->next->name, "S");
    EXPECT_EQ(list->next->kind, 5);
    EXPECT_TRUE(list->next->statements->flags & kRecFileMarker);
}

TEST_F(Fe0Scan, FixedFormStatementsAndInclude) {
    driver::UnitEntry* u = scan("      X = 1\n      INCLUDE 'inc.h'\n      END\n", true);
    auto s = initials(u);
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0]->code, code::kAssignment);
    EXPECT_EQ(s[1]->code, code::kAssignment);   // Y = 2 from the INCLUDE file
    EXPECT_EQ(s.back()->code, code::kEnd);
    bool include_line = false;
    for (const LineRecord* r = u->statements; r; r = r->next) include_line |= r->kind == kLineInclude;
    EXPECT_TRUE(include_line);
}

TEST_F(Fe0Scan, FixedFormLogicalIfKeepsItsActionBeforeCommentLines) {
    // Comment, blank and continuation lines after the IF line.
    const char* tails[] = {"C\n", "* note\n", "! note\n", "\n", "C\n\n", "     &  + 1\nC\n"};
    for (const char* tail : tails) {
        const std::string source = std::string("      IF (I .EQ. 0) I = I\n") + tail + "      PRINT *, I\n      END\n";
        driver::UnitEntry* u = scan(source, true);
        const LineRecord* logical_if = nullptr;
        for (const LineRecord* r = u->statements; r; r = r->next)
            if (r->kind == kLineInitial && r->code == code::kLogicalIf && !(r->flags & kRecAction)) logical_if = r;
        ASSERT_NE(logical_if, nullptr) << source;
        const ActionRecords action = statement_action_records(u->statements, logical_if, true);
        ASSERT_NE(action.first, nullptr) << source;
        EXPECT_EQ(action.first->code, code::kAssignment) << source;
        EXPECT_TRUE(action.first->flags & kRecExecutable) << source;
    }
}

TEST_F(Fe0Scan, ActionRecordSearchResumedFromTheStatementBeforeFindsTheSameRecords) {
    driver::UnitEntry* u = scan("      IF (I .EQ. 0) I = 1\n      J = 2\n      IF (I .EQ. 1) GO TO 10\n"
                                "      IF (J .GT. 1) J = J\n     &  + 1\n   10 END\n",
                                true);
    std::vector<const LineRecord*> ifs;
    for (const LineRecord* r = u->statements; r; r = r->next)
        if (r->kind == kLineInitial && r->code == code::kLogicalIf && !(r->flags & kRecAction)) ifs.push_back(r);
    ASSERT_EQ(ifs.size(), 3u);
    // In source order from a kept place, then again out of order (the kept
    // place is past the statement: the search starts over).
    const LineRecord* resume = nullptr;
    std::vector<const LineRecord*> order = ifs;
    order.push_back(ifs[0]);
    for (const LineRecord* s : order) {
        const ActionRecords whole = statement_action_records(u->statements, s, true);
        const ActionRecords resumed = statement_action_records(u->statements, s, true, &resume);
        ASSERT_NE(whole.first, nullptr);
        EXPECT_EQ(resumed.first, whole.first);
        EXPECT_EQ(resumed.last, whole.last);
        // Asked twice for one statement.
        const ActionRecords again = statement_action_records(u->statements, s, true, &resume);
        EXPECT_EQ(again.first, whole.first);
    }
}

TEST_F(Fe0Scan, OptionLineOfTheNextUnitComesAfterTheEndedUnitsCopy) {
    testing::MemorySource src(testing::Files{{"main.f", "subroutine a\nend\n@OPTIONS -X9\nsubroutine b\nend\n"}});
    driver::UnitEntry* list = scan_from(src);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(src.option_lines.size(), 1u);
    EXPECT_EQ(list->options.language_level, '9');         // copied before the reset
    EXPECT_EQ(list->next->options.language_level, 'R');   // the reset options
    EXPECT_STREQ(list->next->name, "B");
}

TEST_F(Fe0Scan, EndSharingItsLineStartsTheNextUnitAfterTheSemicolon) {
    driver::UnitEntry* list = scan("end; subroutine s\nend\n");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(list->ends_before_semicolon, 1);
    EXPECT_EQ(list->next->starts_after_semicolon, 1);
    EXPECT_STREQ(list->next->name, "S");
}

// ---- the phase entry -------------------------------------------------------------

class Fe0Phase : public driver::frame_test::FrameFixture {
protected:
    void open_source(const std::string& text, bool whole_file) {
        std::string p = write("t.f90", text);
        context_.source_name = driver::permanent_string(p.c_str());
        context_.source_stream = std::fopen(p.c_str(), "r");
        ASSERT_NE(context_.source_stream, nullptr);
        context_.whole_file = whole_file;
        context_.current_options->fixed_form = 0;
        driver::reset_include_stack(context_.source_name, false);
        driver::open_work_area(context_.areas[driver::kFileArea], 0, 4, driver::kPageArea);
    }
    static constexpr const char* kModules =
        "program a\nuse m1\nend\nmodule m1\nuse m2\nend module\nmodule m2\nend module\n";
};

TEST_F(Fe0Phase, WholeFileModeLeavesTheOrderedList) {
    open_source(kModules, true);
    scan::fe0_run();
    EXPECT_EQ(context_.end_of_source, 1);
    std::vector<int> orders;
    for (driver::UnitEntry* u = context_.unit_list; u; u = u->next) {
        orders.push_back(u->order);
        EXPECT_NE(u->scratch_area, nullptr);
    }
    EXPECT_EQ(orders, (std::vector<int>{3, 2, 1}));
}

TEST_F(Fe0Phase, ModuleDirectoryWithoutWholeFileHandsOutEveryUnitInOrder) {
    open_source(kModules, false);
    context_.module_directory = "mods";
    std::vector<std::string> names;
    for (int run = 0; run < 5 && !context_.end_of_source; ++run) {
        context_.current_unit = nullptr;
        scan::fe0_run();
        ASSERT_NE(context_.current_unit, nullptr);
        EXPECT_EQ(context_.current_unit->next, nullptr);
        names.push_back(context_.current_unit->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"M2", "M1", "A"}));
    EXPECT_EQ(context_.end_of_source, 1);
}

TEST_F(Fe0Phase, UnitAtATimeHandsOutUnitsInSourceOrder) {
    open_source("subroutine s\nend\nsubroutine t\nend\n", false);
    std::vector<std::string> names;
    for (int run = 0; run < 5 && !context_.end_of_source; ++run) {
        scan::fe0_run();
        names.push_back(context_.current_unit->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"S", "T"}));
}

}  // namespace
}  // namespace rzq::scan
