#include "back/fra_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "back/fra_allocate.h"
#include "back/gen_patterns.h"
#include "back/machine_phase_test_util.h"
#include "back/machine_operand.h"
#include "back/patterns.h"
#include "back/sse2_phase.h"
#include "il/type_descriptors.h"
#include "il/variables.h"
#include "il/front_records.h"
#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"

namespace rzq::back {
namespace {

class FraPhaseTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        fra_settings() = FraSettings{};
        unit_ = add_unit();
        first_ = add_block(unit_);
        next_ = add_block(unit_);
        target_ = add_block(unit_);
        flags_ = il::new_std(il::type::kCc);
    }
    il::Gen* branch(int opcode) { return append(first_, opcode, il::type::kCc, target_, flags_); }
    // The bpfcc before the branch, or null.
    static il::Gen* test_before(il::Gen* g) {
        auto* previous = reinterpret_cast<il::Gen*>(reinterpret_cast<unsigned char*>(g->previous) -
                                                     offsetof(il::Record, link));
        return previous->kind == il::kind::kGen && previous->opcode == 671 ? previous : nullptr;
    }

    il::Pud* unit_ = nullptr;
    il::Oud *first_ = nullptr, *next_ = nullptr, *target_ = nullptr;
    il::Std* flags_ = nullptr;
};

TEST_F(FraPhaseTest, FloatingBranchesBecomeUnsignedBranchesWithTheUnorderedTest) {
    const struct {
        int opcode;
        int integer;
        bool to_target;
    } cases[] = {{678, 674, false}, {679, 677, true},  {680, 656, false}, {681, 657, false},
                 {682, 659, false}, {683, 658, false}, {684, 658, true},  {685, 659, true},
                 {686, 657, true},  {687, 656, true}};
    for (const auto& c : cases) {
        il::Gen* g = branch(c.opcode);
        fra_final_branch_pass();
        EXPECT_EQ(g->opcode, c.integer) << c.opcode;
        il::Gen* t = test_before(g);
        ASSERT_NE(t, nullptr) << c.opcode;
        EXPECT_EQ(t->operand(1), c.to_target ? static_cast<il::Record*>(target_) : next_)
            << c.opcode;
        EXPECT_EQ(t->operand(2), flags_);
        il::unlink_gen(t);
        il::unlink_gen(g);
    }
}

TEST_F(FraPhaseTest, LetterEDropsTheTestUnlessLittleE) {
    fra_options("E");
    il::Gen* g = branch(680);
    fra_final_branch_pass();
    EXPECT_EQ(g->opcode, 656);
    EXPECT_EQ(names(first_), (std::vector<std::string>{"bltucc"}));
    il::Gen* h = branch(687);
    fra_options("e");
    fra_final_branch_pass();
    EXPECT_EQ(names(first_), (std::vector<std::string>{"bltucc", "bpfcc", "bltucc"}));
    (void)h;
}

TEST_F(FraPhaseTest, IntegerCodeRunsThroughToTheBranchPass) {
    il::Std* i = il::new_std(il::type::kI4);
    append(next_, il::op::kMachineAdd, il::type::kI4, i, i, i);
    il::Gen* g = branch(682);
    fra_phase();
    EXPECT_EQ(g->opcode, 659);
    EXPECT_NE(test_before(g), nullptr);
    EXPECT_TRUE(probe_.round_trip(unit_));
    EXPECT_TRUE(probe_.saved_last());
    EXPECT_FALSE(fra_settings().Q);
}

TEST_F(FraPhaseTest, UnoptimisedProceduresTurnQOnAndBlockDataIsSkipped) {
    il::Pud* data = add_unit(2, 2);
    il::Oud* b = add_block(data);
    il::Std* x = il::new_std(il::type::kR4);
    append(b, il::op::kMachineAdd, il::type::kR4, x, x, x);  // never looked at
    unit_options_.front().optimization_level = 0;
    fra_phase();
    EXPECT_TRUE(fra_settings().Q);
    EXPECT_FALSE(probe_.touched(data));
    EXPECT_FALSE(probe_.touched(unit_));
    EXPECT_TRUE(probe_.idle());
}

TEST_F(FraPhaseTest, ConditionalMovesGetTheirTwoPartOperand) {
    il::Std* d = il::new_std(il::type::kI4);
    il::Std* s = il::new_std(il::type::kI4);
    il::Gen* m = append(next_, 731, il::type::kI4, d, s, flags_);
    fra_phase();
    ASSERT_EQ(m->operand(2)->kind, il::kind::kCtd);
    auto* pair = static_cast<il::Ctd*>(m->operand(2));
    EXPECT_EQ(pair->first, d);
    EXPECT_EQ(pair->second, s);
}

TEST_F(FraPhaseTest, OptionLetters) {
    fra_options("IQSabcdgmsr5t1");
    const FraSettings& s = fra_settings();
    EXPECT_TRUE(s.I && s.Q && s.S && s.a && s.b && s.c && s.d && s.g && s.m && s.s);
    EXPECT_EQ(s.depth_limit, 5);
    fra_options("ilopx");
    EXPECT_FALSE(s.I || s.l || s.o || s.p || s.x);
    fra_options("r");
    EXPECT_EQ(s.depth_limit, 5);
}

}  // namespace
}  // namespace rzq::back

