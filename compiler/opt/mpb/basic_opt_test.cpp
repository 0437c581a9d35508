#include <gtest/gtest.h>

#include "back/constant_slots.h"

#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/mpb/mpb_check.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

class BasicOptTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        back::begin_constant_slots(0);
        reset_mpb_switches();
        phase_mode() = 1;
        current().glgbit_length = 4;
        b_ = block();
        region_.first_member = b_;
        v_ = var("v");
    }
    static il::Cnt* i4(int v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    il::Prg* reg(int id, il::ValueTypeCode t = il::type::kI4) {
        il::Prg* p = il::new_prg(t, &unit_);
        p->coordinate_id = static_cast<std::int16_t>(id);
        return p;
    }
    il::Lgs* ref(il::ValueTypeCode t = il::type::kI4, std::uint8_t mode = 0) {
        return il::make_lgs(il::kind::kBxd, t, 0, v_, mode, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    il::Gen* g(int opcode, std::initializer_list<il::Record*> ops, il::ValueTypeCode t = il::type::kI4) {
        return gen(b_, opcode, ops, t);
    }
    void recount() {
        for (Gen* x = b_->begin_marker(); x; x = as_gen(x->link)) MPB_recount_gen_uses(x);
    }
    Oud* b_ = nullptr;
    il::Scr region_{};
    il::Var* v_ = nullptr;
};

TEST_F(BasicOptTest, MoveOfARegisterIntoItselfIsDeleted) {
    il::Prg* r = reg(1);
    g(mop::kMove, {r, r});
    MPB_propagate_moves(&region_);
    EXPECT_EQ(opcodes(b_).size(), 2u);
}

TEST_F(BasicOptTest, AddOfConstantsBecomesAMove) {
    il::Prg* r = reg(1);
    Gen* add = g(mop::kAdd, {r, i4(2), i4(3)});
    MPB_propagate_moves(&region_);
    EXPECT_EQ(add->opcode, mop::kMove);
    EXPECT_EQ(add->operand(2), i4(5));
}

TEST_F(BasicOptTest, FoldedTemporaryIsForwardedIntoItsUse) {
    il::Std* t = il::new_std(il::type::kI4);
    g(mop::kAdd, {t, i4(2), i4(3)});
    Gen* store = g(mop::kStore, {ref(), t});
    MPB_propagate_moves(&region_);
    EXPECT_EQ(store->operand(2), i4(5));
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kStore, 177}));
}

TEST_F(BasicOptTest, CompareOfARegisterWithItselfDecidesTheBranch) {
    Oud* target = block();
    MP_add_edge(b_, target);
    il::Prg* r = reg(1);
    il::Std* t = il::new_std(il::type::kI4);
    g(mop::kCmp, {t, r, r});
    Gen* branch = g(mop::kBeqcc, {target, t});
    MPB_propagate_moves(&region_);
    EXPECT_EQ(branch->opcode, mop::kGoto);
    EXPECT_EQ(branch->operand(1), target);
    EXPECT_TRUE(mpb_rebuild_request());
    mpb_rebuild_request() = false;
}

