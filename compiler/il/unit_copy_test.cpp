#include "il/unit_copy.h"

#include <gtest/gtest.h>

#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;

class IlUnitCopy : public BackendRunTest {
protected:
    // A loop of two blocks: b1 falls into b2, which branches back to b1.
    void SetUp() override {
        BackendRunTest::SetUp();
        region_ = new_scr();
        b1_ = new_oud(nullptr, nullptr);
        b2_ = new_oud(b1_, nullptr);
        b1_->next_in_region = b2_;
        b1_->region = b2_->region = region_;
        region_->first_member = b1_;
        region_->flags = 0xff;
        x_ = add_pud_var(&unit_, type_descriptor(type::kI4), "x");
        new_gen(op::kAdd, type::kI4, b1_->begin_marker(), x_, x_, x_);
        back_ = new_gen(op::kGoto, type::kNone, b2_->begin_marker(), b1_);
        unit_.first_block = b1_;
        unit_.last_block = b2_;
    }
    Scr* region_ = nullptr;
    Oud* b1_ = nullptr;
    Oud* b2_ = nullptr;
    Var* x_ = nullptr;
    Gen* back_ = nullptr;
};

TEST_F(IlUnitCopy, RegionCopyMapsItsBranchTargets) {
    EXPECT_TRUE(scr_is_simple_chain(region_));
    Scr* c = clone_scr(&unit_, region_);
    EXPECT_EQ(c->flags, 0x07);
    Oud* c1 = c->first_member;
    ASSERT_NE(c1, nullptr);
    Oud* c2 = c1->next_in_region;
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c1->link, c2);
    EXPECT_EQ(c2->previous, c1);
    EXPECT_EQ(c1->region, c);
    Gen* branch = static_cast<Gen*>(c2->begin_marker()->link);
    EXPECT_EQ(branch->opcode, op::kGoto);
    EXPECT_EQ(branch->operand(1), c1);
    EXPECT_EQ(back_->operand(1), b1_);
}

TEST_F(IlUnitCopy, BranchOutOfTheRegionIsNoSimpleChain) {
    Oud* outside = new_oud(nullptr, nullptr);
    back_->operand(1) = outside;
    EXPECT_FALSE(scr_is_simple_chain(region_));
    EXPECT_DEATH(clone_scr(&unit_, region_), "0xf1\\(10\\)");
    back_->operand(1) = b1_;
    b2_->flags |= kOudNoRegionCopy;
    EXPECT_FALSE(scr_is_simple_chain(region_));
    b2_->flags = 0;
    region_->first_child = new_scr();
    EXPECT_FALSE(scr_is_simple_chain(region_));
}

TEST_F(IlUnitCopy, UnitCopyHasItsOwnBlocksAndVariables) {
    unit_.kind = kind::kPud;
    Pud inner{};
    inner.kind = kind::kPud;
    unit_.first_child = &inner;
    Pud* c = clone_pud(&unit_, "copy");
    EXPECT_STREQ(c->name->text(), "copy");
    ASSERT_NE(c->first_child, nullptr);
    EXPECT_NE(c->first_child, &inner);
    EXPECT_EQ(c->first_child->parent, c);
    ASSERT_NE(c->first_block, b1_);
    Oud* c2 = static_cast<Oud*>(c->first_block->link);
    EXPECT_EQ(c->last_block, c2);
    ASSERT_NE(c->variables, nullptr);
    EXPECT_NE(c->variables, x_);
    Gen* add = static_cast<Gen*>(c->first_block->begin_marker()->link);
    EXPECT_EQ(add->operand(2), c->variables);
    Gen* branch = static_cast<Gen*>(c2->begin_marker()->link);
    EXPECT_EQ(branch->operand(1), c->first_block);
}

