#include "back/ra/newra/rename.h"

#include <gtest/gtest.h>

#include "back/ra/newra/newra_fixture.h"
#include "back/ra/newra/options.h"
#include "back/ra/ra_opcodes.h"

namespace rzq::back::ra::newra {
namespace {

class NewRaRename : public testing::NewRaUnitTest {
protected:
    regalloc* build() {
        rproc* p = rproc_new(context_, &unit_, kIntegerClass);
        rproc_scan_registers(p, context_, kIntegerClass);
        regalloc* ra = regalloc_build(context_, p, rproc_make_regsets(context_, kIntegerClass, false, false), 0, 0,
                                      kIntegerClass);
        EXPECT_FALSE(ra->forced_retry);
        return ra;
    }
    int def_of(regalloc* ra, int statement) { return rproc_statement(ra->proc, statement)->defs[0].reg; }
    int use_of(regalloc* ra, int statement, int operand) {
        return rproc_statement(ra->proc, statement)->uses[operand - 1][0].reg;
    }
};

// Statements 1-4: a = 1; b = a + a; a = 2; c = a + a; 5: return c.
TEST_F(NewRaRename, EarlierRangesOfABlockGetFreshNumbers) {
    const struct {
        const char* rah;
        int type;
        int first_range;  // the number of the first range after renaming
    } cases[] = {
        {"", il::type::kI4, 41}, {"", il::type::kI1, 41}, {"4", il::type::kI1, 130}, {"R", il::type::kI4, 130},
    };
    for (const auto& c : cases) {
        reset_newra_options();
        rah_parse_options(c.rah);
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Std* a = value(130, c.type);
        il::Std* cc = value(132, c.type);
        il::Gen* set = op(opc::kMove, a, constant(1));
        il::Gen* sum = op(opc::kAdd, value(131, c.type), a, a);
        op(opc::kMove, a, constant(2));
        op(opc::kAdd, cc, a, a);
        op(opc::kReturn, cc);
        regalloc* ra = build();
        EXPECT_EQ(def_of(ra, 1), c.first_range) << c.rah << int(c.type);
        EXPECT_EQ(use_of(ra, 2, 2), c.first_range);
        EXPECT_EQ(use_of(ra, 2, 3), c.first_range);
        // The gens carry the new number as well: a retry after spilling starts
        // from them, and a statement rewritten by spill code writes all its slots.
        EXPECT_EQ(primary_register(set, 1), c.first_range);
        EXPECT_EQ(primary_register(sum, 2), c.first_range);
        EXPECT_EQ(primary_register(sum, 3), c.first_range);
        EXPECT_EQ(def_of(ra, 3), 130);  // the last range keeps its number
        EXPECT_EQ(use_of(ra, 4, 2), 130);
        EXPECT_EQ(def_of(ra, 4), 132);  // a single range keeps its number
        if (c.first_range != 130) {
            rvar* fresh = rproc_lookup_variable(ra->proc, c.first_range);
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(fresh->partial, c.type == il::type::kI1 ? 1 : 0);
        }
    }
}

TEST_F(NewRaRename, AValueLiveOutOfItsBlockKeepsItsNumber) {
    new_block();
    il::Std* a = value(130);
    op(opc::kMove, a, constant(1));
    op(opc::kAdd, value(131), a, a);
    op(opc::kMove, a, constant(2));
    il::Gen* branch = op(677, nullptr);  // ends the block
    branch->operand(1) = new_block();
    op(opc::kReturn, a);
    regalloc* ra = build();
    EXPECT_EQ(def_of(ra, 1), 130);
    EXPECT_EQ(def_of(ra, 3), 130);
}

TEST_F(NewRaRename, RenamedNumbersReachTheGens) {
    new_block();
    il::Std* a = value(130);
    il::Gen* first = op(opc::kMove, a, constant(1));
    op(opc::kAdd, value(131), a, a);
    op(opc::kMove, a, constant(2));
    op(opc::kReturn, a);
    ASSERT_EQ(regalloc_allocate_class(&unit_, kIntegerClass, false), 1);
    // Coloured: both ranges hold hard registers.
    EXPECT_GE(primary_register(first, 1), 0);
    EXPECT_LE(primary_register(first, 1), 7);
}

TEST_F(NewRaRename, ThePoolSkipsMentionedNumbersAndTheReservedOnes) {
    new_block();
    op(opc::kMove, value(41), constant(1));
    op(opc::kMove, value(43), constant(1));
    rproc* p = rproc_new(context_, &unit_, kIntegerClass);
    rproc_scan_registers(p, context_, kIntegerClass);
    rproc_make_statements(p);
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) rstatement_analyse_operands(rproc_statement(p, static_cast<int>(i)));
    ra_array* pool = rcfg_free_numbers(p, false);
    EXPECT_EQ(take_free_number(pool), 42);
    EXPECT_EQ(take_free_number(pool), 44);
    ra_array* all = rcfg_free_numbers(p, true);
    int last = -1;
    for (int n; (n = take_free_number(all)) >= 0;) last = n;
    EXPECT_EQ(last, p->scratch_base - 1);
    ra_array* reserved = rcfg_free_numbers(p, false);
    for (int n; (n = take_free_number(reserved)) >= 0;) last = n;
    EXPECT_EQ(last, p->scratch_base - 4);
    EXPECT_EQ(take_free_number(reserved), -1);
}

}  // namespace
}  // namespace rzq::back::ra::newra