namespace rzq::back {
namespace {

using fra::opc::kAdd;
using fra::opc::kCall;
using fra::opc::kCmp;
using fra::opc::kLoad;
using fra::opc::kMove;
using fra::opc::kMult;
using fra::opc::kReturn;
using fra::opc::kStore;
using fra::opc::kSub;

// Stack allocation of single blocks: each gen is shown as its name, the
// stack positions of its operands ("-" for none) and its flags (p pop,
// r reverse).
class FraBlockTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        fra_settings() = FraSettings{};
        unit_ = add_unit(0);
        block_ = add_block(unit_);
    }
    il::Std* value(int type = il::type::kR8) { return il::new_std(static_cast<il::ValueTypeCode>(type)); }
    il::Lgs* memory(int offset, int type = il::type::kR8) {
        return il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), offset, nullptr, 0, nullptr,
                            il::pud_fp_var(unit_), nullptr, nullptr, nullptr);
    }
    il::Gen* gen(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr,
                 int type = il::type::kR8) {
        return append(block_, opcode, static_cast<il::ValueTypeCode>(type), a, b, c);
    }
    // x = y * c + z from memory, stored.
    void expression(int type) {
        il::Std *y = value(type), *c = value(type), *t = value(type), *z = value(type), *x = value(type);
        gen(kLoad, y, memory(-8, type), nullptr, type);
        gen(kLoad, c, memory(-16, type), nullptr, type);
        gen(kMult, t, y, c, type);
        gen(kLoad, z, memory(-24, type), nullptr, type);
        gen(kAdd, x, t, z, type);
        gen(kStore, memory(-32, type), x, nullptr, type);
    }
    std::vector<std::string> shown(il::Oud* b = nullptr) {
        std::vector<std::string> v;
        b = b ? b : block_;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            std::string s = il::opcode_property_table[g->opcode].name;
            if (g->opcode == fra::opc::kCont) {
                v.push_back(s);
                continue;
            }
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                int p = primary_register(g, k);
                s += k == 1 ? " " : ",";
                s += p >= reg::kSt0 ? std::to_string(p - reg::kSt0) : "-";
            }
            std::uint8_t f = g->extra ? g->extra->bytes[1] : 0;
            if (f & hdi_flag::kPop) s += " p";
            if (f & hdi_flag::kPopTwice) s += " pp";
            if (f & hdi_flag::kReverse) s += " r";
            v.push_back(s);
        }
        return v;
    }
    il::Pud* unit_ = nullptr;
    il::Oud* block_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(FraBlockTest, AnExpressionRunsOnTwoStackEntriesAndLeavesTheStackEmpty) {
    for (int type : {il::type::kR4, il::type::kR8}) {
        block_ = add_block(unit_);
        expression(type);
    }
    fra_phase();
    for (il::Oud* b = unit_->first_block->link ? static_cast<il::Oud*>(unit_->first_block->link) : nullptr; b;
         b = static_cast<il::Oud*>(b->link))
        EXPECT_EQ(shown(b), (Lines{"load 0,-", "load 0,-", "mult 1,1,0 p", "load 0,-", "add 1,1,0 p",
                                   "store -,0 p"}));
}

TEST_F(FraBlockTest, SumsOfOneValue) {
    // a + a where a dies: the result replaces a at the top.
    il::Std *a = value(), *s = value();
    gen(kLoad, a, memory(-8));
    gen(kAdd, s, a, a);
    gen(kStore, memory(-16), s);
    // b + b where b lives on: one copy serves as both operands.
    il::Std *b = value(), *t = value();
    gen(kLoad, b, memory(-8));
    gen(kAdd, t, b, b);
    gen(kStore, memory(-16), t);
    gen(kStore, memory(-24), b);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "add 0,0,0", "store -,0 p", "load 0,-", "move 0,0", "add 0,0,0",
                              "store -,0 p", "store -,0 p"}));
}

TEST_F(FraBlockTest, OperandsComeToTheTopByExchangeAndResultsTakeTheirPlace) {
    // (a - b) with b living on, then a dying third operand below the top.
    il::Std *a = value(), *b = value(), *c = value(), *d = value(), *e = value();
    gen(kLoad, a, memory(-8));
    gen(kLoad, b, memory(-16));
    gen(kSub, d, a, b);   // b at the top lives on: d takes a's place
    gen(kLoad, c, memory(-24));
    gen(kSub, e, b, c);   // both die, neither... c at the top: e takes b's place, pop
    gen(kStore, memory(-32), d);
    gen(kStore, memory(-40), e);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "load 0,-", "sub 1,1,0", "load 0,-", "sub 1,1,0 p", "xch 0,1",
                              "store -,0 p", "store -,0 p"}));
}

TEST_F(FraBlockTest, ReversedFormsWhenTheSecondOperandIsAtTheTop) {
    il::Std *a = value(), *b = value(), *d = value(), *e = value(), *f = value();
    gen(kLoad, b, memory(-16));
    gen(kLoad, a, memory(-8));
    gen(kSub, d, a, b);  // both die, a at the top: d takes b's place, reversed, pop
    gen(kLoad, e, memory(-24));
    gen(kSub, f, d, e);  // both die, e at the top: f takes d's place
    gen(kStore, memory(-32), f);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "load 0,-", "sub 1,0,1 p r", "load 0,-", "sub 1,1,0 p", "store -,0 p"}));
}

TEST_F(FraBlockTest, UnusedResultsArePoppedAndDeadMovesVanish) {
    il::Std *a = value(), *b = value(), *dead = value();
    gen(kLoad, a, memory(-8));  // never used
    gen(kLoad, b, memory(-16));
    gen(kMove, dead, b);        // b lives on, the copy is never used
    gen(kStore, memory(-24), b);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "move 0,0 p r", "load 0,-", "cont", "store -,0 p"}));
}

TEST_F(FraBlockTest, CallsFindTheStackEmptyAndResultsComeInStZero) {
    il::Record* callee = il::new_external_reference();
    il::Std* r = value();
    gen(kCall, r, callee, nullptr);
    gen(kReturn, r);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"call 0,-,-", "return 0"}));
}

TEST_F(FraBlockTest, TwoResultOperationsPushTheirSecondResult) {
    il::Std *x = value(), *s = value(), *c = value(), *y = value(), *t = value(), *one = value();
    gen(kLoad, x, memory(-8));
    gen(fra::opc::kSincos, il::new_ctd(il::type::kR8, s, c), x);
    gen(kStore, memory(-16), c);
    gen(kStore, memory(-24), s);
    gen(kLoad, y, memory(-8));
    gen(fra::opc::kTan, il::new_ctd(il::type::kR8, t, one), y);  // the 1.0 is never used
    gen(kStore, memory(-32), t);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "sincos -,-,-", "store -,0 p", "store -,0 p", "load 0,-", "tan -,-",
                              "move 0,0 p r", "store -,0 p"}));
}

TEST_F(FraBlockTest, HelpersTakeTheirArgumentsOnTheStack) {
    auto helper = [](std::uint32_t code) {
        auto* ind = il::new_perm_record<il::Ind>(il::kind::kInd);
        ind->key = code;
        return ind;
    };
    auto arguments = [](std::initializer_list<il::Record*> values) {
        auto* list = il::new_perm_record<il::Aad>(il::kind::kAad);
        il::Record** tail = &list->words[0];
        for (il::Record* v : values) {
            auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
            e->value = v;
            *tail = e;
            tail = &e->link;
        }
        return list;
    };
    il::Std *a = value(), *b = value(), *c = value(), *d = value(), *q = value();
    il::Std* i = il::new_std(il::type::kI4);
    gen(kLoad, a, memory(-8));
    gen(kLoad, b, memory(-16));
    gen(kCall, i, helper(513), arguments({a}), il::type::kI4);  // __ftol: b may stay below
    gen(kLoad, c, memory(-24));
    gen(kCall, q, helper(672), arguments({b, c}));  // __fdiv: b in st(1), c in st(0)
    gen(kStore, memory(-32), q);
    gen(kLoad, d, memory(-40));
    gen(kCall, i, helper(513), arguments({d}), il::type::kI4);
    gen(kStore, memory(-48), d);  // d lives on: the helper gets a copy
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "load 0,-", "xch 0,1", "call -,-,-", "load 0,-", "call 0,-,-",
                              "store -,0 p", "load 0,-", "move 0,0", "call -,-,-", "store -,0 p"}));
}

