// Function results bound at entry: the hidden result address and length of
// CHARACTER results, lowered from FE2's records of real sources.
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "lower/entry_setup.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

constexpr int kGetdaa = 113, kGetial = 117, kGetifa = 119, kGetifl = 121;
constexpr const char* kEntrySource =
    "function f(n)\ncharacter(len=4) f\ncharacter(len=4) e\ninteger n\nf = 'a'\nreturn\nentry e(n)\ne = 'b'\nend\n";

class ResultPrologueTest : public SourceLoweringFixture {
protected:
    // The GET operations of one block, in order.
    static std::vector<il::Gen*> gets(il::Oud* block) {
        std::vector<il::Gen*> out;
        for (il::Record* r = block ? block->begin : nullptr; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->opcode >= kGetdaa && g->opcode <= kGetifl) out.push_back(g);
        }
        return out;
    }
    static std::vector<int> codes(const std::vector<il::Gen*>& ops) { return opcodes(ops); }
};

struct ResultCase {
    const char* source;
    int optimization;
    std::vector<int> gets;  // of the unit's first block
    bool assumed_length;
};

class ResultPrologueCases : public ResultPrologueTest, public ::testing::WithParamInterface<ResultCase> {};

// The result address is the shared temporary the caller's hidden address
// fills; an assumed length takes the hidden length as its length.
TEST_P(ResultPrologueCases, CharacterResultsThroughTheHiddenWords) {
    const ResultCase& c = GetParam();
    block_.optimization_level = c.optimization;
    lowered_source(c.source);
    ASSERT_NE(unit, nullptr);
    std::vector<il::Gen*> ops = gets(unit->first_block);
    EXPECT_EQ(codes(ops), c.gets);
    il::Var* f = unit->result;
    ASSERT_NE(f, nullptr);
    ASSERT_NE(unit->result_address, nullptr);
    EXPECT_EQ(f->companion, unit->result_address);
    EXPECT_EQ(f->storage_class, il::storage_class::kDummy);
    EXPECT_TRUE(f->flags2 & kVar2ResultThroughAddress);
    for (il::Gen* g : ops) {
        if (g->opcode == kGetifa) {
            EXPECT_EQ(g->operand(1), unit->result_address);
        }
    }
    if (c.assumed_length) {
        ASSERT_NE(unit->result_length, nullptr);
        EXPECT_EQ(f->descriptor->size, unit->result_length);
        EXPECT_EQ(ops.back()->operand(1), unit->result_length);
    } else {
        EXPECT_EQ(unit->result_length, nullptr);
        EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(f->descriptor->size)), 8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ResultPrologueCases,
    ::testing::Values(
        ResultCase{"function f(x)\ncharacter(len=8) f\nreal x\nf = 'positive'\nend\n", 3, {kGetifa}, false},
        ResultCase{"function f(x)\ncharacter(len=8) f\nreal x\nf = 'positive'\nend\n", 0, {kGetdaa, kGetifa}, false},
        ResultCase{"function h(s)\ncharacter(*) h, s\nh = s\nend\n", 3, {kGetial, kGetifa, kGetifl}, true},
        ResultCase{"function h()\ncharacter*(*) h\nh = 'x'\nend\n", 3, {kGetifa, kGetifl}, true}));

// The dummies' arguments follow the hidden result address and length:
// argument positions from 3; hidden lengths and descriptor addresses keep
// their numbers among the dummies.
TEST_F(ResultPrologueTest, DummiesFollowTheHiddenResultWords) {
    block_.optimization_level = 0;
    lowered_source("function h(n, s)\ncharacter(*) h, s\ninteger n\nh = s(1:n)\nend\n");
    ASSERT_NE(unit, nullptr);
    std::vector<int> positions;
    il::Gen* length = nullptr;
    for (il::Gen* g : gets(unit->first_block)) {
        if (g->opcode == kGetdaa) positions.push_back(static_cast<il::Aae*>(g->operand(2))->position);
        if (g->opcode == kGetial) length = g;
    }
    EXPECT_EQ(positions, (std::vector<int>{3, 4}));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(length->operand(3))), 1);
}

// A REAL(16) result travels through a hidden address: the arguments start at 2.
TEST_F(ResultPrologueTest, DummiesFollowTheHiddenReal16ResultAddress) {
    block_.optimization_level = 0;
    lowered_source("function q(n, x)\nreal(16) q, x\ninteger n\nq = x * n\nend\n");
    ASSERT_NE(unit, nullptr);
    std::vector<int> positions;
    for (il::Gen* g : gets(unit->first_block))
        if (g->opcode == kGetdaa) positions.push_back(static_cast<il::Aae*>(g->operand(2))->position);
    EXPECT_EQ(positions, (std::vector<int>{2, 3}));
}

// A scalar numeric result gets no GET operation.
TEST_F(ResultPrologueTest, NumericResultHasNoHiddenWords) {
    block_.optimization_level = 3;
    lowered_source("real function g(x)\nreal x\ng = x\nend\n");
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(gets(unit->first_block).empty());
    EXPECT_EQ(unit->result_address, nullptr);
    EXPECT_EQ(unit->result->companion, nullptr);
}

