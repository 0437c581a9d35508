// CHARACTER actual arguments lowered from real sources: the operand passed
// and the hidden length of concatenations, substrings and parenthesised
// variables.
#include <algorithm>
#include <string>
#include <vector>

#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/runtime_temporaries.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class CharacterActualTest : public SourceLoweringFixture {
protected:
    // The CALL of SHOW among the operations, and the run-time routines called.
    il::Gen* call_of_show(const std::vector<il::Gen*>& ops, std::vector<int>* routines) {
        il::Gen* call = nullptr;
        for (il::Gen* g : ops) {
            if (g->opcode != opc::kCallpe || !g->operand(2)) continue;
            if (g->operand(2)->kind == il::kind::kLbd) {
                routines->push_back(static_cast<int>(static_cast<il::Lbd*>(g->operand(2))->key));
            } else if (g->operand(2)->kind == il::kind::kErd) {
                EXPECT_EQ(call, nullptr) << "one call of SHOW";
                call = g;
                routines->push_back(0);
            }
        }
        return call;
    }
    static const il::Aae* only_item(il::Gen* call) {
        const auto* list = static_cast<const il::Aad*>(call->operand(3));
        EXPECT_EQ(list->count, 1);
        return static_cast<const il::Aae*>(list->words[0]);
    }
    // The one hidden length: its constant value, -1 when computed.
    static std::int64_t hidden_length(il::Gen* call) {
        const auto* list = static_cast<const il::Aad*>(call->operand(3));
        auto* l = static_cast<il::Esd*>(list->words[2]);
        EXPECT_TRUE(l && l->argument_count == 1);
        if (!l || l->argument_count != 1) return -2;
        const il::Record* n = l->entries()[0].operand;
        EXPECT_EQ(n->type, il::type::kI4);
        return n->kind == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(n)) : -1;
    }
    static const il::Record* base_of(const il::Record* r) {
        return r && il::is_lgs_kind(r->kind) ? static_cast<const il::Lgs*>(r)->link : r;
    }
    static std::vector<il::Gen*> moves(const std::vector<il::Gen*>& ops) {
        std::vector<il::Gen*> out;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCmove) out.push_back(g);
        return out;
    }
};

TEST_F(CharacterActualTest, LengthsAndOperandsOfTheActual) {
    struct Row {
        const char* source;
        const char* passed;      // the variable passed, null for a temporary
        std::int64_t length;     // -1: computed at run time
        std::size_t copies;      // CMOVEs before the call
    };
    const Row rows[] = {
        {"program p\ncharacter(10) line\ncall show(line(5:7) // '!')\nend\n", nullptr, 4, 2},
        {"program p\ncharacter(10) s\ncall show(s(3:))\nend\n", "S", 8, 0},
        {"program p\ncharacter(10) s\ncall show(s(1:0))\nend\n", "S", 0, 0},
        {"program p\ncharacter(10) s\ncall show((s))\nend\n", nullptr, 10, 1},
        {"subroutine q(s, k)\ncharacter(*) s\ncall show(s(k:))\nend\n", "S", -1, 0},
        {"subroutine q(s, k)\ncharacter(10) s\ncall show(s(k:k+2))\nend\n", "S", 3, 0},
        {"subroutine q(s)\ncharacter(*) s\ncall show(s)\nend\n", "S", -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        std::vector<il::Gen*> ops = lowered_source(row.source);
        std::vector<int> routines;
        il::Gen* call = call_of_show(ops, &routines);
        ASSERT_NE(call, nullptr);
        const il::Aae* item = only_item(call);
        EXPECT_EQ(hidden_length(call), row.length);
        EXPECT_FALSE(item->flags & 0x01);  // by address
        const il::Record* passed = base_of(item->value);
        if (row.passed) {
            EXPECT_EQ(passed, named(row.passed));
        } else {
            EXPECT_NE(passed, nullptr);
            EXPECT_NE(passed, named("S"));
            EXPECT_NE(passed, named("LINE"));
        }
        std::vector<il::Gen*> copies = moves(ops);
        ASSERT_EQ(copies.size(), row.copies);
        // The temporary passed is the one filled.
        for (il::Gen* g : copies) EXPECT_EQ(base_of(g->operand(1)), passed);
    }
}

// A derived-type actual that is a value goes through a temporary: a
// constructor is built in its own, a parenthesised variable copied into
// one as a block of the type's size; the variable itself is not passed.
TEST_F(CharacterActualTest, DerivedValuesArePassedInATemporary) {
    const char* head = "program p\ntype pt\ninteger x\nreal y\nend type\ntype(pt) v, w(3)\n";
    struct Row {
        const char* call;
        const char* copied;  // the variable copied, null for none
    };
    const Row rows[] = {{"call show((v))\n", "V"}, {"call show((w(2)))\n", "W"}, {"call show(pt(1, 2.0))\n", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        std::vector<il::Gen*> ops = lowered_source(std::string(head) + row.call + "end\n");
        std::vector<int> routines;
        il::Gen* call = call_of_show(ops, &routines);
        ASSERT_NE(call, nullptr);
        const il::Aae* item = only_item(call);
        EXPECT_FALSE(item->flags & 0x01);  // by address
        const il::Record* passed = base_of(item->value);
        ASSERT_NE(passed, nullptr);
        EXPECT_NE(passed, named("V"));
        EXPECT_NE(passed, named("W"));
        std::vector<il::Gen*> copies = moves(ops);
        ASSERT_EQ(copies.size(), row.copied ? 1u : 0u);
        if (!row.copied) continue;
        EXPECT_EQ(base_of(copies[0]->operand(1)), passed);
        EXPECT_EQ(base_of(copies[0]->operand(2)), named(row.copied));
        // A block of the type's eight bytes.
        const auto* length = static_cast<const il::Lgs*>(copies[0]->operand(1))->fourth.operand;
        ASSERT_EQ(length->kind, il::kind::kCnt);
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(length)), 8);
    }
}