// The instruction expansion passes __ftol's value in the list of register
// arguments: the move that copies it there keeps it on the stack.
TEST_F(FraBlockTest, HelperArgumentsInTheRegisterListStayOnTheStack) {
    auto* ind = il::new_perm_record<il::Ind>(il::kind::kInd);
    ind->key = 513;
    il::Std *a = value(), *copy = value();
    auto* list = il::new_perm_record<il::Aad>(il::kind::kAad);
    il::Record* gpl = il::new_perm_record<il::Record>(il::kind::kGpl, sizeof(il::Record*));
    *il::record_word(gpl, 3) = copy;
    list->words[1] = gpl;
    il::Std* i = il::new_std(il::type::kI4);
    gen(kLoad, a, memory(-8));
    gen(kMove, copy, a);
    gen(kCall, i, ind, list, il::type::kI4);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "cont", "call -,-,-"}));
}

// A value that would be on the stack at a call (the callee may use all of
// it) goes to a frame slot after its definition and is loaded again for
// its use after the call.
TEST_F(FraBlockTest, AValueOnTheStackAtACallGoesToMemoryAroundTheCall) {
    il::Record* callee = il::new_external_reference();
    il::Std* a = value();
    gen(kLoad, a, memory(-8));
    gen(kCall, nullptr, callee, nullptr);
    gen(kStore, memory(-16), a);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "store -,0 p", "call -,-,-", "load 0,-", "store -,0 p"}));
}

TEST_F(FraBlockTest, AValueLiveAtTheBlockEndIsAnInternalError) {
    il::Std* a = value();
    gen(kLoad, a, memory(-8));
    il::Oud* next = add_block(unit_);
    append(next, kStore, il::type::kR8, memory(-16), a);
    EXPECT_DEATH(fra_phase(), "internal error: 0x8e\\(10\\)");
}

TEST_F(FraBlockTest, ComparesPopTheirDyingOperands) {
    il::Std *a = value(), *b = value(), *c = value(), *d = value(), *e = value();
    il::Std* cc = il::new_std(il::type::kCc);
    gen(kLoad, a, memory(-8));
    gen(kLoad, b, memory(-16));
    gen(kCmp, cc, a, b);  // a below the top, both die: fcompp
    gen(kLoad, c, memory(-24));
    gen(kLoad, d, memory(-32));
    gen(fra::opc::kFcmpi, cc, c, d);  // single pops only: d goes after it
    gen(kLoad, e, memory(-24));
    gen(kCmp, cc, e, memory(-32));
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "load 0,-", "xch 0,1", "cmp -,0,1 pp", "load 0,-", "load 0,-", "xch 0,1",
                              "fcmpi -,0,1 p", "move 0,0 p r", "load 0,-", "cmp -,0,- p"}));
}

TEST_F(FraBlockTest, UnderCapitalIACompareIsReversedAndItsBranchMirrored) {
    fra_options("I");
    il::Std *a = value(), *b = value();
    il::Std* cc = il::new_std(il::type::kCc);
    gen(kLoad, a, memory(-8));
    gen(kLoad, b, memory(-16));
    il::Gen* c = gen(kCmp, cc, a, b);
    il::Oud* target = add_block(unit_);
    gen(680, target, cc, nullptr, il::type::kCc);  // fbltcc
    fra_phase();
    EXPECT_EQ(c->operand(2), b);
    EXPECT_EQ(c->operand(3), a);
    EXPECT_EQ(names(block_), (std::vector<std::string>{"load", "load", "cmp", "bpfcc", "bgtucc"}));
    EXPECT_EQ(shown()[2], "cmp -,0,1 pp");
    // A compare read through the status word is exchanged, not reversed.
    block_ = add_block(unit_);
    il::Std *x = value(), *y = value();
    il::Std* word = il::new_std(il::type::kU2);
    gen(kLoad, x, memory(-8));
    gen(kLoad, y, memory(-16));
    il::Gen* d = gen(kCmp, cc, x, y);
    gen(728, word, nullptr, nullptr, il::type::kU2);
    fra_phase();
    EXPECT_EQ(d->operand(2), x);
    EXPECT_EQ(shown()[2], "xch 0,1");
}

TEST_F(FraBlockTest, UnderCapitalIOnlyEqualityMovesMirror) {
    // b on top and both dying: the compare would be reversed. movefgt tests
    // the carry, which an unordered compare sets either way round, so its
    // compare is exchanged instead; movefne reads the same after either.
    constexpr int kMovefgt = 735, kMovefne = 732;
    for (int move : {kMovefgt, kMovefne}) {
        unit_->first_block = unit_->last_block = nullptr;
        block_ = add_block(unit_);
        fra_settings() = FraSettings{};
        fra_options("I");
        il::Std *r = value(), *v = value(), *a = value(), *b = value(), *s = value();
        il::Std* cc = il::new_std(il::type::kCc);
        gen(kLoad, r, memory(-8));
        gen(kLoad, v, memory(-16));
        gen(kLoad, a, memory(-24));
        gen(kLoad, b, memory(-32));
        il::Gen* c = gen(fra::opc::kFcmpi, cc, a, b);
        il::Gen* m = gen(move, s, il::new_ctd(il::type::kR8, r, v), cc);
        gen(kStore, memory(-40), s);
        gen(kStore, memory(-48), v);
        fra_phase();
        const bool reversed = move == kMovefne;
        EXPECT_EQ(c->operand(2), reversed ? b : a) << move;
        EXPECT_EQ(m->opcode, move);
        EXPECT_EQ(names(block_)[4], reversed ? "fcmpi" : "xch") << move;
    }
}

TEST_F(FraBlockTest, TwoStackOperations) {
    il::Std *a = value(), *b = value(), *r = value(), *c = value(), *d = value(), *q = value();
    gen(kLoad, a, memory(-8));
    gen(kLoad, b, memory(-16));
    gen(fra::opc::kAtan, r, a, b);  // already in place: st(1) and st(0)
    gen(kStore, memory(-24), r);
    gen(kLoad, c, memory(-8));
    gen(kLoad, d, memory(-16));
    gen(fra::opc::kRem, q, c, d);  // c to st(0), d to st(1), d popped after
    gen(kStore, memory(-24), q);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "load 0,-", "atan 1,1,0", "store -,0 p", "load 0,-", "load 0,-", "xch 0,1",
                              "rem 0,0,1", "xch 0,1", "move 0,0 p r", "store -,0 p"}));
}

