#include <cstring>
#include <string>

#include "front/const/fatal_test_util.h"
#include "lower/lower_test_util.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kR4;
using il::type::kR8;

class EmitTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    il::Gen* emitted_last() { return operations(block_).back(); }
    il::Oud* block_ = nullptr;
};

TEST_F(EmitTest, CommutativeOperandsTakeOneOrder) {
    il::Var* v = var("V", kI4);
    il::Cnt* c = i4(5);
    IlTemplate t{};
    t.opcode = opc::kAdd;
    t.operand[1] = c;
    t.operand[2] = v;
    Record* first = emit_il(t);
    il::Gen* a = emitted_last();
    t.opcode = opc::kAdd;
    t.operand[1] = v;
    t.operand[2] = c;
    emit_il(t);
    il::Gen* b = emitted_last();
    EXPECT_EQ(a->operand(2), b->operand(2));
    EXPECT_EQ(a->operand(3), b->operand(3));
    EXPECT_EQ(a->operand(2), c);  // the higher record kind first
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, il::kind::kStd);
    EXPECT_EQ(first->type, kI4);
    // The template is cleared after use.
    EXPECT_EQ(t.opcode, 0);
    EXPECT_EQ(t.operand[1], nullptr);
}

TEST_F(EmitTest, RuntimeCallIsStoredAsCallpeAndMarks) {
    IlTemplate t{};
    t.opcode = opc::kCalll;
    emit_il(t);
    EXPECT_EQ(emitted_last()->opcode, opc::kCallpe);
    EXPECT_EQ(emitted_last()->type, 0);
    EXPECT_TRUE(block_->flags & 0x400);
    // A run-time call leaves the unit to the optimizer.
    EXPECT_TRUE(unit_->flag_byte & il::pud_byte::kCallsRuntime);
    EXPECT_FALSE(unit_->flag_byte & il::pud_byte::kNotOptimized);
    EXPECT_EQ(block_->gen_count, 2u);
}

TEST_F(EmitTest, ProcedureCallMarksBlockAndUnit) {
    IlTemplate t{};
    t.opcode = opc::kCallpe;
    t.operand[0] = var("R", kI4);
    emit_il(t);
    EXPECT_TRUE(block_->flags & 0x10);
    EXPECT_TRUE(unit_->flag_byte & il::pud_byte::kCallsProcedure);
    EXPECT_EQ(emitted_last()->type, kI4);
}

TEST_F(EmitTest, DprodRaisesTheResultType) {
    IlTemplate t{};
    t.opcode = opc::kDprod;
    t.operand[1] = var("A", kR8);
    t.operand[2] = var("B", kR8);
    Record* r = emit_il(t);
    EXPECT_EQ(r->type, il::type::kR16);
    EXPECT_EQ(emitted_last()->type, kR8);
}

TEST_F(EmitTest, DprodOfIntegersStops) {
    IlTemplate t{};
    t.opcode = opc::kDprod;
    t.operand[1] = var("A", kI4);
    t.operand[2] = var("B", kI4);
    EXPECT_EXIT(
        {
            context_.message_stream = stderr;
            ::dup2(2, 1);
            emit_il(t);
        },
        ::testing::ExitedWithCode(1), "Internal compiler error. Detailed code=3014, current substep name=FE3.");
}

TEST_F(EmitTest, PrecisionStoresOnlyForReals) {
    LoweringState& s = lowering_state();
    s.store_precision = 1;
    s.precision_temp = var("P", kI4);
    il::Var* x = var("X", kR8);
    emit_il_store(0, x, r8(2.0), nullptr);
    il::Gen* g = emitted_last();
    EXPECT_EQ(g->opcode, opc::kStrpr);
    ASSERT_NE(g->operand(3), nullptr);
    auto* p = static_cast<il::Lgs*>(g->operand(3));
    EXPECT_EQ(p->kind, il::kind::kBxd);
    EXPECT_EQ(p->second, s.precision_temp);
    EXPECT_EQ(p->type, kI4);
    emit_il_store(0, var("I", kI4), i4(2), nullptr);
    EXPECT_EQ(emitted_last()->opcode, opc::kStore);
}

TEST_F(EmitTest, VectorMoveTakesTheVectorLength) {
    LoweringState& s = lowering_state();
    Record* length = var("L", kI4);
    s.vector_length = length;
    emit_il_move(1, nullptr, var("A", kR4));
    il::Gen* g = emitted_last();
    EXPECT_EQ(g->opcode, opc::kVmove);
    EXPECT_EQ(g->operand(4), length);
    EXPECT_EQ(g->operand(1)->kind, il::kind::kVtd);
}

TEST_F(EmitTest, VectorLoadOfAnElementListKeepsItsLength) {
    LoweringState& s = lowering_state();
    s.vector_length = var("L", kI4);
    Record* own = var("K", kI4);
    auto* list = il::new_perm_record<ElementList>(il::kind::kVsr);
    IlTemplate t{};
    t.opcode = opc::kVload;
    t.operand[1] = var("A", kR4);
    t.operand[2] = list;
    t.operand[3] = own;
    emit_il(t);
    EXPECT_EQ(emitted_last()->operand(4), own);
    emit_il_load(1, nullptr, var("B", kR4), var("V", kI4));
    EXPECT_EQ(emitted_last()->operand(4), s.vector_length);
}

