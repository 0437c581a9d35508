// Array, POINTER, ALLOCATABLE, COMPLEX and derived-type function results:
// the caller's area of a result of constant bounds or of bounds from the
// dummies (the function's prologue and exit, and the caller's reference),
// the hidden result address of COMPLEX and derived results, the descriptor
// a POINTER result returns, and the forms that stop, lowered from FE2's
// records of real sources.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "lower/control_flow.h"
#include "lower/entry_setup.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

constexpr int kGetdaa = 113, kGetifa = 119, kGetifl = 121, kPutstr = 143;

class FunctionResultTest : public SourceLoweringFixture {
protected:
    static std::vector<il::Gen*> block_ops(il::Oud* block) {
        std::vector<il::Gen*> out;
        for (il::Record* r = block ? block->begin : nullptr; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->opcode != opc::kSid && g->opcode != opc::kEfu) out.push_back(g);
        }
        return out;
    }
    static il::Oud* exit_block(il::Pud* u) { return u ? u->exit_block : nullptr; }
    // The unit's last CALLPE of a unit of the file, or null.
    il::Gen* last_unit_call() const {
        il::Gen* call = nullptr;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Gen* g : block_ops(b))
                if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kPud) call = g;
        return call;
    }
    void compiled(const std::string& source) {
        compile(source);
        ASSERT_NE(unit, nullptr);
        unit_context_.cud.first_unit = unit;
    }
};

struct CallerAreaCase {
    const char* source;
    int optimization;
    bool caller_area;
};

class CallerAreaCases : public FunctionResultTest, public ::testing::WithParamInterface<CallerAreaCase> {};

// A result of constant bounds is the caller's area: GETIFA of the hidden
// result address into the shared temporary, the result reached through it,
// the dummies' arguments from position 2, and nothing returned at the exit.
TEST_P(CallerAreaCases, ConstantBoundArrayResultIsTheCallersArea) {
    const CallerAreaCase& c = GetParam();
    block_.optimization_level = c.optimization;
    lowered_source(c.source);
    ASSERT_NE(unit, nullptr);
    il::Var* f = unit->result;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(constant_bound_result(f), c.caller_area);
    EXPECT_EQ(hidden_result_words(unit), c.caller_area ? 1 : 0);
    std::vector<int> positions;
    int getifa = 0;
    for (il::Gen* g : block_ops(unit->first_block)) {
        if (g->opcode == kGetdaa) positions.push_back(static_cast<il::Aae*>(g->operand(2))->position);
        if (g->opcode == kGetifa) {
            ++getifa;
            EXPECT_EQ(g->operand(1), unit->result_address);
        }
        EXPECT_NE(g->opcode, kGetifl);
    }
    EXPECT_EQ(getifa, 1);
    if (c.optimization == 0) {
        EXPECT_EQ(positions, (std::vector<int>{2}));
    }
    ASSERT_NE(unit->result_address, nullptr);
    EXPECT_EQ(f->companion, unit->result_address);
    EXPECT_TRUE(f->flags2 & kVar2ResultThroughAddress);
    EXPECT_TRUE(unit->frame_flags & il::pud_frame::kHiddenResult);
    std::vector<il::Gen*> exit = block_ops(exit_block(unit));
    ASSERT_EQ(opcodes(exit), (std::vector<int>{opc::kReturn}));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CallerAreaCases,
    ::testing::Values(
        CallerAreaCase{"function f(n)\ninteger n\ninteger f(0:3)\nf(0) = n\nend\n", 0, true},
        CallerAreaCase{"function f(n)\ninteger n\ninteger f(0:3)\nf(0) = n\nend\n", 3, true},
        CallerAreaCase{"function f(x)\nreal x\nreal f(2,3)\nf(2,3) = x\nend\n", 0, true},
        CallerAreaCase{"function f(x)\nreal x\nlogical, dimension(4) :: f\nf(1) = x > 0\nend\n", 0, true}));

