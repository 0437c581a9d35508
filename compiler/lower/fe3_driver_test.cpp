#include <cstring>

#include "front/const/fatal_test_util.h"
#include "il/il_dump.h"
#include "il/il_test_support.h"
#include "il/walkers.h"
#include "front/scan/statement_items.h"
#include "lower/lower_test_util.h"
#include "lower/requests.h"
#include "lower/statements.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kR4;
using il::type::kR8;

class Fe3DriverTest : public LowerFixture {};

// Every block begins with an SID and ends with an EFU.
void expect_framed(const il::Pud* unit) {
    for (il::Oud* b : LowerFixture::blocks(unit)) {
        std::vector<int> ops = LowerFixture::opcodes(b);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front(), opc::kSid);
        EXPECT_EQ(ops.back(), opc::kEfu);
        EXPECT_EQ(b->end, LowerFixture::operations(b).back());
    }
}

TEST_F(Fe3DriverTest, MainProgramAssignmentsBecomeMoves) {
    il::Var* x = var("X", kR4);
    il::Var* y = var("Y", kR4);
    il::Var* i = var("I", kI4);
    set_blocks(unit_, {{assign(x, r4(1.0f), kR4), assign(y, x, kR4), assign(i, i4(3), kI4), statement(30)}});
    fe3_run();
    expect_framed(unit_);
    std::vector<il::Gen*> all = body(unit_);
    // The compile-option call first, the END's STOP last.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front()->opcode, opc::kCallpe);
    EXPECT_EQ(all.back()->opcode, 157);
    std::vector<il::Gen*> ops(all.begin() + 1, all.end() - 1);
    for (il::Gen* g : ops) EXPECT_EQ(g->opcode, opc::kMove);
    EXPECT_EQ(ops[0]->type, kR4);
    EXPECT_EQ(ops[0]->operand(1), x);
    ASSERT_EQ(ops[0]->operand(2)->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<il::Cnt*>(ops[0]->operand(2))->word(0), 0x3f800000u);
    EXPECT_EQ(ops[1]->type, kR4);
    EXPECT_EQ(ops[1]->operand(1), y);
    EXPECT_EQ(ops[1]->operand(2), x);
    EXPECT_EQ(ops[2]->type, kI4);
    EXPECT_EQ(ops[2]->operand(1), i);
    // The constants are marked as used by IL.
    EXPECT_TRUE(static_cast<il::Cnt*>(ops[0]->operand(2))->flags & il::cnt_flag::kMemory);
    EXPECT_EQ(cud_.first_unit, unit_);
}

TEST_F(Fe3DriverTest, DumpOfTheLoweredUnit) {
    il::Var* x = var("X", kR4);
    set_blocks(unit_, {{assign(x, r4(1.0f), kR4), statement(30)}});
    fe3_run();
    std::FILE* f = std::tmpfile();
    std::FILE* previous = il::set_dump_stream(f);
    il::DumpSwitches saved = il::dump_switches();
    il::dump_switches().addresses = false;
    il::dump_pud_code(unit_);
    il::dump_switches() = saved;
    il::set_dump_stream(previous);
    std::string text = il::testing::stream_text(f);
    std::fclose(f);
    EXPECT_NE(text.find("; Function: pud:(\"P\" main) main,"), std::string::npos) << text;
    EXPECT_NE(text.find("; move"), std::string::npos) << text;
    EXPECT_NE(text.find("cnt:r4:3f800000"), std::string::npos) << text;
    EXPECT_NE(text.find("; efu"), std::string::npos) << text;
}

TEST_F(Fe3DriverTest, ConvertedConstantAndContinue) {
    il::Var* x = var("X", kR8);
    // FE2 has converted 3 to REAL(8).
    scan::StatementItem* cont = statement(16, sizeof(scan::LoopItem));
    set_blocks(unit_, {{assign(x, r8(3.0), kR8), cont}});
    fe3_run();
    expect_framed(unit_);
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kMove);
    EXPECT_EQ(ops[0]->type, kR8);
    auto* c = static_cast<il::Cnt*>(ops[0]->operand(2));
    EXPECT_EQ(c->word(0), 0u);
    EXPECT_EQ(c->word(1), 0x40080000u);
    // The CONTINUE added one SID for its line and nothing else.
    std::vector<il::Gen*> all = operations(blocks(unit_)[1]);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2]->opcode, opc::kSid);
    EXPECT_EQ(all[2]->operand(1), reinterpret_cast<il::Record*>(cont->statement));
}

