#include "back/ra/register_allocation.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "back/gen_unit_fixture.h"
#include "back/patterns.h"
#include "back/ra/ra_opcodes.h"
#include "back/sse2_phase.h"
#include "back/storage_layout.h"
#include "driver/base/option_block.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "opt/mpa/mpa_entry.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::back::ra {
namespace {

class Allocation : public testing::GenUnitTest {
protected:
    void SetUp() override {
        GenUnitTest::SetUp();
        reset_register_allocation();
        reset_storage_layout();
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 5;
        unit_.nesting_level = 1;
        unit_.name = il::make_spelling("S");
        cud_.first_unit = &unit_;
    }
    void TearDown() override {
        reset_register_allocation();
        GenUnitTest::TearDown();
    }
    il::Prg* prg() { return il::new_prg(il::type::kI4, &unit_); }
    il::Std* std4() { return il::new_std(il::type::kI4); }
    il::Cnt* constant(std::int32_t v) {
        return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v));
    }
    il::Gen* gen(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr) {
        return add(opcode, a, b, c);
    }
    // One block: a = 1, then a REAL(8) operation of a and a value loaded
    // from a frame slot of the given type, its result pushed.
    struct FloatingRead {
        il::Gen *def, *load, *use, *push;
        il::Lgs* slot;
        il::Std* loaded;
    };
    FloatingRead floating_read(int opcode, il::ValueTypeCode slot_type) {
        il::Std* a = il::new_std(il::type::kR8);
        il::Std* t = il::new_std(il::type::kR8);
        il::Std* result = il::new_std(il::type::kR8);
        block(unit_, 1, 0);
        il::Lgs* slot = il::make_lgs(il::kind::kBxd, slot_type, -16, nullptr, 0, nullptr, il::pud_fp_var(&unit_),
                                     nullptr, nullptr, nullptr);
        FloatingRead r{};
        r.def = gen(opc::kMove, a, constant(1));
        r.load = gen(opc::kLoad, t, slot);
        r.load->type = slot_type;
        r.use = gen(opcode, result, a, t);
        r.use->type = il::type::kR8;
        r.push = gen(opc::kPush, result);
        r.slot = slot;
        r.loaded = t;
        return r;
    }
    std::vector<il::Gen*> gens(il::Oud* b) {
        std::vector<il::Gen*> out;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) out.push_back(static_cast<il::Gen*>(r));
        return out;
    }
    // The unit allocated as optimising, its block at a loop depth, nothing
    // live at its exit.
    void optimise(int depth = 0) {
        options_.optimization_level = 2;
        unit_.option_block = &options_;
        set_optimizer_state_probe([](const il::Pud*) { return true; });
        set_exit_live_reader([](const il::Oud*, IdSet&) {});
        static int block_depth;
        block_depth = depth;
        set_region_depth_reader([](const il::Oud*) { return block_depth; });
        for (il::Record* r = unit_.prgs; r; r = r->link) static_cast<il::Prg*>(r)->coordinate_id = ++last_id_;
    }
    // Every register field that code output reads names a register.
    void expect_registers_everywhere() {
        for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Gen* g : gens(b)) {
                if (g->opcode == opc::kCont || !g->extra) continue;
                for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                    const il::Record* r = g->operand(k);
                    bool value = r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd) &&
                                 r->type != il::type::kCc;
                    auto general = [](int n) { return n >= 0 && n <= 7; };
                    const char* name = il::opcode_property_table[g->opcode].name;
                    if (value) {
                        EXPECT_TRUE(general(primary_register(g, k))) << name << " " << k;
                    }
                    if (r && r->kind == il::kind::kBxd) {
                        const auto* m = static_cast<const il::Lgs*>(r);
                        if (m->second) {
                            EXPECT_TRUE(general(primary_register(g, k))) << name << " " << k;
                        }
                        if (m->first) {
                            EXPECT_TRUE(general(secondary_register(g, k))) << name << " " << k;
                        }
                    }
                }
            }
    }
    // Only the value is live at the block's exit (after optimise()).
    static void live_at_exit_of(il::Oud* block, const il::Prg* value) {
        static int live_id;
        static il::Oud* live_block;
        live_id = value->coordinate_id;
        live_block = block;
        set_exit_live_reader([](const il::Oud* b, IdSet& live) {
            if (b == live_block) live.set(live_id);
        });
    }
    // Allocated as optimising with only `later` live at the exit of b1: it
    // shares its register with `first`.
    void allocate_sharing(il::Oud* b1, const il::Prg* later, const il::Prg* first) {
        optimise();
        live_at_exit_of(b1, later);
        ra_phase();
        ASSERT_GE(record_of(later).reg, 0);
        ASSERT_EQ(record_of(later).reg, record_of(first).reg);
    }
    const RaCoordRecord& record_of(const il::Prg* p) {
        return ra_unit().coords[static_cast<std::size_t>(p->coordinate_id)];
    }
    driver::OptionBlock options_{};
    int last_id_ = 0;
};

TEST_F(Allocation, OptionWords) {
    ra_options("newcolor");
    EXPECT_FALSE(ra_switches().new_colouring);
    EXPECT_TRUE(ra_switches().letter('n'));
    ra_options("new");
    EXPECT_TRUE(ra_switches().new_colouring);
    ra_options("pd0x10");
    EXPECT_EQ(ra_switches().dump_mask, 0x10u);
    EXPECT_TRUE(ra_switches().pair('d'));
    ra_options("ph0");
    EXPECT_EQ(ra_switches().frame_cost_threshold, 60u);
    ra_options("pt010");
    EXPECT_EQ(ra_switches().tuning, 8u);
}

TEST_F(Allocation, BlockWeightsSaturate) {
    EXPECT_EQ(ra_block_weight(0), 1u);
    EXPECT_EQ(ra_block_weight(2), 400u);
    EXPECT_EQ(ra_block_weight(7), 1280000000u);
    EXPECT_EQ(ra_block_weight(8), 4294967295u);
}

TEST_F(Allocation, RegisterSetsNumberFromTheHighBit) {
    RegisterUsePair s = call_clobbered_set();
    EXPECT_EQ(s.words[0], 0xec00ff00u);
    EXPECT_TRUE(s.has(0) && s.has(1) && s.has(2) && s.has(4) && s.has(5) && s.has(16) && s.has(23));
    EXPECT_FALSE(s.has(3) || s.has(6) || s.has(7));
    EXPECT_EQ(preserved_set().words[0], 0x13000000u);
}