TEST_F(FraBlockTest, FloatingPrgValuesBecomeFrameTemporaries) {
    il::Prg* p = il::new_prg(il::type::kR8, unit_);
    il::Prg* q = il::new_prg(il::type::kR4, unit_);
    il::Prg* i = il::new_prg(il::type::kI4, unit_);
    il::Std* a = value();
    gen(kLoad, a, memory(-8));
    gen(kMove, p, a);
    gen(kMove, q, p, nullptr, il::type::kR4);
    gen(kAdd, p, p, q);
    EXPECT_EQ(unit_->prgs, i);
    unit_options_.back().optimization_level = 2;  // Q stays off
    fra_options("bp");                            // no folding, no forwarding
    fra_phase();
    EXPECT_EQ(unit_->prgs, i);
    EXPECT_EQ(i->link, nullptr);
    EXPECT_EQ(shown(), (Lines{"load 0,-", "cont", "store -,0 p", "load 0,-", "cont", "store -,0 p", "load 0,-",
                              "load 0,-", "add 1,1,0 p", "store -,0 p"}));
    // REAL(8) stays in an 8-byte slot; REAL(4) goes to a 12-byte extended one.
    std::vector<std::pair<int, int>> memory_types;
    for (il::Record* r = block_->begin->link; r != block_->end; r = r->link) {
        auto* g = static_cast<il::Gen*>(r);
        if (g->opcode != kLoad && g->opcode != kStore) continue;
        il::Record* m = g->operand(g->opcode == kLoad ? 2 : 1);
        memory_types.emplace_back(g->type, m->type);
    }
    using il::type::kR10;
    using il::type::kR8;
    EXPECT_EQ(memory_types, (std::vector<std::pair<int, int>>{
                                {kR8, kR8}, {kR8, kR8}, {kR8, kR8}, {kR10, kR10}, {kR8, kR8}, {kR10, kR10},
                                {kR8, kR8}}));
}

TEST_F(FraBlockTest, OptimisedBlocksFoldSingleUseLoadsIntoArithmetic) {
    unit_options_.back().optimization_level = 2;
    expression(il::type::kR8);
    // b lives on (a copy is added to), and an integer cvload folds as fimul.
    il::Std *a = value(), *b = value(), *s = value(), *t = value(), *i = value(), *u = value();
    gen(kLoad, a, memory(-8));
    gen(kLoad, b, memory(-16));
    gen(kAdd, s, b, a);  // a folds as the third operand
    gen(kStore, memory(-40), s);
    gen(fra::opc::kCvload, i, memory(-48, il::type::kI4));
    gen(kLoad, u, memory(-16));
    gen(kMult, t, i, u);  // the cvload folds after the commuted operands: fimul
    gen(kStore, memory(-56), t);
    gen(kStore, memory(-64), b);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"cont", "load 0,-", "mult 0,0,-", "cont", "add 0,0,-", "store -,0 p", "cont",
                              "load 0,-", "move 0,0", "add 0,0,-", "store -,0 p", "cont", "load 0,-", "mult 0,0,-",
                              "store -,0 p", "store -,0 p"}));
    int memory_thirds = 0;
    for (il::Record* r = block_->begin->link; r != block_->end; r = r->link) {
        auto* g = static_cast<il::Gen*>(r);
        if (g->opcode >= kAdd && g->opcode <= fra::opc::kDiv && g->operand(3)->kind == il::kind::kBxd) ++memory_thirds;
    }
    EXPECT_EQ(memory_thirds, 4);
}

// A return of a floating value has one operand: the folding of loads
// reads no second one (the word past it belongs to another record; here
// a gen of two operands made a return, its second slot poisoned).
TEST_F(FraBlockTest, TheFoldingOfLoadsReadsNothingPastAReturnsOperand) {
    unit_options_.back().optimization_level = 2;
    il::Std* v = value();
    gen(kLoad, v, memory(-8));
    il::Gen* ret = gen(kLoad, v, reinterpret_cast<il::Record*>(std::uintptr_t{0x7f00000000000000}));
    ret->opcode = 650;
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "return 0"}));
}

TEST_F(FraBlockTest, AStoreBetweenALoadAndItsUseKeepsTheLoad) {
    unit_options_.back().optimization_level = 2;
    il::Std *w = value(), *q = value(), *x = value();
    gen(kLoad, q, memory(-8));
    gen(kLoad, w, memory(-16));
    gen(kStore, memory(-24, il::type::kI4), il::make_il_constant(il::type::kI4, 0, 5), nullptr, il::type::kI4);
    gen(kMult, x, q, w);
    gen(kStore, memory(-32), x);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "load 0,-", "store -,-", "mult 1,1,0 p", "store -,0 p"}));
}

TEST_F(FraBlockTest, OptimisedBlocksKeepAPrgReadAndWrittenThereOnTheStack) {
    unit_options_.back().optimization_level = 2;
    il::Prg* p = il::new_prg(il::type::kR8, unit_);
    il::Std *a = value(), *b = value();
    gen(kLoad, a, memory(-8));
    gen(kSub, p, p, a);
    gen(kLoad, b, memory(-16));
    gen(kMult, p, p, b);
    il::Oud* target = add_block(unit_);
    il::Gen* jump = append(block_, 664, il::type::kNone, target);
    fra_phase();
    // One load at the start, one store before the closing goto.
    EXPECT_EQ(shown(), (Lines{"load 0,-", "cont", "sub 0,0,-", "cont", "mult 0,0,-", "store -,0 p", "goto -"}));
    EXPECT_EQ(jump->link, block_->end);
    // A block with a call keeps the PRG in memory (its load folds into the add).
    block_ = add_block(unit_);
    il::Std* c = value();
    gen(kLoad, c, memory(-8));
    gen(kAdd, p, p, c);
    gen(kCall, nullptr, il::new_external_reference(), nullptr);
    fra_settings() = FraSettings{};
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"cont", "load 0,-", "add 0,0,-", "store -,0 p", "call -,-,-"}));
}

// A loop region over block_: the value p summed there, live where the
// entering block ends; the loop is entered from `entering` and left for
// `after`, which reads p.
struct LoopRegion {
    il::Oud *entering, *body, *after;
    il::Prg* p;
};