// The caller makes a temporary of the result's shape and passes it first;
// the call has no result operand, and the temporary is the reference's
// value (the I/O item prints it).
TEST_F(FunctionResultTest, CallerPassesItsTemporaryFirst) {
    block_.optimization_level = 3;
    lowered_source(
        "program p\ninteger k\nk = 2\nprint *, f(k)\ncontains\nfunction f(n)\ninteger n\ninteger f(-1:2)\n"
        "f(0) = n\nend function\nend program\n");
    ASSERT_NE(unit, nullptr);
    il::Gen* call = last_unit_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->operand(1), nullptr);
    EXPECT_EQ(call->type, 0);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 2);
    auto* area = static_cast<il::Aae*>(list->words[0]);
    auto* n = static_cast<il::Aae*>(area->link);
    ASSERT_EQ(area->value->kind, il::kind::kVar);
    auto* temporary = static_cast<il::Var*>(area->value);
    EXPECT_EQ(temporary->type, il::type::kI4);
    EXPECT_EQ(area->position, 1);
    EXPECT_FALSE(area->flags & 0x01);
    const front::Ard* ard = front::array_of(temporary);
    ASSERT_NE(ard, nullptr);
    ASSERT_EQ(ard->rank, 1);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(ard->szd->extents[0])), 4);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(ard->total_size)), 16);
    EXPECT_EQ(n->value, named("K"));
    EXPECT_EQ(n->position, 2);
}

// CHARACTER elements: the function's length follows the area, by value,
// and the function's dummies follow both hidden words.
TEST_F(FunctionResultTest, CharacterElementsPassTheirLengthBehindTheArea) {
    block_.optimization_level = 0;
    lowered_source(
        "program p\nprint *, w(2)\ncontains\nfunction w(n)\ninteger n\ncharacter(len=5) w(3)\n"
        "w(1) = 'x'\nend function\nend program\n");
    il::Gen* call = last_unit_call();
    ASSERT_NE(call, nullptr);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 3);
    auto* area = static_cast<il::Aae*>(list->words[0]);
    auto* length = static_cast<il::Aae*>(area->link);
    auto* n = static_cast<il::Aae*>(length->link);
    EXPECT_EQ(area->value->type, il::type::kChar);
    EXPECT_FALSE(area->flags & 0x01);
    ASSERT_EQ(length->value->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(length->value)), 5);
    EXPECT_EQ(length->position, 2);
    EXPECT_TRUE(length->flags & 0x01);
    EXPECT_EQ(n->position, 3);
    auto* callee = static_cast<il::Pud*>(call->operand(2));
    EXPECT_EQ(hidden_result_words(callee), 2);
    int getifa = 0;
    for (il::Gen* g : block_ops(callee->first_block)) {
        if (g->opcode == kGetdaa) {
            EXPECT_EQ(static_cast<il::Aae*>(g->operand(2))->position, 3);
        }
        if (g->opcode == kGetifa) ++getifa;
        EXPECT_NE(g->opcode, kGetifl);
    }
    EXPECT_EQ(getifa, 1);
}

// A POINTER result is its descriptor (3 + 4 x rank address words), which
// the exit returns whole; the prologue reads nothing.
TEST_F(FunctionResultTest, PointerResultFillsTheCallersDescriptor) {
    block_.optimization_level = 3;
    lowered_source("function f(n)\ninteger n\nreal, pointer :: f(:,:)\nreturn\nend\n");
    ASSERT_NE(unit, nullptr);
    il::Var* f = unit->result;
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->companion, nullptr);
    EXPECT_FALSE(constant_bound_result(f));
    // The caller's descriptor's address comes first.
    EXPECT_EQ(hidden_result_words(unit), 1);
    ASSERT_NE(unit->result_address, nullptr);
    int getifa = 0;
    for (il::Gen* g : block_ops(unit->first_block)) getifa += g->opcode == kGetifa && g->operand(1) == unit->result_address;
    EXPECT_EQ(getifa, 1);
    // The exit stores the result's 3 + 4 x 2 words through that address.
    int stores = 0;
    std::vector<il::Gen*> exit = block_ops(exit_block(unit));
    for (il::Gen* g : exit) {
        EXPECT_NE(g->opcode, kPutstr);
        stores += g->opcode == opc::kStore;
    }
    EXPECT_EQ(stores, 3 + 4 * 2);
    ASSERT_FALSE(exit.empty());
    EXPECT_EQ(exit.back()->opcode, opc::kReturn);
}