TEST_F(Allocation, LegalisationOfAdditionsAndSubtractions) {
    il::Std *x = std4(), *t1 = std4(), *t2 = std4(), *t3 = std4(), *y = std4();
    il::Oud* b = block(unit_, 1, 0);
    gen(opc::kMove, x, constant(9));
    il::Gen* plus0 = gen(opc::kAdd, t1, x, constant(0));
    il::Gen* keep = gen(opc::kSub, t2, x, constant(5));
    gen(opc::kPush, x);
    gen(opc::kMove, y, constant(1));
    il::Gen* dead = gen(opc::kSub, t3, y, constant(5));
    gen(opc::kPush, t1);
    gen(opc::kPush, t2);
    gen(opc::kPush, t3);
    ra_prepare_units();
    EXPECT_EQ(plus0->opcode, opc::kMove);
    EXPECT_EQ(plus0->operand(2), x);
    // x is pushed later: the sub stays, made two-address through copies.
    EXPECT_EQ(keep->opcode, opc::kSub);
    EXPECT_NE(keep->operand(2), x);
    // y dies at the sub: an address computation y - 5.
    ASSERT_EQ(dead->opcode, opc::kAddr);
    const auto* address = static_cast<const il::Lgs*>(dead->operand(2));
    EXPECT_EQ(address->displacement, -5);
    EXPECT_EQ(address->second, y);
    EXPECT_EQ(b->label_id, 1u);
}

// A value computed with its condition (a BCT's decrement) from another
// source is computed in the source's copy, two-address, and moved out
// after; the condition stays with the operation.
TEST_F(Allocation, ValueWithItsConditionIsComputedInItsSourcesCopy) {
    il::Std *x = std4(), *t = std4();
    il::Prg* condition = prg();
    block(unit_, 1, 0);
    gen(opc::kMove, x, constant(9));
    il::Ctd* both = il::new_ctd(il::type::kI4, t, condition);
    il::Gen* sub = gen(opc::kSub, both, x, constant(1));
    gen(opc::kPush, x);
    gen(opc::kPush, t);
    ra_prepare_units();
    ASSERT_EQ(sub->opcode, opc::kSub);
    ASSERT_EQ(sub->operand(1)->kind, il::kind::kCtd);
    const auto* result = static_cast<const il::Ctd*>(sub->operand(1));
    EXPECT_EQ(result->second, condition);
    EXPECT_EQ(result->first, sub->operand(2));
    EXPECT_NE(sub->operand(2), x);
    // The value goes out to its target right after.
    auto* next = static_cast<il::Gen*>(sub->link);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->opcode, opc::kMove);
    EXPECT_EQ(next->operand(1), t);
    EXPECT_EQ(next->operand(2), result->first);
}

TEST_F(Allocation, CallCostOfAValueLiveAcrossTwoCallsInADoublyNestedLoop) {
    il::Prg* x = prg();
    il::Std* r = std4();
    block(unit_, 1, 0);
    gen(opc::kMove, x, constant(1));
    auto* callee = il::new_external_reference();
    gen(opc::kCall, nullptr, callee, nullptr);
    gen(opc::kCall, nullptr, callee, nullptr);
    gen(opc::kMove, r, x);
    gen(opc::kPush, r);
    optimise(2);
    ra_phase();
    const RaCoordRecord& c = record_of(x);
    EXPECT_EQ(c.call_cost, 2400u);
    EXPECT_DOUBLE_EQ(c.cost, 800.0);
    // Live across calls: a preserved register.
    EXPECT_EQ(c.reg, 3);
}

TEST_F(Allocation, ThreeInterferingValuesTakeTheFirstRegistersInCostOrder) {
    il::Prg *a = prg(), *b = prg(), *c = prg();
    block(unit_, 1, 0);
    for (il::Prg* v : {a, b, c}) gen(opc::kMove, v, constant(1));
    // Uses: c three times, a twice, b once.
    for (il::Prg* v : {c, c, c, a, a, b}) gen(opc::kPush, v);
    optimise();
    ra_phase();
    EXPECT_EQ(record_of(c).reg, 0);
    EXPECT_EQ(record_of(a).reg, 1);
    EXPECT_EQ(record_of(b).reg, 2);
    expect_registers_everywhere();
}

// The condition-code register of the instruction expansion (a PRG of type
// CC with its fixed number) is written and read like a value, but it lives
// in the flags: it is never offered to colouring.
TEST_F(Allocation, ConditionCodeRegisterIsNoColouringCandidate) {
    il::Prg* n = prg();
    il::Prg* cc = il::new_prg(il::type::kCc, &unit_);
    cc->register_number = 0;
    block(unit_, 1, 0);
    gen(opc::kMove, n, constant(10));
    gen(opc::kSub, n, n, constant(1));
    gen(opc::kCmp, cc, n, constant(0));
    gen(opc::kStore, cc, n);
    gen(opc::kPush, n);
    optimise();
    ra_phase();
    EXPECT_GE(record_of(n).reg, 0);
    EXPECT_FALSE(ra_unit().info->candidates.has(cc->coordinate_id));
    expect_registers_everywhere();
}

// Two values that never live at once share a register; the block where the
// second is read finds it there, and the first is written over without a
// store: no spill code in either block.
TEST_F(Allocation, ValuesSharingARegisterNeedNoSpillCode) {
    il::Prg* later = prg();   // the lower id: the second value
    il::Prg* first = prg();
    il::Oud* b1 = block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, first, constant(3));
    gen(opc::kMult, later, first, constant(5));
    il::Oud* b2 = block(unit_, 2, 0);
    il::Std* t = std4();
    gen(opc::kMove, t, later);
    gen(opc::kPush, t);
    gen(opc::kMove, later, constant(1));
    gen(opc::kPush, later);
    gen(opc::kReturn);
    ASSERT_NO_FATAL_FAILURE(allocate_sharing(b1, later, first));
    for (il::Oud* b : {b1, b2})
        for (il::Gen* g : gens(b)) EXPECT_FALSE(g->flags & kSpillCode) << il::opcode_property_table[g->opcode].name;
    expect_registers_everywhere();
}

// A candidate dead in a whole block (not read, not written, not live at its
// exit) leaves its register to the block's temporaries: six of them live at
// once fit the six registers without spill code.
TEST_F(Allocation, CandidateDeadInABlockLeavesItsRegisterToTemporaries) {
    il::Prg* p = prg();
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, p, constant(3));
    gen(opc::kPush, p);
    il::Oud* b2 = block(unit_, 2, 0);
    std::vector<il::Std*> values;
    for (int i = 0; i < 6; ++i) values.push_back(std4());
    for (int i = 0; i < 6; ++i) gen(opc::kMove, values[static_cast<std::size_t>(i)], constant(i + 1));
    for (il::Std* v : values) gen(opc::kPush, v);
    gen(opc::kReturn);
    optimise();
    ra_phase();
    ASSERT_GE(record_of(p).reg, 0);
    for (il::Gen* g : gens(b2)) EXPECT_FALSE(g->flags & kSpillCode) << il::opcode_property_table[g->opcode].name;
    expect_registers_everywhere();
}

