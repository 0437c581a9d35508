#include "opt/branch_rewrite.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using testing::OptTest;

constexpr int kMove = 8, kLt = 56, kNe = 61, kBeq = 162, kBne = 165, kAdd = 9;

class BranchRewriteTest : public OptTest {
protected:
    il::Var* tracked(const char* name, il::ValueTypeCode type, int id) {
        il::Var* v = var(name, nullptr, type);
        v->coordinate_id = static_cast<std::int16_t>(id);
        return v;
    }
    il::Std* value(Gen* definition, il::ValueTypeCode type) {
        il::Std* s = il::new_std(type);
        definition->operand(1) = s;
        s->link = definition;
        return s;
    }
    il::Cnt* zero(il::ValueTypeCode type) { return il::make_il_constant(type, 0, 0); }
};

// A compare of a and b into L, then a branch on L against 0.
TEST_F(BranchRewriteTest, ABranchOnACompareResultBecomesACompareAndBranch) {
    struct Case {
        il::ValueTypeCode type;
        int branch;
        int compare;
        int expected;
    };
    const Case cases[] = {
        {il::type::kR4, kBeq, kLt, 158},   // bnlt: false on unordered operands too
        {il::type::kI4, kBeq, kLt, 163},   // bge
        {il::type::kR8, kBne, kLt, 160},   // blt
        {il::type::kI4, kBeq, kNe, kBeq},  // beq
    };
    for (const Case& c : cases) {
        Oud* b = block();
        Oud* target = block();
        il::Var* a = tracked("a", c.type, 1);
        il::Var* l = tracked("l", il::type::kL4, 2);
        Gen* load = gen(b, kMove, {nullptr, a}, c.type);
        il::Std* x = value(load, c.type);
        gen(b, c.compare, {l, x, a}, c.type);
        Gen* branch = gen(b, c.branch, {target, l, zero(il::type::kL4)}, il::type::kL4);
        x->use_count = 1;
        MP_compare_branch_rewrite_unit(&unit_);
        EXPECT_EQ(branch->opcode, c.expected) << c.type << " " << c.compare;
        EXPECT_EQ(branch->type, c.type);
        EXPECT_EQ(branch->operand(2), x);
        EXPECT_EQ(branch->operand(3), a);
        EXPECT_EQ(x->use_count, 2);
        unit_.first_block = unit_.last_block = nullptr;
    }
}

TEST_F(BranchRewriteTest, FoldingRefusesUntrackedOrOverwrittenOperands) {
    struct Case {
        int a_id;
        int l_id;
        bool compare_reads_result;
        bool masked;
    };
    const Case cases[] = {{-1, 2, false, false}, {1, -1, false, false}, {1, 2, true, false}, {1, 2, false, true}};
    for (const Case& c : cases) {
        mpa_switches().branch_rewrite_mask = c.masked ? 0x08 : 0;
        Oud* b = block();
        Oud* target = block();
        il::Var* a = tracked("a", il::type::kI4, c.a_id);
        il::Var* l = tracked("l", il::type::kL4, c.l_id);
        gen(b, kLt, {l, c.compare_reads_result ? static_cast<il::Record*>(l) : a, a}, il::type::kI4);
        Gen* branch = gen(b, kBeq, {target, l, zero(il::type::kL4)}, il::type::kL4);
        MP_compare_branch_rewrite_unit(&unit_);
        EXPECT_EQ(branch->opcode, kBeq) << (&c - cases);
        EXPECT_EQ(branch->operand(2), l);
        unit_.first_block = unit_.last_block = nullptr;
    }
}

TEST_F(BranchRewriteTest, ASingleUseValueIsWrittenByItsProducer) {
    Oud* b = block();
    il::Var* k = tracked("k", il::type::kI4, 3);
    il::Var* j = tracked("j", il::type::kI4, 4);
    Gen* add = gen(b, kAdd, {nullptr, j, il::make_il_constant(il::type::kI4, 0, 1)}, il::type::kI4);
    il::Std* sum = value(add, il::type::kI4);
    gen(b, kMove, {k, sum}, il::type::kI4);
    sum->use_count = 1;
    MP_compare_branch_rewrite_unit(&unit_);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, kAdd, 177}));
    EXPECT_EQ(add->operand(1), k);
    EXPECT_EQ(sum->use_count, 0);
}

TEST_F(BranchRewriteTest, ForwardingNeedsOneUseAnAdjacentProducerAndATrackedResult) {
    struct Case {
        int uses;
        int result_id;
        bool gen_between;
    };
    const Case cases[] = {{2, 3, false}, {1, -1, false}, {1, 0, false}, {1, 3, true}};
    for (const Case& c : cases) {
        Oud* b = block();
        il::Var* k = tracked("k", il::type::kI4, c.result_id);
        il::Var* j = tracked("j", il::type::kI4, 4);
        Gen* add = gen(b, kAdd, {nullptr, j, j}, il::type::kI4);
        il::Std* sum = value(add, il::type::kI4);
        if (c.gen_between) gen(b, kMove, {j, il::make_il_constant(il::type::kI4, 0, 5)}, il::type::kI4);
        Gen* move = gen(b, kMove, {k, sum}, il::type::kI4);
        sum->use_count = static_cast<std::int16_t>(c.uses);
        EXPECT_FALSE(MP_forward_single_use_result(move)) << (&c - cases);
        EXPECT_EQ(add->operand(1), sum);
        unit_.first_block = unit_.last_block = nullptr;
    }
    // A value slot result may take a producer further back in the block.
    Oud* b = block();
    il::Var* j = tracked("j", il::type::kI4, 4);
    Gen* add = gen(b, kAdd, {nullptr, j, j}, il::type::kI4);
    il::Std* sum = value(add, il::type::kI4);
    gen(b, kMove, {j, il::make_il_constant(il::type::kI4, 0, 5)}, il::type::kI4);
    Gen* move = gen(b, kMove, {nullptr, sum}, il::type::kI4);
    il::Std* copy = value(move, il::type::kI4);
    sum->use_count = 1;
    EXPECT_TRUE(MP_forward_single_use_result(move));
    EXPECT_EQ(add->operand(1), copy);
    EXPECT_EQ(copy->definition(), add);
}

}  // namespace
}  // namespace rzq::opt