// A POINTER CHARACTER result whose length is an expression of the dummies:
// the caller computes the length from the actuals and passes it by value
// behind its descriptor; the callee reads both hidden words and takes the
// hidden length as the result's.
TEST_F(FunctionResultTest, PointerCharacterResultPassesItsLengthBehindTheDescriptor) {
    block_.optimization_level = 0;
    lowered_source(
        "program p\nprint *, size(w(2))\ncontains\nfunction w(n)\ninteger n\n"
        "character(len=n+1), pointer :: w(:)\nallocate(w(n))\nend function\nend program\n");
    il::Gen* call = last_unit_call();
    ASSERT_NE(call, nullptr);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 3);
    auto* descriptor = static_cast<il::Aae*>(list->words[0]);
    auto* length = static_cast<il::Aae*>(descriptor->link);
    auto* n = static_cast<il::Aae*>(length->link);
    EXPECT_EQ(descriptor->position, 1);
    EXPECT_FALSE(descriptor->flags & 0x01);
    ASSERT_EQ(length->value->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(length->value)), 3);
    EXPECT_EQ(length->position, 2);
    EXPECT_TRUE(length->flags & 0x01);
    EXPECT_EQ(n->position, 3);
    auto* callee = static_cast<il::Pud*>(call->operand(2));
    EXPECT_EQ(hidden_result_words(callee), 2);
    int getifa = 0, getifl = 0;
    for (il::Gen* g : block_ops(callee->first_block)) {
        if (g->opcode == kGetdaa) {
            EXPECT_EQ(static_cast<il::Aae*>(g->operand(2))->position, 3);
        }
        getifa += g->opcode == kGetifa;
        getifl += g->opcode == kGetifl && g->operand(1) == callee->result_length;
    }
    EXPECT_EQ(getifa, 1);
    EXPECT_EQ(getifl, 1);
    ASSERT_NE(callee->result, nullptr);
    ASSERT_NE(callee->result_length, nullptr);
    EXPECT_EQ(callee->result->descriptor->size, callee->result_length);
}

// A result whose bounds are dummies is the caller's area too: the bounds
// are computed at entry, the result reached through the hidden address.
TEST_F(FunctionResultTest, AdjustableArrayResultIsTheCallersArea) {
    block_.optimization_level = 0;
    lowered_source("function f(m, n)\ninteger m, n\ninteger f(m, 2:n)\nf(1, 2) = n\nend\n");
    ASSERT_NE(unit, nullptr);
    il::Var* f = unit->result;
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(constant_bound_result(f));
    EXPECT_TRUE(adjustable_result(f, unit));
    EXPECT_EQ(hidden_result_words(unit), 1);
    std::vector<int> positions;
    int getifa = 0;
    for (il::Gen* g : block_ops(unit->first_block)) {
        if (g->opcode == kGetdaa) positions.push_back(static_cast<il::Aae*>(g->operand(2))->position);
        if (g->opcode == kGetifa) ++getifa;
    }
    EXPECT_EQ(getifa, 1);
    EXPECT_EQ(positions, (std::vector<int>{2, 3}));
    EXPECT_EQ(f->companion, unit->result_address);
    EXPECT_EQ(opcodes(block_ops(exit_block(unit))), (std::vector<int>{opc::kReturn}));
}