// A length computed at entry makes the result a dynamic object, which is
// not built.
// A length computed from the dummies is the hidden length the caller passes.
TEST_F(ResultPrologueTest, ResultLengthComputedAtEntryIsTheHiddenLength) {
    block_.optimization_level = 3;
    lowered_source("function f(n)\ninteger n\ncharacter(len=n) f\nf = 'a'\nend\n");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(codes(gets(unit->first_block)), (std::vector<int>{kGetifa, kGetifl}));
    ASSERT_NE(unit->result_length, nullptr);
    EXPECT_EQ(unit->result->descriptor->size, unit->result_length);
    // The callers still find the expression.
    EXPECT_NE(result_length_expression(unit->result), nullptr);
}

// Each entry binds its result through the one result-address temporary.
TEST_F(ResultPrologueTest, EntriesShareTheResultAddress) {
    block_.optimization_level = 3;
    lowered_source(kEntrySource);
    ASSERT_NE(unit, nullptr);
    auto* e = static_cast<il::Sed*>(unit->entries);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(codes(gets(unit->first_block)), (std::vector<int>{kGetdaa, kGetifa}));
    std::vector<il::Gen*> ops = gets(e->block);
    ASSERT_EQ(codes(ops), (std::vector<int>{kGetdaa, kGetifa}));
    EXPECT_EQ(static_cast<il::Aae*>(ops[0]->operand(2))->position, 3);
    EXPECT_EQ(ops[1]->operand(1), unit->result_address);
    ASSERT_NE(e->result, nullptr);
    EXPECT_EQ(e->result->companion, unit->result_address);
    EXPECT_EQ(unit->result_length, nullptr);
}

// With a result of length `*` (FE2 refuses that beside ENTRY: the records
// are changed by hand), an entry of constant length reads the hidden length
// too, into the shared temporary; its own length stands.
TEST_F(ResultPrologueTest, ConstantLengthEntryBesideAnAssumedLengthResult) {
    block_.optimization_level = 3;
    compile(kEntrySource);
    ASSERT_NE(unit, nullptr);
    auto* e = static_cast<il::Sed*>(unit->entries);
    ASSERT_TRUE(e && e->result && unit->result);
    auto* assumed = static_cast<il::Ted*>(il::alloc_perm(sizeof(il::Ted)));
    *assumed = *unit->result->descriptor;
    assumed->flags |= scan::kTypeCopyPerEntity;
    assumed->size = nullptr;
    unit->result->descriptor = assumed;
    unit_context_.cud.first_unit = unit;
    fe3_run();
    std::vector<il::Gen*> primary = gets(unit->first_block);
    ASSERT_EQ(codes(primary), (std::vector<int>{kGetdaa, kGetifa, kGetifl}));
    ASSERT_NE(unit->result_length, nullptr);
    EXPECT_EQ(unit->result->descriptor->size, unit->result_length);
    std::vector<il::Gen*> ops = gets(e->block);
    ASSERT_EQ(codes(ops), (std::vector<int>{kGetdaa, kGetifa, kGetifl}));
    EXPECT_EQ(ops[1]->operand(1), unit->result_address);
    EXPECT_EQ(ops[2]->operand(1), unit->result_length);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(e->result->descriptor->size)), 4);
}

// The caller passes a buffer of the length it declares and that length,
// by value, ahead of the arguments; the buffer is the reference's value.
TEST_F(ResultPrologueTest, CallerPassesItsBufferAndLengthFirst) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops = lowered_body("character(len=8) f, c\nexternal f\nreal x", "c = f(x)");
    il::Gen* call = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe) call = g;
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->operand(1), nullptr);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 3);
    auto* buffer = static_cast<il::Aae*>(list->words[0]);
    auto* length = static_cast<il::Aae*>(buffer->link);
    auto* x = static_cast<il::Aae*>(length->link);
    ASSERT_EQ(buffer->value->kind, il::kind::kVar);
    EXPECT_EQ(buffer->value->type, il::type::kChar);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(static_cast<il::Var*>(buffer->value)->descriptor->size)), 8);
    EXPECT_EQ(buffer->position, 1);
    EXPECT_FALSE(buffer->flags & 0x01);
    ASSERT_EQ(length->value->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(length->value)), 8);
    EXPECT_EQ(length->position, 2);
    EXPECT_TRUE(length->flags & 0x01);  // by value
    EXPECT_EQ(x->value, named("X"));
    EXPECT_EQ(x->position, 3);
    // The assignment copies from the buffer.
    bool copied = false;
    for (il::Gen* g : ops) {
        if (g->opcode == opc::kCallpe) continue;
        for (int i = 1; i <= 3; ++i)
            copied = copied || (g->operand(i) && il::is_lgs_kind(g->operand(i)->kind) &&
                                g->operand(i)->link == buffer->value);
    }
    EXPECT_TRUE(copied);
}

}  // namespace
}  // namespace rzq::lower::testing