TEST_F(IlUnitCopy, UnitCopyHasItsOwnEntryPointsOnTheCopiedBlocks) {
    unit_.kind = kind::kPud;
    Sed* entry = new_perm_record<Sed>(kind::kSed);
    entry->name = make_spelling("e2");
    entry->unit = &unit_;
    entry->block = b2_;
    entry->flags = sed_flag::kExport;
    unit_.entries = entry;
    Pud* c = clone_pud(&unit_, "copy");
    ASSERT_NE(c->entries, nullptr);
    EXPECT_NE(c->entries, entry);
    EXPECT_EQ(c->entries->unit, c);
    EXPECT_EQ(c->entries->block, c->first_block->link);
    EXPECT_EQ(c->entries->flags, sed_flag::kExport);
    EXPECT_EQ(c->entries->link, nullptr);
    EXPECT_EQ(entry->block, b2_);
}

TEST_F(IlUnitCopy, UnitCopyHasItsOwnExitBlockAndNoOptimizerState) {
    unit_.kind = kind::kPud;
    unit_.exit_block = b2_;
    Record state{};
    unit_.mp_state = &state;
    unit_.call_weight = 4;
    Pud* c = clone_pud(&unit_, "copy");
    EXPECT_EQ(c->exit_block, c->first_block->link);
    EXPECT_EQ(c->mp_state, nullptr);
    EXPECT_EQ(c->call_weight, 0);
    EXPECT_EQ(unit_.mp_state, &state);
}

// A kept body: blocks and values of its own as they stood, the unit's
// variables shared, with their state at keeping; one body per name; none for
// a unit holding an operand the copy cannot remap.
TEST_F(IlUnitCopy, KeptBodyKeepsTheBodyAndTheVariablesAsTheyStood) {
    forget_kept_units();
    unit_.kind = kind::kPud;
    unit_.name = make_spelling("S");
    unit_.exit_block = b2_;
    x_->offset = 8;
    Gen* add = static_cast<Gen*>(b1_->begin_marker()->link);
    add->flags = gen_flag::kInlineCall;
    keep_unit_body(&unit_);
    Pud* body = kept_unit_body(&unit_);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(kept_units().size(), 1u);
    // The unit goes on: its gens and variables change.
    add->opcode = op::kGoto;
    x_->offset = 40;
    ASSERT_NE(body->first_block, b1_);
    Oud* c2 = static_cast<Oud*>(body->first_block->link);
    EXPECT_EQ(body->last_block, c2);
    EXPECT_EQ(body->exit_block, c2);
    Gen* kept_add = static_cast<Gen*>(body->first_block->begin_marker()->link);
    EXPECT_EQ(kept_add->opcode, op::kAdd);
    EXPECT_EQ(kept_add->flags, gen_flag::kInlineCall);
    EXPECT_EQ(kept_add->operand(2), x_);
    EXPECT_EQ(static_cast<Gen*>(c2->begin_marker()->link)->operand(1), body->first_block);
    EXPECT_EQ(body->variables, unit_.variables);
    ASSERT_NE(kept_variable_state(body, x_), nullptr);
    EXPECT_EQ(kept_variable_state(body, x_)->offset, 8);
    // A second unit of the name is not kept.
    Pud other = unit_;
    keep_unit_body(&other);
    EXPECT_EQ(kept_unit_body(&other), nullptr);
    forget_kept_units();
    EXPECT_EQ(kept_unit_body(&unit_), nullptr);
}

