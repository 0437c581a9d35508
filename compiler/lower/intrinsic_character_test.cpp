// Character intrinsic calls lowered from FE2's records of real sources: the
// arguments by address, the added ones, the hidden lengths, the result
// temporaries and the parameter blocks of TRIM and REPEAT.
#include <cstring>
#include <string>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/fatal_test_util.h"
#include "front/const/services.h"
#include "front/sema/intrinsic_references.h"
#include "il/memory_pool.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/intrinsic_character.h"
#include "lower/lower_test_util.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class CharacterIntrinsicTest : public SourceLoweringFixture {
protected:
    static constexpr const char* kDeclarations =
        "character(len=8) :: s, t\ncharacter(len=3) :: set\ncharacter(len=2) :: ab\n"
        "integer :: j\nlogical :: back, l\nlogical(1) :: back1";
    // The statement's one call.
    il::Gen* call_of(const std::string& statement) {
        ops_ = lowered_body(kDeclarations, statement);
        il::Gen* call = nullptr;
        for (il::Gen* g : ops_)
            if (g->opcode == opc::kCallpe) {
                EXPECT_EQ(call, nullptr) << "one call";
                call = g;
            }
        EXPECT_NE(call, nullptr);
        return call;
    }
    static std::uint32_t routine_code(il::Gen* call) {
        const il::Record* r = call->operand(2);
        if (r && r->kind == il::kind::kInd) return static_cast<const il::Ind*>(r)->key;
        if (r && r->kind == il::kind::kLbd) return static_cast<const il::Lbd*>(r)->key;
        return 0;
    }
    static std::vector<const il::Aae*> items(il::Gen* call) {
        std::vector<const il::Aae*> out;
        const il::Record* list = call->operand(3);
        EXPECT_TRUE(list && list->kind == il::kind::kAad);
        if (!list || list->kind != il::kind::kAad) return out;
        for (auto* e = static_cast<const il::Aae*>(static_cast<const il::Aad*>(list)->words[0]); e;
             e = static_cast<const il::Aae*>(static_cast<const void*>(e->link)))
            out.push_back(e);
        return out;
    }
    // The constant values of the hidden lengths (-1 for one that is not constant).
    static std::vector<std::int64_t> lengths(il::Gen* call) {
        std::vector<std::int64_t> out;
        const auto* list = static_cast<const il::Aad*>(call->operand(3));
        const auto* l = static_cast<const il::Esd*>(list->words[2]);
        if (!l) return out;
        EXPECT_EQ(l->list_kind, 4);
        for (int i = 0; i < l->argument_count; ++i) {
            const il::EsdEntry& e = const_cast<il::Esd*>(l)->entries()[i];
            EXPECT_EQ(e.kind, 2);  // by value
            out.push_back(constant(e.operand));
        }
        return out;
    }
    static std::int64_t constant(const il::Record* r) {
        return r && r->kind == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(r)) : -1;
    }
    // The variable an operand names (its base), or the record itself.
    static const il::Record* base_of(const il::Record* r) {
        if (r && il::is_lgs_kind(r->kind)) return static_cast<const il::Lgs*>(r)->link;
        return r;
    }
    std::vector<il::Gen*> ops_;
};

