#include "opt/loop/scalar_passes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/loop/block_segment.h"
#include "opt/loop/kicc.h"
#include "opt/loop/subscript_terms.h"
#include "opt/opt_messages.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Record;
using il::Std;
namespace t = il::type;

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kGoto = 152,
              kBlt = 160, kBnlt = 158, kCallpe = 96;

class ScalarPassTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        current().glgbit_length = 8;
        root_.kind = region_.kind = il::kind::kScr;
        region_.parent = &root_;
        work_area()->slots[slot::kCurrentRegion].pointer = &region_;
    }
    il::Var* numbered(const char* name, int id, il::ValueTypeCode type = t::kI4) {
        il::Var* v = var(name, nullptr, type);
        v->coordinate_id = static_cast<std::int16_t>(id);
        return v;
    }
    Std* def(Oud* b, int opcode, il::ValueTypeCode type, Record* a, Record* c = nullptr) {
        Std* s = il::new_std(type);
        Gen* g = gen(b, opcode, {s, a, c}, type);
        s->link = g;
        for (Record* r : {a, c})
            if (r && r->kind == il::kind::kStd) ++static_cast<Std*>(r)->use_count;
        return s;
    }
    il::Cnt* k(il::ValueTypeCode type, std::int32_t v) {
        if (type == t::kR8) return r8(v);
        return il::make_il_constant(type, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v));
    }
    il::Cnt* r8(double v) { return il::make_r8_constant(&v); }
    static Gen* gen_of(Record* std) { return static_cast<Std*>(std)->definition(); }
    il::Scr root_{};
    il::Scr region_{};
};

// ---- operand reordering ------------------------------------------------------------

class KiccTest : public ScalarPassTest {
protected:
    void SetUp() override {
        ScalarPassTest::SetUp();
        options_.eval = 1;
        b_ = block();
        region_.first_member = b_;
    }
    // The loop's I and J change in every iteration.
    void varying(il::Var* i, il::Var* j, il::ValueTypeCode type) {
        gen(b_, kAdd, {i, i, k(type, 1)}, type);
        gen(b_, kAdd, {j, j, k(type, 2)}, type);
    }
    Oud* b_ = nullptr;
};

TEST_F(KiccTest, ConstantsOfASumAreFoldedAndCombinedFirst) {
    il::Var* i = numbered("I", 2);
    il::Var* j = numbered("J", 3);
    il::Var* x = numbered("X", 4);
    varying(i, j, t::kI4);
    Std* t1 = def(b_, kAdd, t::kI4, k(t::kI4, 3), i);
    Std* t2 = def(b_, kAdd, t::kI4, t1, j);
    Std* t3 = def(b_, kAdd, t::kI4, t2, k(t::kI4, 5));
    gen(b_, kMove, {x, t3});
    ++t3->use_count;
    const int before = MP_optimization_count();
    MP_kicc();
    Gen* root = gen_of(t3);
    ASSERT_EQ(root->opcode, kAdd);
    EXPECT_EQ(root->operand(3), j);
    Record* inner = root->operand(2);
    ASSERT_EQ(inner->kind, il::kind::kStd);
    Gen* first = gen_of(inner);
    EXPECT_EQ(first->opcode, kAdd);
    EXPECT_EQ(first->operand(2), k(t::kI4, 8));
    EXPECT_EQ(first->operand(3), i);
    EXPECT_EQ(static_cast<Std*>(inner)->use_count, 1);
    // The old chain is gone: add, add, add (the new one and the root), move.
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, kAdd, kAdd, kAdd, kAdd, kMove, 177}));
    EXPECT_EQ(MP_optimization_count(), before + 1);
}

TEST_F(KiccTest, InvariantVariablesOfADifferenceAreCombinedFirst) {
    // A - (B - C) with B, C invariant: (C - B) + A.
    il::Var* a = numbered("A", 2);
    il::Var* bb = numbered("B", 3);
    il::Var* c = numbered("C", 4);
    il::Var* j = numbered("J", 5);
    il::Var* x = numbered("X", 6);
    varying(a, j, t::kI4);
    Std* t1 = def(b_, kSub, t::kI4, bb, c);
    Std* t2 = def(b_, kSub, t::kI4, a, t1);
    gen(b_, kMove, {x, t2});
    ++t2->use_count;
    MP_kicc();
    Gen* root = gen_of(t2);
    ASSERT_EQ(root->opcode, kAdd);
    EXPECT_EQ(root->operand(3), a);
    Gen* first = gen_of(root->operand(2));
    EXPECT_EQ(first->opcode, kSub);
    EXPECT_EQ(first->operand(2), c);
    EXPECT_EQ(first->operand(3), bb);
}

