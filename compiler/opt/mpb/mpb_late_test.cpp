#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "back/constant_slots.h"
#include "il/constants.h"
#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/gen_utils.h"
#include "opt/message_test_support.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_late.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Cnt;
using il::Gen;
using il::Oud;

constexpr int kPrefetch = 745, kVload = 769, kVmove = 776, kVadd = 777;

class MpbLateTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        back::begin_constant_slots(0);
        reset_mpb_switches();
        phase_mode() = 1;
        current().glgbit_length = 16;
        current().bvgne_num = 20;
        current().bvmxn_num = 100;
        b_ = block();
        region_.first_member = b_;
        v_ = var("v");
    }
    void TearDown() override {
        reset_mpb_switches();
        OptTest::TearDown();
    }
    static Cnt* i4(int v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    static Cnt* i8(std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        return il::make_il_constant(il::type::kI8, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
    }
    il::Prg* reg(int id, il::ValueTypeCode t = il::type::kI4) {
        il::Prg* p = il::new_prg(t, &unit_);
        p->coordinate_id = static_cast<std::int16_t>(id);
        return p;
    }
    il::Std* tmp(il::ValueTypeCode t = il::type::kI4) { return il::new_std(t); }
    il::Lgs* ref(il::ValueTypeCode t = il::type::kI4, std::int32_t disp = 0, il::Record* index = nullptr,
                 il::Record* base = nullptr) {
        return il::make_lgs(il::kind::kBxd, t, disp, base ? base : v_, 0, index, nullptr, nullptr, nullptr, nullptr);
    }
    Gen* g(int opcode, std::initializer_list<il::Record*> ops, il::ValueTypeCode t = il::type::kI4) {
        return gen(b_, opcode, ops, t);
    }
    std::vector<Gen*> gens(Oud* b) {
        std::vector<Gen*> out;
        for (Gen* x = as_gen(b->begin->link); x && x != b->end; x = as_gen(x->link)) out.push_back(x);
        return out;
    }
    int count_opcode(Oud* b, int opcode) {
        int n = 0;
        for (Gen* x : gens(b)) n += x->opcode == opcode;
        return n;
    }
    Oud* b_ = nullptr;
    il::Scr region_{};
    il::Var* v_ = nullptr;
};

// ---- per-gen rewriting ----

TEST_F(MpbLateTest, ShiftPairsCombineOnlyBelowTheWidth) {
    struct Case {
        int a, b;
        bool combined;
    } cases[] = {{20, 11, true}, {20, 12, false}, {31, 0, true}, {16, 16, false}, {0, 31, true}, {32, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "+" + std::to_string(c.b));
        b_ = block();
        region_.first_member = b_;
        il::Prg* x = reg(1);
        il::Std* t = tmp();
        il::Std* u = tmp();
        Gen* first = g(mop::kSll, {t, x, i4(c.a)});
        Gen* second = g(mop::kSll, {u, t, i4(c.b)});
        g(mop::kStore, {ref(), u});
        MPB_rewrite_region(&region_);
        if (c.combined) {
            EXPECT_EQ(first->opcode, mop::kCont);
            EXPECT_EQ(second->operand(2), x);
            EXPECT_EQ(second->operand(3), i4(c.a + c.b));
        } else {
            EXPECT_EQ(first->opcode, mop::kSll);
            EXPECT_EQ(second->operand(2), t);
            EXPECT_EQ(second->operand(3), i4(c.b));
        }
    }
}

TEST_F(MpbLateTest, ShiftOfATemporaryReadTwiceStays) {
    il::Std* t = tmp();
    il::Std* u = tmp();
    Gen* first = g(mop::kSll, {t, reg(1), i4(20)});
    g(mop::kSll, {u, t, i4(11)});
    g(mop::kStore, {ref(), u});
    g(mop::kStore, {ref(il::type::kI4, 4), t});
    MPB_rewrite_region(&region_);
    EXPECT_EQ(first->opcode, mop::kSll);
}

TEST_F(MpbLateTest, RepeatedLoadBecomesAMoveUnlessItsResultIsTheIndex) {
    il::Prg* r = reg(1);
    il::Prg* i = reg(2);
    g(mop::kLoad, {r, ref(il::type::kI4, 8, i)});
    Gen* second = g(mop::kLoad, {reg(3), ref(il::type::kI4, 8, i)});
    Oud* other = block();
    il::Prg* index = reg(4);
    gen(other, mop::kLoad, {index, ref(il::type::kI4, 0, index)});
    Gen* kept = gen(other, mop::kLoad, {reg(5), ref(il::type::kI4, 0, index)});
    b_->next_in_region = other;
    MPB_rewrite_region(&region_);
    EXPECT_EQ(second->opcode, mop::kMove);
    EXPECT_EQ(second->operand(2), r);
    EXPECT_EQ(kept->opcode, mop::kLoad);
}

TEST_F(MpbLateTest, StoreOfTheValueJustLoadedGoesWithTheLoad) {
    il::Std* t = tmp();
    g(mop::kLoad, {t, ref(il::type::kI4, 12)});
    g(mop::kStore, {ref(il::type::kI4, 12), t});
    MPB_rewrite_region(&region_);
    EXPECT_TRUE(gens(b_).empty());
}

// t = add x, c and a load or store addressed through t: the reference
// takes x and c goes into its displacement, while x keeps its value.
TEST_F(MpbLateTest, IndexAdditionsFoldIntoTheDisplacement) {
    struct Case {
        const char* what;
        bool store;
        bool temporary_x;   // x a temporary instead of a register
        bool redefined;     // x set again between the add and the access
        bool wide;          // an 8-byte constant
        bool read_again;    // t has another use
        bool folded;
    } cases[] = {{"load", false, false, false, false, false, true},
                 {"store", true, false, false, false, false, true},
                 {"temporary", false, true, false, false, false, true},
                 {"redefined", false, false, true, false, false, false},
                 {"redefined store", true, false, true, false, false, false},
                 {"eight-byte constant", false, false, false, true, false, false},
                 {"read again", false, false, false, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b_ = block();
        region_.first_member = b_;
        il::Record* x = reg(1);
        if (c.temporary_x) {
            x = tmp();
            g(mop::kLoad, {x, ref(il::type::kI4, 40)});
        }
        il::Std* t = tmp();
        Gen* add = g(mop::kAdd, {t, x, c.wide ? static_cast<il::Record*>(i8(12)) : i4(12)});
        if (c.redefined) g(mop::kMove, {x, i4(3)});
        il::Lgs* r = il::make_lgs(il::kind::kBxd, il::type::kI4, 8, v_, 0, nullptr, t, nullptr, nullptr, nullptr);
        Gen* access = c.store ? g(mop::kStore, {r, reg(2)}) : g(mop::kLoad, {reg(3), r});
        if (c.read_again) g(mop::kStore, {ref(il::type::kI4, 60), t});
        MPB_rewrite_region(&region_);
        EXPECT_EQ(access->opcode, c.store ? mop::kStore : mop::kLoad);
        EXPECT_EQ(r->second == x, c.folded);
        EXPECT_EQ(r->displacement, c.folded ? 20 : 8);
        EXPECT_EQ(add->opcode, c.folded && !c.read_again ? mop::kCont : mop::kAdd);
    }
}

// A compare of a value loaded just before, with a constant (or with itself
// by lcmp): the compare reads the place and the load goes.
TEST_F(MpbLateTest, ComparesOfAJustLoadedValueReadThePlace) {
    enum Other { kSame, kVolatile, kNarrowPlace, kNarrowConstant };
    struct Case {
        const char* what;
        bool self;      // lcmp t, t
        bool between;   // a gen between the load and the compare
        bool read_again;
        il::ValueTypeCode type;
        Other other;
        bool folded;
    } cases[] = {{"cmp", false, false, false, il::type::kI4, kSame, true},
                 {"lcmp", true, false, false, il::type::kI4, kSame, true},
                 {"two bytes", false, false, false, il::type::kI2, kSame, true},
                 {"logical", false, false, false, il::type::kL4, kSame, true},
                 {"gen between", false, true, false, il::type::kI4, kSame, false},
                 {"read again", false, false, true, il::type::kI4, kSame, false},
                 {"lcmp read again", true, false, true, il::type::kI4, kSame, false},
                 {"real", false, false, false, il::type::kR4, kSame, false},
                 {"eight bytes", false, false, false, il::type::kI8, kSame, false},
                 {"volatile place", false, false, false, il::type::kI4, kVolatile, false},
                 {"lcmp of a volatile place", true, false, false, il::type::kI4, kVolatile, false},
                 {"place of another width", false, false, false, il::type::kI4, kNarrowPlace, false},
                 {"constant of another width", false, false, false, il::type::kI4, kNarrowConstant, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b_ = block();
        region_.first_member = b_;
        il::Std* t = tmp(c.type);
        il::Lgs* place = ref(c.other == kNarrowPlace ? il::type::kI2 : c.type, 16);
        if (c.other == kVolatile) place->mode |= 0x01;
        Gen* load = g(mop::kLoad, {t, place}, c.type);
        if (c.between) g(mop::kMove, {reg(4), i4(1)});
        const float seven = 7.0f;
        il::Record* k = c.self                             ? static_cast<il::Record*>(t)
                        : c.type == il::type::kR4          ? il::make_r4_constant(&seven)
                        : c.other == kNarrowConstant       ? il::make_il_constant(il::type::kI2, 0, 7)
                                                           : il::make_il_constant(c.type, 0, 7);
        Gen* cmp = g(c.self ? mop::kLcmp : mop::kCmp, {reg(2), t, k}, c.type);
        if (c.read_again) g(mop::kStore, {ref(c.type, 40), t}, c.type);
        g(mop::kBeqcc, {b_, reg(2)}, c.type);
        MPB_rewrite_region(&region_);
        EXPECT_EQ(cmp->operand(2) == place, c.folded);
        EXPECT_EQ(count_opcode(b_, mop::kLoad), c.folded ? 0 : 1);
        if (c.folded) {
            EXPECT_EQ(cmp->opcode, mop::kCmp);
            ASSERT_EQ(cmp->operand(3)->kind, il::kind::kCnt);
            EXPECT_EQ(cmp->operand(3)->type, c.type);
            EXPECT_EQ(static_cast<Cnt*>(cmp->operand(3))->word(0), c.self ? 0u : 7u);
        } else {
            EXPECT_EQ(cmp->operand(2), t);
            EXPECT_EQ(load->operand(1), t);
        }
    }
}

// t loaded, some gens, r = t, then a cmp: the load writes r when nothing in
// between defines or reads r.
TEST_F(MpbLateTest, ALoadWritesTheRegisterItsTemporaryIsMovedTo) {
    enum Between { kNothing, kOther, kReadsR, kDefinesR, kEarlierBlock, kIndexR, kOtherType };
    struct Case {
        const char* what;
        Between between;
        bool compare_next;
        bool t_read_again;
        bool folded;
    } cases[] = {{"load, move, cmp", kNothing, true, false, true},
                 {"an unrelated gen between", kOther, true, false, true},
                 {"r the index of the load's place", kIndexR, true, false, true},
                 {"r read between", kReadsR, true, false, false},
                 {"r defined between", kDefinesR, true, false, false},
                 {"the load in an earlier block", kEarlierBlock, true, false, false},
                 {"t of another type", kOtherType, true, false, false},
                 {"no cmp next", kNothing, false, false, false},
                 {"t read again", kNothing, true, true, false}};
    EXPECT_EQ(mpb_attribute(mop::kMove, mpb_col::kRewrite), 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Oud* first = block();
        b_ = c.between == kEarlierBlock ? block() : first;
        first->next_in_region = b_ == first ? nullptr : b_;
        region_.first_member = first;
        il::Prg* r = reg(1);
        il::Std* t = tmp(c.between == kOtherType ? il::type::kU4 : il::type::kI4);
        Gen* load = gen(first, mop::kLoad, {t, ref(il::type::kI4, 16, c.between == kIndexR ? r : nullptr)});
        if (c.between == kOther) g(mop::kMove, {reg(2), i4(5)});
        if (c.between == kReadsR) g(mop::kStore, {ref(il::type::kI4, 24), r});
        if (c.between == kDefinesR) g(mop::kMove, {r, i4(5)});
        Gen* move = g(mop::kMove, {r, t});
        if (c.t_read_again) g(mop::kStore, {ref(il::type::kI4, 32), t});
        if (c.compare_next) g(mop::kCmp, {reg(3, il::type::kCc), r, i4(7)});
        else g(mop::kAdd, {reg(4), r, i4(7)});
        MPB_rewrite_region(&region_);
        EXPECT_EQ(load->operand(1), c.folded ? static_cast<il::Record*>(r) : t);
        EXPECT_EQ(move->opcode, c.folded ? mop::kCont : mop::kMove);
    }
}

// t = addr of a frame slot, then a load and a store based on t: they are
// based on the frame pointer themselves and the addr goes.
TEST_F(MpbLateTest, AccessesThroughAFrameSlotAddressUseTheFramePointer) {
    // Another use of t, or another property of the slot or of a reference.
    enum Extra { kNone, kStored, kModeBits, kAsBase, kReadByAdd, kHeaderWord };
    struct Case {
        const char* what;
        bool frame;        // the addr's reference is based on the frame pointer
        int slot;          // its displacement
        int store_at;      // the store's own displacement
        Extra extra;
        bool other_place;  // the load names another variable
        bool fixed;
        bool folded;
    } cases[] = {{"load and store", true, -40, 8, kNone, false, false, true},
                 {"t also stored", true, -40, 8, kStored, false, false, false},
                 {"the store's reference modifies its index", true, -40, 8, kModeBits, false, false, false},
                 {"t also the base of a reference", true, -40, 8, kAsBase, false, false, false},
                 {"an add reads memory through t", true, -40, 8, kReadByAdd, false, false, false},
                 {"the slot is a frame header word", true, -40, 8, kHeaderWord, false, false, false},
                 {"another place named", true, -40, 8, kNone, true, false, false},
                 {"not the frame", false, -40, 8, kNone, false, false, false},
                 {"into the argument slots", true, -4, 8, kNone, false, false, false},
                 {"from the argument slots into the locals", true, 8, -12, kNone, false, false, false},
                 {"argument slot", true, 8, 4, kNone, false, false, true},
                 {"fixed temporary", true, -40, 8, kNone, false, true, false}};
    EXPECT_EQ(mpb_attribute(mop::kAddr, mpb_col::kRewrite), 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b_ = block();
        region_.first_member = b_;
        il::Var* w = var("w");
        il::Record* fp = il::pud_fp_var(&unit_);
        il::Std* t = tmp(il::type::kU4);
        if (c.fixed) t->flags2 |= kTempFixed;
        il::Lgs* slot = il::make_lgs(il::kind::kBxd, il::type::kI4, c.slot, w, 0, nullptr, c.frame ? fp : nullptr,
                                     nullptr, nullptr, nullptr);
        if (c.extra == kHeaderWord) slot->flags |= il::lgs_flag::kFrameHeaderWord;
        Gen* addr = g(mop::kAddr, {t, slot}, il::type::kU4);
        il::Lgs* in = il::make_lgs(il::kind::kBxd, il::type::kI4, 4, c.other_place ? v_ : w, 0, nullptr, t, nullptr,
                                   nullptr, nullptr);
        il::Lgs* out = il::make_lgs(il::kind::kBxd, il::type::kI4, c.store_at, nullptr, 0, nullptr, t, nullptr,
                                    nullptr, nullptr);
        if (c.extra == kModeBits) out->mode |= 0x08;
        il::Lgs* through_t = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, nullptr, 0, nullptr, t, nullptr, nullptr,
                                          nullptr);
        il::Lgs* t_base = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, nullptr, 0, t, nullptr, nullptr, nullptr,
                                       nullptr);
        Gen* load = g(mop::kLoad, {reg(1), in});
        Gen* store = g(mop::kStore, {out, reg(2)});
        if (c.extra == kStored) g(mop::kStore, {ref(il::type::kU4, 60), t}, il::type::kU4);
        if (c.extra == kAsBase) g(mop::kLoad, {reg(3), t_base});
        if (c.extra == kReadByAdd) g(mop::kAdd, {reg(3), reg(3), through_t});
        MPB_rewrite_region(&region_);
        EXPECT_EQ(addr->opcode, c.folded ? mop::kCont : mop::kAddr);
        for (auto [access, k, own] : {std::tuple{load, 2, 4}, std::tuple{store, 1, c.store_at}}) {
            auto* l = static_cast<il::Lgs*>(access->operand(k));
            EXPECT_EQ(l->second, c.folded ? fp : static_cast<il::Record*>(t));
            EXPECT_EQ(l->displacement, c.folded ? c.slot + own : own);
            if (c.folded) {
                EXPECT_EQ(l->link, w);
            }
        }
        EXPECT_EQ(in->second, t);  // the references are copies
    }
}

// x shifted left and right by `count`, or masked with 255, then stored in
// `type`: the store takes x when the narrow store writes only bytes the
// pair leaves alone.
TEST_F(MpbLateTest, NarrowStoresSkipTheShiftsAndMasksThatOnlyNarrow) {
    struct Case {
        const char* what;
        int opcode;  // srl, sra or and
        int count;
        il::ValueTypeCode store_type;
        bool skipped;
    } cases[] = {{"srl 16, INTEGER(2)", mop::kSrl, 16, il::type::kI2, true},
                 {"sra 24, INTEGER(1)", mop::kSra, 24, il::type::kI1, true},
                 {"sra 16, INTEGER(1)", mop::kSra, 16, il::type::kI1, false},
                 {"srl 16, INTEGER(4)", mop::kSrl, 16, il::type::kI4, false},
                 {"and 255, one byte", mop::kAnd, 255, il::type::kU1, true},
                 {"and 127, one byte", mop::kAnd, 127, il::type::kU1, false},
                 {"and 255, two bytes", mop::kAnd, 255, il::type::kU2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b_ = block();
        region_.first_member = b_;
        il::Prg* x = reg(1, c.opcode == mop::kAnd ? il::type::kU4 : il::type::kI4);
        il::Std* v = tmp(c.opcode == mop::kAnd ? il::type::kU4 : il::type::kI4);
        Gen* left = nullptr;
        Gen* narrowing = nullptr;
        if (c.opcode == mop::kAnd) {
            narrowing = g(mop::kAnd, {v, x, i4(c.count)}, il::type::kU4);
        } else {
            il::Std* t = tmp();
            left = g(mop::kSll, {t, x, i4(c.count)});
            narrowing = g(c.opcode, {v, t, i4(c.count)});
        }
        // A masked byte goes into an unsigned byte.
        Gen* store = g(mop::kStore, {ref(c.opcode == mop::kAnd ? il::type::kU1 : c.store_type), v}, c.store_type);
        MPB_rewrite_region(&region_);
        EXPECT_EQ(store->operand(2) == x, c.skipped);
        EXPECT_EQ(narrowing->opcode == mop::kCont, c.skipped);
        if (left) {
            EXPECT_EQ(left->opcode == mop::kCont, c.skipped);
        }
    }
}

// ---- loop-invariant motion ----

class MpbLoopTest : public MpbLateTest {
protected:
    void SetUp() override {
        MpbLateTest::SetUp();
        pre_ = b_;
        loop_ = block();
        exit_ = block();
        MP_add_edge(pre_, loop_);
        MP_add_edge(loop_, loop_);
        MP_add_edge(loop_, exit_);
        root_.first_child = &region_;
        root_.first_member = pre_;
        region_.parent = &root_;
        region_.level = 1;
        region_.first_member = loop_;
        region_.back_target = pre_;
        loop_->region = &region_;
        pre_->region = &root_;
        exit_->region = &root_;
        loop_->flags |= oud_flag::kDoInitial;
        unit_.region_root = &root_;
    }
    il::Scr root_{};
    Oud *pre_ = nullptr, *loop_ = nullptr, *exit_ = nullptr;
};

TEST_F(MpbLoopTest, TwoOfThreeInvariantAddsAreHoisted) {
    il::Prg* a = reg(1);
    il::Prg* b = reg(2);
    il::Prg* i = reg(3);
    Gen* adds[3];
    for (int k = 0; k < 3; ++k) {
        il::Std* t = tmp();
        adds[k] = gen(loop_, mop::kAdd, {t, k == 2 ? static_cast<il::Record*>(b) : a, i4(k + 5)});
        gen(loop_, mop::kStore, {ref(il::type::kI4, 4 * k, i), t});
    }
    gen(loop_, mop::kAdd, {i, i, i4(1)});
    MPB_loop_invariant_motion(&region_);
    EXPECT_EQ(count_opcode(pre_, mop::kAdd), 2);
    EXPECT_EQ(count_opcode(loop_, mop::kAdd), 2);  // the third invariant add and the induction update
    // The hoisted values reach their stores through new registers.
    for (int k = 0; k < 2; ++k) {
        il::Record* result = adds[k]->operand(1);
        ASSERT_EQ(result->kind, mkind::kRegister);
        EXPECT_GT(coordinate_id_of(result), 0);
        EXPECT_EQ(gens(loop_)[static_cast<std::size_t>(k)]->operand(2), result);
    }
}

TEST_F(MpbLoopTest, VariantOperandsAndDivisionsStayInTheLoop) {
    il::Prg* a = reg(1);
    il::Prg* i = reg(3);
    il::Std* q = tmp();
    gen(loop_, mop::kDiv, {q, a, reg(2)});  // invariant, but may trap: needs pre-execution permission
    gen(loop_, mop::kStore, {ref(il::type::kI4, 0, i), q});
    il::Std* t = tmp();
    gen(loop_, mop::kAdd, {t, i, i4(4)});  // i changes in the loop
    gen(loop_, mop::kStore, {ref(il::type::kI4, 4, i), t});
    gen(loop_, mop::kAdd, {i, i, i4(1)});
    MPB_loop_invariant_motion(&region_);
    EXPECT_TRUE(gens(pre_).empty());
}

TEST_F(MpbLoopTest, NothingMovesWithoutASinglePathPreheaderOrWithU5) {
    il::Std* t = tmp();
    gen(loop_, mop::kAdd, {t, reg(1), i4(5)});
    gen(loop_, mop::kStore, {ref(), t});
    MPB_parse_options("u5");
    MPB_loop_invariant_motion(&region_);
    EXPECT_TRUE(gens(pre_).empty());
    reset_mpb_switches();
    MP_add_edge(pre_, exit_);  // the preheader also leads elsewhere
    MPB_loop_invariant_motion(&region_);
    EXPECT_TRUE(gens(pre_).empty());
}

// A member block that is not marked as the loop body (a conditional arm) is
// walked after the body unless I; its division needs the unit's -Kpreex.
struct ArmCase {
    const char* switches;
    bool preex;
    int adds, divs;
};
class MpbLoopArmTest : public MpbLoopTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(MpbLoopArmTest, OtherMemberBlocksAreWalkedUnlessI) {
    const ArmCase& c = GetParam();
    Oud* arm = block();
    arm->region = &region_;
    loop_->next_in_region = arm;
    MP_add_edge(loop_, arm);
    MP_add_edge(arm, loop_);
    il::Prg* a = reg(1);
    il::Prg* i = reg(3);
    il::Std* t = tmp();
    gen(arm, mop::kAdd, {t, a, i4(7)});
    gen(arm, mop::kStore, {ref(il::type::kI4, 0, i), t});
    il::Std* q = tmp();
    gen(arm, mop::kDiv, {q, a, reg(2)});
    gen(arm, mop::kStore, {ref(il::type::kI4, 4, i), q});
    gen(loop_, mop::kAdd, {i, i, i4(1)});
    options_.preex = c.preex;
    MPB_parse_options(c.switches);
    MPB_loop_invariant_motion(&region_);
    EXPECT_EQ(count_opcode(pre_, mop::kAdd), c.adds);
    EXPECT_EQ(count_opcode(pre_, mop::kDiv), c.divs);
}
INSTANTIATE_TEST_SUITE_P(Cases, MpbLoopArmTest,
                         ::testing::Values(ArmCase{"", false, 1, 0}, ArmCase{"I", false, 0, 0},
                                           ArmCase{"", true, 1, 1}));

// ---- per-block optimization ----

TEST_F(MpbLateTest, BlockReuseOfLoadsAndStores) {
    il::Prg* r1 = reg(1);
    g(mop::kLoad, {r1, ref(il::type::kI4, 0)});
    Gen* again = g(mop::kLoad, {reg(2), ref(il::type::kI4, 0)});
    il::Prg* x = reg(3);
    g(mop::kStore, {ref(il::type::kI4, 8), x});
    Gen* after_store = g(mop::kLoad, {reg(4), ref(il::type::kI4, 8)});
    il::Prg* x8 = reg(5, il::type::kI8);
    g(mop::kStore, {ref(il::type::kI8, 16), x8}, il::type::kI8);
    Gen* narrower = g(mop::kLoad, {reg(6), ref(il::type::kI4, 16)});
    Gen* overwritten = g(mop::kStore, {ref(il::type::kI4, 24), x});
    g(mop::kStore, {ref(il::type::kI4, 24), r1});
    MPB_block_opt(&region_);
    EXPECT_EQ(again->opcode, mop::kMove);
    EXPECT_EQ(again->operand(2), r1);
    EXPECT_EQ(after_store->opcode, mop::kMove);
    EXPECT_EQ(after_store->operand(2), x);
    EXPECT_EQ(narrower->opcode, mop::kLoad);  // an INTEGER(8) store is not an INTEGER(4) value
    EXPECT_EQ(overwritten->opcode, mop::kCont);
}

TEST_F(MpbLateTest, BlockReuseStopsAtRedefinitionsStoresAndCalls) {
    il::Prg* i = reg(1);
    il::Prg* a = reg(2);
    g(mop::kLoad, {reg(3), ref(il::type::kI4, 0, i)});
    g(mop::kAdd, {i, i, i4(1)});
    Gen* moved_index = g(mop::kLoad, {reg(4), ref(il::type::kI4, 0, i)});
    g(mop::kLoad, {reg(5), ref(il::type::kI4, 40)});
    g(mop::kStore, {ref(il::type::kI4, 0, a), a});  // may write the same place
    Gen* after_other_store = g(mop::kLoad, {reg(6), ref(il::type::kI4, 40)});
    il::Std* s1 = tmp();
    g(mop::kAdd, {s1, a, i});
    g(mop::kStore, {ref(il::type::kI4, 80), s1});
    g(mop::kCall, {nullptr, nullptr, nullptr});
    il::Std* s2 = tmp();
    Gen* after_call = g(mop::kAdd, {s2, a, i});
    g(mop::kStore, {ref(il::type::kI4, 84), s2});
    Gen* first_store = g(mop::kStore, {ref(il::type::kI4, 96), a});
    g(mop::kLoad, {reg(7, il::type::kI2), ref(il::type::kI2, 96)}, il::type::kI2);  // a part of it
    g(mop::kStore, {ref(il::type::kI4, 96), i});
    MPB_block_opt(&region_);
    EXPECT_EQ(moved_index->opcode, mop::kLoad);
    EXPECT_EQ(after_other_store->opcode, mop::kLoad);
    EXPECT_EQ(after_call->opcode, mop::kAdd);
    EXPECT_EQ(first_store->opcode, mop::kStore);  // read before it is overwritten
}

TEST_F(MpbLateTest, RepeatedComputationReadsTheFirstResult) {
    il::Prg* a = reg(1);
    il::Prg* b = reg(2);
    il::Prg* r = reg(3);
    g(mop::kMult, {r, a, b});
    il::Std* t = tmp();
    Gen* again = g(mop::kMult, {t, b, a});
    Gen* store = g(mop::kStore, {ref(), t});
    MPB_block_opt(&region_);
    EXPECT_NE(again->opcode, mop::kMult);
    EXPECT_EQ(store->operand(2), r);
}

// ---- the final per-gen pass ----

TEST_F(MpbLateTest, AndProducesTheConditionOfTheFollowingCompare) {
    struct Case {
        const char* name;
        int opcode;
        bool constant_mask;
        int compared;
        int branch;
        bool compare_goes;
        int branch_after;
    } cases[] = {
        {"single-bit test", mop::kAnd, true, 8, mop::kBeqcc, true, mop::kBnecc},
        {"single-bit test, bnecc", mop::kAnd, true, 8, mop::kBnecc, true, mop::kBeqcc},
        {"and with 8 against 0", mop::kAnd, true, 0, mop::kBeqcc, false, mop::kBeqcc},
        {"and with a register against 0", mop::kAnd, false, 0, mop::kBeqcc, true, mop::kBeqcc},
        {"and with 12 against 12", mop::kAnd, true, 12, mop::kBeqcc, false, mop::kBeqcc},
        {"or with 8 against 8", mop::kOr, true, 8, mop::kBeqcc, false, mop::kBeqcc},
        {"condition live after the block", mop::kAnd, true, 8, mop::kBeqcc, false, mop::kBeqcc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit_.first_block = unit_.last_block = nullptr;
        b_ = block();
        Oud* target = block();
        MP_add_edge(b_, target);
        il::Std* t = tmp();
        il::Prg* cc = reg(9, il::type::kCc);
        // A branch on the same condition in the target block reads it.
        if (std::string(c.name).find("live") != std::string::npos) gen(target, mop::kBnecc, {b_, cc});
        Gen* a = g(c.opcode, {t, reg(1), c.constant_mask ? static_cast<il::Record*>(i4(c.compared ? c.compared : 8)) : reg(2)});
        Gen* compare = g(mop::kCmp, {cc, t, i4(c.compared)});
        Gen* branch = g(c.branch, {target, cc});
        MPB_final_gen_pass(&unit_);
        EXPECT_EQ(compare->previous != nullptr && as_gen(a->link) == compare, !c.compare_goes);
        EXPECT_EQ(branch->opcode, c.branch_after);
        if (c.compare_goes) {
            // The and's value is read by nobody: it becomes a test writing the condition.
            EXPECT_EQ(a->opcode, mop::kLcmp);
            EXPECT_EQ(a->operand(1), cc);
        }
    }
}

TEST_F(MpbLateTest, AndWhoseValueIsReadKeepsItInARegisterPair) {
    Oud* target = block();
    MP_add_edge(b_, target);
    il::Prg* t = reg(4);  // a register variable, read after the block
    il::Prg* cc = reg(9, il::type::kCc);
    Gen* a = g(mop::kAnd, {t, reg(1), i4(8)});
    g(mop::kCmp, {cc, t, i4(8)});
    Gen* branch = g(mop::kBeqcc, {target, cc});
    gen(target, mop::kStore, {ref(), t});
    MPB_final_gen_pass(&unit_);
    EXPECT_EQ(branch->opcode, mop::kBnecc);
    ASSERT_EQ(a->operand(1)->kind, mkind::kPair);
    EXPECT_EQ(static_cast<il::Ctd*>(a->operand(1))->first, t);
    EXPECT_EQ(static_cast<il::Ctd*>(a->operand(1))->second, cc);
}

// ---- prefetches ----

class MpbPrefetchTest : public MpbLoopTest {
protected:
    void SetUp() override {
        MpbLoopTest::SetUp();
        iod_ = il::Iod{};
        iod_.kind = il::kind::kIod;
        region_.loop = &iod_;
        a_ = var("a");
    }
    // Loads of a(i + k) for the displacements, through i stepped by `step`.
    void loop_body(const std::vector<int>& displacements, int step, bool down = false, Cnt* step_constant = nullptr) {
        i_ = reg(3);
        for (int d : displacements) gen(loop_, mop::kLoad, {tmp(), ref(il::type::kI4, d, i_, a_)});
        gen(loop_, down ? mop::kSub : mop::kAdd, {i_, i_, step_constant ? step_constant : i4(step)});
    }
    std::vector<int> prefetch_displacements() {
        std::vector<int> out;
        for (Gen* x : gens(loop_))
            if (x->opcode == kPrefetch) out.push_back(static_cast<il::Lgs*>(x->operand(1))->displacement);
        return out;
    }
    il::Iod iod_{};
    il::Prg* i_ = nullptr;
    il::Var* a_ = nullptr;
};

TEST_F(MpbPrefetchTest, SelectionModesAndDistances) {
    struct Case {
        const char* options;
        std::vector<int> displacements;
        int step;
        bool down;
        std::vector<int> expected;
    } cases[] = {
        {"Pon", {0, 4, 8}, 4, false, {72}},
        {"PonPall", {0, 4, 8}, 4, false, {64, 68, 72}},  // each after its reference
        {"PonPtop", {0, 4, 8}, 4, false, {72}},
        {"PonPstride:32", {0, 40}, 4, false, {32, 72}},
        {"Pon", {0, 4, 8}, 4, true, {-64}},
        {"PonPup", {0}, 100, false, {100}},
        {"PonPup", {0}, 100, true, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + (c.down ? " down" : ""));
        SetUp();
        MPB_parse_options(c.options);
        loop_body(c.displacements, c.step, c.down);
        MPB_insert_prefetches(&unit_);
        EXPECT_EQ(prefetch_displacements(), c.expected);
        reset_mpb_switches();
    }
}

TEST_F(MpbPrefetchTest, TopModeTracesTheGroupSize) {
    MPB_parse_options("PonPtopPmsg");
    loop_body({0, 4, 8}, 4);
    ::testing::internal::CaptureStdout();
    MPB_insert_prefetches(&unit_);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("freq = 3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("stride=8,inc=4,scale=2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("new displacement72\n"), std::string::npos) << out;
}

TEST_F(MpbPrefetchTest, NoPrefetchesWhenOffForOuterLoopsOrEightByteSteps) {
    loop_body({0}, 4);
    MPB_insert_prefetches(&unit_);
    EXPECT_TRUE(prefetch_displacements().empty());  // off by default
    MPB_parse_options("Pon");
    il::Scr inner{};
    inner.parent = &region_;
    region_.first_child = &inner;
    MPB_insert_prefetches(&unit_);
    EXPECT_TRUE(prefetch_displacements().empty());
    region_.first_child = nullptr;
    SetUp();
    MPB_parse_options("Pon");
    loop_body({0}, 0, false, i8(8));
    MPB_insert_prefetches(&unit_);
    EXPECT_TRUE(prefetch_displacements().empty());
}

TEST_F(MpbPrefetchTest, TheUnitsPrefetchOptionSwitchesItOn) {
    options_.prefetch = 1;
    loop_body({0}, 4);
    MPB_insert_prefetches(&unit_);
    EXPECT_EQ(prefetch_displacements(), std::vector<int>{64});
}

// ---- the pre-pass and packed constants ----

Cnt* r4(float f) {
    unsigned char b[4];
    std::memcpy(b, &f, 4);
    return il::make_r4_constant(b);
}

std::vector<float> floats_of(const Cnt* c) {
    std::vector<float> out(4);
    std::memcpy(out.data(), c->char_text(), 16);
    return out;
}

TEST_F(MpbLateTest, PackedConstantsHoldTheirElementsInOrder) {
    Cnt* elements[] = {i8(1), i8(2), i8(3)};
    Cnt* c = make_packed_constant(16, 16, 3, elements);
    ASSERT_EQ(c->char_length(), 16u);
    std::int64_t v[2];
    std::memcpy(v, c->char_text(), 16);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(c->alignment, 16);
    EXPECT_TRUE(c->flags & 0x08);
    EXPECT_EQ(make_packed_constant_va(16, 16, 3, i8(1), i8(2), i8(3)), c);
}

TEST_F(MpbLateTest, PrepassFoldsConstantVectorArithmetic) {
    Cnt* a = make_packed_constant_va(16, 16, 4, r4(1), r4(2), r4(3), r4(4));
    Cnt* b = make_packed_constant_va(16, 16, 4, r4(10), r4(20), r4(30), r4(40));
    il::Record* va = il::new_perm_record<il::Vtd>(il::kind::kVtd);
    il::Record* vb = il::new_perm_record<il::Vtd>(il::kind::kVtd);
    il::Record* vc = il::new_perm_record<il::Vtd>(il::kind::kVtd);
    g(kVmove, {va, a}, il::type::kR4);
    g(kVmove, {vb, b}, il::type::kR4);
    Gen* add = g(kVadd, {vc, va, vb}, il::type::kR4);
    g(770, {ref(il::type::kR4), vc}, il::type::kR4);
    Gen* dead = g(kVload, {il::new_perm_record<il::Vtd>(il::kind::kVtd), ref(il::type::kR4, 32)}, il::type::kR4);
    Gen* volatile_load = g(kVload, {il::new_perm_record<il::Vtd>(il::kind::kVtd), ref(il::type::kR4, 48)}, il::type::kR4);
    static_cast<il::Lgs*>(volatile_load->operand(2))->mode |= 0x01;
    MPB_prepass_unit(&unit_);
    ASSERT_EQ(add->opcode, kVmove);
    EXPECT_EQ(floats_of(static_cast<Cnt*>(add->operand(2))), (std::vector<float>{11, 22, 33, 44}));
    EXPECT_EQ(dead->opcode, mop::kCont);
    EXPECT_EQ(volatile_load->opcode, kVload);
}

TEST_F(MpbLateTest, PrepassBroadcastsAScalarAndLeavesOtherElementTypes) {
    Cnt* a = make_packed_constant_va(16, 16, 2, i8(5), i8(-7));
    il::Record* vc = il::new_perm_record<il::Vtd>(il::kind::kVtd);
    Gen* add = g(kVadd, {vc, a, i8(1)}, il::type::kI8);
    g(770, {ref(il::type::kI8), vc}, il::type::kI8);
    il::Record* vd = il::new_perm_record<il::Vtd>(il::kind::kVtd);
    Gen* shorts = g(kVadd, {vd, a, a}, il::type::kI2);
    g(770, {ref(il::type::kI2), vd}, il::type::kI2);
    MPB_prepass_unit(&unit_);
    ASSERT_EQ(add->opcode, kVmove);
    std::int64_t v[2];
    std::memcpy(v, static_cast<Cnt*>(add->operand(2))->char_text(), 16);
    EXPECT_EQ(v[0], 6);
    EXPECT_EQ(v[1], -6);
    EXPECT_EQ(shorts->opcode, kVadd);
}

// ---- loop messages ----

class MpbLoopMessageTest : public MpbPrefetchTest {
protected:
    void SetUp() override {
        MpbPrefetchTest::SetUp();
        loop_->begin_marker()->operand(1) = capture_.statement(7);
        options_.optmsg = options_.unroll_messages = 1;
    }
    // The line's header as the statement record names its file.
    std::string at() { return std::string("\"") + MP_statement_file_name(loop_->begin_marker()->operand(1)) + "\", line 7: "; }
    std::string run() {
        std::FILE* f = std::tmpfile();
        std::FILE* saved = il::set_dump_stream(f);
        MPB_issue_loop_messages();
        il::set_dump_stream(saved);
        std::rewind(f);
        std::string text;
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) text += buf;
        std::fclose(f);
        return text;
    }
    testing::MessageCapture capture_;
};

TEST_F(MpbLoopMessageTest, MessagesWithAndWithoutLocalLines) {
    iod_.lowering_words[il::iod_slot::kDone] = il::iod_done::kFused | il::iod_done::kUnrolled;
    iod_.lowering_words[il::iod_slot::kUnrollCount] = 4;
    EXPECT_EQ(run(), "");
    ASSERT_EQ(capture_.issued().size(), 1u);
    EXPECT_EQ(capture_.issued()[0].number, 8202);
    EXPECT_EQ(capture_.issued()[0].insert, "4");
    MPB_set_loop_msg(1);
    EXPECT_EQ(run(), "#  local-msg  " + at() + "The loop was fused.\n"
                     "#  rzq8202i-i  " + at() + "The loop was unrolled 4 times.\n");
}

TEST_F(MpbLoopMessageTest, PipelinedArrayStatementAndOuterLoops) {
    MPB_set_loop_msg(1);
    std::uint32_t* words = iod_.lowering_words;
    words[il::iod_slot::kDone] = il::iod_done::kPipelined;
    EXPECT_EQ(run(), "#  rzq8204i-i  " + at() + "The loop was software-pipelined.\n");
    words[il::iod_slot::kLoopKind] = il::iod_kind::kArrayStatement;
    EXPECT_EQ(run(), "#  local-msg  " + at() + "Optimization results are not shown for this loop: it comes "
                     "from an array statement.\n");
    words[il::iod_slot::kLoopKind] = 0;
    words[il::iod_slot::kDone] = 0;
    EXPECT_EQ(run(), "#  local-msg  " + at() + "Neither loop unrolling nor software pipelining could be "
                     "applied to the loop.\n");
    il::Scr inner{};
    inner.parent = &region_;
    region_.first_child = &inner;
    EXPECT_EQ(run(), "");
    region_.first_child = nullptr;
    EXPECT_EQ(capture_.numbers(), std::vector<int>{8204});
}

}  // namespace
}  // namespace rzq::opt

