// Implied-DO nests handed to the run time as one array item, lowered from
// real sources: the item descriptor and the DO variables' final values.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "front/const/temporaries.h"
#include "front/sema/sema_test_util.h"
#include "il/memory_pool.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class IoImpliedDoLoweringTest : public SourceLoweringFixture {
protected:
    // FE1, FE2 and FE3 over the main program; its operations in order.
    std::vector<il::Gen*> lowered(const std::string& body) {
        return lowered_source("program p\ninteger a(10), b(3, 4), n, i, j\n" + body + "\nend\n");
    }
    il::Var* var(char c) const { return named(std::string(1, c).c_str()); }
    // The entries of the chain's lists, after the unit's finishing.
    struct Entry {
        int kind;
        std::int64_t value;
        il::Record* operand;
    };
    static std::vector<std::vector<Entry>> chain(il::Gen* call) {
        std::vector<std::vector<Entry>> out;
        for (auto* e = static_cast<il::Esd*>(call->operand(3)); e;
             e = (e->flags & 0x08) ? static_cast<il::Esd*>(e->link) : nullptr) {
            std::vector<Entry> l;
            for (int i = 0; i < e->argument_count; ++i) {
                const il::EsdEntry& x = e->entries()[i];
                const auto v = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(x.operand));
                l.push_back({x.kind, x.kind == 3 ? v : 0, x.kind == 3 ? nullptr : x.operand});
            }
            out.push_back(l);
        }
        return out;
    }
    static std::int64_t constant(const il::Record* r) {
        return r && r->kind == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(r)) : -999;
    }
};

TEST_F(IoImpliedDoLoweringTest, OneLevelWithAVariableLimit) {
    std::vector<il::Gen*> ops = lowered("read (5, *) (a(i), i = 1, n)");
    il::Gen* call = nullptr;
    std::size_t at = 0;
    for (std::size_t k = 0; k < ops.size(); ++k)
        if (ops[k]->opcode == opc::kCallpe && ops[k]->operand(3) && ops[k]->operand(3)->kind == il::kind::kEsd &&
            !call && k > 0) {
            call = ops[k];
            at = k;
        }
    ASSERT_NE(call, nullptr);
    auto lists = chain(call);
    ASSERT_EQ(lists.size(), 2u);
    // The item: flags 0x71, 0, one level, one group (packed into one
    // word), the trip count, the group's 0, type and attribute field 4,
    // length 4, the first element, advance 4: 11 entries, 8 after packing.
    const std::vector<Entry>& item = lists[1];
    ASSERT_EQ(item.size(), 8u);
    EXPECT_EQ(item[0].value, 0x71 | (1 << 16) | (1 << 24));
    EXPECT_EQ(item[1].kind, 2);   // the trip count, a value
    il::Record* trip = item[1].operand;
    EXPECT_EQ(item[2].value, 0);
    EXPECT_EQ(item[3].value, il::type::kI4);
    EXPECT_EQ(item[4].value, 4);
    EXPECT_EQ(item[5].value, 4);
    EXPECT_EQ(item[6].kind, 1);   // the first element's address
    EXPECT_EQ(item[7].value, 4);
    // Before the call I starts at 1; after it I = trip count * 1 + 1.
    bool started = false;
    for (std::size_t k = 0; k < at; ++k)
        if (ops[k]->opcode == opc::kMove && ops[k]->operand(1) == var('I') && constant(ops[k]->operand(2)) == 1)
            started = true;
    EXPECT_TRUE(started);
    ASSERT_GE(ops.size(), at + 3);
    il::Gen* last = nullptr;
    for (std::size_t k = at + 1; k < ops.size(); ++k)
        if (ops[k]->opcode == opc::kMove && ops[k]->operand(1) == var('I')) last = ops[k];
    ASSERT_NE(last, nullptr);
    bool scaled = false, offset = false;
    for (std::size_t k = at + 1; k < ops.size(); ++k) {
        il::Gen* g = ops[k];
        if (g->opcode == opc::kMult && (g->operand(2) == trip || g->operand(3) == trip)) scaled = true;
        if (g->opcode == opc::kAdd && (constant(g->operand(2)) == 1 || constant(g->operand(3)) == 1)) offset = true;
    }
    EXPECT_TRUE(scaled);
    EXPECT_TRUE(offset);
}

TEST_F(IoImpliedDoLoweringTest, TwoLevelsFoldTheirConstants) {
    // Inner J (3 trips, 12 bytes a step), outer I (2 trips, 4 bytes): the
    // advance words of b(i, j) are 12 and 12 + (4 - 12 * 3): from b(1, 4)
    // back to b(2, 2).
    std::vector<il::Gen*> ops = lowered("print *, ((b(i, j), j = 2, 4), i = 1, 2)");
    il::Gen* call = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && g->operand(3) && g->operand(3)->kind == il::kind::kEsd &&
            g->operand(3)->link)
            call = g;
    ASSERT_NE(call, nullptr);
    auto lists = chain(call);
    ASSERT_EQ(lists.size(), 2u);
    const std::vector<Entry>& item = lists[1];
    ASSERT_EQ(item.size(), 10u);
    EXPECT_EQ(item[0].value, 0x21 | 0x40 | 0x10 | (2 << 16) | (1 << 24));
    EXPECT_EQ(item[1].value, 3);   // innermost first
    EXPECT_EQ(item[2].value, 2);
    EXPECT_EQ(item[8].value, 12);
    EXPECT_EQ(item[9].value, 12 + (4 - 12 * 3));
    // Final values: J = 3 * 1 + 2, I = 2 * 1 + 1, both folded.
    std::vector<std::int64_t> finals;
    bool after = false;
    for (il::Gen* g : ops) {
        if (g == call) after = true;
        if (after && g->opcode == opc::kMove && (g->operand(1) == var('I') || g->operand(1) == var('J')))
            finals.push_back(constant(g->operand(2)));
    }
    EXPECT_EQ(finals, (std::vector<std::int64_t>{3, 5}));
}

TEST_F(IoImpliedDoLoweringTest, AnOutputItemIsCopiedByAMoveOrFromStorageByALoad) {
    // The copy's source: a variable (move) or an array element's storage
    // reference (load); a move takes no storage reference.
    const struct {
        const char* statement;
        int opcode;
    } rows[] = {
        {"print *, n", opc::kMove},
        {"print *, a(n)", opc::kLoad},
        {"print *, b(2, n)", opc::kLoad},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered(row.statement);
        int copies = 0;
        for (il::Gen* g : ops) {
            if (g->opcode == opc::kMove && g->operand(2)) {
                EXPECT_FALSE(il::is_lgs_kind(g->operand(2)->kind));
            }
            if (g->opcode != row.opcode || !g->operand(1) || g->operand(1)->kind != il::kind::kVar) continue;
            il::Record* from = g->operand(2);
            const bool item = from == var('N') || (il::is_lgs_kind(from->kind) &&
                                                   (static_cast<il::Lgs*>(from)->link == var('A') ||
                                                    static_cast<il::Lgs*>(from)->link == var('B')));
            copies += item;
        }
        EXPECT_EQ(copies, 1);
    }
}

}  // namespace
}  // namespace rzq::lower::testing