struct KiccRefusal {
    const char* name;
    il::ValueTypeCode type;
    int between;  // 0 none, 1 a call, 2 a store, 3 a variable's definition
    bool division;
    bool second_use;
    bool eval;
};

class KiccRefusalTest : public KiccTest, public ::testing::WithParamInterface<KiccRefusal> {};

TEST_P(KiccRefusalTest, TermStaysAsItWas) {
    const KiccRefusal& p = GetParam();
    options_.eval = p.eval;
    il::Var* i = numbered("I", 2, p.type);
    il::Var* j = numbered("J", 3, p.type);
    il::Var* x = numbered("X", 4, p.type);
    varying(i, j, p.type);
    Std* t1 = def(b_, p.division ? kDiv : kAdd, p.type, i, k(p.type, 3));
    Std* t2 = def(b_, kAdd, p.type, t1, j);
    if (p.between == 1) gen(b_, kCallpe, {nullptr, il::find_or_add_ind(77), nullptr}, t::kNone);
    if (p.between == 2) gen(b_, kStore, {il::make_lgs(il::kind::kAxd, p.type, 0, x, 0, nullptr, nullptr, nullptr, nullptr, nullptr), i}, p.type);
    if (p.between == 3) gen(b_, kMove, {x, i}, p.type);
    Std* t3 = def(b_, kAdd, p.type, t2, k(p.type, 5));
    gen(b_, kMove, {x, t3}, p.type);
    ++t3->use_count;
    if (p.second_use) {
        gen(b_, kMove, {x, t2}, p.type);
        ++t2->use_count;
    }
    std::vector<int> before = opcodes(b_);
    MP_kicc();
    EXPECT_EQ(opcodes(b_), before);
    EXPECT_EQ(gen_of(t3)->operand(2), t2);
    EXPECT_EQ(gen_of(t2)->operand(2), t1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KiccRefusalTest,
    ::testing::Values(KiccRefusal{"integer1", t::kI1, 0, false, false, true},
                      KiccRefusal{"real8", t::kR8, 0, false, false, true},
                      KiccRefusal{"call", t::kI4, 1, false, false, true},
                      KiccRefusal{"store", t::kI4, 2, false, false, true},
                      KiccRefusal{"definition", t::kI4, 3, false, false, true},
                      KiccRefusal{"division", t::kI4, 0, true, false, true},
                      KiccRefusal{"second_use", t::kI4, 0, false, true, true},
                      KiccRefusal{"no_eval", t::kI4, 0, false, false, false}),
    [](const ::testing::TestParamInfo<KiccRefusal>& info) { return std::string(info.param.name); });

// ---- complex division --------------------------------------------------------------------

class ComplexDivisionTest : public ScalarPassTest {
protected:
    void SetUp() override {
        ScalarPassTest::SetUp();
        options_.eval = 1;
        b_ = block();
        region_.first_member = b_;
    }
    il::Var* temporary(const char* name) {
        il::Var* v = numbered(name, 2, t::kC16);
        v->flag_byte |= il::kVarByteFlagMade;
        return v;
    }
    // Stores the two parts of `v` (loaded from nowhere: fresh values) into `t`.
    void store_parts(il::Var* t, Std* re, Std* im) {
        for (int i = 0; i < 2; ++i) {
            il::Lgs* l = il::make_lgs(il::kind::kAxd, t::kR8, 8 * i, t, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
            gen(b_, kStore, {l, i == 0 ? re : im}, t::kR8);
        }
    }
    il::Cnt* c16(double re, double im) { return il::make_c16_constant(&re, &im); }
    // The division of the temporary's value by `divisor`; returns the call.
    Gen* divide(Record* divisor) {
        a_ = def(b_, kLoad, t::kR8, nullptr);
        b2_ = def(b_, kLoad, t::kR8, nullptr);
        il::Var* x = temporary("@1");
        store_parts(x, a_, b2_);
        il::Aad* list = il::new_aad(&unit_);
        auto* first = il::new_perm_record<il::Aae>(il::kind::kAae);
        auto* second = il::new_perm_record<il::Aae>(il::kind::kAae);
        first->value = x;
        second->value = divisor;
        first->link = second;
        list->words[0] = first;
        result_ = il::new_ctd(t::kC16, il::new_std(t::kR8), il::new_std(t::kR8));
        Gen* call = gen(b_, kCallpe, {result_, il::find_or_add_ind(324), list}, t::kC16);
        for (Record* p : {result_->first, result_->second}) p->link = call;
        return call;
    }
    std::vector<int> arithmetic() {
        std::vector<int> out;
        for (int op : opcodes(b_))
            if (op >= kAdd && op <= kDiv) out.push_back(op);
        return out;
    }
    bool has_call() {
        for (int op : opcodes(b_))
            if (op == kCallpe) return true;
        return false;
    }
    Oud* b_ = nullptr;
    Std* a_ = nullptr;
    Std* b2_ = nullptr;
    il::Ctd* result_ = nullptr;
};

TEST_F(ComplexDivisionTest, ConstantDivisorWithTheLargerImaginaryPartUsesOrderTwo) {
    divide(c16(3.0, 4.0));
    MP_subscript_exchange();
    EXPECT_FALSE(has_call());
    // p = 3/4, q = 3*p and r = q + 4 fold; then a*p + b, / r; b*p - a, / r.
    EXPECT_EQ(arithmetic(), (std::vector<int>{kMult, kAdd, kDiv, kMult, kSub, kDiv}));
    Gen* re = gen_of(result_->first);
    EXPECT_EQ(re->opcode, kDiv);
    EXPECT_EQ(re->operand(3), r8(6.25));
    Gen* s = gen_of(gen_of(re->operand(2))->operand(2));
    EXPECT_EQ(s->operand(2), a_);
    EXPECT_EQ(s->operand(3), r8(0.75));
    Gen* v = gen_of(gen_of(result_->second)->operand(2));
    EXPECT_EQ(v->opcode, kSub);
    EXPECT_EQ(v->operand(3), a_);
}

TEST_F(ComplexDivisionTest, ConstantDivisorWithTheLargerRealPartUsesOrderOne) {
    divide(c16(4.0, 3.0));
    MP_subscript_exchange();
    EXPECT_FALSE(has_call());
    EXPECT_EQ(arithmetic(), (std::vector<int>{kMult, kAdd, kDiv, kMult, kSub, kDiv}));
    Gen* v = gen_of(gen_of(result_->second)->operand(2));
    EXPECT_EQ(v->opcode, kSub);
    EXPECT_EQ(v->operand(2), b2_);
}

TEST_F(ComplexDivisionTest, VariableDivisorUsesTheGeneralSequence) {
    Gen* call = divide(nullptr);
    il::Var* y = temporary("@2");
    Std* c = def(b_, kLoad, t::kR8, nullptr);
    Std* d = def(b_, kLoad, t::kR8, nullptr);
    // The divisor's parts are stored after the numerator's, before the call.
    il::unlink_gen(call);
    store_parts(y, c, d);
    il::insert_gen_after(call, gen_previous(b_->end));
    static_cast<il::Aae*>(static_cast<il::Aad*>(call->operand(3))->words[0]->link)->value = y;
    MP_subscript_exchange();
    EXPECT_FALSE(has_call());
    EXPECT_EQ(arithmetic(), (std::vector<int>{kMult, kMult, kAdd, kDiv, kDiv, kMult, kMult, kAdd, kMult, kMult, kSub}));
    EXPECT_EQ(gen_of(result_->first)->opcode, kAdd);
    EXPECT_EQ(gen_of(result_->second)->opcode, kSub);
}

TEST_F(ComplexDivisionTest, OptionBitForcesTheGeneralSequenceForConstants) {
    mpa_switches().mpa_unit_mask |= 0x400;
    divide(c16(3.0, 4.0));
    MP_subscript_exchange();
    EXPECT_FALSE(has_call());
    // p, q, r, s, t fold; u, v, re, w, x, im remain.
    EXPECT_EQ(arithmetic(), (std::vector<int>{kMult, kMult, kAdd, kMult, kMult, kSub}));
}

struct KeptCall {
    const char* name;
    std::uint32_t mask;
    bool eval;
    double re, im;
};
class ComplexDivisionKeptTest : public ComplexDivisionTest, public ::testing::WithParamInterface<KeptCall> {};

TEST_P(ComplexDivisionKeptTest, CallStays) {
    const KeptCall& p = GetParam();
    mpa_switches().mpa_unit_mask |= p.mask;
    options_.eval = p.eval;
    divide(c16(p.re, p.im));
    std::vector<int> before = opcodes(b_);
    MP_subscript_exchange();
    EXPECT_EQ(opcodes(b_), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComplexDivisionKeptTest,
                         ::testing::Values(KeptCall{"switched_off", 0x100, true, 3.0, 4.0},
                                           KeptCall{"no_eval", 0, false, 3.0, 4.0},
                                           KeptCall{"zero_divisor", 0, true, 0.0, 0.0}),
                         [](const ::testing::TestParamInfo<KeptCall>& info) { return std::string(info.param.name); });

TEST_F(ComplexDivisionTest, ATemporaryWrittenAgainBeforeTheCallKeepsTheCall) {
    Gen* call = divide(c16(3.0, 4.0));
    il::Var* x = static_cast<il::Var*>(static_cast<il::Aae*>(static_cast<il::Aad*>(call->operand(3))->words[0])->value);
    // A whole-value write of the temporary between its part stores and the call.
    il::Gen* w = il::new_gen(kMove, t::kC16, gen_previous(call), x, c16(1.0, 1.0));
    (void)w;
    std::vector<int> before = opcodes(b_);
    MP_subscript_exchange();
    EXPECT_EQ(opcodes(b_), before);
}

TEST_F(ComplexDivisionTest, OperandsGivenAsTwoPartValuesAreDividedFromTheirParts) {
    Gen* call = divide(c16(3.0, 4.0));
    // The divisor as a two-part value made from the constant before the call.
    Gen* d = MP_complex_constant_to_ctd(c16(3.0, 4.0), call);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->opcode, 44);
    auto* dctd = static_cast<il::Ctd*>(d->operand(1));
    EXPECT_EQ(dctd->link, d);
    EXPECT_EQ(static_cast<Std*>(dctd->first)->use_count, 1);
    EXPECT_EQ(d->operand(2), r8(3.0));
    EXPECT_EQ(d->operand(3), r8(4.0));
    EXPECT_EQ(MP_complex_constant_to_ctd(nullptr, call), nullptr);
    // The numerator from the two loaded parts.
    il::Ctd* nctd = il::new_ctd(t::kC16, il::new_std(t::kR8), il::new_std(t::kR8));
    Gen* n = il::new_gen(44, t::kC16, gen_previous(call), nctd, a_, b2_);
    for (Record* r : {static_cast<Record*>(nctd), nctd->first, nctd->second}) r->link = n;
    auto* list = static_cast<il::Aad*>(call->operand(3));
    static_cast<il::Aae*>(list->words[0])->value = nctd;
    static_cast<il::Aae*>(list->words[0]->link)->value = dctd;
    MP_subscript_exchange();
    EXPECT_FALSE(has_call());
    // The constant divisor's order-two form, on the numerator's parts.
    EXPECT_EQ(arithmetic(), (std::vector<int>{kMult, kAdd, kDiv, kMult, kSub, kDiv}));
    Gen* v = gen_of(gen_of(result_->second)->operand(2));
    EXPECT_EQ(v->opcode, kSub);
    EXPECT_EQ(v->operand(3), a_);
}

// ---- array-to-scalar budget ---------------------------------------------------------------

TEST_F(ScalarPassTest, RegisterBudgets) {
    Oud* b = block();
    region_.first_member = b;
    il::Var* i = numbered("I", 2);
    gen(b, kAdd, {i, i, k(t::kI4, 1)});
    int f = 0, n = 0;
    MP_aegt_register_budget(&region_, &f, &n);
    EXPECT_EQ(f, 8);
    EXPECT_EQ(n, 7);
    // Nine REAL(8) variables: no floating register is left.
    for (int v = 0; v < 9; ++v) {
        char name[4] = {'R', static_cast<char>('0' + v), 0, 0};
        il::Var* r = numbered(name, 10 + v, t::kR8);
        gen(b, kMove, {r, r}, t::kR8);
    }
    MP_aegt_register_budget(&region_, &f, &n);
    EXPECT_EQ(f, -1);
    // An INTEGER(8) variable.
    il::Var* l = numbered("L", 3, t::kI8);
    gen(b, kMove, {l, l}, t::kI8);
    MP_aegt_register_budget(&region_, &f, &n);
    EXPECT_EQ(n, -1);
    mpa_switches().aegt_limit = 4;
    MP_aegt_register_budget(&region_, &f, &n);
    EXPECT_EQ(f, 4);
    EXPECT_EQ(n, 4);
    mpa_switches().aegt_limit = 0;
    // A call: no budget at all.
    gen(b, kCallpe, {nullptr, il::find_or_add_ind(77), nullptr}, t::kNone);
    int fc = 0, nc = 0;
    EXPECT_EQ(MP_count_loop_scalars(&region_, &fc, &nc), -1);
    EXPECT_EQ(fc, -1);
}

TEST_F(ScalarPassTest, RegisterWeightsByType) {
    struct {
        il::ValueTypeCode type;
        int weight;
    } rows[] = {{t::kI1, 1}, {t::kI4, 1}, {t::kU2, 1}, {t::kR4, 1}, {t::kR8, 1}, {t::kC8, 1}, {t::kC16, 1},
                {t::kR10, 1}, {t::kI8, -1}, {t::kU8, -1}, {t::kR16, -1}, {t::kC32, -1}, {t::kL4, 0}, {t::kChar, 0}};
    for (const auto& r : rows) {
        il::Var* v = var("V", nullptr, r.type);
        EXPECT_EQ(MP_scalar_register_weight(v), r.weight) << int(r.type);
    }
}

TEST_F(ScalarPassTest, ExitBlockOfASingleExitLoop) {
    Oud* head = block();
    Oud* latch = block();
    Oud* after = block();
    Oud* other = block();
    region_.first_member = head;
    head->next_in_region = latch;
    MP_add_edge(head, latch);
    MP_add_edge(latch, head);
    MP_add_edge(latch, after);
    EXPECT_EQ(MP_scr_exit_oud(&region_), after);
    MP_add_edge(head, other);
    EXPECT_EQ(MP_scr_exit_oud(&region_), nullptr);
}

// ---- block binding -----------------------------------------------------------------------------

class BindTest : public ScalarPassTest {
protected:
    void SetUp() override {
        ScalarPassTest::SetUp();
        a_ = block();
        b_ = block();
        c_ = block();
        for (Oud* o : {a_, b_, c_})
            for (Record** v : {&o->def, &o->ref, &o->dbr, &o->box}) *v = new_bvd(8);
        x_ = numbered("X", 2);
        y_ = numbered("Y", 3);
        gen(a_, kMove, {x_, k(t::kI4, 1)});
        gen(b_, kMove, {y_, x_});
        bv_set(static_cast<Bvd*>(a_->def), 2);
        bv_set(static_cast<Bvd*>(b_->def), 3);
        bv_set(static_cast<Bvd*>(b_->ref), 2);
        bv_set(static_cast<Bvd*>(b_->dbr), 3);
        bv_set(static_cast<Bvd*>(b_->box), 5);
        MP_add_edge(a_, b_);
        MP_add_edge(b_, c_);
        b_->idom = a_;
        c_->idom = b_;
    }
    Oud *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
    il::Var *x_ = nullptr, *y_ = nullptr;
};

TEST_F(BindTest, APreheaderReachedByAJumpFollowsItsPredecessorsGens) {
    gen(a_, kGoto, {b_}, t::kNone);
    Gen* marker = b_->begin_marker();
    MP_bind_merge_blocks(a_, b_, 0);
    EXPECT_EQ(opcodes(a_), (std::vector<int>{176, kMove, 176, kMove, 177}));
    EXPECT_EQ(static_cast<Gen*>(a_->begin_marker()->link->link), marker);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{a_, c_}));
    EXPECT_EQ(successors(a_), std::vector<Oud*>{c_});
    EXPECT_EQ(predecessors(c_), std::vector<Oud*>{a_});
    EXPECT_EQ(c_->idom, a_);
    auto* def = static_cast<Bvd*>(a_->def);
    EXPECT_TRUE(bv_test(def, 2) && bv_test(def, 3));
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(a_->ref), 2));
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(a_->dbr), 3));
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(a_->box), 5));
}

