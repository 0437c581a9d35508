// The inline mark FE2 puts on a call reaches the call's GEN.
#include <gtest/gtest.h>

#include "front/sema/inline_selection.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower {
namespace {

class InlineCallFlag : public testing::SourceLoweringFixture {
protected:
    // The calls of the main program's body of its own procedures: opcode,
    // callee kind and mark.
    struct Call {
        int opcode;
        int callee_kind;
        bool inline_mark;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> lowered_calls(const std::string& source, bool mark_external) {
        block_.optimization_level = 3;
        block_.inline_switch = 1;
        block_.inline_internal = 1;
        compile(source);
        EXPECT_TRUE(numbers().empty());
        if (!unit) return {};
        sema::select_inline_candidates(*unit, fe1_->procedure_references);
        if (mark_external)
            for (scan::ProcedureReference* r = fe1_->procedure_references; r; r = r->next)
                if (scan::record_kind(r->callee) == il::kind::kErd) r->flags |= scan::kDfrInlineCall;
        unit_context_.cud.first_unit = unit;
        fe3_run();
        std::vector<Call> out;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                if (g->opcode != opc::kCallpe && g->opcode != opc::kCallpi) continue;
                il::Record* callee = g->operand(2);
                // Calls of procedures of the program, not of run-time entries.
                if (!callee || (callee->kind != il::kind::kPud && callee->kind != il::kind::kErd)) continue;
                out.push_back({g->opcode, callee->kind, (g->flags & il::gen_flag::kInlineCall) != 0});
            }
        return out;
    }
};

const char* const kSource =
    "program p\ninteger k, j\nk = 1\ncall s(k)\ncall e(k)\nj = f(k)\nprint *, k, j\ncontains\n"
    "subroutine s(i)\ninteger i\ni = i + 1\nend subroutine\n"
    "integer function f(i)\ninteger i\nf = 2 * i\nend function\nend\n";

TEST_F(InlineCallFlag, ChosenCallsCarryTheMark) {
    const std::vector<Call> calls = lowered_calls(kSource, false);
    EXPECT_EQ(calls, (std::vector<Call>{{opc::kCallpe, il::kind::kPud, true},
                                        {opc::kCallpe, il::kind::kErd, false},
                                        {opc::kCallpe, il::kind::kPud, true}}));
}

TEST_F(InlineCallFlag, ExternalCallsCarryItThroughCallpe) {
    const std::vector<Call> calls = lowered_calls(kSource, true);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], (Call{opc::kCallpe, il::kind::kErd, true}));
}

}  // namespace
}  // namespace rzq::lower