namespace rzq::opt {
namespace {

// t = conv x of a narrow x, masked or shifted back to its low bytes: a
// trans of x to the unsigned kind and a conv from it; with x loaded just
// before, the load reads the unsigned kind and the conv reads it.
TEST_F(MpbLateTest, ZeroExtensionsByMaskOrShiftsBecomeOneConversion) {
    struct Case {
        const char* what;
        il::ValueTypeCode narrow;
        bool shifts;
        int constant;  // the mask, or the shift count
        bool loaded;
        bool rewritten;
    } cases[] = {{"and 65535 of INTEGER(2)", il::type::kI2, false, 65535, false, true},
                 {"and 255 of INTEGER(1)", il::type::kI1, false, 255, false, true},
                 {"sll/srl 16 of INTEGER(2)", il::type::kI2, true, 16, false, true},
                 {"sll/srl 24 of INTEGER(1), loaded", il::type::kI1, true, 24, true, true},
                 {"and 65535 of INTEGER(2), loaded", il::type::kI2, false, 65535, true, true},
                 {"and 255 of INTEGER(2)", il::type::kI2, false, 255, false, false},
                 {"sll/srl 16 of INTEGER(1)", il::type::kI1, true, 16, false, false},
                 {"and 65535 of INTEGER(4)", il::type::kI4, false, 65535, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b_ = block();
        region_.first_member = b_;
        il::Record* x = c.loaded ? static_cast<il::Record*>(tmp(c.narrow)) : reg(1, c.narrow);
        il::Lgs* place = ref(c.narrow);
        Gen* load = c.loaded ? g(mop::kLoad, {x, place}, c.narrow) : nullptr;
        il::Std* t = tmp();
        il::Prg* u = reg(2);
        Gen* conv = g(mop::kConv, {t, x});
        Gen* left = nullptr;
        Gen* last = nullptr;
        if (c.shifts) {
            il::Std* s = tmp();
            left = g(mop::kSll, {s, t, i4(c.constant)});
            last = g(mop::kSrl, {u, s, i4(c.constant)});
        } else {
            last = g(mop::kAnd, {u, t, i4(c.constant)});
        }
        g(mop::kStore, {ref(), u});
        MPB_rewrite_region(&region_);
        const il::ValueTypeCode wide = c.narrow == il::type::kI2 ? il::type::kU2 : il::type::kU1;
        if (!c.rewritten) {
            EXPECT_EQ(last->opcode, c.shifts ? mop::kSrl : mop::kAnd);
            EXPECT_EQ(conv->opcode, mop::kConv);
            continue;
        }
        EXPECT_EQ(last->opcode, mop::kConv);
        EXPECT_EQ(last->type, il::type::kI4);
        EXPECT_EQ(last->operand(1), u);
        if (left) {
            EXPECT_EQ(left->opcode, mop::kCont);
        }
        if (c.loaded) {
            EXPECT_EQ(last->operand(2), x);
            EXPECT_EQ(x->type, wide);
            EXPECT_EQ(load->type, wide);
            EXPECT_EQ(place->type, wide);
            // The first conv goes: deleted, or a cont in the shift form.
            EXPECT_EQ(count_opcode(b_, mop::kConv), 1);
            EXPECT_EQ(count_opcode(b_, mop::kTrans), 0);
        } else {
            EXPECT_EQ(last->operand(2), t);
            EXPECT_EQ(conv->opcode, mop::kTrans);
            EXPECT_EQ(conv->type, wide);
            EXPECT_EQ(t->type, wide);
            EXPECT_EQ(conv->operand(2), x);
        }
    }
}

}  // namespace
}  // namespace rzq::opt