// CHARACTER elements of a constant length with bounds from the dummies:
// the caller's area too, the constant length passed behind it (never read
// by the callee), the dummies from position 3.
TEST_F(FunctionResultTest, CharacterResultOfBoundsFromTheDummiesIsTheCallersArea) {
    block_.optimization_level = 0;
    lowered_source(
        "program p\nprint *, w(2)\ncontains\nfunction w(n)\ninteger n\ncharacter(len=5) w(n)\n"
        "w(1) = 'x'\nend function\nend program\n");
    il::Gen* call = last_unit_call();
    ASSERT_NE(call, nullptr);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 3);
    auto* area = static_cast<il::Aae*>(list->words[0]);
    auto* length = static_cast<il::Aae*>(area->link);
    EXPECT_EQ(area->value->type, il::type::kChar);
    ASSERT_EQ(length->value->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(length->value)), 5);
    EXPECT_TRUE(length->flags & 0x01);
    EXPECT_EQ(static_cast<il::Aae*>(length->link)->position, 3);
    auto* callee = static_cast<il::Pud*>(call->operand(2));
    EXPECT_FALSE(constant_bound_result(callee->result));
    EXPECT_TRUE(adjustable_result(callee->result, callee));
    EXPECT_EQ(hidden_result_words(callee), 2);
    int getifa = 0;
    for (il::Gen* g : block_ops(callee->first_block)) {
        getifa += g->opcode == kGetifa;
        EXPECT_NE(g->opcode, kGetifl);
    }
    EXPECT_EQ(getifa, 1);
    EXPECT_EQ(callee->result->companion, callee->result_address);
}

// A length from the dummies as well: the caller computes it from the
// actuals and passes it behind its area (allocated for the statement, its
// size not constant); the callee computes its own from the dummies, and its
// length expression stays for later callers.
TEST_F(FunctionResultTest, CharacterResultOfLengthAndBoundsFromTheDummiesIsTheCallersArea) {
    block_.optimization_level = 0;
    lowered_source(
        "program p\ninteger k\ncharacter(len=3) c(2)\nk = 3\nc = w(k, 2)\nc(1:1) = w(1, k - 2)\ncontains\n"
        "function w(m, n)\n"
        "integer m, n\ncharacter(len=m+1) w(n)\nw(1) = 'x'\nend function\nend program\n");
    std::vector<il::Gen*> calls;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Gen* g : block_ops(b))
            if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kPud) calls.push_back(g);
    ASSERT_EQ(calls.size(), 2u);
    // The first length is computed from K, the second folds to 2.
    for (il::Gen* call : calls) {
        auto* list = static_cast<il::Aad*>(call->operand(3));
        ASSERT_EQ(list->count, 4);
        auto* area = static_cast<il::Aae*>(list->words[0]);
        auto* length = static_cast<il::Aae*>(area->link);
        EXPECT_NE(area->value->kind, il::kind::kVar);  // the allocated storage's address
        if (call == calls[0]) {
            EXPECT_NE(length->value->kind, il::kind::kCnt);
        } else {
            ASSERT_EQ(length->value->kind, il::kind::kCnt);
            EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(length->value)), 2);
        }
        EXPECT_EQ(length->position, 2);
        EXPECT_TRUE(length->flags & 0x01);
        EXPECT_EQ(static_cast<il::Aae*>(length->link)->position, 3);
    }
    auto* callee = static_cast<il::Pud*>(calls[0]->operand(2));
    EXPECT_TRUE(adjustable_result(callee->result, callee));
    EXPECT_EQ(hidden_result_words(callee), 2);
    int getifa = 0;
    for (il::Gen* g : block_ops(callee->first_block)) {
        getifa += g->opcode == kGetifa;
        EXPECT_NE(g->opcode, kGetifl);
    }
    EXPECT_EQ(getifa, 1);
    EXPECT_NE(result_length_expression(callee->result), nullptr);
}

// A length from the dummies with constant bounds, or with bounds of
// expressions of them: the caller's area, with both hidden words.
TEST_F(FunctionResultTest, CharacterResultOfALengthFromTheDummiesIsTheCallersArea) {
    for (const char* source : {"function f(k)\ninteger k\ncharacter(len=k) f(3)\nf(1) = 'a'\nend\n",
                               "function f(s, n)\ncharacter(len=*) s\ninteger n\n"
                               "character(len=len(s)*2) f(2, n+1)\nf(1, 1) = s\nend\n"}) {
        SCOPED_TRACE(source);
        lowered_source(source);
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(constant_bound_result(unit->result));
        EXPECT_TRUE(adjustable_result(unit->result, unit));
        EXPECT_EQ(hidden_result_words(unit), 2);
    }
}