TEST_F(BindTest, APredecessorEndingWithAConditionalBranchIsNeverMerged) {
    gen(a_, kBlt, {c_, x_, k(t::kI4, 0)});
    MP_add_edge(a_, c_);
    std::vector<int> a_before = opcodes(a_), b_before = opcodes(b_);
    MP_bind_merge_blocks(a_, b_, 0);
    EXPECT_EQ(opcodes(a_), a_before);
    EXPECT_EQ(opcodes(b_), b_before);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{a_, b_, c_}));
}

TEST_F(BindTest, ThePassMergesThePreheaderAndMakesItsPredecessorThePreheader) {
    region_.first_member = c_;
    region_.back_target = b_;
    a_->region = b_->region = &root_;
    root_.first_member = a_;
    a_->next_in_region = b_;
    MP_bind();
    EXPECT_EQ(region_.back_target, a_);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{a_, c_}));
    EXPECT_EQ(a_->next_in_region, nullptr);
}

// ---- block-segment move ----------------------------------------------------------------------

class SegmentTest : public ScalarPassTest {
protected:
    void SetUp() override {
        ScalarPassTest::SetUp();
        for (Oud*& o : b_) o = block();
        x_ = numbered("X", 2);
    }
    Oud* b_[6] = {};
    il::Var* x_ = nullptr;
};

