// Assignments lowered from real sources: a CHARACTER constant that FE2
// converted for a numeric target.
#include <string>
#include <vector>

#include "front/const/temporaries.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class ConvertedConstantTest : public SourceLoweringFixture {};

// The constant FE2 made of the characters' bytes is stored into the
// variable as it is (warning 510 comes from FE2).
TEST_F(ConvertedConstantTest, CharacterConstantForANumericTargetIsStoredAsItsBytes) {
    struct Row {
        const char* declaration;
        const char* value;
        int type;
        std::int64_t bytes;
    };
    const Row rows[] = {
        {"integer(2) v", "'AB'", il::type::kI2, 0x4241},
        {"integer(2) v", "'A'", il::type::kI2, 0x2041},
        {"integer(4) v", "'ABCDE'", il::type::kI4, 0x44434241},
        {"integer(1) v", "'A'", il::type::kI1, 0x41},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        compile(std::string("program p\n") + row.declaration + "\nv = " + row.value + "\nend\n");
        std::vector<int> warnings = numbers();
        EXPECT_EQ(warnings, (std::vector<int>{510}));
        ASSERT_NE(unit, nullptr);
        unit_context_.cud.first_unit = unit;
        fe3_run();
        std::vector<il::Gen*> stores;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                if (g->opcode == opc::kStore || g->opcode == opc::kMove || g->opcode == opc::kCmove) stores.push_back(g);
            }
        ASSERT_EQ(stores.size(), 1u);
        il::Gen* g = stores[0];
        EXPECT_EQ(g->opcode, opc::kMove);
        const il::Record* target = g->operand(1);
        if (target && il::is_lgs_kind(target->kind)) target = static_cast<const il::Lgs*>(target)->link;
        ASSERT_TRUE(target && target->kind == il::kind::kVar);
        EXPECT_EQ(std::string(static_cast<const il::Var*>(target)->name.spelling->text()), "V");
        const il::Record* value = g->operand(2);
        ASSERT_TRUE(value && value->kind == il::kind::kCnt);
        EXPECT_EQ(value->type, row.type);
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(value)), row.bytes);
    }
}

class CharacterComponentTargetTest : public SourceLoweringFixture {};

// A CHARACTER component of a structure array as an array statement's target
// is stored element by element with its own stride list.
TEST_F(CharacterComponentTargetTest, ComponentOfAStructureArrayIsStoredWithItsStrides) {
    for (const char* statement : {"list%name = 'none'", "list%name = w", "list(2:3)%name = w(1:2)",
                                  "where (list%n > 0) list%name = w"}) {
        SCOPED_TRACE(statement);
        std::vector<il::Gen*> ops = lowered_source(std::string("program p\ntype item\ninteger n\n"
                                                               "character(6) name\nend type\ntype(item) list(3)\n"
                                                               "character(6) w(3)\n") +
                                                   statement + "\nend\n");
        std::vector<il::Gen*> moves;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kVcmove) moves.push_back(g);
        // The last one stores (a section's source may go through a temporary first).
        ASSERT_FALSE(moves.empty());
        const il::Record* target = moves.back()->operand(1);
        ASSERT_TRUE(target && il::is_lgs_kind(target->kind));
        EXPECT_EQ(static_cast<const il::Lgs*>(target)->link, named("LIST"));
        EXPECT_NE(moves.back()->operand(5), nullptr);
    }
}

}  // namespace
}  // namespace rzq::lower::testing