class FraGlobalTest : public FraBlockTest {
protected:
    static opt::Bvd* bits_of(int id) {
        auto* v = opt::new_bvd(4);
        opt::bv_set(v, id);
        return v;
    }
    // One loop region over `body` (its only member and back target) under
    // the unit's root region.
    il::Scr* loop_region(il::Oud* body) {
        auto* root = il::new_scr();
        auto* region = il::new_scr();
        region->parent = root;
        root->first_child = region;
        region->first_member = body;
        region->back_target = body;
        unit_->region_root = root;
        return region;
    }
    // FRA's run with the dump letters given, and the dump it printed.
    std::string dumped_run(const char* letters) {
        fra_options(letters);
        ::testing::internal::CaptureStdout();
        il::set_dump_stream(stdout);
        fra_phase();
        return ::testing::internal::GetCapturedStdout();
    }
    // written_first: the body sets p from two loads before it reads p.
    LoopRegion loop(bool call_in_body, bool written_first = false) {
        unit_options_.back().optimization_level = 2;
        LoopRegion l{block_, add_block(unit_), add_block(unit_), il::new_prg(il::type::kR8, unit_)};
        l.p->coordinate_id = 0;
        l.entering->box = bits_of(0);
        // The body defines p, reads it and keeps it busy round the loop.
        l.body->def = bits_of(0);
        l.body->ref = bits_of(0);
        l.body->box = bits_of(0);
        block_ = l.body;
        il::Std *a = value(), *b = value();
        gen(kLoad, a, memory(-8));
        if (written_first) {
            gen(kLoad, b, memory(-16));
            gen(kMult, l.p, a, b);
            gen(kStore, memory(-32), l.p);
        } else {
            gen(kAdd, l.p, l.p, a);
            if (call_in_body) gen(kCall, nullptr, il::new_external_reference(), nullptr);
            gen(kLoad, b, memory(-16));
            gen(kMult, l.p, l.p, b);
        }
        append(l.body, 677, il::type::kCc, l.body, il::new_std(il::type::kCc));
        block_ = l.after;
        gen(kStore, memory(-24), l.p);
        loop_region(l.body);
        return l;
    }
    static int memory_gens(il::Oud* b) {
        int n = 0;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
            const int op = static_cast<il::Gen*>(r)->opcode;
            n += op == kLoad || op == kStore;
        }
        return n;
    }
};

// The body reads and writes p on the stack; its load is at the end of the
// entering block and its store at the start of the block after the loop.
TEST_F(FraGlobalTest, AValueSummedInALoopStaysOnTheStackAcrossItsBlocks) {
    LoopRegion l = loop(false);
    const std::string dump = dumped_run("d");
    EXPECT_NE(dump.find(" global : \n"), std::string::npos) << dump;
    EXPECT_EQ(shown(l.entering), (Lines{"load 0,-"}));
    EXPECT_EQ(shown(l.body), (Lines{"cont", "add 0,0,-", "cont", "mult 0,0,-", "cont", "bnecc -,-"}));
    // (The store keeps its value for the load that follows.)
    EXPECT_EQ(shown(l.after), (Lines{"store -,0", "move 0,0 r", "store -,0 p"}));
}

// The body sets p before it reads it: the value found on the stack at its
// start is popped there, and the block ends with the new one alone.
TEST_F(FraGlobalTest, AValueTheBodySetsBeforeReadingIsPoppedAtItsStart) {
    LoopRegion l = loop(false, true);
    fra_phase();
    EXPECT_EQ(shown(l.entering), (Lines{"load 0,-"}));
    const Lines body = shown(l.body);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.front(), "move 0,0 p r");
}

// A call in the body would find p on the stack: p stays in memory there.
TEST_F(FraGlobalTest, ACallInTheLoopKeepsTheValueInMemory) {
    LoopRegion l = loop(true);
    fra_phase();
    EXPECT_EQ(memory_gens(l.entering), 0);
    EXPECT_EQ(memory_gens(l.after), 2);
    EXPECT_GE(memory_gens(l.body), 4);
}

// A value the loop only reads (weight 1: read before any definition) is
// kept too. The loop's way out runs into a block that the guard in front
// of the loop enters as well: that edge gets a block of its own, which
// stores the value, and the guard, where the value is not yet set, loads
// nothing.
TEST_F(FraGlobalTest, ALoopReadValueStaysOnTheStackWithABlockOnTheWayOut) {
    unit_options_.back().optimization_level = 2;
    il::Oud* guard = block_;
    il::Oud* entering = add_block(unit_);
    il::Oud* body = add_block(unit_);
    il::Oud* after = add_block(unit_);
    il::Prg* p = il::new_prg(il::type::kR8, unit_);
    p->coordinate_id = 0;
    append(guard, 656, il::type::kCc, after, il::new_std(il::type::kCc));
    block_ = entering;
    il::Std* c = value();
    gen(kLoad, c, memory(-8));
    gen(kMove, p, c);
    entering->box = bits_of(0);
    block_ = body;
    il::Std *a = value(), *t = value();
    gen(kLoad, a, memory(-16));
    gen(kMult, t, p, a);
    gen(kStore, memory(-16), t);
    append(body, 677, il::type::kCc, body, il::new_std(il::type::kCc));
    body->ref = bits_of(0);
    body->box = bits_of(0);
    loop_region(body);
    const std::string dump = dumped_run("d");
    EXPECT_NE(dump.find(" global : \n"), std::string::npos) << dump;
    EXPECT_EQ(memory_gens(guard), 0);
    // A copy of the kept value meets the folded load.
    EXPECT_EQ(shown(body), (Lines{"cont", "move 0,0", "mult 0,0,-", "store -,0 p", "cont", "bnecc -,-"}));
    auto* edge = static_cast<il::Oud*>(body->link);
    ASSERT_NE(edge, after);
    EXPECT_EQ(shown(edge), (Lines{"store -,0 p"}));
    EXPECT_EQ(edge->link, after);
}

// The loop's last block leaves it either by a branch to `to` or by running
// on into `after`, which runs on into `to`: the triangle. By default the
// value stays on the stack through `after` and `to` stores it; the letter x
// gives the branch's edge a block of its own, which stores it, as `after`
// does then.
class FraTriangleTest : public FraGlobalTest {
protected:
    void run(bool letter_x) {
        unit_options_.back().optimization_level = 2;
        il::Oud* entering = block_;
        il::Oud* head = add_block(unit_);
        il::Oud* last = add_block(unit_);
        il::Oud* after = add_block(unit_);
        il::Oud* to = add_block(unit_);
        il::Prg* p = il::new_prg(il::type::kR8, unit_);
        p->coordinate_id = 0;
        il::Std* c = value();
        gen(kLoad, c, memory(-8));
        gen(kMove, p, c);
        entering->box = bits_of(0);
        block_ = head;
        il::Std *a = value(), *t = value();
        gen(kLoad, a, memory(-16));
        gen(kMult, t, p, a);
        gen(kStore, memory(-16), t);
        append(head, 677, il::type::kCc, head, il::new_std(il::type::kCc));
        head->ref = bits_of(0);
        head->box = bits_of(0);
        last->box = bits_of(0);
        append(last, 677, il::type::kCc, to, il::new_std(il::type::kCc));
        block_ = after;
        gen(kStore, memory(-24), p);
        after->ref = bits_of(0);
        loop_region(head)->first_member->next_in_region = last;
        if (letter_x) fra_options("x");
        fra_phase();
        int blocks = 0;
        for (il::Oud* b = unit_->first_block; b; b = static_cast<il::Oud*>(b->link)) ++blocks;
        EXPECT_EQ(blocks, letter_x ? 6 : 5);
        EXPECT_EQ(last->link, after);
        // Where the value leaves the stack for its slot: a store that pops.
        auto stores = [&](il::Oud* b) {
            for (const std::string& line : shown(b))
                if (line.rfind("store", 0) == 0 && line.find(" p") != std::string::npos) return true;
            return false;
        };
        if (letter_x) {
            auto* edge = static_cast<il::Oud*>(after->link);
            ASSERT_NE(edge, to);
            EXPECT_EQ(edge->link, to);
            EXPECT_TRUE(stores(edge));
            EXPECT_TRUE(stores(after));
            EXPECT_FALSE(stores(to));
        } else {
            EXPECT_EQ(after->link, to);
            EXPECT_TRUE(stores(to));
        }
    }
};