// A CHARACTER(*) dummy in parentheses: copied into storage of its length
// allocated before the call and released after it.
TEST_F(CharacterActualTest, ParenthesisedRunTimeLengthGoesThroughAllocatedStorage) {
    std::vector<il::Gen*> ops = lowered_source("subroutine q(s)\ncharacter(*) s\ncall show((s))\nend\n");
    std::vector<int> routines;
    il::Gen* call = call_of_show(ops, &routines);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(routines, (std::vector<int>{kRoutineXalc, 0, kRoutineXdal}));
    const il::Aae* item = only_item(call);
    ASSERT_EQ(item->value->kind, il::kind::kExd);
    EXPECT_EQ(hidden_length(call), -1);
    std::vector<il::Gen*> copies = moves(ops);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(base_of(copies[0]->operand(1)), base_of(item->value));
    EXPECT_EQ(base_of(copies[0]->operand(2)), named("S"));
}

// An omitted OPTIONAL CHARACTER argument: the zero address by value and a
// zero length, so that the lengths after it stay in their places.
TEST_F(CharacterActualTest, OmittedCharacterArgumentHasAZeroLength) {
    std::vector<il::Gen*> ops = lowered_source(
        "program p\ninterface\nsubroutine show(a, b, c)\ncharacter(*), optional :: a, b\ncharacter(*) c\n"
        "end subroutine\nend interface\ncall show('xy', c='hello')\nend\n");
    std::vector<int> routines;
    il::Gen* call = call_of_show(ops, &routines);
    ASSERT_NE(call, nullptr);
    const auto* list = static_cast<const il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 3);
    const auto* omitted = static_cast<const il::Aae*>(list->words[0]->link);
    EXPECT_TRUE(omitted->flags & 0x01);
    ASSERT_EQ(omitted->value->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(omitted->value)), 0);
    auto* l = static_cast<il::Esd*>(list->words[2]);
    ASSERT_TRUE(l && l->argument_count == 3);
    std::vector<std::int64_t> lengths;
    for (int i = 0; i < 3; ++i)
        lengths.push_back(front::integer_value(static_cast<const il::Cnt*>(l->entries()[i].operand)));
    EXPECT_EQ(lengths, (std::vector<std::int64_t>{2, 0, 5}));
}

// PRESENT compares the address the caller passed, read through the
// dummy's address slot, with zero.
TEST_F(CharacterActualTest, PresentReadsTheDummysAddressSlot) {
    constexpr int kAddr = 5;
    std::vector<il::Gen*> ops =
        lowered_source("subroutine q(a, l)\ninteger, optional :: a\nlogical l\nl = present(a)\nend\n");
    il::Gen* address = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == kAddr) address = g;
    ASSERT_NE(address, nullptr);
    const il::Record* a = address->operand(2);
    ASSERT_EQ(a->kind, il::kind::kExd);
    EXPECT_EQ(static_cast<const il::Lgs*>(a)->link, named("A"));
    ASSERT_NE(named("A")->companion, nullptr);
    EXPECT_EQ(static_cast<const il::Lgs*>(a)->second, named("A")->companion);
}