TEST_F(Fe3DriverTest, UnconvertedConstantIsConvertedAtCompileTime) {
    il::Var* x = var("X", kR8);
    set_blocks(unit_, {{assign(x, i4(3), kR8)}});
    fe3_run();
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kMove);
    EXPECT_EQ(ops[0]->type, kR8);
    ASSERT_EQ(ops[0]->operand(2)->type, kR8);
    EXPECT_EQ(static_cast<il::Cnt*>(ops[0]->operand(2))->word(1), 0x40080000u);
}

TEST_F(Fe3DriverTest, ContainedUnitFollowsItsHost) {
    il::Pud* s = make_unit("S", 4);
    s->parent = unit_;
    unit_->first_child = s;
    il::Var* x = var("X", kR4);
    il::Var* z = var("Z", kI4);
    set_blocks(unit_, {{assign(x, r4(2.0f), kR4)}});
    set_blocks(s, {{assign(z, i4(7), kI4)}});
    fe3_run();
    expect_framed(unit_);
    expect_framed(s);
    EXPECT_EQ(statement_ops(unit_).size(), 1u);
    ASSERT_EQ(statement_ops(s).size(), 1u);
    EXPECT_EQ(statement_ops(s)[0]->operand(1), z);
    EXPECT_EQ(cud_.first_unit, unit_);
    EXPECT_EQ(front::next_program_unit(0, nullptr), unit_);
    EXPECT_EQ(front::next_program_unit(0, unit_), s);
}

TEST_F(Fe3DriverTest, ContainedUnitsOfTheNestingTree) {
    il::Pud* s = make_unit("S", 4);
    il::Pud* t = make_unit("T", 3);
    scan::UnitScopeNode top{};
    scan::UnitScopeNode first{};
    scan::UnitScopeNode second{};
    top.descriptor = unit_;
    top.contained = &first;
    first.descriptor = s;
    first.next = &second;
    second.descriptor = t;
    entry_.scope = &top;
    il::Var* z = var("Z", kI4);
    set_blocks(s, {{assign(z, i4(7), kI4)}});
    set_blocks(unit_, {{statement(30)}});
    fe3_run();
    EXPECT_EQ(unit_->first_child, s);
    EXPECT_EQ(s->link, t);
    EXPECT_EQ(s->parent, unit_);
    EXPECT_EQ(t->parent, unit_);
    EXPECT_EQ(front::next_program_unit(0, unit_), s);
    ASSERT_EQ(statement_ops(s).size(), 1u);
    // A second run lists nothing twice.
    link_contained_units(&top);
    EXPECT_EQ(s->link, t);
    EXPECT_EQ(t->link, nullptr);
}

TEST_F(Fe3DriverTest, BlockLimitStartsNewBlocks) {
    lowering_context().block_limit = 2;
    il::Var* x = var("X", kI4);
    set_blocks(unit_, {{assign(x, i4(1), kI4), assign(x, i4(2), kI4), assign(x, i4(3), kI4)}});
    fe3_run();
    expect_framed(unit_);
    // Entry, two body blocks, exit.
    EXPECT_EQ(blocks(unit_).size(), 4u);
    EXPECT_EQ(statement_ops(unit_).size(), 3u);
}

TEST_F(Fe3DriverTest, StatementsWithoutIl) {
    // ELSE, END IF, END DO, CONTINUE, END SELECT, the CASE forms and the
    // END of an internal subroutine emit nothing.
    unit_->unit_kind = 4;
    std::vector<scan::StatementItem*> list;
    for (int code : {10, 11, 15, 16, 22, 20, 21, 30}) list.push_back(statement(code, sizeof(scan::LoopItem)));
    set_blocks(unit_, {list});
    fe3_run();
    expect_framed(unit_);
    EXPECT_TRUE(statement_ops(unit_).empty());
}

TEST_F(Fe3DriverTest, UnbuiltStatementStops) {
    set_blocks(unit_, {{statement(140)}});
    RZQ_STOPS_WITH(context_, fe3_run(), "3001");
}