TEST_F(FraTriangleTest, TheValueStaysOnTheStackIntoTheTarget) { run(false); }
TEST_F(FraTriangleTest, LetterXGivesTheEdgeABlock) { run(true); }

// A value busy across a block whose call needs an empty stack is marked
// not global and stays in memory.
TEST_F(FraGlobalTest, AValueBusyAcrossACallIsNotGlobal) {
    loop(true);
    const std::string dump = dumped_run("d");
    EXPECT_NE(dump.find(" candidate list : prg("), std::string::npos) << dump;
    EXPECT_NE(dump.find("/NG"), std::string::npos) << dump;
    EXPECT_EQ(dump.find(" global : "), std::string::npos) << dump;
}

// The loop's way out is the outer loop's latch, which calls a routine and
// goes back into the loop: the value is carried through it, and around the
// call it waits in an 80-bit slot.
TEST_F(FraGlobalTest, AValueCarriedThroughACallWaitsInMemoryAroundIt) {
    unit_options_.back().optimization_level = 2;
    il::Oud* entering = block_;
    il::Oud* body = add_block(unit_);
    il::Oud* latch = add_block(unit_);
    il::Oud* after = add_block(unit_);
    il::Prg* p = il::new_prg(il::type::kR8, unit_);
    p->coordinate_id = 0;
    entering->box = bits_of(0);
    block_ = body;
    il::Std* a = value();
    gen(kLoad, a, memory(-8));
    gen(kAdd, p, p, a);
    append(body, 677, il::type::kCc, body, il::new_std(il::type::kCc));
    body->def = bits_of(0);
    body->ref = bits_of(0);
    body->box = bits_of(0);
    block_ = latch;
    gen(kCall, nullptr, il::new_external_reference(), nullptr);
    append(latch, 677, il::type::kCc, body, il::new_std(il::type::kCc));
    block_ = after;
    gen(kStore, memory(-24), p);
    loop_region(body);
    fra_phase();
    EXPECT_EQ(memory_gens(entering), 1);
    EXPECT_EQ(shown(body), (Lines{"cont", "add 0,0,-", "cont", "bnecc -,-"}));
    EXPECT_EQ(shown(latch), (Lines{"store -,0 p", "call -,-,-", "load 0,-", "cont", "bnecc -,-"}));
    EXPECT_EQ(static_cast<il::Gen*>(latch->begin->link)->type, il::type::kR10);
    EXPECT_EQ(shown(after), (Lines{"store -,0", "move 0,0 r", "store -,0 p"}));
}

// Seven values summed in one loop, none NG: all seven stay on the stack
// (four is the limit only where the procedure has more or an NG one). The
// product in front of the sums needs a place more than the stack has left:
// the bottom value found on the stack waits in an 80-bit slot until its add.
TEST_F(FraGlobalTest, SevenValuesOfAProcedureWithoutNotGlobalOnesAllStay) {
    unit_options_.back().optimization_level = 2;
    il::Oud* entering = block_;
    il::Oud* body = add_block(unit_);
    il::Oud* after = add_block(unit_);
    entering->box = opt::new_bvd(4);
    body->def = opt::new_bvd(4);
    body->ref = opt::new_bvd(4);
    body->box = opt::new_bvd(4);
    block_ = body;
    il::Std *x = value(), *y = value(), *z = value();
    gen(kLoad, x, memory(-64));
    gen(kLoad, y, memory(-72));
    gen(kMult, z, x, y);
    gen(kStore, memory(-80), z);
    std::vector<il::Prg*> sums;
    for (int k = 0; k < 7; ++k) {
        sums.push_back(il::new_prg(il::type::kR8, unit_));
        sums.back()->coordinate_id = k;
        for (auto* v : {entering->box, body->def, body->ref, body->box}) opt::bv_set(static_cast<opt::Bvd*>(v), k);
        il::Std* a = value();
        gen(kLoad, a, memory(-8 * (k + 1)));
        gen(kAdd, sums.back(), sums.back(), a);
    }
    append(body, 677, il::type::kCc, body, il::new_std(il::type::kCc));
    block_ = after;
    for (il::Prg* q : sums) gen(kStore, memory(-88), q);
    loop_region(body);
    const std::string dump = dumped_run("d");
    EXPECT_NE(dump.find(" pud candidate list 7 :"), std::string::npos) << dump;
    const std::size_t listed = dump.find(" global : \n");
    ASSERT_NE(listed, std::string::npos) << dump;
    std::size_t kept = 0;
    for (std::size_t at = dump.find("  prg(", listed); at != std::string::npos; at = dump.find("  prg(", at + 1))
        ++kept;
    EXPECT_EQ(kept, 7u) << dump;
    EXPECT_EQ(memory_gens(entering), 7);
    int extended = 0;
    for (il::Record* r = body->begin->link; r != body->end; r = r->link)
        extended += static_cast<il::Gen*>(r)->type == il::type::kR10;
    EXPECT_EQ(extended, 2);  // stored at the start, loaded again for its add
    const Lines body_lines = shown(body);
    ASSERT_GE(body_lines.size(), 2u);
    EXPECT_EQ(body_lines[0], "xch 0,6");  // the bottom value to the top, stored first thing
    EXPECT_EQ(body_lines[1], "store -,0 p");
}

// A procedure without loops: `first` starts it, `middle` defines each value
// (busy on its exit), `middle2` reads and redefines it, `last` stores it and
// returns. The root region holds the four blocks and no child.
struct LooplessProcedure {
    il::Oud *first, *middle, *middle2, *last;
    std::vector<il::Prg*> values;
};