// A value dead after its last read before a call is evicted by the call;
// a value that shares its register is defined after the call and is live at
// the block's exit: the register keeps that value (no reload of the first).
TEST_F(Allocation, EvictedValueDeadAtTheExitIsNotReloadedOverItsSharer) {
    il::Prg* later = prg();
    il::Prg* first = prg();
    il::Oud* b1 = block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, first, constant(3));
    gen(opc::kPush, first);
    auto* callee = il::new_external_reference();
    gen(opc::kCall, nullptr, callee, nullptr);
    gen(opc::kMove, later, constant(5));
    block(unit_, 2, 0);
    il::Std* t = std4();
    gen(opc::kMove, t, later);
    gen(opc::kPush, t);
    gen(opc::kReturn);
    ASSERT_NO_FATAL_FAILURE(allocate_sharing(b1, later, first));
    ASSERT_TRUE(call_clobbered_set().has(record_of(first).reg));
    for (il::Gen* g : gens(b1))
        EXPECT_FALSE(g->opcode == opc::kLoad && g->operand(1) == first) << "reload of the dead value";
    expect_registers_everywhere();
}

// In a unit too large for the optimizer's ids a value may reach the
// allocator unnumbered: it gets an id and a frame slot, not an internal error.
TEST_F(Allocation, UnnumberedValueOfAnOptimisedUnitLivesInAFrameSlot) {
    il::Prg* numbered = prg();
    il::Prg* unnumbered = prg();
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, numbered, constant(3));
    gen(opc::kMove, unnumbered, constant(4));
    il::Std* t = std4();
    gen(opc::kMove, t, unnumbered);
    gen(opc::kPush, t);
    gen(opc::kPush, numbered);
    gen(opc::kReturn);
    optimise();
    unnumbered->coordinate_id = 0;
    ra_phase();
    EXPECT_GT(unnumbered->coordinate_id, 0);
    expect_registers_everywhere();
}

// A two-address operation with a value-and-condition result (the status
// word test of a REAL /=) is computed in its second operand's register,
// which dies there: the result must not move to another register.
TEST_F(Allocation, PairResultStaysInTheRegisterOfItsDyingSecondOperand) {
    il::Std* w = std4();
    il::Std* v = std4();
    il::Prg* cc = il::new_prg(il::type::kCc, &unit_);
    cc->register_number = 0;
    il::Std* flag = std4();
    block(unit_, 1, 0);
    gen(opc::kMove, w, constant(0x4400));
    gen(opc::kAnd, v, w, constant(0x4400));
    il::Gen* x = gen(opc::kExor, il::new_ctd(il::type::kI4, v, cc), v, constant(0x4000));
    gen(opc::kSetLast, flag, cc);  // setne: only the condition is read
    gen(opc::kPush, flag);
    ra_phase();
    EXPECT_EQ(primary_register(x, 1), primary_register(x, 2));
}

// fnstsw writes AX only: each status word is taken there, also when an
// earlier one is still being tested.
TEST_F(Allocation, StatusWordIsStoredIntoAx) {
    il::Std *w1 = std4(), *w2 = std4(), *a = std4(), *b = std4();
    block(unit_, 1, 0);
    il::Gen* first = gen(opc::kNstsw, w1);
    gen(opc::kAnd, a, w1, constant(0x4500));
    il::Gen* second = gen(opc::kNstsw, w2);
    gen(opc::kAnd, b, w2, constant(0x100));
    gen(opc::kAnd, a, a, b);
    gen(opc::kPush, a);
    ra_phase();
    EXPECT_EQ(primary_register(first, 1), 0);
    EXPECT_EQ(primary_register(second, 1), 0);
}

TEST_F(Allocation, MoveAtTheSourcesLastReadFolds) {
    il::Std *b = std4(), *a = std4();
    block(unit_, 1, 0);
    il::Gen* def = gen(opc::kMove, b, constant(5));
    il::Gen* copy = gen(opc::kMove, a, b);
    il::Gen* use = gen(opc::kPush, a);
    ra_phase();
    EXPECT_EQ(copy->opcode, opc::kCont);
    EXPECT_EQ(primary_register(def, 1), primary_register(use, 1));
}

TEST_F(Allocation, ReadFoldingInOptimisedUnits) {
    il::Prg* x = prg();
    il::Std* t = std4();
    block(unit_, 1, 0);
    il::Lgs* slot = il::make_lgs(il::kind::kBxd, il::type::kI4, -8, nullptr, 0, nullptr, il::pud_fp_var(&unit_),
                                 nullptr, nullptr, nullptr);
    gen(opc::kMove, x, constant(1));
    il::Gen* load = gen(opc::kLoad, t, slot);
    il::Gen* sum = gen(opc::kAdd, x, x, t);
    gen(opc::kPush, x);
    optimise();
    ra_prepare_units();
    EXPECT_EQ(load->opcode, opc::kCont);
    EXPECT_EQ(sum->operand(3), slot);
}

// A spilled x87 value comes back by an 80-bit load: arithmetic has no
// memory form of that size, so the load stays.
TEST_F(Allocation, ExtendedLoadIsNotFoldedIntoFloatingArithmetic) {
    const FloatingRead r = floating_read(opc::kAdd, il::type::kR10);
    optimise();
    ra_prepare_units();
    EXPECT_EQ(r.load->opcode, opc::kLoad);
    EXPECT_EQ(r.use->operand(3), r.loaded);
}

// After x87 allocation a REAL(8) load folds into the popping product that
// consumes it from ST(0) with its other operand in ST(1): the product then
// reads memory in ST(0). Any other stack shape keeps the load.
TEST_F(Allocation, X87LoadsFoldOnlyWhereTheStackStaysAsItWas) {
    struct Row {
        const char* what;
        int result, second;  // stack positions of the product's operands
        bool folds;
    };
    const Row rows[] = {{"product into st(1), popped", 1, 1, true},
                        {"product into st(2), popped", 2, 2, false}};
    for (const Row& r : rows) {
        const FloatingRead f = floating_read(opc::kMult, il::type::kR8);
        il::Gen* load = f.load;
        il::Gen* mult = f.use;
        il::Lgs* slot = f.slot;
        il::Std* t = f.loaded;
        set_registers(load, 1, reg::kSt0);
        set_registers(mult, 1, reg::kSt0 + r.result);
        set_registers(mult, 2, reg::kSt0 + r.second);
        set_registers(mult, 3, reg::kSt0);
        mult->extra->bytes[1] |= hdi_flag::kPop;
        optimise();
        ra_prepare_units();
        EXPECT_EQ(load->opcode == opc::kCont, r.folds) << r.what;
        if (!r.folds) {
            EXPECT_EQ(mult->operand(3), t) << r.what;
            continue;
        }
        EXPECT_EQ(mult->operand(3), slot) << r.what;
        EXPECT_EQ(primary_register(mult, 1), reg::kSt0) << r.what;
        EXPECT_EQ(primary_register(mult, 2), reg::kSt0) << r.what;
        EXPECT_FALSE(mult->extra->bytes[1] & hdi_flag::kPop) << r.what;
    }
}