TEST_F(SegmentTest, MovedBlocksKeepTheirFlowThroughExplicitJumps) {
    // Chain 0 1 2 3 4 5; 1..2 move after 3. Block 2 ends with a branch to 3,
    // its old chain successor, and falls through to it.
    gen(b_[2], kBlt, {b_[3], x_, k(t::kI4, 0)});
    ASSERT_EQ(MP_move_block_segment(b_[1], b_[2], b_[3]), 1);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_[0], b_[3], b_[1], b_[2], b_[4], b_[5]}));
    // Where 0 and 3 fell through they now jump.
    EXPECT_EQ(opcodes(b_[0]), (std::vector<int>{176, kGoto, 177}));
    EXPECT_EQ(b_[0]->begin_marker()->link->kind, il::kind::kGen);
    EXPECT_EQ(static_cast<Gen*>(b_[0]->begin_marker()->link)->operand(1), b_[1]);
    EXPECT_EQ(opcodes(b_[3]), (std::vector<int>{176, kGoto, 177}));
    EXPECT_EQ(opcodes(b_[1]), (std::vector<int>{176, 177}));
    // Block 2 fell through to 3: it jumps there after its branch.
    EXPECT_EQ(opcodes(b_[2]), (std::vector<int>{176, kBlt, kGoto, 177}));
}

