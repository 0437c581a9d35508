// Array sections as actual arguments lowered from real sources: a
// contiguous section passes its first element, another goes through a
// temporary copied in before the call and back after it, and a section for
// an assumed-shape dummy passes its extents and byte strides.
#include <vector>

#include "front/const/temporaries.h"
#include "lower/control_flow.h"
#include "lower/runtime_temporaries.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class SectionActualTest : public SourceLoweringFixture {
protected:
    // The index of the CALL of SHOW among the operations, -1 when none.
    static int call_of_show(const std::vector<il::Gen*>& ops) {
        int at = -1;
        for (std::size_t i = 0; i < ops.size(); ++i)
            if (ops[i]->opcode == opc::kCallpe && ops[i]->operand(2) && ops[i]->operand(2)->kind == il::kind::kErd) {
                EXPECT_EQ(at, -1) << "one call of SHOW";
                at = static_cast<int>(i);
            }
        return at;
    }
    static const il::Aae* only_item(const il::Gen* call) {
        const auto* list = static_cast<const il::Aad*>(const_cast<il::Gen*>(call)->operand(3));
        EXPECT_EQ(list->count, 1);
        return static_cast<const il::Aae*>(list->words[0]);
    }
    static int count_of(const std::vector<il::Gen*>& ops, int opcode, std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from; i < to && i < ops.size(); ++i) n += ops[i]->opcode == opcode;
        return n;
    }
};

TEST_F(SectionActualTest, ContiguousSectionsPassTheirFirstElement) {
    struct Row {
        const char* source;
        const char* base;
        std::int32_t displacement;
    };
    const Row rows[] = {
        {"program p\nreal a(10)\ncall show(a(2:5))\nend\n", "A", 4},
        {"program p\nreal a(10)\ncall show(a(3:))\nend\n", "A", 8},
        {"program p\ninteger b(4,5)\ncall show(b(:,2:3))\nend\n", "B", 16},
        {"program p\ninteger b(4,5)\ncall show(b(1:4,5))\nend\n", "B", 64},
        {"program p\ncharacter(3) c(6)\ncall show(c(3:5))\nend\n", "C", 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        std::vector<il::Gen*> ops = lowered_source(row.source);
        const int at = call_of_show(ops);
        ASSERT_GE(at, 0);
        const il::Aae* item = only_item(ops[static_cast<std::size_t>(at)]);
        ASSERT_TRUE(il::is_lgs_kind(item->value->kind));
        const auto* l = static_cast<const il::Lgs*>(item->value);
        EXPECT_EQ(l->link, named(row.base));
        EXPECT_EQ(l->displacement, row.displacement);
        // No copy: no loops and no temporary storage.
        EXPECT_EQ(count_of(ops, ctl_opc::kBct, 0, ops.size()), 0);
    }
}

TEST_F(SectionActualTest, OtherSectionsAreCopiedInAndBack) {
    struct Row {
        const char* source;
        const char* actual;
        int rank;
    };
    const Row rows[] = {
        {"program p\nreal a(10)\ncall show(a(1:9:2))\nend\n", "A", 1},
        {"program p\ninteger b(4,5)\ncall show(b(2,1:3))\nend\n", "B", 1},
        {"program p\ninteger b(4,5)\ncall show(b(1:3:2,2:5:2))\nend\n", "B", 2},
        {"subroutine q(w, n)\ninteger n, w(n)\ncall show(w(2:n:3))\nend\n", "W", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        std::vector<il::Gen*> ops = lowered_source(row.source);
        const int at = call_of_show(ops);
        ASSERT_GE(at, 0);
        const auto call = static_cast<std::size_t>(at);
        const il::Aae* item = only_item(ops[call]);
        ASSERT_TRUE(il::is_lgs_kind(item->value->kind));
        const il::Record* temporary = static_cast<const il::Lgs*>(item->value)->link;
        EXPECT_NE(temporary, named(row.actual));
        // One counted loop per dimension on each side of the call.
        EXPECT_EQ(count_of(ops, ctl_opc::kBct, 0, call), row.rank);
        EXPECT_EQ(count_of(ops, ctl_opc::kBct, call, ops.size()), row.rank);
        // The element loaded from the section before the call is stored into it after.
        bool read = false, written = false;
        for (std::size_t i = 0; i < ops.size(); ++i)
            for (int k = 1; k <= 2; ++k) {
                if (ops[i]->opcode != opc::kLoad && ops[i]->opcode != opc::kStore) continue;
                il::Record* r = ops[i]->operand(k);
                if (!r || !il::is_lgs_kind(r->kind) || static_cast<il::Lgs*>(r)->link != named(row.actual)) continue;
                const auto* element = static_cast<il::Lgs*>(r);
                if (i < call && element->first) read = true;
                if (i > call && element->first) written = true;
            }
        EXPECT_TRUE(read);
        EXPECT_TRUE(written);
    }
}

TEST_F(SectionActualTest, AssumedShapeDummyGetsTheSectionsExtentsAndStrides) {
    std::vector<il::Gen*> ops = lowered_source(
        "program p\ninterface\nsubroutine show(x)\nreal x(:)\nend subroutine\nend interface\n"
        "real a(10)\ncall show(a(2:8:3))\nend\n");
    const int at = call_of_show(ops);
    ASSERT_GE(at, 0);
    il::Gen* call = ops[static_cast<std::size_t>(at)];
    const il::Aae* item = only_item(call);
    ASSERT_TRUE(il::is_lgs_kind(item->value->kind));
    EXPECT_EQ(static_cast<const il::Lgs*>(item->value)->link, named("A"));
    EXPECT_EQ(static_cast<const il::Lgs*>(item->value)->displacement, 4);
    const auto* list = static_cast<const il::Aad*>(call->operand(3));
    auto* words = static_cast<il::Esd*>(list->words[3]);
    ASSERT_TRUE(words && words->argument_count == 1);
    const il::Record* descriptor = words->entries()[0].operand;
    ASSERT_NE(descriptor, nullptr);
    // Its words: the extent 3, the byte stride 12.
    std::vector<std::int64_t> stored;
    for (il::Gen* g : ops) {
        il::Record* to = g->operand(1);
        il::Record* from = g->operand(2);
        if (g->opcode == opc::kStore && to && il::is_lgs_kind(to->kind) && static_cast<il::Lgs*>(to)->link == descriptor &&
            from && from->kind == il::kind::kCnt)
            stored.push_back(front::integer_value(static_cast<const il::Cnt*>(from)));
    }
    EXPECT_EQ(stored, (std::vector<std::int64_t>{3, 12}));
    EXPECT_EQ(count_of(ops, ctl_opc::kBct, 0, ops.size()), 0);
}

}  // namespace
}  // namespace rzq::lower::testing