// A REAL(8) load folds into the SSE2 arithmetic that reads it.
TEST_F(Allocation, FloatingLoadFoldsIntoSse2Arithmetic) {
    const FloatingRead r = floating_read(opc::kMult, il::type::kR8);
    for (il::Gen* g : {r.def, r.load, r.use, r.push}) {
        g->type = il::type::kR8;
        g->flags |= kSse2Mark;
    }
    optimise();
    ra_prepare_units();
    EXPECT_EQ(r.load->opcode, opc::kCont);
    EXPECT_EQ(r.use->operand(3), r.slot);
}

TEST_F(Allocation, TraceUnderO) {
    il::Prg *a = prg(), *b = prg();
    block(unit_, 1, 0);
    gen(opc::kMove, a, constant(1));
    gen(opc::kMove, b, constant(2));
    gen(opc::kPush, a);
    gen(opc::kPush, b);
    optimise();
    ra_options("o");
    ::testing::internal::CaptureStdout();
    ra_phase();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("*** _S *** callee use=00000000 00000000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("*** _S ***\n"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("[0-9a-f]{8}:coord=1 \\(ref=1\\)->2\n"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("Allocated : addr=[0-9a-f]+ coord=2 cost=2.000000 call_cost=0 reg_no=1\n")))
        << out;
}

TEST_F(Allocation, ReservedEbxIsNeverGiven) {
    options_.reserved_ebx = 1;
    std::vector<il::Prg*> values;
    for (int i = 0; i < 5; ++i) values.push_back(prg());
    block(unit_, 1, 0);
    auto* callee = il::new_external_reference();
    for (il::Prg* v : values) gen(opc::kMove, v, constant(1));
    gen(opc::kCall, nullptr, callee, nullptr);
    for (il::Prg* v : values) gen(opc::kPush, v);
    optimise();
    ra_phase();
    for (il::Prg* v : values) EXPECT_NE(record_of(v).reg, 3);
    // The preserved registers other than ebx hold two of the values.
    EXPECT_EQ(record_of(values[4]).reg, 6);
}

TEST_F(Allocation, ByteTemporariesTakeByteRegisters) {
    std::vector<il::Std*> words;
    for (int i = 0; i < 3; ++i) words.push_back(std4());
    il::Std* byte = il::new_std(il::type::kI1);
    il::Oud* b = block(unit_, 1, 0);
    for (il::Std* w : words) gen(opc::kMove, w, constant(7));
    il::Gen* def = gen(opc::kMove, byte, il::make_il_constant(il::type::kI1, 0, 1));
    def->type = il::type::kI1;
    gen(opc::kPush, byte);
    for (il::Std* w : words) gen(opc::kPush, w);
    ra_phase();
    int r = primary_register(def, 1);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 3);
    for (il::Gen* g : gens(b)) {
        if (g->opcode == opc::kMove && g->operand(1) != byte) {
            EXPECT_NE(primary_register(g, 1), r);
        }
    }
}

TEST_F(Allocation, NewRaSizeTestReportsTheFailingUnitAndAllocatesItAnyway) {
    for (int count : {12000, 12001}) {
        unit_.first_block = unit_.last_block = nullptr;
        block(unit_, 1, 0);
        il::Std* t = std4();
        gen(opc::kMove, t, constant(1));
        for (int i = 1; i < count - 1; ++i) gen(opc::kAdd, t, t, constant(1));
        gen(opc::kPush, t);
        reset_register_allocation();
        ra_options("new");
        ra_options("limit");
        il::testing::ErrorCapture errors;
        ra_phase();
        EXPECT_EQ(ra_counted_instructions(&unit_), count);
        if (count == 12000)
            EXPECT_EQ(errors.text(), "");
        else
            EXPECT_EQ(errors.text(), "PUD _S cannot be processd with newRA because of too many instructions 12001 > 12000.\n");
        EXPECT_NE(unit_.allocation_link, nullptr);
    }
}

// More values than registers in one block, an indexed store and a call:
// evictions store and reload, and every field still names a register.
TEST_F(Allocation, PressureEvictionsKeepEveryFieldARegister) {
    il::Var* array = il::add_pud_var(&unit_, il::type_descriptor(il::type::kI4), nullptr);
    array->storage_class = il::storage_class::kFortLocal;
    std::vector<il::Std*> values;
    for (int i = 0; i < 9; ++i) values.push_back(std4());
    il::Prg* index = prg();
    block(unit_, 1, 0);
    gen(opc::kEntry);
    alo_phase();
    gen(opc::kMove, index, constant(2));
    for (il::Std* v : values) gen(opc::kMove, v, constant(1));
    il::Lgs* element = il::make_lgs(il::kind::kBxd, il::type::kI4, array->offset, array, 2, index,
                                    il::pud_fp_var(&unit_), nullptr, nullptr, nullptr);
    gen(opc::kStore, element, values[0]);
    auto* callee = il::new_external_reference();
    set_record_linker_name(callee, "_f");
    il::Std* result = std4();
    gen(opc::kCall, result, callee, nullptr);
    for (il::Std* v : values) gen(opc::kPush, v);
    gen(opc::kReturn, result);
    ra_phase();
    expect_registers_everywhere();
    int spill_stores = 0;
    for (il::Gen* g : gens(unit_.first_block))
        if (g->flags & kSpillCode && g->opcode == opc::kStore) ++spill_stores;
    EXPECT_GE(spill_stores, 9 - 5);
    select_output_kind('A');
    co_phase();
    EXPECT_NE(text().find("call\t_f"), std::string::npos) << text();
}