TEST_F(CharacterIntrinsicTest, SearchesPassBackAndTheTwoLengths) {
    struct Case {
        const char* statement;
        std::uint32_t routine;
        std::size_t count;          // items
        std::int64_t back;          // the constant BACK, -1 for a variable
        std::vector<std::int64_t> lengths;
    };
    const Case cases[] = {
        {"j = index(s, 'ab')", 166, 3, 0, {8, 2}},
        {"j = index(s, ab, .true.)", 166, 3, 1, {8, 2}},
        {"j = scan(s, set)", 173, 5, 0, {8, 3}},
        {"j = scan(s, set, back)", 173, 5, -1, {8, 3}},
        {"j = verify(s, ab, back)", 175, 5, -1, {8, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        il::Gen* call = call_of(c.statement);
        if (!call) continue;
        EXPECT_EQ(routine_code(call), c.routine);
        std::vector<const il::Aae*> a = items(call);
        ASSERT_EQ(a.size(), c.count);
        for (const il::Aae* e : a) EXPECT_FALSE(e->flags & 0x01);  // by address
        EXPECT_EQ(base_of(a[0]->value), named("S"));
        if (c.back >= 0) EXPECT_EQ(constant(a[2]->value), c.back);
        else EXPECT_EQ(base_of(a[2]->value), named("BACK"));
        if (c.count == 5) {
            EXPECT_EQ(constant(a[3]->value), 1);   // BACK is present
            EXPECT_EQ(constant(a[4]->value), 16);  // as LOGICAL(4)
        }
        EXPECT_EQ(lengths(call), c.lengths);
        EXPECT_TRUE(numbers().empty());  // the library exports the entry
    }
}

TEST_F(CharacterIntrinsicTest, ABackOfAnotherKindIsPassedAsLogical4) {
    il::Gen* call = call_of("j = index(s, ab, back1)");
    ASSERT_NE(call, nullptr);
    std::vector<const il::Aae*> a = items(call);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(value_type_of(a[2]->value), il::type::kL4);
    EXPECT_NE(base_of(a[2]->value), named("BACK1"));
}

TEST_F(CharacterIntrinsicTest, LenTrimAndTheLexicalComparisons) {
    struct Case {
        const char* statement;
        std::uint32_t routine;
        std::vector<std::int64_t> lengths;
    };
    const Case cases[] = {
        {"j = len_trim(s)", 169, {8}}, {"l = lge(s, ab)", 176, {8, 2}}, {"l = lgt(ab, s)", 178, {2, 8}},
        {"l = lle(s, t)", 180, {8, 8}}, {"l = llt(set, 'xy')", 182, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        il::Gen* call = call_of(c.statement);
        if (!call) continue;
        EXPECT_EQ(routine_code(call), c.routine);
        EXPECT_EQ(items(call).size(), c.lengths.size());
        EXPECT_EQ(lengths(call), c.lengths);
        ASSERT_NE(call->operand(1), nullptr);  // the result value
        EXPECT_EQ(call->operand(1)->type, c.routine == 169 ? il::type::kI4 : il::type::kL4);
    }
}

TEST_F(CharacterIntrinsicTest, AdjustCallsFillATemporaryOfTheArgumentsLength) {
    for (const char* statement : {"t = adjustl(s)", "t = adjustr(s)"}) {
        SCOPED_TRACE(statement);
        il::Gen* call = call_of(statement);
        if (!call) continue;
        EXPECT_EQ(routine_code(call), std::strstr(statement, "adjustl") ? 801u : 802u);
        std::vector<const il::Aae*> a = items(call);
        ASSERT_EQ(a.size(), 3u);
        // The result temporary, its length by value, then STRING.
        const il::Record* result = base_of(a[0]->value);
        ASSERT_TRUE(result && result->kind == il::kind::kVar);
        EXPECT_NE(result, named("S"));
        EXPECT_NE(result, named("T"));
        EXPECT_EQ(result->type, il::type::kChar);
        EXPECT_TRUE(a[1]->flags & 0x01);
        EXPECT_EQ(base_of(a[2]->value), named("S"));
        EXPECT_EQ(lengths(call), (std::vector<std::int64_t>{8}));
        EXPECT_EQ(call->operand(1), nullptr);  // stored, not returned
    }
}

TEST_F(CharacterIntrinsicTest, TrimAndRepeatFillAParameterBlock) {
    struct Case {
        const char* statement;
        std::uint32_t routine;
        std::vector<int> kinds;  // 1 by address, 2 by value
        std::int64_t second;     // REPEAT: the constant result length
    };
    const Case cases[] = {
        {"t = trim(s)", 804, {1, 1, 1, 2}, -1},
        {"t = repeat(ab, 3)", 803, {1, 2, 1, 1, 2}, 6},
        {"t = repeat('ab', 4)", 803, {1, 2, 1, 1, 2}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        il::Gen* call = call_of(c.statement);
        if (!call) continue;
        EXPECT_EQ(routine_code(call), c.routine);
        const il::Record* block = call->operand(3);
        ASSERT_TRUE(block && block->kind == il::kind::kEsd);
        auto* b = const_cast<il::Esd*>(static_cast<const il::Esd*>(block));
        EXPECT_EQ(b->list_kind, 1);
        std::vector<int> kinds, written;
        for (int i = 0; i < b->argument_count; ++i) {
            kinds.push_back(b->entries()[i].kind);
            if (b->entries()[i].bytes[1] != 1) written.push_back(i);
        }
        EXPECT_EQ(kinds, c.kinds);
        // The run time writes the result and TRIM's length cell.
        EXPECT_EQ(written, c.second >= 0 ? std::vector<int>{0} : (std::vector<int>{0, 1}));
        const il::Record* result = base_of(b->entries()[0].operand);
        ASSERT_TRUE(result && result->kind == il::kind::kVar);
        EXPECT_EQ(result->type, il::type::kChar);
        if (c.second >= 0) {
            EXPECT_EQ(constant(b->entries()[1].operand), c.second);
        } else {
            // TRIM's length cell: an address-sized variable.
            const il::Record* cell = b->entries()[1].operand;
            ASSERT_TRUE(cell && cell->kind == il::kind::kVar);
            EXPECT_EQ(cell->type, il::type::kI4);
        }
        EXPECT_EQ(constant(b->entries()[b->argument_count - 1].operand), c.routine == 804 ? 8 : 2);
    }
}

// A STRING of assumed length, a REPEAT of a count known only at run time
// and a large REPEAT: the result lives in storage allocated before the
// call and released after the statement.
TEST_F(CharacterIntrinsicTest, ResultsOfRunTimeLengthGoToAllocatedStorage) {
    struct Case {
        const char* source;
        std::uint32_t routine;
        bool block;           // TRIM and REPEAT: the result is the block's first entry
        std::int64_t length;  // the constant result length, -1 for a computed one
    };
    const Case cases[] = {
        {"subroutine q(a)\ncharacter(len=*) :: a\ncharacter(len=8) :: t\nt = adjustl(a)\nend\n", 801, false, -1},
        {"subroutine q(a)\ncharacter(len=*) :: a\ncharacter(len=8) :: t\nt = adjustr(a)\nend\n", 802, false, -1},
        {"subroutine q(a)\ncharacter(len=*) :: a\ncharacter(len=8) :: t\nt = trim(a)\nend\n", 804, true, -1},
        {"subroutine q(a)\ncharacter(len=*) :: a\ncharacter(len=8) :: t\nt = repeat(a, 2)\nend\n", 803, true, -1},
        {"subroutine q(n)\ncharacter(len=8) :: t\nt = repeat('ab', n)\nend\n", 803, true, -1},
        {"program p\ncharacter(len=8) :: t\nt = repeat('ab', 5000)\nend\n", 803, true, 10000},
    };
    constexpr std::uint32_t kAllocate = 21, kRelease = 22;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ops_ = lowered_source(c.source);
        std::vector<std::uint32_t> calls;
        il::Gen* call = nullptr;
        for (il::Gen* g : ops_) {
            if (g->opcode != opc::kCallpe) continue;
            const std::uint32_t code = routine_code(g);
            if (code == kAllocate || code == kRelease || code == c.routine) calls.push_back(code);
            if (code == c.routine) call = g;
        }
        EXPECT_EQ(calls, (std::vector<std::uint32_t>{kAllocate, c.routine, kRelease}));
        ASSERT_NE(call, nullptr);
        const il::Record* result = nullptr;
        if (c.block) {
            const il::Record* block = call->operand(3);
            ASSERT_TRUE(block && block->kind == il::kind::kEsd);
            result = const_cast<il::Esd*>(static_cast<const il::Esd*>(block))->entries()[0].operand;
        } else {
            std::vector<const il::Aae*> a = items(call);
            ASSERT_EQ(a.size(), 3u);
            result = a[0]->value;
        }
        ASSERT_TRUE(result && result->kind == il::kind::kExd);
        const auto* whole = static_cast<const il::Lgs*>(result);
        ASSERT_TRUE(whole->flags & operand_flag::kHasLength);
        EXPECT_EQ(constant(whole->fourth.operand), c.length);
    }
}

}  // namespace
}  // namespace rzq::lower::testing