TEST_F(Fe3DriverTest, BlockWithoutStatementStops) {
    set_blocks(unit_, {{}});
    RZQ_STOPS_WITH(context_, fe3_run(), "3013");
}

TEST_F(Fe3DriverTest, BadAssignmentTargetStops) {
    set_blocks(unit_, {{assign(i4(1), i4(2), kI4)}});
    RZQ_STOPS_WITH(context_, fe3_run(), "3015");
}

TEST_F(Fe3DriverTest, ModuleGetsEntryAndExitBlocksUnlessDispatchOptionIsOne) {
    unit_->unit_kind = 7;
    fe3_run();
    EXPECT_EQ(unit_->first_block, nullptr);
    lowering_context().dispatch_option = 0;
    fe3_run();
    std::vector<il::Oud*> b = blocks(unit_);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(opcodes(b[0]), (std::vector<int>{opc::kSid, opc::kEfu}));
    EXPECT_EQ(opcodes(b[1]), (std::vector<int>{opc::kSid, opc::kReturn, opc::kEfu}));
    EXPECT_TRUE(b[1]->flags & 0x40);
    ASSERT_NE(unit_->root_iod, nullptr);
}

// A subroutine without statements still gets its entry, its END and an exit
// block that returns; a main program without statements stops.
TEST_F(Fe3DriverTest, UnitWithoutStatementsEntersAndReturns) {
    unit_->unit_kind = 5;
    fe3_run();
    expect_framed(unit_);
    std::vector<il::Oud*> b = blocks(unit_);
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b.back(), unit_->exit_block);
    std::vector<int> exit = opcodes(b.back());
    ASSERT_GE(exit.size(), 2u);
    EXPECT_EQ(exit[exit.size() - 2], opc::kReturn);
}

TEST_F(Fe3DriverTest, MainProgramWithoutStatementsStops) {
    fe3_run();
    expect_framed(unit_);
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back()->opcode, 157);
}

TEST_F(Fe3DriverTest, ExternalListCleanUp) {
    std::vector<std::int32_t> keys = {814, 19, 815, 821, 816, 22};
    il::Record** tail = &cud_.routine_list;
    for (std::int32_t k : keys) {
        auto* l = il::new_perm_record<il::Lbd>(il::kind::kLbd);
        l->key = k;
        *tail = l;
        tail = &l->link;
    }
    auto remaining = [&] {
        std::vector<std::int32_t> out;
        for (il::Record* r = cud_.routine_list; r; r = r->link) out.push_back(static_cast<il::Lbd*>(r)->key);
        return out;
    };
    lowering_context().keep_routine_821 = 1;
    clean_external_list(&cud_);
    EXPECT_EQ(remaining(), (std::vector<std::int32_t>{19, 821, 22}));
    lowering_context().keep_routine_821 = 0;
    clean_external_list(&cud_);
    EXPECT_EQ(remaining(), (std::vector<std::int32_t>{19, 22}));
}

TEST_F(Fe3DriverTest, StatementsOutsideBlocksGetTheUnitsBlocks) {
    il::Oud* entry = nullptr;
    il::Oud* exit = nullptr;
    front::make_label(&entry, 0);
    front::make_label(&exit, 0);
    unit_->entry_label = entry;
    unit_->exit_label = exit;
    il::Var* x = var("X", kI4);
    AnalysedAssignment* a = assign(x, i4(1), kI4);
    scan::StatementItem* end = statement(30);
    scan::StatementItem* next_unit = statement(1);
    a->next = end;
    end->next = next_unit;
    make_unit_blocks(unit_, a, end);
    EXPECT_EQ(unit_->first_block, entry);
    ASSERT_EQ(blocks(unit_).size(), 3u);
    EXPECT_EQ(blocks(unit_)[2], exit);
    EXPECT_TRUE(exit->flags & 0x40);
    EXPECT_EQ(unit_->return_block, exit);  // where IE looks for the unit's return
    EXPECT_EQ(blocks(unit_)[1]->first_statement, a);
    EXPECT_EQ(end->next, nullptr);
    fe3_run();
    expect_framed(unit_);
    // The assignment, then the STOP of the main program's END.
    ASSERT_EQ(statement_ops(unit_).size(), 2u);
    EXPECT_EQ(statement_ops(unit_)[0]->operand(1), x);
    EXPECT_EQ(statement_ops(unit_)[1]->opcode, 157);
}