// A kept body of a unit with ENTRY points: the body's own ENTRY records
// start and return at the body's blocks; an ENTRY's address fetch keeps
// the dummy's argument element of the unit; an element nested in another
// operand is not copied, and such a unit is not kept.
TEST_F(IlUnitCopy, AKeptBodyHasItsOwnEntryPointsOnItsBlocks) {
    constexpr int kGetdaa = 113;
    forget_kept_units();
    unit_.kind = kind::kPud;
    unit_.name = make_spelling("S");
    Sed* entry = new_perm_record<Sed>(kind::kSed);
    entry->name = make_spelling("E");
    entry->unit = &unit_;
    entry->block = b2_;
    entry->return_block = b2_;
    unit_.entries = entry;
    Aae* element = new_perm_record<Aae>(kind::kAae);
    element->value = x_;
    Gen* fetch = new_gen(kGetdaa, type::kI4, b2_->begin_marker(), x_, element);
    keep_unit_body(&unit_);
    Pud* body = kept_unit_body(&unit_);
    ASSERT_NE(body, nullptr);
    Oud* c2 = static_cast<Oud*>(body->first_block->link);
    ASSERT_NE(body->entries, nullptr);
    EXPECT_NE(body->entries, entry);
    EXPECT_EQ(body->entries->unit, body);
    EXPECT_EQ(body->entries->block, c2);
    EXPECT_EQ(body->entries->return_block, c2);
    EXPECT_TRUE(same_spelling(body->entries->name, entry->name));
    EXPECT_EQ(body->entries->link, nullptr);
    EXPECT_EQ(entry->block, b2_);
    Gen* kept_fetch = static_cast<Gen*>(c2->begin_marker()->link);
    EXPECT_EQ(kept_fetch->opcode, kGetdaa);
    EXPECT_EQ(kept_fetch->operand(2), element);
    forget_kept_units();
    Ctd* pair = new_ctd(type::kI4, reinterpret_cast<Record*>(element), x_);
    fetch->operand(2) = pair;
    keep_unit_body(&unit_);
    EXPECT_EQ(kept_unit_body(&unit_), nullptr);
    forget_kept_units();
}

TEST_F(IlUnitCopy, AUnitWithAnOperandTheCopyCannotRemapIsNotKept) {
    forget_kept_units();
    unit_.kind = kind::kPud;
    unit_.name = make_spelling("S");
    Record* odd = reinterpret_cast<Record*>(new_perm_record<Ind>(kind::kMrd));
    new_gen(op::kAdd, type::kI4, b1_->begin_marker(), x_, x_, odd);
    keep_unit_body(&unit_);
    EXPECT_EQ(kept_unit_body(&unit_), nullptr);
    EXPECT_TRUE(kept_units().empty());
}

// Operands of a kind the copy does not know: without an extension the unit
// is not kept; with one, the body holds the unit's record until `finish`
// replaces it, finding the body's value for one of the unit's; a finish
// that fails keeps nothing.
TEST_F(IlUnitCopy, AnExtensionCopiesTheOperandsTheCopyDoesNotKnow) {
    forget_kept_units();
    unit_.kind = kind::kPud;
    unit_.name = make_spelling("S");
    Gen* first = static_cast<Gen*>(b1_->begin_marker()->link);
    Std* sum = new_std(type::kI4);
    Gen* define = new_gen(op::kAdd, type::kI4, first, sum, x_, x_);
    sum->link = define;
    Vtd* vector = new_vtd(type::kI4, &unit_);
    new_gen(op::kAdd, type::kI4, define, x_, sum, vector);
    keep_unit_body(&unit_);
    EXPECT_EQ(kept_unit_body(&unit_), nullptr);

    static Record* seen = nullptr;
    static Record* value = nullptr;
    static Vtd* replacement = nullptr;
    static bool succeed = false;
    static Std* original_sum = nullptr;
    original_sum = sum;
    auto takes = [](const Record* r) { return r->kind == kind::kVtd; };
    auto finish = [](KeptUnit& kept) {
        Gen* g = static_cast<Gen*>(kept.body->first_block->begin_marker()->link->link->link);
        seen = g->operand(3);
        value = kept_body_value(kept, original_sum);
        replacement = new_vtd(type::kI4, kept.body);
        g->operand(3) = replacement;
        return succeed;
    };
    const KeptBodyExtension extension{takes, finish};
    keep_unit_body(&unit_, &extension);
    EXPECT_EQ(kept_unit_body(&unit_), nullptr);
    EXPECT_EQ(seen, vector);
    succeed = true;
    keep_unit_body(&unit_, &extension);
    Pud* body = kept_unit_body(&unit_);
    ASSERT_NE(body, nullptr);
    Gen* kept_define = static_cast<Gen*>(body->first_block->begin_marker()->link->link);
    Gen* kept_use = static_cast<Gen*>(kept_define->link);
    EXPECT_NE(kept_define->operand(1), sum);
    EXPECT_EQ(value, kept_define->operand(1));
    EXPECT_EQ(kept_use->operand(2), kept_define->operand(1));
    EXPECT_EQ(kept_use->operand(3), replacement);
    EXPECT_EQ(static_cast<Gen*>(define->link)->operand(3), vector);
    forget_kept_units();
}