// Every register held: the store's address register is reloaded by evicting
// another value than the one the store writes.
TEST_F(Allocation, EvictionForAGenSparesTheValueItStillReads) {
    il::Var* array = il::add_pud_var(&unit_, il::type_descriptor(il::type::kI4), nullptr);
    array->storage_class = il::storage_class::kFortLocal;
    il::Std* base = std4();
    std::vector<il::Std*> values;
    for (int i = 0; i < 6; ++i) values.push_back(std4());
    block(unit_, 1, 0);
    gen(opc::kEntry);
    alo_phase();
    gen(opc::kMove, base, il::pud_fp_var(&unit_));
    for (il::Std* v : values) gen(opc::kMove, v, constant(7));
    il::Lgs* element = il::make_lgs(il::kind::kBxd, il::type::kI4, array->offset, array, 0, nullptr, base, nullptr,
                                    nullptr, nullptr);
    gen(opc::kStore, element, values[0]);
    for (std::size_t i = 1; i < values.size(); ++i) gen(opc::kPush, values[i]);
    gen(opc::kPush, base);
    gen(opc::kReturn, constant(0));
    ra_phase();
    expect_registers_everywhere();
}

// Under "y" a value read from its slot that nothing stored is reported.
TEST_F(Allocation, MissingSpillStoreWarning) {
    il::Prg* never_set = prg();
    il::Std* t = std4();
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, t, never_set);
    gen(opc::kReturn, t);
    alo_phase();
    ra_options("y");
    ::testing::internal::CaptureStderr();
    ra_phase();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "RA warning : missing spill store with (disp=-4)\n");
}

TEST_F(Allocation, BlockDumpAfterTheForwardPass) {
    il::Std* t = std4();
    block(unit_, 7, 0);
    gen(opc::kMove, t, constant(4));
    gen(opc::kPush, t);
    ra_options("pd0x80");
    ::testing::internal::CaptureStdout();
    ra_phase();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(out, std::regex("\\$L7:\\(0x[0-9a-f]+\\)\n"
                                                 "0x[0-9a-f]+\tmove:\t\\[std\\]\\(0x[0-9a-f]+\\),\\[cnt\\]\\(0x[0-9a-f]+\\)/\\(0\\),\\(cnt\\)/\n"
                                                 "0x[0-9a-f]+\tpush:\t\\[std\\]\\(0x[0-9a-f]+\\)/\\(0\\)/\n")))
        << out;
}

// A register pair: sign extension into eax:edx, returned there.
TEST_F(Allocation, RegisterPairOfAWideningConversion) {
    il::Std *x = std4(), *low = std4(), *high = std4();
    il::Ctd* pair = il::new_ctd(il::type::kNone, low, high);
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, x, constant(-3));
    il::Gen* widen = gen(opc::kConv, pair, x);
    widen->type = il::type::kI8;
    gen(opc::kReturn, pair);
    ra_phase();
    EXPECT_EQ(primary_register(widen, 1), reg::kEax);
    EXPECT_EQ(secondary_register(widen, 1), reg::kEdx);
    select_output_kind('A');
    co_phase();
    EXPECT_NE(text().find("\tcdq\n"), std::string::npos) << text();
}

// An optimising unit returns an eight-byte value as a pair of candidates:
// the return reads both, so their loads stay and the pair is in eax:edx.
TEST_F(Allocation, ReturnedPairKeepsTheLoadsOfBothHalves) {
    il::Prg *low = prg(), *high = prg();
    auto* result = il::new_perm_record<il::Var>(il::kind::kVar);
    result->type = il::type::kI8;
    result->area_kind = il::area_kind::kFp;
    result->offset = -16;
    block(unit_, 1, 0);
    gen(opc::kEntry);
    il::Gen* first = gen(opc::kLoad, low, result);
    il::Gen* second = gen(opc::kLoad, high, result);
    first->type = second->type = il::type::kI4;
    il::Gen* ret = gen(opc::kReturn, il::new_ctd(il::type::kI8, low, high));
    optimise();
    ra_phase();
    EXPECT_EQ(first->opcode, opc::kLoad);
    EXPECT_EQ(second->opcode, opc::kLoad);
    EXPECT_EQ(primary_register(ret, 1), reg::kEax);
    EXPECT_EQ(secondary_register(ret, 1), reg::kEdx);
    expect_registers_everywhere();
}

// The low half of an eight-byte negate with its carry is computed where
// its source is (neg has one operand), then moved to the pair's value.
TEST_F(Allocation, NegateWithItsCarryIsTwoAddress) {
    il::Std *x = std4(), *low = std4(), *high = std4();
    il::Prg* carry = il::new_prg(il::type::kCc, &unit_);
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, x, constant(5));
    gen(opc::kMove, high, constant(0));
    il::Gen* negate = gen(opc::kUmin, il::new_ctd(il::type::kI4, low, carry), x);
    negate->type = il::type::kI4;
    gen(opc::kAdd, low, low, high)->type = il::type::kI4;
    gen(opc::kReturn, low);
    ra_phase();
    const auto* pair = static_cast<const il::Ctd*>(negate->operand(1));
    EXPECT_EQ(pair->first, negate->operand(2));
    EXPECT_EQ(primary_register(negate, 1), primary_register(negate, 2));
    expect_registers_everywhere();
}

// A call's register pair: the eight-byte result arrives in eax:edx and
// both halves are read after the call.
TEST_F(Allocation, CallResultPairIsDefinedInEaxAndEdx) {
    il::Std *low = std4(), *high = std4();
    il::Ctd* pair = il::new_ctd(il::type::kI8, low, high);
    block(unit_, 1, 0);
    gen(opc::kEntry);
    auto* callee = il::new_external_reference();
    set_record_linker_name(callee, "_f");
    il::Gen* call = gen(opc::kCall, pair, callee, nullptr);
    call->type = il::type::kI8;
    il::Gen* sum = gen(opc::kAdd, low, low, high);
    gen(opc::kReturn, low);
    ra_phase();
    EXPECT_EQ(primary_register(call, 1), reg::kEax);
    EXPECT_EQ(secondary_register(call, 1), reg::kEdx);
    EXPECT_EQ(primary_register(sum, 1), reg::kEax);
    EXPECT_EQ(primary_register(sum, 3), reg::kEdx);
    expect_registers_everywhere();
}

