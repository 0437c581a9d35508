// The group and entity descriptors FE3 builds for a namelist WRITE, laid
// out as the run time reads them: the golden cases shared with the run
// time's tests.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "entity_descriptor_cases.h"
#include "il/constants.h"
#include "il/operations.h"
#include "lower/source_lowering_fixture.h"
#include "rzv/entity_descriptor.h"

namespace rzq::lower::testing {
namespace {

class EntityDescriptorTest : public SourceLoweringFixture {};

struct Laid {
    std::vector<std::vector<std::uint8_t>> lists;
    std::vector<entity_cases::Fixup> fixups;   // their operands in operands
    std::vector<std::string> operands;
};

std::string name_record_text(const il::Cnt* c) {
    const char* text = c->char_text();
    return std::string(text + rzv::entity::at_name_text, static_cast<unsigned char>(text[rzv::entity::at_name_length]));
}

// The lists from the group descriptor on, each entity descriptor numbered
// where it is first named.
Laid lay_out(il::Esd* group) {
    Laid out;
    std::vector<il::Esd*> order{group};
    for (std::size_t k = 0; k < order.size(); ++k) {
        il::Esd* e = order[k];
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < e->argument_count; ++i) {
            const il::EsdEntry& entry = e->entries()[i];
            std::uint32_t word = 0;
            if (entry.kind == 3) {
                word = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry.operand));
            } else if (entry.kind == 2) {
                word = static_cast<const il::Cnt*>(entry.operand)->word(0);
            } else {
                std::string operand;
                const il::Record* r = entry.operand;
                if (r->kind == il::kind::kEsd) {
                    std::size_t n = 0;
                    while (n < order.size() && order[n] != r) ++n;
                    if (n == order.size()) order.push_back(static_cast<il::Esd*>(const_cast<il::Record*>(r)));
                    operand = "@" + std::to_string(n);
                } else if (r->kind == il::kind::kCnt) {
                    operand = "name:" + name_record_text(static_cast<const il::Cnt*>(r));
                } else {
                    const auto* v = static_cast<const il::Var*>(r);
                    operand = std::string(v->name.spelling->text(), v->name.spelling->length);
                }
                out.fixups.push_back({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(4 * i), nullptr});
                out.operands.push_back(operand);
            }
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
        }
        out.lists.push_back(bytes);
    }
    return out;
}

// The unit's group descriptor of G: the list whose first word names G.
il::Esd* group_descriptor(il::Pud* unit) {
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link)) {
        if (e->list_kind != 1 || e->argument_count < 2) continue;
        if (e->entries()[0].kind != 1) continue;
        const il::Record* r = e->entries()[0].operand;
        if (r && r->kind == il::kind::kCnt && name_record_text(static_cast<const il::Cnt*>(r)) == "G") return e;
    }
    return nullptr;
}

TEST_F(EntityDescriptorTest, GroupsOfTheSharedCases) {
    for (const entity_cases::Case& c : entity_cases::cases()) {
        SCOPED_TRACE(c.name);
        lowered_body(c.declarations, "write (*, nml=g)");
        ASSERT_NE(unit, nullptr);
        il::Esd* group = group_descriptor(unit);
        ASSERT_NE(group, nullptr);
        const Laid laid = lay_out(group);
        EXPECT_EQ(laid.lists, c.lists);
        ASSERT_EQ(laid.fixups.size(), c.fixups.size());
        for (std::size_t k = 0; k < c.fixups.size(); ++k) {
            EXPECT_EQ(laid.fixups[k].list, c.fixups[k].list) << k;
            EXPECT_EQ(laid.fixups[k].offset, c.fixups[k].offset) << k;
            EXPECT_EQ(laid.operands[k], c.fixups[k].operand) << k;
        }
    }
}

// A group reached by two statements has one descriptor in the unit.
TEST_F(EntityDescriptorTest, OneDescriptorPerGroupAndUnit) {
    lowered_body("integer :: i\nnamelist /g/ i", "write (*, nml=g)\nread (*, nml=g)");
    ASSERT_NE(unit, nullptr);
    int groups = 0;
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link)) groups += e == group_descriptor(unit);
    EXPECT_EQ(groups, 1);
    int entities = 0;
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link)) entities += e->list_kind == 7;
    EXPECT_EQ(entities, 1);
}

// Objects found when the statement runs: each statement describes them
// anew, the addresses and shapes as values the call stores.
TEST_F(EntityDescriptorTest, DummiesAndAllocatablesAreDescribedByEachStatement) {
    namespace ent = rzv::entity;
    lowered_source("subroutine s(k, a, n)\ninteger :: k, n, a(n)\ninteger, allocatable :: h(:)\n"
                   "namelist /g/ k, a, h\nwrite (*, nml=g)\nread (*, nml=g)\nend\n");
    ASSERT_NE(unit, nullptr);
    std::vector<il::Esd*> groups;
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link))
        if (e->list_kind == 1 && e->argument_count >= 2 && e->entries()[0].kind == 1 && e->entries()[0].operand &&
            e->entries()[0].operand->kind == il::kind::kCnt &&
            name_record_text(static_cast<const il::Cnt*>(e->entries()[0].operand)) == "G")
            groups.push_back(e);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_NE(groups[0]->entries()[2].operand, groups[1]->entries()[2].operand);
    auto item = [&](int k) { return static_cast<il::Esd*>(groups[0]->entries()[2 + k].operand); };
    auto slot = [](il::Esd* e, std::uint32_t at) -> const il::EsdEntry& { return e->entries()[at / ent::word_bytes]; };
    auto reached_through_address = [](const il::EsdEntry& x) {
        return x.kind == 1 && x.operand && il::is_lgs_kind(x.operand->kind);
    };
    auto run_time_value = [](const il::EsdEntry& x) {
        return x.kind == 2 && x.operand && x.operand->kind != il::kind::kCnt;
    };
    // K: a dummy scalar, reached through its address slot.
    const auto flags = [&](il::Esd* e) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(slot(e, ent::at_flags).operand));
    };
    EXPECT_TRUE(reached_through_address(slot(item(0), ent::at_location)));
    EXPECT_EQ(flags(item(0)) & ent::flag_dummy, ent::flag_dummy);
    // A(N): its element count, size and upper bound known at run time.
    EXPECT_TRUE(reached_through_address(slot(item(1), ent::at_location)));
    EXPECT_TRUE(run_time_value(slot(item(1), ent::at_count)));
    EXPECT_TRUE(run_time_value(slot(item(1), ent::size_offset(0))));
    EXPECT_FALSE(run_time_value(slot(item(1), ent::triples_offset(0))));
    EXPECT_TRUE(run_time_value(slot(item(1), ent::triples_offset(0) + 4)));
    // H: its storage and every bound are its descriptor's.
    const auto attribute_word = [&](il::Esd* e) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e->entries()[0].operand));
    };
    EXPECT_EQ((attribute_word(item(2)) >> 16) & ent::attr_allocatable, ent::attr_allocatable);
    EXPECT_EQ(flags(item(2)) & ent::flag_dummy, 0u);
    EXPECT_TRUE(reached_through_address(slot(item(2), ent::at_location)));
    for (std::uint32_t w = 0; w < 3; ++w) EXPECT_TRUE(run_time_value(slot(item(2), ent::triples_offset(0) + 4 * w)));
}

}  // namespace
}  // namespace rzq::lower::testing