class FraProcedureListTest : public FraGlobalTest {
protected:
    // last_reads: `last` stores the values before it returns (else it only returns).
    LooplessProcedure procedure(int count, bool last_reads = true) {
        unit_options_.back().optimization_level = 2;
        LooplessProcedure l{block_, add_block(unit_), add_block(unit_), add_block(unit_), {}};
        l.first->box = opt::new_bvd(4);
        l.last->box = opt::new_bvd(4);
        l.middle->def = opt::new_bvd(4);
        l.middle->box = opt::new_bvd(4);
        l.middle2->def = opt::new_bvd(4);
        l.middle2->ref = opt::new_bvd(4);
        l.middle2->box = opt::new_bvd(4);
        l.last->ref = opt::new_bvd(4);
        for (int k = 0; k < count; ++k) {
            l.values.push_back(il::new_prg(il::type::kR8, unit_));
            l.values.back()->coordinate_id = k;
            for (auto* v : {l.middle->def, l.middle->box, l.middle2->def, l.middle2->ref, l.middle2->box})
                opt::bv_set(static_cast<opt::Bvd*>(v), k);
            if (last_reads) opt::bv_set(static_cast<opt::Bvd*>(l.last->ref), k);
        }
        block_ = l.middle;
        for (std::size_t k = 0; k < l.values.size(); ++k) gen(kLoad, l.values[k], memory(-8 * static_cast<int>(k + 1)));
        block_ = l.middle2;
        for (il::Prg* q : l.values) gen(fra::opc::kUmin, q, q);
        block_ = l.last;
        if (last_reads)
            for (il::Prg* q : l.values) gen(kStore, memory(-96), q);
        gen(kReturn, nullptr, nullptr, nullptr, il::type::kNone);
        auto* root = il::new_scr();
        root->first_member = l.first;
        l.first->next_in_region = l.middle;
        l.middle->next_in_region = l.middle2;
        l.middle2->next_in_region = l.last;
        unit_->region_root = root;
        return l;
    }
    // The values the dump lists as kept.
    static std::size_t kept(const std::string& dump) {
        const std::size_t listed = dump.find(" global : \n");
        std::size_t n = 0;
        if (listed == std::string::npos) return n;
        for (std::size_t at = dump.find("  prg(", listed); at != std::string::npos; at = dump.find("  prg(", at + 1)) ++n;
        return n;
    }
};

// The value stays on the stack from the procedure's start to its return:
// a zero stands for it where the procedure starts (it is not live there),
// is popped where the value is first set, and the returning block stores it
// first thing; the blocks in between neither load nor store it.
TEST_F(FraProcedureListTest, AProcedureWithoutLoopsKeepsItsValueOnTheStackThroughItsBlocks) {
    LooplessProcedure l = procedure(1);
    const std::string dump = dumped_run("d");
    EXPECT_EQ(kept(dump), 1u) << dump;
    EXPECT_EQ(shown(l.first), (Lines{"move 0,-"}));
    EXPECT_EQ(shown(l.middle), (Lines{"move 0,0 p r", "load 0,-", "cont"}));
    EXPECT_EQ(shown(l.middle2), (Lines{"umin 0,0,-", "cont"}));
    // (The store keeps its value for the load that follows.)
    EXPECT_EQ(shown(l.last), (Lines{"store -,0", "move 0,0 r", "store -,0 p", "return -"}));
}

// A value that the block left for neither reads nor keeps busy is popped
// there, not stored.
TEST_F(FraProcedureListTest, AValueDeadWhereItIsLeftIsPoppedNotStored) {
    LooplessProcedure l = procedure(1, false);
    fra_phase();
    EXPECT_EQ(shown(l.last), (Lines{"move 0,0 p r", "return -"}));
}

// Eight values of weight, none NG, in a procedure without loops: one list for
// the whole procedure holds seven (each of them is live in every block);
// the letter l asks for a list per region, which keeps four.
// A procedure without loops carries its list through every block beside
// the blocks' own arithmetic: it keeps four values, with the letter l or not.
TEST_F(FraProcedureListTest, EightValuesGetAListOfFourForTheProcedure) {
    procedure(8);
    const std::string dump = dumped_run("d");
    EXPECT_NE(dump.find(" pud candidate list 8 :"), std::string::npos) << dump;
    EXPECT_EQ(kept(dump), 4u) << dump;
}
TEST_F(FraProcedureListTest, LetterLLeavesTheProcedureFourValues) {
    procedure(8);
    EXPECT_EQ(kept(dumped_run("dl")), 4u);
}

// Letter s: the loop's last REAL store moves past the base's step and the
// compare to just before the branch, its displacement taking the step back.
TEST_F(FraGlobalTest, LetterSMovesTheLoopEndStoreToItsBranch) {
    unit_options_.back().optimization_level = 2;
    il::Oud* body = block_;
    il::Oud* after = add_block(unit_);
    il::Scr* region = loop_region(body);
    body->region = region;
    after->region = region->parent;
    il::Std *base = value(il::type::kI4), *count = value(il::type::kI4), *a = value(), *t = value();
    auto* element = il::make_lgs(il::kind::kBxd, il::type::kR8, -8, nullptr, 0, nullptr, base, nullptr, nullptr,
                                 nullptr);
    gen(kLoad, a, element);
    gen(kMult, t, a, a);
    gen(kStore, element, t);
    gen(il::op::kMachineAdd, base, base, il::make_il_constant(il::type::kI4, 0, 8), il::type::kI4);
    gen(fra::opc::kCmp, il::new_std(il::type::kCc), count, base, il::type::kI4);
    append(body, 672, il::type::kCc, body, il::new_std(il::type::kCc));
    const std::string dump = dumped_run("ds");
    EXPECT_NE(dump.find(" Schedule line "), std::string::npos) << dump;
    EXPECT_EQ(names(body), (std::vector<std::string>{"load", "mult", "add", "cmp", "store", "bltcc"}));
    std::vector<il::Gen*> gens;
    for (il::Record* r = body->begin->link; r != body->end; r = r->link) gens.push_back(static_cast<il::Gen*>(r));
    EXPECT_EQ(static_cast<il::Lgs*>(gens[4]->operand(1))->displacement, -16);
    EXPECT_EQ(element->displacement, -8);  // the load keeps its own
}