// divmod: operand 1 the (quotient, remainder) pair, 2 the dividend, 3 the
// divisor; the dividend and quotient in eax, the remainder in edx, the
// divisor in neither.
TEST_F(Allocation, DivideTakesItsDividendAndGivesItsPairInEaxAndEdx) {
    il::Std *x = std4(), *y = std4(), *q = std4(), *r = std4();
    il::Ctd* pair = il::new_ctd(il::type::kNone, q, r);
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, x, constant(17));
    gen(opc::kMove, y, constant(5));
    il::Gen* divide = add(opc::kDivmod, pair, x, y);
    divide->type = il::type::kI4;
    il::Gen* sum = gen(opc::kAdd, q, q, r);
    gen(opc::kReturn, q);
    ra_phase();
    EXPECT_EQ(primary_register(divide, 1), reg::kEax);
    EXPECT_EQ(secondary_register(divide, 1), reg::kEdx);
    EXPECT_EQ(primary_register(divide, 2), reg::kEax);
    int divisor = primary_register(divide, 3);
    EXPECT_TRUE(divisor >= 0 && divisor <= 7 && divisor != reg::kEax && divisor != reg::kEdx) << divisor;
    EXPECT_GE(primary_register(sum, 1), 0);
    select_output_kind('A');
    co_phase();
    EXPECT_NE(text().find("\tmov\teax,011h\n\tmov\tecx,05h\n\tcdq\n\tidiv\tecx\n\tadd\teax,edx\n"),
              std::string::npos)
        << text();
}

// The string instructions read fixed registers: repe cmps compares [esi]
// (the first pair) with [edi], rep movs copies [esi] to [edi], rep stos
// fills [edi] from eax; ecx counts. The operands' own registers are copied
// in, the second address written before the first so that the copies must
// not overwrite each other.
class StringAllocation : public Allocation, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(StringAllocation, OperandsInEsiEdiAndEcx) {
    {
        {
            const int op = std::get<0>(GetParam());
            const bool optimised = std::get<1>(GetParam());
            il::Prg *a = prg(), *b = prg(), *n = prg(), *v = prg();
            il::Prg* cc = il::new_prg(il::type::kCc, &unit_);
            auto pair = [&](il::Prg* base) {
                il::Lgs* l = il::make_lgs(il::kind::kBxd, il::type::kU1, 0, nullptr, 0, nullptr, base, n, nullptr, nullptr);
                l->flags |= il::lgs_flag::kFourthOperand;
                return l;
            };
            block(unit_, 1, 0);
            gen(opc::kEntry);
            gen(opc::kMove, b, constant(0x2000));
            gen(opc::kMove, a, constant(0x1000));
            gen(opc::kMove, n, constant(5));
            gen(opc::kMove, v, constant(32));
            il::Gen* s = op == opc::kCcmp ? add(op, cc, pair(a), pair(b))
                         : op == opc::kCmove ? add(op, pair(a), pair(b), n)
                                             : add(op, pair(a), v);
            s->type = il::type::kU1;
            gen(opc::kReturn, a);
            if (optimised) optimise();
            ra_phase();
            const char* name = il::opcode_property_table[op].name;
            if (op == opc::kCcmp) {
                EXPECT_EQ(primary_register(s, 2), reg::kEsi) << name;
                EXPECT_EQ(primary_register(s, 3), reg::kEdi) << name;
            } else {
                EXPECT_EQ(primary_register(s, 1), reg::kEdi) << name;
                if (op == opc::kCmove) {
                    EXPECT_EQ(primary_register(s, 2), reg::kEsi) << name;
                    EXPECT_EQ(primary_register(s, 3), reg::kEcx) << name;
                } else {
                    EXPECT_EQ(primary_register(s, 2), reg::kEax) << name;
                }
            }
            // The gens before it leave ecx holding the count.
            int count_register = -1;
            for (il::Record* r = s->previous ? reinterpret_cast<il::Record*>(s->previous) : nullptr;
                 r && r->kind == il::kind::kGen; r = reinterpret_cast<il::Record*>(static_cast<il::Gen*>(r)->previous)) {
                auto* g = static_cast<il::Gen*>(r);
                if (g->opcode == opc::kMove && primary_register(g, 1) == reg::kEcx) {
                    count_register = reg::kEcx;
                    break;
                }
                if (g->opcode == opc::kEntry) break;
            }
            EXPECT_EQ(count_register, reg::kEcx) << name << (optimised ? " optimised" : "");
            expect_registers_everywhere();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Allocation, StringAllocation,
                         ::testing::Combine(::testing::Values(opc::kCcmp, opc::kCmove, opc::kCset), ::testing::Bool()));

TEST_F(Allocation, DivideOfComputedValues) {
    il::Std *x = std4(), *y = std4(), *n = std4(), *m = std4(), *q = std4(), *r = std4();
    il::Ctd* pair = il::new_ctd(il::type::kNone, q, r);
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, x, constant(17));
    gen(opc::kMove, y, constant(5));
    gen(opc::kUmin, n, x);
    gen(opc::kSub, m, y, constant(2));
    il::Gen* divide = add(opc::kDivmod, pair, n, m);
    divide->type = il::type::kI4;
    gen(opc::kReturn, q);
    ra_phase();
    select_output_kind('A');
    co_phase();
    EXPECT_NE(text().find("\tcdq\n"), std::string::npos) << text();
}

// SIGN's expansion: m = -x, then m = x when the signs agree. The
// conditional move keeps m when the condition fails, so it writes m's own
// register, not the one the dying XOR of the signs frees.
TEST_F(Allocation, ConditionalMoveWritesItsDestinationsRegister) {
    il::Std *x = std4(), *y = std4(), *signs = std4(), *m = std4();
    il::Prg* cc = il::new_prg(il::type::kCc, &unit_);
    cc->register_number = 0;
    constexpr int kExor = 562, kMovege = 751;
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, x, constant(3));
    gen(opc::kMove, y, constant(-7));
    gen(kExor, signs, x, y);
    il::Gen* negate = gen(opc::kUmin, m, x);
    gen(opc::kCmp, cc, signs, constant(0));
    il::Gen* choose = gen(kMovege, m, x, cc);
    gen(opc::kReturn, m);
    ra_phase();
    EXPECT_GE(primary_register(negate, 1), 0);
    EXPECT_EQ(primary_register(choose, 1), primary_register(negate, 1));
}

// A conditional move's destination that pressure sent to its slot is loaded
// back into the move's register first: when the condition fails the move
// leaves that register as it was.
TEST_F(Allocation, ConditionalMoveReloadsAnEvictedDestination) {
    il::Std *x = std4(), *m = std4();
    il::Prg* cc = il::new_prg(il::type::kCc, &unit_);
    cc->register_number = 0;
    std::vector<il::Std*> values;
    for (int i = 0; i < 7; ++i) values.push_back(std4());
    constexpr int kMovege = 751;
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, m, constant(-2));
    for (il::Std* v : values) gen(opc::kMove, v, constant(5));
    gen(opc::kMove, x, constant(3));
    gen(opc::kCmp, cc, x, constant(0));
    il::Gen* choose = gen(kMovege, m, x, cc);
    for (il::Std* v : values) gen(opc::kPush, v);
    gen(opc::kReturn, m);
    ra_phase();
    expect_registers_everywhere();
    const int r = primary_register(choose, 1);
    ASSERT_GE(r, 0);
    // The last gen before the move that writes its register gives it m.
    il::Gen* writer = nullptr;
    for (il::Gen* g : gens(unit_.first_block)) {
        if (g == choose) break;
        const bool writes = g->opcode == opc::kLoad || g->opcode == opc::kMove;
        if (writes && primary_register(g, 1) == r) writer = g;
    }
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->operand(1), m);
}