// A compare of two constants folds into a temporary condition that only
// conditional branches read; a conditional move (MAX, MIN) needs the
// machine's flags, and so may a later block's branch on a register's.
TEST_F(BasicOptTest, CompareOfConstantsFoldsOnlyForBranchReadersOfATemporary) {
    constexpr int kMovegt = 750;
    struct Case {
        const char* reader;
        bool in_register;
        bool folds;
    } cases[] = {{"branch", false, true}, {"conditional move", false, false}, {"branch on a register", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        b_ = block();
        Oud* target = block();
        MP_add_edge(b_, target);
        il::Record* cc = c.in_register ? static_cast<il::Record*>(reg(9)) : il::new_std(il::type::kI4);
        Gen* compare = g(mop::kCmp, {cc, i4(2), i4(1)});
        if (c.reader[0] == 'b') g(mop::kBnecc, {target, cc});
        else g(kMovegt, {reg(1), reg(2), cc});
        MPB_fold_gen(compare, b_);
        EXPECT_EQ(compare->opcode == mop::kCmp, !c.folds);
    }
}

TEST_F(BasicOptTest, StoreIsForwardedOnlyWhereTheNarrowingTableAllows) {
    il::Prg* x8 = reg(1, il::type::kI8);
    il::Lgs* m = ref(il::type::kI8);
    g(mop::kStore, {m, x8}, il::type::kI8);
    Gen* narrow = g(mop::kLoad, {reg(2), m}, il::type::kI4);
    il::Prg* x4 = reg(3);
    il::Lgs* m4 = ref();
    g(mop::kStore, {m4, x4});
    Gen* same = g(mop::kLoad, {reg(4), m4});
    MPB_fold_region(&region_);
    EXPECT_EQ(narrow->opcode, mop::kLoad);
    EXPECT_EQ(same->opcode, mop::kMove);
    EXPECT_EQ(same->operand(2), x4);
}

TEST_F(BasicOptTest, TemporaryDefinedByACallKeepsItsMove) {
    il::Std* t = il::new_std(il::type::kI4);
    g(mop::kCall, {t, nullptr, nullptr});
    Gen* move = g(mop::kMove, {reg(1), t});
    MPB_propagate_moves(&region_);
    EXPECT_EQ(move->opcode, mop::kMove);
    EXPECT_EQ(opcodes(b_).size(), 4u);
}

TEST_F(BasicOptTest, DeadChainGoesInOneCall) {
    il::Std* t1 = il::new_std(il::type::kI4);
    il::Std* t2 = il::new_std(il::type::kI4);
    il::Std* t3 = il::new_std(il::type::kI4);
    g(mop::kLoad, {t1, ref()});
    g(mop::kAdd, {t2, t1, i4(1)});
    Gen* mult = g(mop::kMult, {t3, t2, i4(2)});
    recount();
    EXPECT_TRUE(MPB_gen_is_dead(mult, b_));
    MPB_remove_dead_gen(mult, b_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, 177}));
}

// A push reads its one operand: the value moved into the temporary goes there.
TEST_F(BasicOptTest, MovedConstantIsForwardedIntoAPush) {
    il::Std* t = il::new_std(il::type::kI4);
    g(mop::kMove, {t, i4(5)});
    Gen* push = g(mop::kPush, {t});
    MPB_propagate_moves(&region_);
    EXPECT_EQ(push->operand(1), i4(5));
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kPush, 177}));
}

// Push and return read their operand: the values they take are not dead.
TEST_F(BasicOptTest, PushedAndReturnedValuesStay) {
    il::Std* pushed = il::new_std(il::type::kI4);
    il::Std* returned = il::new_std(il::type::kI4);
    il::Prg* r = reg(1);
    Gen* load = g(mop::kLoad, {pushed, ref()});
    g(mop::kPush, {pushed});
    Gen* move = g(mop::kMove, {r, i4(5)});
    g(mop::kPush, {r});
    Gen* zero = g(mop::kMove, {returned, i4(0)});
    g(mop::kReturn, {returned});
    recount();
    EXPECT_EQ(pushed->use_count, 1);
    EXPECT_EQ(pushed->definition(), load);
    EXPECT_EQ(returned->definition(), zero);
    EXPECT_FALSE(MPB_gen_is_dead(move, b_));
    MPB_region_simplify(&region_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kLoad, mop::kPush, mop::kMove, mop::kPush, mop::kMove,
                                             mop::kReturn, 177}));
}

// An indirect jump reads the address it jumps to: the load of it stays.
TEST_F(BasicOptTest, AddressOfAnIndirectJumpStays) {
    il::Std* target = il::new_std(il::type::kI4);
    Gen* load = g(mop::kLoad, {target, ref()});
    g(mop::kJmp, {target}, il::type::kI4);
    recount();
    EXPECT_EQ(target->use_count, 1);
    EXPECT_FALSE(MPB_gen_is_dead(load, b_));
    MPB_region_simplify(&region_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kLoad, mop::kJmp, 177}));
}

