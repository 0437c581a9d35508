#include "back/ra/newra/prera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "back/ra/newra/newra_fixture.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "il/storage_refs.h"

namespace rzq::back::ra::newra {
namespace {

class NewRaPrera : public testing::NewRaUnitTest {
protected:
    // A temporary read `uses` times.
    il::Std* temp(int uses) {
        il::Std* s = il::new_std(il::type::kI4);
        s->use_count = static_cast<std::int16_t>(uses);
        return s;
    }
    std::vector<int> opcodes(il::Oud* b) {
        std::vector<int> out;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) out.push_back(static_cast<il::Gen*>(r)->opcode);
        return out;
    }
};

TEST_F(NewRaPrera, AdditionsAndSubtractionsTakeTheAddressForm) {
    const struct {
        int opcode;
        int first_uses, second_uses;  // 0: a constant second source
        std::int32_t constant;
        int expected;
    } cases[] = {
        {opc::kAdd, 2, 0, 0, opc::kMove},  // adding 0 is a move
        {opc::kAdd, 2, 2, 0, opc::kAddr},  // both sources live on: base and index
        {opc::kAdd, 1, 2, 0, opc::kAdd},   // the first source dies: stays an add
        {opc::kSub, 2, 0, 5, opc::kAddr},  // displacement -5
        {opc::kSub, 2, 0, 0, opc::kMove},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Oud* b = new_block();
        il::Std* x = temp(c.first_uses);
        il::Record* y = c.second_uses ? static_cast<il::Record*>(temp(c.second_uses)) : constant(c.constant);
        il::Gen* g = op(c.opcode, temp(1), x, y);
        prera_prepare_unit(&unit_);
        EXPECT_EQ(g->opcode, c.expected) << c.opcode << " " << c.first_uses << " " << c.second_uses;
        EXPECT_EQ(opcodes(b).size(), 1u) << "no copy is made";
        if (g->opcode == opc::kAddr) {
            auto* ref = static_cast<il::Lgs*>(g->operand(2));
            ASSERT_EQ(ref->kind, il::kind::kBxd);
            EXPECT_EQ(lgs_base(ref), x);
            if (c.second_uses) {
                EXPECT_EQ(lgs_index(ref), y);
            } else {
                EXPECT_EQ(ref->displacement, -c.constant);
            }
        }
    }
}

TEST_F(NewRaPrera, AShiftCountInARegisterIsCopiedJustBefore) {
    il::Oud* b = new_block();
    il::Std* count = temp(2);
    il::Gen* g = op(opc::kSll, temp(1), temp(1), count);
    prera_prepare_unit(&unit_);
    EXPECT_EQ(opcodes(b), (std::vector<int>{opc::kMove, opc::kSll}));
    il::Record* copy = g->operand(3);
    ASSERT_NE(copy, count);
    EXPECT_EQ(copy->kind, il::kind::kStd);
    auto* move = static_cast<il::Gen*>(b->begin->link);
    EXPECT_EQ(move->operand(1), copy);
    EXPECT_EQ(move->operand(2), count);
    EXPECT_EQ(static_cast<il::Std*>(copy)->use_count, 1);
}

TEST_F(NewRaPrera, AnOverwrittenLiveSourceIsCopied) {
    il::Oud* b = new_block();
    il::Std* live = temp(3);
    il::Gen* g = op(opc::kMult, temp(1), live, temp(1));
    prera_prepare_unit(&unit_);
    EXPECT_EQ(opcodes(b), (std::vector<int>{opc::kMove, opc::kMult}));
    EXPECT_NE(g->operand(2), live);
}

TEST_F(NewRaPrera, DivisionTakesTheX86Form) {
    il::Oud* b = new_block();
    il::Ctd* result = il::new_ctd(il::type::kI4, temp(1), temp(1));
    op(opc::kDivmod, result, temp(1), temp(1));
    prera_prepare_unit(&unit_);
    // Both sources copied, then the sign extension and the x86 divide.
    EXPECT_EQ(opcodes(b), (std::vector<int>{opc::kMove, opc::kMove, opc::kCdq, 577, opc::kCont}));
    auto* cdq = static_cast<il::Gen*>(b->begin->link->link->link);
    auto* divide = static_cast<il::Gen*>(cdq->link);
    ASSERT_EQ(cdq->operand(1)->kind, il::kind::kCtd);
    auto* pair = static_cast<il::Ctd*>(cdq->operand(1));
    EXPECT_EQ(divide->operand(1), result);
    EXPECT_EQ(divide->operand(2), pair->first);
    EXPECT_EQ(divide->operand(4), pair->second);
}

TEST_F(NewRaPrera, UnknownOperandKindsStopTheCompiler) {
    new_block();
    il::Gen* g = op(opc::kMove, temp(1), constant(1));
    EXPECT_DEATH(prera_copy_before(g, constant(2)), "prera_common_functions,234,0");
    EXPECT_DEATH(prera_copy_after(g, constant(2)), "prera_common_functions,234,0");
    EXPECT_DEATH(prera_dies_here(g, il::make_spelling("x")), "prera_common_functions,234,99");
}


TEST_F(NewRaPrera, IntegerAdditionsMoveIntoTheShadowOfAFloatingMultiply) {
    // Each case: the block after the multiply and its floating add; where
    // the integer add r1 = r1 + r2 and a later independent add end up.
    enum After { kNothing, kFlagReader, kMoveThenReader, kCompareThenReader };
    const struct {
        const char* name;
        int between;  // what stands between the floating add and the integer add
        After after;  // what stands between the integer add and the independent one
        bool integer_after_multiply;
        int expected_index;
        int second_index;  // of the independent add r3 = r3 + 1 that follows
    } cases[] = {
        {"moves up", 0, kNothing, false, 1, 3},
        // The independent second add takes the multiply's shadow instead.
        {"a definition of its source stops it", 1, kNothing, false, 4, 1},
        {"a call stops it", 2, kNothing, false, 3, 4},
        {"its flags feed the next instruction", 0, kFlagReader, false, 2, 4},
        {"its flags feed a reader past a move", 0, kMoveThenReader, false, 2, 5},
        {"a compare sets the flags again", 0, kCompareThenReader, false, 1, 5},
        {"no floating instruction after the multiply", 0, kNothing, true, 2, 3},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Oud* b = new_block();
        auto real = [&](int reg) { return value(reg, il::type::kR8); };
        il::Gen* mult = op(opc::kMult, real(32), real(32), real(33));
        mult->type = il::type::kR8;
        if (c.integer_after_multiply) {
            op(opc::kMove, value(6), constant(1));
        } else {
            il::Gen* fadd = op(opc::kAdd, real(32), real(32), real(34));
            fadd->type = il::type::kR8;
        }
        if (c.between == 1) op(opc::kMove, value(2), constant(5));
        if (c.between == 2) op(opc::kCall, nullptr);
        il::Gen* add = op(opc::kAdd, value(1), value(1), value(2));
        if (c.after == kMoveThenReader) op(opc::kMove, value(6), value(7));
        if (c.after == kCompareThenReader) op(opc::kCmp, value(6), constant(0));
        if (c.after != kNothing) op(opc::kAddwc, value(3), value(3), value(7));
        il::Gen* second = op(opc::kAdd, value(3), value(3), constant(1));
        prera_interleave_unit(&unit_);
        std::vector<il::Gen*> order;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) order.push_back(static_cast<il::Gen*>(r));
        auto index_of = [&](const il::Gen* g) {
            for (std::size_t i = 0; i < order.size(); ++i)
                if (order[i] == g) return static_cast<int>(i);
            return -1;
        };
        EXPECT_EQ(index_of(add), c.expected_index) << c.name;
        // The multiply takes one instruction only.
        EXPECT_EQ(index_of(second), c.second_index) << c.name;
    }
}

TEST_F(NewRaPrera, AnIntegerAdditionMovesDownNotPastACompareWhoseFlagsAreRead) {
    // r1 = r1 + r2 may not go up past the definition of r2; the first
    // multiply's shadow is taken by no floating instruction, the second's
    // lies past the compare that the add with carry reads.
    new_block();
    auto real = [&](int reg) { return value(reg, il::type::kR8); };
    op(opc::kMove, value(2), constant(5));
    op(opc::kMult, real(32), real(32), real(33))->type = il::type::kR8;
    il::Gen* add = op(opc::kAdd, value(1), value(1), value(2));
    il::Gen* compare = op(opc::kCmp, value(6), constant(0));
    op(opc::kMult, real(35), real(35), real(33))->type = il::type::kR8;
    op(opc::kAdd, real(35), real(35), real(34))->type = il::type::kR8;
    op(opc::kAddwc, value(3), value(3), value(7));
    prera_interleave_unit(&unit_);
    EXPECT_EQ(add->link, compare);
}

}  // namespace
}  // namespace rzq::back::ra::newra