// A CHARACTER result of bounds from the dummies and a length of a COMMON
// member: the caller's area as well.
TEST_F(FunctionResultTest, CharacterResultOfALengthFromACommonMemberIsTheCallersArea) {
    lowered_source("function f(n)\ninteger n, k\ncommon /c/ k\ncharacter(len=k) f(n)\nf(1) = 'a'\nend\n");
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(adjustable_result(unit->result, unit));
}

// Bounds that are expressions of the dummies (operations, inquiries of a
// dummy array) are the caller's area as well: it computes them from the
// actuals.
TEST_F(FunctionResultTest, ResultOfBoundExpressionsOfTheDummiesIsTheCallersArea) {
    for (const char* source : {"function f(n)\ninteger n\ninteger f(n+1)\nf(1) = n\nend\n",
                               "function f(n)\ninteger n\ninteger f(-n:2*(n-1))\nf(0) = n\nend\n",
                               "function f(v)\ninteger v(:, :)\ninteger f(size(v, 2), size(v))\nf(1, 1) = 1\nend\n"}) {
        SCOPED_TRACE(source);
        lowered_source(source);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(adjustable_result(unit->result, unit));
        EXPECT_EQ(hidden_result_words(unit), 1);
    }
}

// Bounds reading a whole adjustable dummy array, a vector subscript built
// by an implied DO, or a PURE function of the dummies are the caller's area
// too: it computes them over the actuals.
TEST_F(FunctionResultTest, ResultOfBoundsOverArraysAndSpecificationFunctionsIsTheCallersArea) {
    for (const char* source :
         {"function f(v, n)\ninteger n, v(n)\ninteger f(sum(v))\nf(1) = n\nend\n",
          "function f(v, n)\ninteger n, v(:), i\ninteger f(sum(v((/ (i, i = 1, n) /))))\nf(1) = n\nend\n",
          "function f(n)\ninteger n\ninterface\npure integer function g(k)\ninteger, intent(in) :: k\n"
          "end function\nend interface\ninteger f(g(n))\nf(1) = n\nend\n"}) {
        SCOPED_TRACE(source);
        lowered_source(source);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(adjustable_result(unit->result, unit));
        EXPECT_EQ(hidden_result_words(unit), 1);
    }
}

// Bounds naming COMMON members are the caller's area too: the caller
// reads its own members of the block at the same offsets.
TEST_F(FunctionResultTest, ResultOfBoundsFromCommonMembersIsTheCallersArea) {
    for (const char* source : {"function f(n)\ninteger n, k\ncommon /c/ k\ninteger f(k+n)\nf(1) = n\nend\n",
                               "function f(n)\ninteger n, k\ncommon /c/ k\ninteger f(k)\nf(1) = n\nend\n"}) {
        SCOPED_TRACE(source);
        lowered_source(source);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(adjustable_result(unit->result, unit));
        EXPECT_EQ(hidden_result_words(unit), 1);
    }
}

// A reference of a POINTER function passes a descriptor of the result's rank first.
TEST_F(FunctionResultTest, ReferenceToAPointerResultPassesTheCallersDescriptor) {
    std::vector<il::Gen*> ops = lowered_source("program p\nprint *, f(2)\ncontains\nfunction f(n)\ninteger n\n"
                                               "integer, pointer :: f\nreturn\nend function\nend program\n");
    il::Gen* call = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kPud) call = g;
    ASSERT_NE(call, nullptr);
    auto* first = static_cast<il::Aae*>(static_cast<il::Aad*>(call->operand(3))->words[0]);
    EXPECT_EQ(first->position, 1);
    ASSERT_EQ(first->value->kind, il::kind::kVar);
    auto* descriptor = static_cast<il::Var*>(first->value);
    EXPECT_TRUE(descriptor->flags2 & front::kVar2DescriptorObject);
    EXPECT_NE(front::word_record_component(descriptor, 2), nullptr);
    EXPECT_EQ(front::word_record_component(descriptor, 3), nullptr);
}