// With "t" a REAL(4) copied through a temporary used once moves as INTEGER(4).
TEST_F(BasicOptTest, RealCopyMovesAsIntegerWithT) {
    struct Case {
        const char* options;
        bool second_use;
        il::ValueTypeCode type;
        bool rewritten;
    } cases[] = {
        {"t", false, il::type::kR4, true},
        {"", false, il::type::kR4, false},
        {"t", true, il::type::kR4, false},
        {"t", false, il::type::kR8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        reset_mpb_switches();
        MPB_parse_options(c.options);
        b_ = block();
        region_.first_member = b_;
        il::Std* t = il::new_std(c.type);
        il::Lgs* from = ref(c.type);
        il::Lgs* to = ref(c.type);
        Gen* load = g(mop::kLoad, {t, from}, c.type);
        Gen* store = g(mop::kStore, {to, t}, c.type);
        if (c.second_use) g(mop::kPush, {t}, c.type);
        MPB_propagate_moves(&region_);
        const int expected = c.rewritten ? il::type::kI4 : c.type;
        for (const il::Record* r : {static_cast<il::Record*>(t), static_cast<il::Record*>(from),
                                    static_cast<il::Record*>(to)})
            EXPECT_EQ(r->type, expected);
        EXPECT_EQ(load->type, expected);
        EXPECT_EQ(store->type, expected);
    }
    reset_mpb_switches();
}

TEST_F(BasicOptTest, VolatileStoresAndCallsStay) {
    il::Std* t = il::new_std(il::type::kI4);
    g(mop::kStore, {ref(il::type::kI4, 0x01), reg(1)});
    g(mop::kCall, {t, nullptr, nullptr});
    il::Std* u = il::new_std(il::type::kI4);
    g(mop::kLoad, {u, ref(il::type::kI4, 0x01)});
    recount();
    MPB_region_simplify(&region_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kStore, mop::kCall, mop::kLoad, 177}));
}

TEST_F(BasicOptTest, U4SwitchesDeadGenRemovalOff) {
    MPB_parse_options("u4");
    il::Std* t = il::new_std(il::type::kI4);
    g(mop::kLoad, {t, ref()});
    recount();
    MPB_region_simplify(&region_);
    EXPECT_EQ(opcodes(b_).size(), 3u);
}

TEST_F(BasicOptTest, FoldingRules) {
    struct Case {
        int opcode;
        int a, b;
        int expected;  // folded constant
    } cases[] = {
        {mop::kSub, 9, 4, 5},  {mop::kMult, 6, 7, 42},  {mop::kDiv, 42, 6, 7},
        {mop::kAnd, 12, 10, 8}, {mop::kOr, 12, 3, 15},  {mop::kExor, 12, 10, 6},
        {mop::kSll, 1, 4, 16}, {mop::kSra, -16, 2, -4}, {mop::kCmp, 3, 9, -1},
    };
    for (const Case& c : cases) {
        // A compare's condition folds in a temporary.
        il::Record* r = c.opcode == mop::kCmp ? static_cast<il::Record*>(il::new_std(il::type::kI4)) : reg(1);
        Gen* x = g(c.opcode, {r, i4(c.a), i4(c.b)});
        MPB_fold_gen(x, b_);
        EXPECT_EQ(x->opcode, mop::kMove) << c.opcode;
        EXPECT_EQ(x->operand(2), i4(c.expected)) << c.opcode;
    }
    // Division by zero and an overflowing add stay.
    Gen* d = g(mop::kDiv, {reg(1), i4(1), i4(0)});
    Gen* o = g(mop::kAdd, {reg(1), i4(0x7fffffff), i4(1)});
    MPB_fold_gen(d, b_);
    MPB_fold_gen(o, b_);
    EXPECT_EQ(d->opcode, mop::kDiv);
    EXPECT_EQ(o->opcode, mop::kAdd);
    // A low half whose carry or borrow the high half reads keeps its gen.
    for (int opcode : {mop::kAdd, mop::kSub, mop::kMult, mop::kAnd, mop::kSll}) {
        il::Ctd* pair = il::new_ctd(il::type::kI4, reg(1), reg(9, il::type::kCc));
        Gen* low = g(opcode, {pair, i4(34), i4(2)});
        MPB_fold_gen(low, b_);
        EXPECT_EQ(low->opcode, opcode) << opcode;
    }
}

}  // namespace
}  // namespace rzq::opt
