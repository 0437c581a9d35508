// Helper and run-time routine calls, and the value slot lifetimes after the
// blocks were split.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kLoadIl = 1, kStoreIl = 2, kDivIl = 12, kCallpeIl = 96, kBeqIl = 162;

class IeCallTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        b_ = block();
        start(b_, gen(b_, kDivIl, kI4, IE_CreateTemp(kI4), i4(1), i4(2)));
    }
    Oud* b_ = nullptr;
};

TEST_F(IeCallTest, CdeclHelperCallPopsItsArguments) {
    Var* a = variable(kI4, 2, -4);
    Var* b = variable(kI4, 2, -8);
    Var* c = variable(kI4, 2, -12);
    il::Aad* args = IE_ArgsByReference(nullptr, kI4, {a, b, c});
    EXPECT_EQ(args->argument_bytes, 12u);
    IE_CallRoutine(3, nullptr, IE_Helper(600), args);
    EXPECT_EQ(listing(b_),
              "sid -\n"
              "addr u4 std,bxd(-12)\npush u4 std\naddr u4 std,bxd(-8)\npush u4 std\naddr u4 std,bxd(-4)\npush u4 std\n"
              "call -,ind,aad\nadd u4 var,var,#12\nefu\n");
}

TEST_F(IeCallTest, WithFastArgumentsAreStoredAndNotPopped) {
    ie_switches().fast = 1;
    Var* a = variable(kI4, 2, -4);
    Var* b = variable(kI4, 2, -8);
    IE_CallRoutine(3, nullptr, IE_Helper(600), IE_ArgsByReference(nullptr, kI4, {a, b}));
    EXPECT_EQ(listing(b_),
              "sid -\naddr u4 std,bxd(-4)\nstore u4 bxd(0),std\naddr u4 std,bxd(-8)\nstore u4 bxd(4),std\n"
              "call -,ind,aad\nefu\n");
    EXPECT_EQ(unit_.outgoing_area_size, 8u);
}

TEST_F(IeCallTest, WithFastAQuadResultTakesTheFirstSlot) {
    ie_switches().fast = 1;
    IE_ArgsByReference(variable(kR16, 2, -32), kI4, {variable(kI4, 2, -4)});
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,bxd(-4)\nstore u4 bxd(4),std\nefu\n");
    EXPECT_EQ(unit_.outgoing_area_size, 8u);
}

TEST_F(IeCallTest, ReferenceToAValueOfAnotherTypeGoesThroughAScratchVariable) {
    Record* s = IE_CreateTemp(kI2);
    IE_ArgsByReference(nullptr, kI4, {s});
    EXPECT_EQ(listing(b_), "sid -\nconv i2 std,std,ted\nstore i4 bxd(-4),std\naddr u4 std,bxd(-4)\npush u4 std\nefu\n");
}

TEST_F(IeCallTest, RealByValueIsPushedAsTwoWordsHighFirst) {
    Var* x = variable(kR8, 2, -16);
    il::Aad* args = IE_ArgsByValue(nullptr, {x});
    EXPECT_EQ(args->argument_bytes, 8u);
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,bxd(-16)\nload u4 std,bxd(4)\npush u4 std\nload u4 std,bxd(0)\npush u4 std\nefu\n");
    EXPECT_TRUE(x->flags & 0x800);  // read word by word
}

TEST_F(IeCallTest, EightByteConstantByValueIsPushedHighWordFirst) {
    IE_ArgsByValue(nullptr, {il::make_il_constant(kI8, 0, 5)});
    EXPECT_EQ(listing(b_), "sid -\npush i4 #0\npush i4 #5\nefu\n");
}

TEST_F(IeCallTest, ManagedArgumentsArePinnedValues) {
    options_.target_processor[0] = 'F';
    prepare_phase_with_unit();
    EXPECT_EQ(ie_settings().incoming_argument_base, 0);
    b_ = block();
    start(b_, gen(b_, kDivIl, kI4, IE_CreateTemp(kI4), i4(1), i4(2)));
    il::Aad* args = IE_ArgsByValue(nullptr, {IE_CreateTemp(kI4)});
    EXPECT_EQ(args->argument_bytes, 8u);  // one 8-byte slot
    ASSERT_NE(args->words[1], nullptr);
    Record* pinned = gpl_value(args->words[1]);
    EXPECT_TRUE(value_flags(pinned) & kPinned);
    EXPECT_EQ(listing(b_), "sid -\nmove i4 std,std\nefu\n");
}