// REAL MAX through a floating conditional move: its second operand is a pair
// of x87 values whose stack positions the x87 allocator set; the integer
// allocator leaves them alone.
TEST_F(Allocation, FloatingPairKeepsItsStackPositions) {
    il::Std *a = il::new_std(il::type::kR4), *b = il::new_std(il::type::kR4), *d = il::new_std(il::type::kR4);
    il::Prg* cc = il::new_prg(il::type::kCc, &unit_);
    cc->register_number = 0;
    constexpr int kMovefle = 734;
    block(unit_, 1, 0);
    gen(opc::kEntry);
    il::Gen* choose = gen(kMovefle, d, il::new_ctd(il::type::kR4, a, b), cc);
    choose->type = il::type::kR4;
    set_registers(choose, 2, reg::kSt0, reg::kSt0 + 1);
    gen(opc::kReturn);
    ra_phase();
    EXPECT_EQ(primary_register(choose, 2), reg::kSt0);
    EXPECT_EQ(secondary_register(choose, 2), reg::kSt0 + 1);
}

TEST_F(Allocation, EightByteValueWithoutAPairIsAnInternalError) {
    il::Std* wide = il::new_std(il::type::kI8);
    block(unit_, 1, 0);
    gen(opc::kMove, wide, il::make_il_constant(il::type::kI8, 0, 1));
    EXPECT_DEATH(ra_phase(), "0x81\\(1\\)");
}

// Four values live across a call: the preserved registers take three, the
// fourth shares ebp when the frame pointer is omitted.
class FrameRegister : public Allocation {
protected:
    void build(std::int32_t frame_offset) {
        options_.omit_frame_pointer = 1;
        unit_.frame_offset = frame_offset;
        for (int i = 0; i < 4; ++i) values_.push_back(prg());
        block(unit_, 1, 0);
        gen(opc::kEntry);
        auto* callee = il::new_external_reference();
        set_record_linker_name(callee, "_f");
        for (il::Prg* v : values_) gen(opc::kMove, v, constant(1));
        gen(opc::kCall, nullptr, callee, nullptr);
        for (il::Prg* v : values_) {
            gen(opc::kPush, v);
            gen(opc::kPush, v);
        }
        gen(opc::kReturn);
        optimise(1);
    }
    std::vector<il::Prg*> values_;
};