TEST_F(SegmentTest, ABranchToTheNewSuccessorIsNegatedOverTheJump) {
    // Block 2: blt 5; goto 4. Relinked so that 5 follows it, it ends with bnlt 4.
    gen(b_[2], kBlt, {b_[5], x_, k(t::kI4, 0)});
    gen(b_[2], kGoto, {b_[4]}, t::kNone);
    MP_relink_block(b_[2], b_[5]);
    EXPECT_EQ(opcodes(b_[2]), (std::vector<int>{176, kBnlt, 177}));
    EXPECT_EQ(static_cast<Gen*>(b_[2]->begin_marker()->link)->operand(1), b_[4]);
}

TEST_F(SegmentTest, RefusalsChangeNothing) {
    EXPECT_EQ(MP_move_block_segment(b_[1], b_[3], b_[2]), 0);  // holds the insertion block
    EXPECT_EQ(MP_move_block_segment(b_[0], b_[1], b_[3]), 0);  // nothing before it
    phase_mode() = 1;
    EXPECT_EQ(MP_move_block_segment(b_[1], b_[2], b_[3]), 0);
    phase_mode() = 0;
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_[0], b_[1], b_[2], b_[3], b_[4], b_[5]}));
    for (Oud* o : b_) EXPECT_EQ(opcodes(o), (std::vector<int>{176, 177}));
}