TEST_F(IeCallTest, RegisterArguments) {
    Record* d = IE_CreateTemp(kR8);
    Record* i = IE_CreateTemp(kI4);
    Record* j = IE_CreateTemp(kI4);
    il::Aad* args = IE_ArgsInRegisters({d, i, j});
    EXPECT_EQ(args->argument_bytes, 0u);
    EXPECT_EQ(value_register(i), 2);
    EXPECT_EQ(value_register(j), 1);
    EXPECT_EQ(value_register(d), kNoRegister);
    EXPECT_TRUE(value_flags(d) & kPinned);
    Record* items[3] = {};
    int n = 0;
    for (Record* g = args->words[1]; g && n < 3; g = g->link) items[n++] = gpl_value(g);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(items[0], d);
    EXPECT_DEATH(IE_ArgsInRegisters({IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kR8), IE_CreateTemp(kI4)}),
                 "0x84\\(603\\) in ie");
}

TEST_F(IeCallTest, CallWithAResultMovesItOut) {
    Var* q = variable(kI4, 2, -4);
    IE_CallRoutine(3, q, IE_Service(31), IE_NewArgList({}));
    EXPECT_EQ(listing(b_), "sid -\ncall i4 std,lbd,aad\nmove i4 std,std\nstore i4 bxd(-4),std\nefu\n");
    EXPECT_DEATH(IE_CallRoutine(2, nullptr, IE_Service(31), nullptr), "0x84\\(11\\) in ie");
}

// ---- slot lifetimes through the phase -----------------------------------------------------

// BEQ tests its second operand against zero.
void beq_handler(Gen* g) {
    Prg* cc = IE_CondCode(kI4);
    IE_Gen(4, mop::kCmp, cc, g->operand(2), il::make_il_constant(kI4, 0, 0));
    IE_Gen(3, mop::kBeqcc, g->operand(1), cc);
}
// CALLPE stands for a call of run-time routine 31, or of helper 600 when its
// second operand is set.
void call_handler(Gen* g) {
    Record* routine = g->operand(2) ? IE_Helper(600) : IE_Service(31);
    IE_CallRoutine(3, nullptr, routine, IE_NewArgList({}));
}

class IeSlotTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        IE_init_handler_table();
        ie_handler_table[kBeqIl] = beq_handler;
        ie_handler_table[kCallpeIl] = call_handler;
    }
    void TearDown() override {
        IE_init_handler_table();
        IeTest::TearDown();
    }
};

TEST_F(IeSlotTest, SlotUsedAfterASplitBecomesAPrgValue) {
    Oud* b = block();
    Std* crossing = static_cast<Std*>(il::new_std(kI4));
    Std* local = static_cast<Std*>(il::new_std(kI4));
    gen(b, kLoadIl, kI4, crossing, variable(kI4, 2, -4));
    gen(b, kLoadIl, kI4, local, variable(kI4, 2, -8));
    gen(b, kBeqIl, 0, b, local);
    gen(b, kBeqIl, 0, b, crossing);  // split before it
    IE_phase();
    EXPECT_EQ(crossing->kind, il::kind::kPrg);
    EXPECT_EQ(local->kind, il::kind::kStd);
    EXPECT_EQ(local->use_count, 1);
    bool listed = false;
    for (Prg* p = unit_.prgs; p; p = static_cast<Prg*>(p->link)) listed |= p == static_cast<Record*>(crossing);
    EXPECT_TRUE(listed);
}

TEST_F(IeSlotTest, FloatingSlotAcrossACallStaysInManagedCode) {
    options_.target_processor[0] = 'F';
    Oud* b = block();
    Std* real = static_cast<Std*>(il::new_std(kR8));
    gen(b, kLoadIl, kR8, real, variable(kR8, 2, -8));
    gen(b, kCallpeIl, 0);
    gen(b, kStoreIl, kR8, variable(kR8, 2, -16), real);
    IE_phase();
    EXPECT_EQ(real->kind, il::kind::kStd);
    EXPECT_EQ(real->use_count, 1);
}

TEST_F(IeSlotTest, FloatingSlotAcrossACallBecomesAPrgValue) {
    Oud* b = block();
    Std* real = static_cast<Std*>(il::new_std(kR8));
    Std* integer = static_cast<Std*>(il::new_std(kI4));
    gen(b, kLoadIl, kR8, real, variable(kR8, 2, -8));
    gen(b, kLoadIl, kI4, integer, variable(kI4, 2, -12));
    gen(b, kCallpeIl, 0);
    gen(b, kStoreIl, kR8, variable(kR8, 2, -16), real);
    gen(b, kStoreIl, kI4, variable(kI4, 2, -20), integer);
    IE_phase();
    EXPECT_EQ(real->kind, il::kind::kPrg);
    EXPECT_EQ(integer->kind, il::kind::kStd);
    EXPECT_EQ(integer->use_count, 1);
}