// An OPTIONAL POINTER or ALLOCATABLE dummy: PRESENT compares its slot, which
// holds the address of the caller's descriptor, with zero; no address of
// the dummy's storage is taken.
TEST_F(CharacterActualTest, PresentOfAStorageDummyReadsItsSlot) {
    constexpr int kAddr = 5, kNe = 61;
    for (const char* declaration : {"integer, allocatable, optional :: a(:)", "real, pointer, optional :: a",
                                    "character(*), pointer, optional :: a"}) {
        SCOPED_TRACE(declaration);
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine q(a, l)\n") + declaration +
                                                   "\nlogical l\nl = present(a)\nend\n");
        il::Gen* compare = nullptr;
        for (il::Gen* g : ops) {
            EXPECT_NE(g->opcode, kAddr);
            if (g->opcode == kNe) compare = g;
        }
        ASSERT_NE(compare, nullptr);
        const il::Var* slot = dummy_address_slot(named("A"));
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(compare->operand(2) == slot || compare->operand(3) == slot);
    }
}

// A CHARACTER POINTER or ALLOCATABLE actual: its descriptor is passed, and
// its declared length (an assumed-length dummy's own) among the lengths.
TEST_F(CharacterActualTest, CharacterStorageActualPassesItsDescriptorAndLength) {
    const char* interface =
        "interface\nsubroutine show(s)\ncharacter(*), pointer :: s\nend subroutine\nend interface\n";
    struct Row {
        const char* head;
        const char* body;
        std::int64_t length;  // -1: the dummy's hidden length
    };
    const Row rows[] = {{"program p\n", "character(7), pointer :: w\ncall show(w)\nend\n", 7},
                        {"subroutine q(w)\n", "character(*), pointer :: w\ncall show(w)\nend\n", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        std::vector<il::Gen*> ops = lowered_source(std::string(row.head) + interface + row.body);
        std::vector<int> routines;
        il::Gen* call = call_of_show(ops, &routines);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(hidden_length(call), row.length);
        const il::Aae* item = only_item(call);
        EXPECT_FALSE(item->flags & 0x01);
        EXPECT_NE(base_of(item->value), named("W"));
        EXPECT_TRUE(moves(ops).empty());
    }
}

}  // namespace
}  // namespace rzq::lower::testing

namespace rzq::lower::testing {
namespace {

using SectionCopyTest = SourceLoweringFixture;

// A function reference whose section actual needs copy loops after the
// statement computed a value: the call runs at the statement's start, so
// no value of the statement lives across the loops' blocks (each value
// node is read only in the block that computes it).
TEST_F(SectionCopyTest, CopyLoopsAfterAValueRunAtTheStatementsStart) {
    const char* const statements[] = {
        "x = g(s(1:8:2)) * 2.0 - g(t(1:8:4))",
        "x = x * h(1.0) + g(s(2:8:2))",
        "if (g(s(1:8:2)) > g(t(1:8:4))) x = 1.0",
        "v = 2.0 * h(3.0) + dbl(s(1:6:2))",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        lowered_source(std::string("subroutine p(s, t, x, v)\nreal s(8), t(8), x, v(3)\nreal, external :: g, h\n") +
                       "interface\nfunction dbl(a)\nreal a(3), dbl(3)\nend function\nend interface\n" + statement +
                       "\nend\n");
        ASSERT_NE(unit, nullptr);
        int blocks = 0;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
            ++blocks;
            std::vector<const il::Record*> values;
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                for (int k = 2; k <= il::operand_count(g->opcode); ++k) {
                    const il::Record* o = g->operand(k);
                    if (o && o->kind == il::kind::kStd) {
                        EXPECT_NE(std::find(values.begin(), values.end(), o), values.end()) << "operation " << g->opcode;
                    }
                }
                if (il::operand_count(g->opcode) >= 1 && g->operand(1) && g->operand(1)->kind == il::kind::kStd)
                    values.push_back(g->operand(1));
            }
        }
        EXPECT_GT(blocks, 3);  // the copy loops
    }
}

}  // namespace
}  // namespace rzq::lower::testing
