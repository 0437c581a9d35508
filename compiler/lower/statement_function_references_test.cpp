// Statement function references lowered from real sources: expanded in
// place, never called.
#include <set>
#include <string>
#include <vector>

#include "front/const/data_designators.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class StatementFunctionLoweringTest : public SourceLoweringFixture {
protected:
    static int count_of(const std::vector<il::Gen*>& ops, int opcode) {
        int n = 0;
        for (il::Gen* g : ops) n += g->opcode == opcode;
        return n;
    }
};

TEST_F(StatementFunctionLoweringTest, TheExpansionIsLoweredInPlace) {
    struct Case {
        const char* declarations;
        const char* statement;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"real x, y, f\nf(x) = x*2.0 + 1.0", "y = f(y)", {opc::kMult, opc::kAdd, opc::kMove}},
        // Nested references: G's expansion holds F's.
        {"real x, y, z, f, g\nf(x) = x*2.0\ng(x) = f(x) + f(z)", "y = g(y)",
         {opc::kMult, opc::kMult, opc::kAdd, opc::kMove}},
        // An INTEGER expansion of a REAL function is converted.
        {"integer i, j\nreal y, f\nf(i) = i + 1", "y = f(j)", {opc::kAdd, opc::kConv, opc::kMove}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body(c.declarations, c.statement);
        EXPECT_EQ(count_of(ops, opc::kCallpe), 0);
        std::vector<int> got;
        for (il::Gen* g : ops) got.push_back(g->opcode);
        EXPECT_EQ(got, c.expected);
    }
}

// A CHARACTER dummy takes its actual's value padded to its length, and the
// result goes to a temporary of the function's length, once per reference.
TEST_F(StatementFunctionLoweringTest, CharacterDummiesAndResultsAreTemporaries) {
    std::vector<il::Gen*> ops = lowered_body("character*4 s\ncharacter*6 cc\ncharacter*2 t\ncharacter*12 r\n"
                                             "cc(s) = s // 'xy'",
                                             "r = cc(t) // cc('q')");
    EXPECT_EQ(count_of(ops, opc::kCallpe), 0);
    std::set<const il::Var*> lengths4, lengths6;
    for (il::Gen* g : ops) {
        if (g->opcode != opc::kCmove) continue;
        const auto* target = static_cast<const il::Lgs*>(static_cast<const void*>(g->operand(1)));
        const auto* v = target && il::is_lgs_kind(target->kind) ? static_cast<const il::Var*>(static_cast<const void*>(target->link))
                                                                : nullptr;
        if (!v || v->kind != il::kind::kVar || v == named("R")) continue;
        if (front::character_length(v) == 4) lengths4.insert(v);
        if (front::character_length(v) == 6) lengths6.insert(v);
    }
    // Two dummy copies and two results, each of its own.
    EXPECT_EQ(lengths4.size(), 2u);
    EXPECT_EQ(lengths6.size(), 2u);
}

}  // namespace
}  // namespace rzq::lower::testing