// An SSE2 gen after the store (which may read what it stores) keeps it.
TEST_F(FraGlobalTest, LetterSLeavesAStoreBeforeAnSse2Gen) {
    unit_options_.back().optimization_level = 2;
    il::Oud* body = block_;
    il::Oud* after = add_block(unit_);
    il::Scr* region = loop_region(body);
    body->region = region;
    after->region = region->parent;
    il::Std *count = value(il::type::kI4), *a = value(), *t = value();
    gen(kLoad, a, memory(-8));
    gen(kMult, t, a, a);
    gen(kStore, memory(-16), t);
    gen(kLoad, il::new_prg(il::type::kR8, unit_), memory(-16))->flags |= kSse2Mark;
    gen(fra::opc::kCmp, il::new_std(il::type::kCc), count, count, il::type::kI4);
    append(body, 672, il::type::kCc, body, il::new_std(il::type::kCc));
    fra_options("s");
    fra_phase();
    EXPECT_EQ(names(body), (std::vector<std::string>{"load", "mult", "store", "load", "cmp", "bltcc"}));
}

TEST_F(FraBlockTest, OptimisedStoresForwardToTheLoadThatFollows) {
    unit_options_.back().optimization_level = 2;
    il::Std *a = value(), *b = value(), *c = value();
    gen(kLoad, a, memory(-8));
    gen(kStore, memory(-16), a);
    gen(kLoad, b, memory(-16));
    gen(kMult, c, b, b);
    gen(kStore, memory(-24), c);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "store -,0", "move 0,0 r", "mult 0,0,0", "store -,0 p"}));
}

// A VOLATILE slot (the rounding of a REAL register value) keeps the
// reload: a REAL(8) store rounds the exponent range, which the x87 value
// on the stack does not have.
TEST_F(FraBlockTest, AStoreToAVolatileSlotKeepsItsLoad) {
    unit_options_.back().optimization_level = 2;
    il::Var* slot = il::new_var(il::type_descriptor(il::type::kR8), nullptr);
    slot->flags |= il::var_flag::kVolatile;
    auto at = [&] {
        return il::make_lgs(il::kind::kBxd, il::type::kR8, -16, slot, 0, nullptr, il::pud_fp_var(unit_), nullptr,
                            nullptr, nullptr);
    };
    il::Std *a = value(), *b = value(), *c = value();
    gen(kLoad, a, memory(-8));
    gen(kStore, at(), a);
    gen(kLoad, b, at());
    gen(kMult, c, b, b);
    gen(kStore, memory(-24), c);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "store -,0 p", "load 0,-", "mult 0,0,0", "store -,0 p"}));
}

TEST_F(FraBlockTest, AnSse2StoreBetweenAStoreAndItsLoadKeepsTheLoad) {
    unit_options_.back().optimization_level = 2;
    il::Std *a = value(), *b = value(), *c = value();
    il::Prg* x = il::new_prg(il::type::kR8, unit_);
    gen(kLoad, a, memory(-8));
    gen(kStore, memory(-16), a);
    gen(kStore, memory(-16), x)->flags |= kSse2Mark;
    gen(kLoad, b, memory(-16));
    gen(kMult, c, b, b);
    gen(kStore, memory(-24), c);
    fra_phase();
    EXPECT_EQ(shown(), (Lines{"load 0,-", "store -,0 p", "store -,-", "load 0,-", "mult 0,0,0", "store -,0 p"}));
}

TEST_F(FraBlockTest, LetterCSendsResultsThroughMemory) {
    fra_options("c");
    expression(il::type::kR4);
    fra_phase();
    EXPECT_EQ(names(block_), (std::vector<std::string>{"load", "load", "mult", "store", "load", "load", "add",
                                                       "store", "load", "store"}));
}

TEST_F(FraBlockTest, OptimisedSpillsOfLoadedValuesLoadAgainAtTheUse) {
    unit_options_.back().optimization_level = 2;
    fra_options("b");  // no folding
    std::vector<il::Std*> v;
    for (int i = 0; i < 8; ++i) {
        v.push_back(value());
        gen(kLoad, v.back(), memory(-8 * (i + 1)));
    }
    il::Std* sum = v.back();
    for (int i = 6; i >= 0; --i) {
        il::Std* s = value();
        gen(kSub, s, v[static_cast<std::size_t>(i)], sum);
        sum = s;
    }
    gen(kStore, memory(-80), sum);
    fra_phase();
    // The first load goes; the bottom value is loaded again where it is
    // used, and nothing is stored but the result.
    EXPECT_EQ(shown(), (Lines{"cont", "load 0,-", "load 0,-", "load 0,-", "load 0,-", "load 0,-", "load 0,-",
                              "load 0,-", "sub 1,1,0 p", "sub 1,1,0 p", "sub 1,1,0 p", "sub 1,1,0 p", "sub 1,1,0 p",
                              "sub 1,1,0 p", "load 0,-", "sub 1,0,1 p r", "store -,0 p"}));
}

TEST_F(FraBlockTest, Sse2GensAndTheirValuesAreLeftAlone) {
    il::Prg* x = il::new_prg(il::type::kR8, unit_);
    il::Std* a = value();
    il::Gen* load = gen(kLoad, a, memory(-8));
    il::Gen* add = gen(kAdd, x, x, a);
    load->flags |= kSse2Mark;
    add->flags |= kSse2Mark;
    fra_phase();
    EXPECT_EQ(unit_->prgs, x);
    EXPECT_EQ(names(block_), (std::vector<std::string>{"load", "add"}));
    EXPECT_EQ(add->operand(1), x);
}

TEST_F(FraBlockTest, EightLiveValuesSpillTheBottomOneUnlessTheLimitIsEight) {
    for (const char* letters : {"", "r8"}) {
        fra_settings() = FraSettings{};
        fra_options(letters);
        block_ = add_block(unit_);
        std::vector<il::Std*> v;
        for (int i = 0; i < 8; ++i) {
            v.push_back(value());
            gen(kLoad, v.back(), memory(-8 * (i + 1)));
        }
        il::Std* sum = v.back();
        for (int i = 6; i >= 0; --i) {
            il::Std* s = value();
            gen(kAdd, s, v[static_cast<std::size_t>(i)], sum);
            sum = s;
        }
        gen(kStore, memory(-80), sum);
        unit_options_.back().optimization_level = 0;
        fra_phase();
        int loads = 0, stores = 0, spill_stores = 0;
        for (const std::string& s : shown(block_)) {
            loads += s.rfind("load", 0) == 0;
            stores += s.rfind("store", 0) == 0;
        }
        for (il::Record* r = block_->begin->link; r != block_->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->opcode == kStore && static_cast<il::Lgs*>(g->operand(1))->displacement != -80) ++spill_stores;
        }
        if (*letters) {
            EXPECT_EQ(loads, 8);
            EXPECT_EQ(stores, 1);
        } else {
            EXPECT_EQ(loads, 9) << "the bottom value is reloaded";
            EXPECT_EQ(spill_stores, 1);
        }
    }
}

}  // namespace
}  // namespace rzq::back