TEST_F(EmitTest, CmoveForms) {
    il::Var* a = var("A", il::type::kChar);
    il::Var* b = var("B", il::type::kChar);
    il::Lgs* da = make_operand(nullptr, il::kind::kAxd, a);
    il::Lgs* db = make_operand(nullptr, il::kind::kAxd, b);
    emit_il_cmove(0, da, db, nullptr, nullptr);
    EXPECT_EQ(il::operand_count(emitted_last()->opcode), 3);
    EXPECT_EQ(emitted_last()->operand(3), nullptr);
    Record* strides_a = var("SA", kI4);
    Record* strides_b = var("SB", kI4);
    emit_il_cmove(1, da, db, strides_a, strides_b);
    il::Gen* v = emitted_last();
    EXPECT_EQ(v->opcode, opc::kVcmove);
    EXPECT_EQ(v->operand(3), nullptr);
    EXPECT_EQ(v->operand(5), strides_a);
    EXPECT_EQ(v->operand(6), strides_b);
}

TEST_F(EmitTest, CmoveOfNonOperandStops) {
    RZQ_STOPS_WITH(context_, emit_il_cmove(0, var("A", il::type::kChar), var("B", il::type::kChar), nullptr, nullptr),
                   "3068");
}

TEST_F(EmitTest, OperandRecordsFromTheirBase) {
    il::Var* c = var("C", il::type::kChar);
    il::Lgs* o = make_operand(nullptr, il::kind::kAxd, c);
    EXPECT_EQ(o->link, c);
    EXPECT_EQ(o->type, il::type::kChar);
    EXPECT_TRUE(o->flags & operand_flag::kHasLength);
    il::Lgs* z = make_operand(nullptr, il::kind::kAxd, var("Z", il::type::kC16));
    EXPECT_TRUE(z->flags & operand_flag::kAggregate);
    il::Lgs* n = make_operand(nullptr, il::kind::kAxd, nullptr);
    EXPECT_EQ(n->type, 0);
    IlTemplate t{};
    t.opcode = opc::kLoad;
    t.operand[1] = n;
    RZQ_STOPS_WITH(context_, emit_il(t), "3063");
}

TEST_F(EmitTest, MultFoldedNeedsOneSub) {
    il::Var* d = var("D", kI4);
    Record* r = emit_il_mult_folded(i4(10), i4(1), i4(5), d);
    std::vector<il::Gen*> ops = operations(block_);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1]->opcode, opc::kSub);
    ASSERT_EQ(ops[1]->operand(2)->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<il::Cnt*>(ops[1]->operand(2))->word(0), 15u);
    EXPECT_EQ(ops[1]->operand(3), d);
    EXPECT_EQ(r, ops[1]->operand(1));
    // All constant: folded at compile time.
    Record* k = emit_il_mult_folded(i4(10), i4(2), i4(5), i4(3));
    ASSERT_EQ(k->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<il::Cnt*>(k)->word(0), 9u);
    EXPECT_EQ(operations(block_).size(), 2u);
}

TEST_F(EmitTest, BlockEndAndStatementMarkers) {
    LoweringState& s = lowering_state();
    il::Gen* efu = ensure_block_efu();
    EXPECT_EQ(efu->opcode, opc::kEfu);
    EXPECT_EQ(ensure_block_efu(), efu);
    EXPECT_EQ(opcodes(block_), (std::vector<int>{opc::kSid, opc::kEfu}));
    // The I/O lowering's last SID line makes no second SID.
    il::Oud* b = open_block();
    int line = 0;
    s.last_sid_line = &line;
    emit_statement_sid(&line);
    EXPECT_EQ(opcodes(b), (std::vector<int>{opc::kSid}));
    int other = 0;
    emit_statement_sid(&other);
    EXPECT_EQ(opcodes(b), (std::vector<int>{opc::kSid, opc::kSid}));
    EXPECT_EQ(s.current_line, &other);
}

TEST_F(EmitTest, StartBlockLinksAfterTheCurrentOne) {
    LoweringState& s = lowering_state();
    il::Oud* after = nullptr;
    front::make_label(&after, 1);
    block_->link = after;
    after->previous = block_;
    int line = 0;
    s.next_block_line = &line;
    il::Gen* sid = fe3_start_block();
    il::Oud* made = s.current_block;
    EXPECT_EQ(block_->link, made);
    EXPECT_EQ(made->previous, block_);
    EXPECT_EQ(made->link, after);
    EXPECT_EQ(after->previous, made);
    EXPECT_EQ(sid->opcode, opc::kSid);
    EXPECT_EQ(sid->operand(1), reinterpret_cast<Record*>(&line));
    EXPECT_EQ(opcodes(block_).back(), opc::kEfu);
}

}  // namespace
}  // namespace rzq::lower::testing