// Every entry of a unit whose results have constant bounds binds its own
// result to the one hidden result address; no exit returns anything.
TEST_F(FunctionResultTest, EntriesShareTheCallersArea) {
    block_.optimization_level = 3;
    lowered_source("function f(n)\ninteger n\ninteger f(3), g(3)\nf(1) = n\nreturn\nentry g(n)\ng(1) = -n\nend\n");
    ASSERT_NE(unit, nullptr);
    auto* e = static_cast<il::Sed*>(unit->entries);
    ASSERT_TRUE(e && e->result && unit->result_address);
    for (il::Oud* block : {unit->first_block, e->block}) {
        int getifa = 0;
        for (il::Gen* g : block_ops(block))
            if (g->opcode == kGetifa && g->operand(1) == unit->result_address) ++getifa;
        EXPECT_EQ(getifa, 1);
    }
    EXPECT_EQ(unit->result->companion, unit->result_address);
    EXPECT_EQ(e->result->companion, unit->result_address);
    for (il::Oud* block : {exit_block(unit), e->return_block})
        EXPECT_EQ(opcodes(block_ops(block)), (std::vector<int>{opc::kReturn}));
}

// A COMPLEX or derived-type result is stored by the callee through the
// hidden result address: the dummies follow it, the exit returns nothing,
// and the caller passes its temporary first and makes a call without a
// result operand.
struct AddressResultCase {
    const char* type;
    const char* value;
    int type_code;
};

class AddressResults : public FunctionResultTest, public ::testing::WithParamInterface<AddressResultCase> {};

TEST_P(AddressResults, StoredThroughTheHiddenAddress) {
    const AddressResultCase& c = GetParam();
    block_.optimization_level = 0;
    lowered_source(std::string("program p\ntype t\ninteger a, b\nend type\n") + c.type + " v\ninteger k\nk = 1\n" +
                   "v = f(k)\ncontains\nfunction f(n)\ninteger n\n" + c.type + " f\nf = " + c.value +
                   "\nend function\nend program\n");
    ASSERT_NE(unit, nullptr);
    il::Gen* call = last_unit_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->operand(1), nullptr);
    EXPECT_EQ(call->type, 0);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 2);
    auto* area = static_cast<il::Aae*>(list->words[0]);
    ASSERT_EQ(area->value->kind, il::kind::kVar);
    EXPECT_EQ(area->value->type, c.type_code);
    EXPECT_FALSE(area->flags & 0x01);
    EXPECT_EQ(static_cast<il::Aae*>(area->link)->value, named("K"));
    EXPECT_EQ(static_cast<il::Aae*>(area->link)->position, 2);
    auto* callee = static_cast<il::Pud*>(call->operand(2));
    EXPECT_TRUE(result_in_callers_storage(callee->result));
    EXPECT_EQ(hidden_result_words(callee), 1);
    int getifa = 0;
    for (il::Gen* g : block_ops(callee->first_block)) {
        if (g->opcode == kGetdaa) {
            EXPECT_EQ(static_cast<il::Aae*>(g->operand(2))->position, 2);
        }
        if (g->opcode == kGetifa) ++getifa;
    }
    EXPECT_EQ(getifa, 1);
    EXPECT_EQ(callee->result->companion, callee->result_address);
    EXPECT_EQ(opcodes(block_ops(exit_block(callee))), (std::vector<int>{opc::kReturn}));
}

INSTANTIATE_TEST_SUITE_P(Types, AddressResults,
                         ::testing::Values(AddressResultCase{"complex", "(1.0, 2.0)", il::type::kC8},
                                           AddressResultCase{"complex(8)", "(1d0, 2d0)", il::type::kC16},
                                           AddressResultCase{"complex(16)", "(1q0, 2q0)", il::type::kC32},
                                           AddressResultCase{"type(t)", "t(n, 2)", il::type::kStruct}));

