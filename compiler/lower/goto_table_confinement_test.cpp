// Computed-GOTO tables of OpenMP programs stay inside their construct: a
// target outside it is refused (2817), and the tables keep their targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/long_options.h"
#include "front/const/fatal_test_util.h"
#include "lower/call_services.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower {
namespace {

class GotoTableConfinementTest : public testing::SourceLoweringFixture {
protected:
    void SetUp() override {
        SourceLoweringFixture::SetUp();
        driver::set_openmp_directives(true);
    }
    void TearDown() override {
        driver::set_openmp_directives(false);
        SourceLoweringFixture::TearDown();
    }
    // The table of the unit's only GOTBL.
    static il::Btl* only_table(Pud* u) {
        il::Btl* table = nullptr;
        for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if (g->opcode != opc::kGotbl) continue;
                EXPECT_EQ(table, nullptr) << "one GOTBL";
                table = static_cast<il::Btl*>(g->operand(1));
            }
        return table;
    }
};

TEST_F(GotoTableConfinementTest, EntriesLeavingTheConstructOrTheRegionGoOn) {
    struct Row {
        const char* source;
        bool region;             // the GOTO is in the outlined region's unit
        std::vector<bool> kept;  // per label of the GOTO: its own target kept
    };
    const Row rows[] = {
        // Every target inside the DO construct.
        {"subroutine s(k, n, m)\ninteger k, n, m, i\nm = 0\n!$omp parallel\n!$omp do\ndo i = 1, n\n"
         "goto (10, 20, 10) k\n10 m = m + 1\n20 continue\nend do\n!$omp end do\n!$omp end parallel\nend\n",
         true, {true, true, true}},
        // No construct around it: every target stays.
        {"subroutine s(k, m)\ninteger k, m\nm = 0\ngoto (10, 20) k\n10 m = m + 1\n20 continue\n"
         "!$omp parallel\nm = m + 2\n!$omp end parallel\nend\n",
         false, {true, true}},
        // Targets past whole constructs (a region, a BARRIER, a CRITICAL construct) stay.
        {"subroutine s(k, m)\ninteger k, m\nm = 0\ngoto (10, 20) k\n10 continue\n!$omp parallel\nm = m + 1\n"
         "!$omp end parallel\n20 m = m + 2\nend\n",
         false, {true, true}},
        {"subroutine s(k, m)\ninteger k, m\nm = 0\n!$omp parallel\ngoto (10, 20) k\n10 continue\n!$omp barrier\n"
         "!$omp critical\nm = m + 1\n!$omp end critical\n20 continue\n!$omp end parallel\nend\n",
         true, {true, true}},
    };
    // A target out of the construct is refused before lowering.
    compile("subroutine s(k, n, m)\ninteger k, n, m, i\nm = 0\n!$omp parallel\n!$omp do\ndo i = 1, n\n"
            "goto (10, 20, 10) k\n10 m = m + 1\nend do\n!$omp end do\n20 continue\n!$omp end parallel\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2817});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        lowered_source(row.source);
        Pud* u = row.region ? unit->first_child : unit;
        ASSERT_NE(u, nullptr);
        il::Btl* table = only_table(u);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->count, static_cast<int>(row.kept.size()) + 1);
        // Entry 0 is the default: the statement after the GOTO.
        EXPECT_EQ(table->targets()[0], table->default_target);
        for (std::size_t i = 0; i < row.kept.size(); ++i)
            EXPECT_EQ(table->targets()[i + 1] != table->default_target, row.kept[i]) << "label " << i + 1;
    }
}

// The finishing pass finds every array-statement region record closed
// (also after a constructor item counted through a vector subscript,
// whose region the count closes); one left in use at the unit's end is
// internal error 3084.
TEST_F(GotoTableConfinementTest, ARegionRecordLeftInUseStopsTheFinishing) {
    for (const char* statement : {"a = a + 1.0", "print *, (/ (a(iv(j:j)), j = 1, 3) /)",
                                  "a(1:3) = (/ (a(iv(j:j)), j = 1, 3) /) + 1"}) {
        SCOPED_TRACE(statement);
        lowered_source(std::string("subroutine s(a, iv)\nreal a(4)\ninteger iv(3), j\n") + statement + "\nend\n");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(lowering_state().region_stack_top, nullptr);
        EXPECT_EQ(lowering_state().array_region, nullptr);
    }
    lowering_state().region_stack_top = unit->first_block;
    RZQ_STOPS_WITH(unit_context_.context, bind_managed_calls(), "c0c");  // 3084
    lowering_state().region_stack_top = nullptr;
}

}  // namespace
}  // namespace rzq::lower