TEST_F(Fe3DriverTest, WholeDummyTargetIsTheEntity) {
    unit_->unit_kind = 5;
    il::Var* x = var("X", kR4, il::storage_class::kDummy);
    il::Var* y = var("Y", kR4);
    auto* d = il::new_perm_record<Dsb>(kDsbKind);
    d->type = kR4;
    d->tag = kDsbWholeEntity;
    d->entity = x;
    set_blocks(unit_, {{assign(reinterpret_cast<il::Record*>(d), y, kR4)}});
    fe3_run();
    ASSERT_EQ(statement_ops(unit_).size(), 1u);
    EXPECT_EQ(statement_ops(unit_)[0]->opcode, opc::kMove);
    EXPECT_EQ(statement_ops(unit_)[0]->operand(1), x);
    EXPECT_EQ(statement_ops(unit_)[0]->operand(2), y);
}

class AssignmentMarksTest : public LowerFixture {};

TEST_F(AssignmentMarksTest, WholeDummyReferenceAsTarget) {
    start_state();
    il::Var* x = var("X", kR4, il::storage_class::kDummy);
    auto* d = il::new_perm_record<Dsb>(kDsbKind);
    d->tag = kDsbWholeEntity;
    d->entity = x;
    set_assignment_marks(*assign(reinterpret_cast<il::Record*>(d), var("Y", kR4), kR4));
    EXPECT_EQ(lowering_state().assignment_target, x);
    EXPECT_EQ(lowering_state().rhs_overlaps_target, 1);
    EXPECT_EQ(lowering_state().rhs_overlap_deep, 1);
}

TEST_F(AssignmentMarksTest, DummyTargetAndTrivialSource) {
    start_state();
    unit_->unit_kind = 5;
    il::Var* x = var("X", kR4, il::storage_class::kDummy);
    il::Var* y = var("Y", kR4);
    LoweringState& s = lowering_state();
    set_assignment_marks(*assign(x, y, kR4));
    EXPECT_EQ(s.rhs_overlaps_target, 1);
    EXPECT_EQ(s.rhs_overlap_deep, 1);
    EXPECT_EQ(s.rhs_trivial, 0);
    set_assignment_marks(*assign(x, r4(1.0f), kR4));
    EXPECT_EQ(s.rhs_overlaps_target, 0);
    EXPECT_EQ(s.rhs_overlap_deep, 0);
    EXPECT_EQ(s.rhs_trivial, 1);
}

TEST_F(AssignmentMarksTest, DistinctLocalsRaiseNothing) {
    start_state();
    il::Var* b = var("B", kR4);
    il::Var* c = var("C", kR4);
    LoweringState& s = lowering_state();
    set_assignment_marks(*assign(b, c, kR4));
    EXPECT_EQ(s.rhs_overlaps_target, 0);
    EXPECT_EQ(s.rhs_overlap_deep, 0);
    EXPECT_EQ(s.assignment_target, b);
}

TEST_F(AssignmentMarksTest, TargetVariableRaisesBoth) {
    start_state();
    il::Var* t = var("T", kR4);
    t->flags2 |= 0x100;
    il::Var* u = var("U", kR4);
    u->flags2 |= 0x100;
    LoweringState& s = lowering_state();
    set_assignment_marks(*assign(t, u, kR4));
    EXPECT_EQ(s.rhs_overlaps_target, 1);
    EXPECT_EQ(s.rhs_overlap_deep, 1);
}

TEST_F(AssignmentMarksTest, ReferencesThroughOperations) {
    start_state();
    il::Var* a = var("A", kR4);
    il::Var* b = var("B", kR4);
    lowering_state().assignment_target = a;
    Ddy second{nullptr, kDdyKind, 3, 0, nullptr, b, b};
    Ddy first{&second, kDdyKind, 3, 0, nullptr, b, a};
    EXPECT_EQ(expression_references_target(reinterpret_cast<il::Record*>(&first)), 1);
    EXPECT_EQ(expression_references_target(reinterpret_cast<il::Record*>(&second)), 0);
    // A compiler temporary as target overlaps nothing.
    a->flags1 |= 0x2000;
    EXPECT_EQ(expression_references_target(reinterpret_cast<il::Record*>(&first)), 0);
}

}  // namespace
}  // namespace rzq::lower::testing