TEST_F(IlUnitCopy, EsdChainsUsedByTheCopyMoveToIt) {
    unit_.kind = kind::kPud;
    auto esd = [](int arguments) {
        Esd* e = new_perm_record<Esd>(kind::kEsd, sizeof(EsdEntry) * arguments);
        e->argument_count = static_cast<std::uint16_t>(arguments);
        return e;
    };
    // The unit's list: chain (used, two records) then other (unused).
    Esd* used = esd(1);
    Esd* continuation = esd(0);
    Esd* other = esd(0);
    used->flags = 0x08;
    used->link = continuation;
    continuation->link = other;
    used->entries()[0] = {1, {0, 0}, 0, x_};
    unit_.esd_list = used;
    unit_.esd_tail = other;
    new_gen(op::kAdd, type::kI4, b1_->end->previous, x_, x_, used);
    backend_env().module_id = 0x84;  // argument lists are kept as they are
    Pud* c = clone_pud(&unit_, "copy");
    EXPECT_EQ(c->esd_list, used);
    EXPECT_EQ(c->esd_tail, continuation);
    EXPECT_EQ(continuation->link, nullptr);
    EXPECT_EQ(unit_.esd_list, other);
    EXPECT_EQ(unit_.esd_tail, other);
    EXPECT_EQ(used->entries()[0].operand, c->variables);
}

TEST_F(IlUnitCopy, KeptBodyArgumentListsKeepTheirKind) {
    // A chained list (an I/O statement's) is laid out in its head's block:
    // the copy's lists say so too.
    forget_kept_units();
    unit_.kind = kind::kPud;
    unit_.name = make_spelling("S");
    Esd* head = new_perm_record<Esd>(kind::kEsd, sizeof(EsdEntry));
    Esd* item = new_perm_record<Esd>(kind::kEsd, sizeof(EsdEntry));
    head->argument_count = item->argument_count = 1;
    head->flags = esd_flag::kContinues;
    head->list_kind = item->list_kind = 2;
    item->flags2 = 0x01;
    head->link = item;
    head->entries()[0] = {1, {0, 0}, 0, x_};
    item->entries()[0] = {1, {0, 0}, 0, x_};
    unit_.esd_list = head;
    unit_.esd_tail = item;
    constexpr int kCallpe = 96;
    new_gen(kCallpe, type::kI4, b1_->end->previous, nullptr, nullptr, head);
    backend_env().module_id = 0;  // argument lists are copied
    keep_unit_body(&unit_);
    Pud* body = kept_unit_body(&unit_);
    ASSERT_NE(body, nullptr);
    Gen* call = static_cast<Gen*>(static_cast<Gen*>(body->first_block->begin_marker()->link)->link);
    ASSERT_EQ(call->opcode, kCallpe);
    auto* copy = static_cast<Esd*>(call->operand(3));
    ASSERT_NE(copy, head);
    EXPECT_EQ(copy->list_kind, 2);
    EXPECT_EQ(copy->flags & esd_flag::kContinues, esd_flag::kContinues);
    ASSERT_EQ(next_in_chain(copy), static_cast<Esd*>(copy->link));
    ASSERT_NE(next_in_chain(copy), nullptr);
    EXPECT_EQ(next_in_chain(copy)->list_kind, 2);
    EXPECT_EQ(next_in_chain(copy)->flags2, 0x01);
    forget_kept_units();
}

}  // namespace
}  // namespace rzq::il