// ---- subscript terms --------------------------------------------------------------------------

class SubscriptTermTest : public ScalarPassTest {
protected:
    void SetUp() override {
        ScalarPassTest::SetUp();
        b_ = block();
        region_.first_member = b_;
        i_ = numbered("I", 2);
        a_ = numbered("A", 3);
        gen(b_, kAdd, {i_, i_, k(t::kI4, 1)});
        // I varies: an inner region defines it.
        child_.kind = il::kind::kScr;
        child_.def = new_bvd(8);
        bv_set(static_cast<Bvd*>(child_.def), 2);
        region_.first_child = &child_;
    }
    Gen* load(Record* index) {
        il::Lgs* l = il::make_lgs(il::kind::kAxd, t::kI4, 0, a_, 0, index, nullptr, nullptr, nullptr, nullptr);
        ++static_cast<Std*>(index)->use_count;
        Std* s = il::new_std(t::kI4);
        Gen* g = gen(b_, kLoad, {s, l});
        s->link = g;
        ref_ = l;
        return g;
    }
    Oud* b_ = nullptr;
    il::Var *i_ = nullptr, *a_ = nullptr;
    il::Lgs* ref_ = nullptr;
    il::Scr child_{};
};

TEST_F(SubscriptTermTest, ASumWithAConstantIsSplit) {
    Std* idx = def(b_, kAdd, t::kI4, i_, k(t::kI4, 2));
    Gen* u = load(idx);
    SubscriptTerms terms;
    MP_collect_subscript_terms(ref_, u, b_, &terms);
    EXPECT_TRUE(terms.ok);
    EXPECT_EQ(terms.add_count, 1);
    ASSERT_EQ(terms.invariant_count, 1);
    EXPECT_EQ(terms.invariant[0].operand, k(t::kI4, 2));
    ASSERT_EQ(terms.varying_count, 1);
    EXPECT_EQ(terms.varying[0].operand, i_);
}