TEST_F(FrameRegister, SpilledValueSharesEbpWithoutAFramePointer) {
    build(0);
    ra_phase();
    // Equal costs: the ids in order; the last one is left over.
    EXPECT_EQ(record_of(values_[3]).reg, 3);
    EXPECT_EQ(record_of(values_[2]).reg, 6);
    EXPECT_EQ(record_of(values_[1]).reg, 7);
    EXPECT_EQ(record_of(values_[0]).reg, reg::kEbp);
    select_output_kind('A');
    co_phase();
    std::string s = text();
    EXPECT_EQ(s.find("mov\tebp,esp"), std::string::npos) << s;
    EXPECT_NE(s.find("\tpush\tebp\n"), std::string::npos) << s;
    EXPECT_NE(s.find("\tmov\tebp,01h\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("ptr[ebp"), std::string::npos) << s;
}

// Under the aligned-stack prologue ebx is the locals' frame register and
// ebp keeps the arguments: neither goes to a value, frame pointer or not.
TEST_F(FrameRegister, AlignedStackKeepsEbxAndEbpOutOfAllocation) {
    options_.stack_alignment = 1;
    build(0);
    ra_phase();
    for (il::Prg* v : values_) {
        EXPECT_NE(record_of(v).reg, reg::kEbx);
        EXPECT_NE(record_of(v).reg, reg::kEbp);
    }
    select_output_kind('A');
    co_phase();
    std::string s = text();
    EXPECT_NE(s.find("\tand\tesp,0fffffff0h\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("\tmov\tebx,01h\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("\tmov\tebp,01h\n"), std::string::npos) << s;
}

TEST_F(FrameRegister, FrameGrownPastTheProbeLimitKeepsTheValuesInSlots) {
    // The spill slot takes the frame offset from -3,997 below -3,999.
    build(-3997);
    ra_phase();
    EXPECT_EQ(record_of(values_[0]).reg, -1);
    select_output_kind('A');
    co_phase();
    std::string s = text();
    EXPECT_NE(s.find("\tmov\tebp,esp\n"), std::string::npos) << s;
    EXPECT_NE(s.find("__chkstk"), std::string::npos) << s;
    EXPECT_EQ(s.find("\tmov\tebp,01h\n"), std::string::npos) << s;
}

TEST_F(FrameRegister, CheapFirstValueDoesNotStartTheList) {
    build(0);
    ra_switches().frame_cost_threshold = 61;
    ra_phase();
    EXPECT_EQ(record_of(values_[0]).reg, -1);
}

// A non-optimised unit: its values live in frame slots and are loaded where
// gens need them; every register field that code output reads holds one.
TEST_F(Allocation, UnitInFrameSlotsGoesThroughCodeOutput) {
    il::Prg *n = prg(), *sum = prg();
    il::Std *t = std4(), *u = std4();
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, n, constant(5));
    gen(opc::kMove, sum, constant(0));
    gen(opc::kAdd, sum, sum, n);
    gen(opc::kMove, t, sum);
    gen(opc::kMult, u, t, constant(3));
    gen(opc::kReturn, u);
    alo_phase();
    ra_phase();
    expect_registers_everywhere();
    select_output_kind('A');
    co_phase();
    std::string s = text();
    EXPECT_NE(s.find("\tret\n"), std::string::npos) << s;
    // The values' slots are frame slots below the header.
    EXPECT_NE(s.find("dword ptr[ebp-"), std::string::npos) << s;
    EXPECT_LT(unit_.frame_offset, 0);
}

// The optimizer's answers as the allocator reads them by default.
TEST_F(Allocation, DefaultReadersAskTheOptimizer) {
    opt::reset_unit_states();
    options_.optimization_level = 1;
    unit_.option_block = &options_;
    EXPECT_FALSE(ra_unit_optimising(&unit_));
    opt::new_unit_state(&unit_);
    // A state without regions has no data flow to read.
    EXPECT_FALSE(ra_unit_optimising(&unit_));
    il::Scr* root_region = il::new_scr();
    unit_.region_root = root_region;
    EXPECT_TRUE(ra_unit_optimising(&unit_));
    unit_.region_root = nullptr;
    opt::reset_unit_states();

    il::Oud* b = block(unit_, 1, 0);
    IdSet live;
    live.resize(64);
    // Without a busy vector every value counts as live at the exit.
    read_exit_live(b, live);
    EXPECT_EQ(live.count(), 64);
    opt::Bvd* box = opt::new_bvd(8);
    opt::bv_set(box, 3);
    opt::bv_set(box, 40);
    b->box = box;
    read_exit_live(b, live);
    EXPECT_EQ(live.ids(), (std::vector<int>{3, 40}));

    EXPECT_EQ(region_depth(b), 0);
    il::Scr* loop = il::new_scr();
    loop->level = 2;
    b->region = loop;
    EXPECT_EQ(region_depth(b), 2);
    auto* root = il::new_perm_record<il::Iod>(il::kind::kIod);
    auto* outer = il::new_perm_record<il::Iod>(il::kind::kIod);
    auto* inner = il::new_perm_record<il::Iod>(il::kind::kIod);
    outer->parent = root;
    outer->not_root = 1;
    inner->parent = outer;
    inner->not_root = 1;
    b->region = inner;
    EXPECT_EQ(region_depth(b), 2);

    // An installed reader stands in until null restores the optimizer's.
    set_region_depth_reader([](const il::Oud*) { return 5; });
    EXPECT_EQ(region_depth(b), 5);
    set_region_depth_reader(nullptr);
    EXPECT_EQ(region_depth(b), 2);
    b->region = nullptr;
}

// A unit through the optimizer at level 1, then storage layout and the
// allocator: its values are numbered, live and weighted by the optimizer's
// data flow and regions, and every register field holds a register.
il::MpaUnitOptions level_one(const il::Pud*) { return {1, false}; }

class OptimisedAllocation : public Allocation {
protected:
    void SetUp() override {
        Allocation::SetUp();
        opt::mpa_state() = opt::MpaState{};
        opt::reset_mpa_switches();
        il::backend_env().option_reader = level_one;
        options_.optimization_level = 1;
        unit_.option_block = &options_;
    }
    void TearDown() override {
        opt::reset_unit_states();
        opt::mpa_state() = opt::MpaState{};
        il::backend_env().option_reader = nullptr;
        Allocation::TearDown();
    }
    // n := 10; s := 0; loop: s := s + n; n := n - 1 while n > 0; return s.
    void build() {
        n_ = prg();
        s_ = prg();
        block(unit_, 1, 0);
        gen(opc::kEntry);
        gen(opc::kMove, n_, constant(10));
        gen(opc::kMove, s_, constant(0));
        loop_ = block(unit_, 2, 0);
        gen(opc::kAdd, s_, s_, n_);
        gen(opc::kSub, n_, n_, constant(1));
        il::Std* cc = il::new_std(il::type::kCc);
        gen(opc::kCmp, cc, n_, constant(0));
        gen(kBgtcc, loop_, cc);
        exit_ = block(unit_, 3, 0);
        il::Std* t = std4();
        gen(opc::kMove, t, s_);
        gen(opc::kReturn, t);
    }
    static constexpr int kBgtcc = 676;
    il::Prg *n_ = nullptr, *s_ = nullptr;
    il::Oud *loop_ = nullptr, *exit_ = nullptr;
};

// A conditional move keeps its result's old value when the condition fails:
// the move that sets that value stays live in an optimised unit.
TEST_F(OptimisedAllocation, TheOldValueOfAConditionalMovesResultStays) {
    il::Prg* x = prg();
    il::Prg* m = prg();
    block(unit_, 1, 0);
    gen(opc::kEntry);
    gen(opc::kMove, x, constant(3));
    il::Gen* old_value = gen(opc::kMove, m, constant(7));
    il::Std* cc = il::new_std(il::type::kCc);
    gen(opc::kCmp, cc, x, constant(7));
    constexpr int kMovegt = 750;
    gen(kMovegt, m, x, cc);
    il::Std* t = std4();
    gen(opc::kMove, t, m);
    gen(opc::kReturn, t);
    opt::mpa_phase();
    alo_phase();
    ra_phase();
    EXPECT_EQ(old_value->opcode, opc::kMove);
}

TEST_F(OptimisedAllocation, LevelOneUnitGetsRegistersEverywhere) {
    build();
    opt::mpa_phase();
    ASSERT_NE(opt::unit_state_of(&unit_), nullptr);
    ASSERT_GT(n_->coordinate_id, 0);
    ASSERT_GT(s_->coordinate_id, 0);
    EXPECT_EQ(region_depth(loop_), 1);
    EXPECT_EQ(region_depth(exit_), 0);
    alo_phase();
    ra_phase();
    ASSERT_TRUE(ra_unit().info->optimising);
    // The busy vectors of the machine gens: both values live round the loop.
    IdSet live;
    live.resize(64);
    read_exit_live(loop_, live);
    EXPECT_TRUE(live.has(n_->coordinate_id));
    EXPECT_TRUE(live.has(s_->coordinate_id));
    read_exit_live(exit_, live);
    EXPECT_EQ(live.count(), 0);
    // Both values are coloured, in different registers, weighted by the loop.
    const RaCoordRecord &n = record_of(n_), &s = record_of(s_);
    EXPECT_GE(n.reg, 0);
    EXPECT_GE(s.reg, 0);
    EXPECT_NE(n.reg, s.reg);
    EXPECT_GT(n.cost, 40.0);
    expect_registers_everywhere();
    select_output_kind('A');
    co_phase();
    EXPECT_NE(text().find("\tret\n"), std::string::npos) << text();
}

// The same unit at level 0 goes through the optimizer's minimal path and is
// allocated from frame slots.
TEST_F(OptimisedAllocation, LevelZeroUnitGetsRegistersEverywhere) {
    il::backend_env().option_reader = nullptr;
    options_.optimization_level = 0;
    build();
    opt::mpa_phase();
    alo_phase();
    ra_phase();
    EXPECT_FALSE(ra_unit().info->optimising);
    expect_registers_everywhere();
    select_output_kind('A');
    co_phase();
    EXPECT_NE(text().find("\tret\n"), std::string::npos) << text();
}

}  // namespace
}  // namespace rzq::back::ra