struct ComplexArrayResultCase {
    const char* type;
    const char* bounds;
    int type_code;
    std::int64_t extent;  // the temporary's extent, -1 when computed from the actual
};

class ComplexArrayResults : public FunctionResultTest,
                            public ::testing::WithParamInterface<ComplexArrayResultCase> {};

// A COMPLEX array result is the caller's area as the other numeric ones
// are: a COMPLEX temporary of the result's shape passed first, the actual
// after it, and the reference's value the temporary's elements.
TEST_P(ComplexArrayResults, CallerPassesAComplexTemporaryFirst) {
    const ComplexArrayResultCase& c = GetParam();
    const std::string type = c.type;
    lowered_source("program p\n" + type + " z(3)\ninteger k\nk = 3\nz = 2 * f(k)\ncontains\nfunction f(n)\n"
                   "integer n\n" + type + " f(" + c.bounds + ")\nf = n\nend function\nend program\n");
    ASSERT_NE(unit, nullptr);
    il::Gen* call = last_unit_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->operand(1), nullptr);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 2);
    auto* area = static_cast<il::Aae*>(list->words[0]);
    EXPECT_EQ(area->position, 1);
    EXPECT_EQ(static_cast<il::Aae*>(area->link)->value, named("K"));
    EXPECT_EQ(static_cast<il::Aae*>(area->link)->position, 2);
    if (c.extent < 0) return;  // allocated for the statement: its data address goes first
    ASSERT_EQ(area->value->kind, il::kind::kVar);
    auto* temporary = static_cast<il::Var*>(area->value);
    EXPECT_EQ(temporary->type, c.type_code);
    const front::Ard* ard = front::array_of(temporary);
    ASSERT_NE(ard, nullptr);
    ASSERT_EQ(ard->rank, 1);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(ard->szd->extents[0])), c.extent);
    auto* callee = static_cast<il::Pud*>(call->operand(2));
    EXPECT_EQ(hidden_result_words(callee), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, ComplexArrayResults,
                         ::testing::Values(ComplexArrayResultCase{"complex", "3", il::type::kC8, 3},
                                           ComplexArrayResultCase{"complex(8)", "0:2", il::type::kC16, 3},
                                           ComplexArrayResultCase{"complex", "n", il::type::kC8, -1},
                                           ComplexArrayResultCase{"complex(8)", "n", il::type::kC16, -1}));

// A constructor item that is an array result of bounds from the dummies:
// the constructor's element count comes from the actuals, so the function
// is called once, to store the elements.
TEST_F(FunctionResultTest, ConstructorItemResultIsCountedWithoutACall) {
    const std::pair<const char*, const char*> forms[] = {{"real", "1.0"}, {"complex", "(1.0, 0.0)"}};
    for (const auto& [type, scalar] : forms) {
        SCOPED_TRACE(type);
        const std::string t = type;
        lowered_source("program p\n" + t + " z(3)\ninteger k\nk = 2\nz = (/ f(k), f(k - 2), " + scalar +
                       " /)\ncontains\nfunction f(n)\ninteger n\n" + t + " f(n)\nf = n\nend function\n"
                       "end program\n");
        ASSERT_NE(unit, nullptr);
        int calls = 0;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Gen* g : block_ops(b))
                if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kPud) ++calls;
        EXPECT_EQ(calls, 2);
    }
}

// A POINTER result stays a descriptor result, not one through the address:
// its one hidden word is the caller's descriptor.
TEST_F(FunctionResultTest, PointerComplexResultIsNotThroughTheAddress) {
    lowered_source("function f(n)\ninteger n\ncomplex, pointer :: f\nreturn\nend\n");
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(result_in_callers_storage(unit->result));
    EXPECT_EQ(hidden_result_words(unit), 1);
    std::vector<il::Gen*> exit = block_ops(exit_block(unit));
    const int stores = static_cast<int>(std::count_if(exit.begin(), exit.end(),
                                                      [](il::Gen* g) { return g->opcode == opc::kStore; }));
    EXPECT_EQ(stores, 2);  // a scalar pointer's two descriptor words
}
}  // namespace
}  // namespace rzq::lower::testing