// DIV stands for a 64-bit shift helper call with three register arguments,
// MOD for a call of another helper with two.
void shift_call_handler(Gen* g) {
    IE_CallRoutine(3, nullptr, IE_Helper(609),
                   IE_ArgsInRegisters({g->operand(1), g->operand(2), g->operand(3)}));
}
void register_call_handler(Gen* g) {
    IE_CallRoutine(3, nullptr, IE_Helper(600), IE_ArgsInRegisters({g->operand(1), g->operand(2)}));
}

TEST_F(IeSlotTest, RegisterArgumentsArePinnedByTheCalledHelper) {
    ie_handler_table[kDivIl] = shift_call_handler;
    ie_handler_table[13] = register_call_handler;
    Oud* b = block();
    Record* s[5];
    for (Record*& v : s) {
        v = il::new_std(kI4);
        gen(b, kLoadIl, kI4, v, variable(kI4, 2, -4));
    }
    gen(b, kDivIl, kI4, s[0], s[1], s[2]);
    gen(b, 13, kI4, s[3], s[4]);
    IE_phase();
    EXPECT_EQ(value_register(s[0]), 0);
    EXPECT_EQ(value_register(s[1]), 2);
    EXPECT_EQ(value_register(s[2]), 1);
    EXPECT_EQ(value_register(s[3]), 1);  // ecx, then edx
    EXPECT_EQ(value_register(s[4]), 2);
    for (Record* v : s) EXPECT_TRUE(value_flags(v) & kPinned);
}

TEST_F(IeSlotTest, BlockCallFlags) {
    Oud* runtime = block();
    gen(runtime, kCallpeIl, 0);
    Oud* both = block();
    gen(both, kCallpeIl, 0);
    gen(both, kCallpeIl, 0, nullptr, i4(1));
    Oud* helper = block();
    gen(helper, kCallpeIl, 0, nullptr, i4(1));
    IE_phase();
    EXPECT_EQ(runtime->flags & 0xc10, 0x400u);
    EXPECT_EQ(both->flags & 0xc10, 0xc00u);
    EXPECT_EQ(helper->flags & 0xc10, 0x800u);
}

class IeWideTest : public IeTest {};

TEST_F(IeWideTest, EightByteSlotGetsOneTwoPartValueEverywhere) {
    Oud* b = block();
    Std* wide = static_cast<Std*>(il::new_std(kI8));
    Gen* gens[5];
    for (Gen*& g : gens) g = gen(b, 8, kI8, wide, il::new_std(kI8));
    IE_prepare_phase();
    IE_prepare_unit(&unit_);
    Record* pair = gens[0]->operand(1);
    ASSERT_EQ(pair->kind, il::kind::kCtd);
    EXPECT_EQ(static_cast<Ctd*>(pair)->first->type, kI4);
    for (Gen* g : gens) EXPECT_EQ(g->operand(1), pair);
    EXPECT_NE(gens[0]->operand(2), gens[1]->operand(2));
}

TEST_F(IeWideTest, QuadSlotsGetFrameTemporariesReusedPerBlock) {
    Oud* first = block();
    Oud* second = block();
    Std* a = static_cast<Std*>(il::new_std(kR16));
    Std* b = static_cast<Std*>(il::new_std(kR16));
    Std* c = static_cast<Std*>(il::new_std(kR16));
    Gen* g1 = gen(first, 8, kR16, a, b);
    Gen* g2 = gen(second, 8, kR16, c, c);
    Prg* wide = il::new_prg(kU8, &unit_);
    Gen* g3 = gen(second, 8, kU8, wide, il::new_std(kU8));
    IE_prepare_phase();
    IE_prepare_unit(&unit_);
    ASSERT_EQ(g1->operand(1)->kind, il::kind::kVar);
    EXPECT_NE(g1->operand(1), g1->operand(2));
    EXPECT_EQ(g2->operand(1), g1->operand(1));  // the next block starts the pool again
    EXPECT_EQ(g2->operand(2), g2->operand(1));
    EXPECT_EQ(g3->operand(1)->kind, il::kind::kVar);
    for (Prg* p = unit_.prgs; p; p = static_cast<Prg*>(p->link)) EXPECT_NE(p, wide);
}

}  // namespace
}  // namespace rzq::back::ie