TEST_F(SubscriptTermTest, ASubtractedConstantBecomesAnAddedNegativeOne) {
    Std* idx = def(b_, kSub, t::kI4, i_, k(t::kI4, 3));
    Gen* u = load(idx);
    SubscriptTerms terms;
    MP_collect_subscript_terms(ref_, u, b_, &terms);
    EXPECT_TRUE(terms.ok);
    EXPECT_EQ(gen_of(idx)->opcode, kAdd);
    ASSERT_EQ(gen_of(idx)->operand(3)->kind, il::kind::kCnt);
    EXPECT_EQ(MP_int_constant_value(gen_of(idx)->operand(3)), static_cast<std::uint32_t>(-3));
}

TEST_F(SubscriptTermTest, AConstantMultiplierIsDistributedOverASum) {
    Std* sum = def(b_, kAdd, t::kI4, i_, k(t::kI4, 1));
    Std* idx = def(b_, kMult, t::kI4, k(t::kI4, 2), sum);
    Gen* u = load(idx);
    SubscriptTerms terms;
    MP_collect_subscript_terms(ref_, u, b_, &terms);
    EXPECT_TRUE(terms.ok);
    Gen* m = gen_of(idx);
    EXPECT_EQ(m->opcode, kAdd);
    EXPECT_EQ(m->operand(3), k(t::kI4, 2));
    Gen* ky = gen_of(m->operand(2));
    EXPECT_EQ(ky->opcode, kMult);
    EXPECT_EQ(ky->operand(3), i_);
}

TEST_F(SubscriptTermTest, AnIndexWithoutAConstantTermIsNotOk) {
    il::Var* j = numbered("J", 4);
    Std* idx = def(b_, kAdd, t::kI4, i_, j);
    Gen* u = load(idx);
    SubscriptTerms terms;
    MP_collect_subscript_terms(ref_, u, b_, &terms);
    EXPECT_FALSE(terms.ok);
    Std* prod = def(b_, kMult, t::kI4, i_, j);
    Gen* u2 = load(prod);
    MP_collect_subscript_terms(ref_, u2, b_, &terms);
    EXPECT_FALSE(terms.ok);
}

}  // namespace
}  // namespace rzq::opt
