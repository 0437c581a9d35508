#include "il/operations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "il/il_test_support.h"
#include "il/type_descriptors.h"
#include "il/variables.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;

TEST(IlOpcodeTable, ShapeOfTheTable) {
    int used = 0;
    for (int c = 0; c < 1024; ++c) {
        const OpcodeProperty& p = opcode_property_table[c];
        if (p.opcode == kUnusedOpcode) {
            EXPECT_STREQ(p.name, "?");
            EXPECT_EQ(p.flags, 0);
            EXPECT_EQ(p.count, 0);
            EXPECT_EQ(p.size, 32);
            continue;
        }
        ++used;
        EXPECT_EQ(p.opcode, c);
        EXPECT_LE(p.count, kMaxOperands) << p.name;
        EXPECT_EQ(p.size, 32 + 4 * p.count) << p.name;
    }
    EXPECT_EQ(used, 593);
}

TEST(IlBranchTable, TargetsOfOneBlockAreCountedThenReplaced) {
    Oud a{}, b{}, c{};
    alignas(Btl) unsigned char storage[sizeof(Btl) + 3 * sizeof(Oud*)]{};
    auto* table = new (storage) Btl{};
    table->kind = kind::kBtl;
    table->count = 3;
    table->default_target = &a;
    table->targets()[0] = &a;
    table->targets()[1] = &b;
    table->targets()[2] = &a;
    EXPECT_EQ(replace_table_target(table, &a, nullptr), 3);
    EXPECT_EQ(table->targets()[0], &a);
    EXPECT_EQ(replace_table_target(table, &a, &c), 3);
    EXPECT_EQ(table->default_target, &c);
    EXPECT_EQ(table->targets()[0], &c);
    EXPECT_EQ(table->targets()[1], &b);
    EXPECT_EQ(table->targets()[2], &c);
    EXPECT_EQ(replace_table_target(table, &a, &b), 0);
}

TEST(IlOpcodeTable, NamesCountsAndFlags) {
    const struct {
        int opcode;
        const char* name;
        int count;
        std::uint8_t flags_set;
    } rows[] = {
        {1, "load", 2, opflag::kValue},      {2, "store", 2, opflag::kValue},
        {8, "move", 2, opflag::kValue},      {9, "add", 3, opflag::kValue},
        {43, "conv", 3, opflag::kValue},     {64, "cmove", 3, opflag::kValue},
        {56, "lt", 3, opflag::kCompare},     {23, "select", 4, opflag::kValue},
        {96, "callpe", 3, opflag::kCall | opflag::kBarrier},
        {95, "calle", 5, opflag::kCall},     {152, "goto", 1, opflag::kControl | opflag::kBarrier},
        {160, "blt", 3, opflag::kControl | opflag::kCompare},
        {138, "return", 0, opflag::kControl | opflag::kEffects},
        {176, "sid", 1, opflag::kMarker | opflag::kBarrier},
        {177, "efu", 0, opflag::kMarker},    {181, "cont", 0, opflag::kMarker},
        {5, "addr", 2, opflag::kAddress | opflag::kEffects},
        {257, "vload", 4, 0},                {258, "vstore", 4, 0},
        {264, "vmove", 4, 0},                {265, "vadd", 4, 0},
        {259, "vstrpr", 5, 0},               {299, "vconv", 6, 0},
        {320, "vcmove", 6, 0},               {312, "vlt", 6, opflag::kCompare},
        {352, "vcallpe", 4, opflag::kCall},  {494, "vselectgt", 6, opflag::kValue},
        {513, "load", 2, opflag::kValue},    {521, "add", 3, opflag::kValue},
        {608, "call", 3, opflag::kCall},     {639, "nop", 0, opflag::kMarker},
        {653, "getgotbase", 1, opflag::kAddress}, {688, "sid", 1, opflag::kMarker},
        {689, "efu", 0, opflag::kMarker},    {1017, "vproduct", 4, 0},
    };
    for (const auto& r : rows) {
        const OpcodeProperty& p = opcode_property_table[r.opcode];
        EXPECT_STREQ(p.name, r.name) << r.opcode;
        EXPECT_EQ(p.count, r.count) << r.name;
        EXPECT_EQ(p.flags & r.flags_set, r.flags_set) << r.name;
    }
    // Vector forms carry no flags but compares, selects and vcallpe.
    EXPECT_EQ(opcode_property_table[265].flags, 0);
    EXPECT_EQ(opcode_property_table[176].flags & opflag::kValue, 0);
}

TEST(IlOpcodeTable, UpperCaseNameBlock) {
    const struct {
        int opcode;
        const char* name;
    } rows[] = {{0, "******  "}, {1, "LOAD    "}, {9, "ADD     "}, {25, "******  "},
                {26, "NLT***  "}, {77, "BBTSTEQ "}, {79, "CCMP    "}, {237, "FBO     "},
                {238, "******  "}, {297, "VMA     "}, {497, "VFMAXF  "}, {505, "VPRODUCT"},
                {511, "******  "}};
    for (const auto& r : rows) EXPECT_STREQ(opcode_upper_names[r.opcode], r.name) << r.opcode;
    for (int c = 0; c < 512; ++c) EXPECT_EQ(std::strlen(opcode_upper_names[c]), 8u) << c;
}

class IlOperations : public BackendRunTest {};

TEST_F(IlOperations, OperationsAreSizedByOpcode) {
    Record* a = make_il_constant(type::kI4, 0, 1);
    Record* b = make_il_constant(type::kI4, 0, 2);
    Std* r = new_std(type::kI4);
    Gen* add = new_gen(op::kAdd, type::kI4, nullptr, r, a, b);
    EXPECT_EQ(add->kind, kind::kGen);
    EXPECT_EQ(add->opcode, op::kAdd);
    EXPECT_EQ(add->type, type::kI4);
    EXPECT_EQ(gen_record_size(add->opcode), 44u);
    EXPECT_EQ(add->extra, nullptr);
    EXPECT_EQ(add->operand(1), r);
    EXPECT_EQ(add->operand(3), b);
    EXPECT_EQ(add->link, nullptr);  // no position: unlinked
    EXPECT_EQ(add->previous, nullptr);
    Gen* madd = new_gen(op::kMachineAdd, type::kI4, nullptr, r, a, b);
    EXPECT_EQ(gen_record_size(madd->opcode), 44u);
    ASSERT_NE(madd->extra, nullptr);
    EXPECT_EQ(madd->extra->kind, kind::kHdi);
    EXPECT_EQ(hdi_record_size(madd->opcode), 24u);
}

TEST_F(IlOperations, LinkingAndUnlinking) {
    Record* head = nullptr;
    Gen* first = new_gen(op::kGoto, type::kNone, &head);
    EXPECT_EQ(head, first);
    EXPECT_EQ(first->previous, &head);
    Gen* second = new_gen_after(op::kEfu, first);
    Gen* middle = insert_gen_after(new_gen(op::kAdd, type::kI4, nullptr), first);
    EXPECT_EQ(first->link, middle);
    EXPECT_EQ(middle->link, second);
    EXPECT_EQ(second->previous, &middle->link);
    EXPECT_EQ(unlink_gen(first), middle);  // first of the list: the head word changes
    EXPECT_EQ(head, middle);
    EXPECT_EQ(middle->previous, &head);
    EXPECT_EQ(unlink_gen(second), nullptr);
    EXPECT_EQ(middle->link, nullptr);
}

TEST_F(IlOperations, ListsWithATailDescriptor) {
    GenList list{};
    Gen* a = new_gen_at_end(op::kAdd, &list);
    EXPECT_EQ(list.tail, a);
    EXPECT_EQ(a->link, &list);
    Gen* b = new_gen_at_end(op::kAdd, &list);
    EXPECT_EQ(a->link, b);
    EXPECT_EQ(b->link, &list);
    Gen* c = new_gen(op::kAdd, type::kI4, nullptr);
    EXPECT_EQ(append_gen(c, &list), b);
    EXPECT_EQ(list.tail, c);
    EXPECT_EQ(b->link, c);
    EXPECT_EQ(c->link, &list);
}

TEST_F(IlOperations, BlockMarkersFollowThePhase) {
    Oud* first = new_oud(nullptr, nullptr);
    EXPECT_EQ(first->begin_marker()->opcode, op::kSid);
    EXPECT_EQ(first->end->opcode, op::kEfu);
    EXPECT_EQ(first->begin_marker()->link, first->end);
    EXPECT_EQ(first->begin_marker()->previous, &first->begin);
    EXPECT_EQ(first->minus_one_words[0], -1);
    EXPECT_EQ(first->minus_one_words[1], -1);
    backend_env().module_id = 0x81;  // register allocation
    Oud* second = new_oud(first, nullptr);
    EXPECT_EQ(second->begin_marker()->opcode, op::kMachineSid);
    EXPECT_EQ(second->end->opcode, op::kMachineEfu);
    EXPECT_EQ(second->label_id, first->label_id + 1);
    EXPECT_EQ(first->link, second);
    EXPECT_EQ(second->previous, first);
    backend_env().module_id = 0x42;
    Oud* between = new_oud(first, nullptr);
    EXPECT_EQ(between->begin_marker()->opcode, op::kSid);
    EXPECT_EQ(between->link, second);
    EXPECT_EQ(second->previous, between);
}

TEST_F(IlOperations, CloningAnEmptyBlock) {
    Record* line = make_il_constant(type::kI4, 0, 12);
    Oud* block = new_oud(nullptr, line);
    block->flags = 0x60;
    block->copied_word = 9;
    Oud* copy = clone_oud(&unit_, block);
    EXPECT_NE(copy->label_id, block->label_id);
    EXPECT_EQ(copy->begin_marker()->operand(1), line);
    EXPECT_EQ(copy->begin_marker()->link, copy->end);
    EXPECT_EQ(copy->flags, 0x60u);
    EXPECT_EQ(copy->copied_word, 9u);
}

TEST_F(IlOperations, CloningMapsDefinedValues) {
    Oud* block = new_oud(nullptr, nullptr);
    Var* v = add_pud_var(&unit_, type_descriptor(type::kI4), "v");
    Record* one = make_il_constant(type::kI4, 0, 1);
    Std* t = new_std(type::kI4);
    Gen* def = new_gen(op::kAdd, type::kI4, block->begin_marker(), t, v, one);
    t->link = def;
    t->attribute = 3;
    Gen* use = new_gen(8, type::kI4, def, v, t);  // move v <- t
    (void)use;
    Oud* copy = clone_oud(&unit_, block);
    Gen* cdef = static_cast<Gen*>(copy->begin_marker()->link);
    ASSERT_EQ(cdef->opcode, op::kAdd);
    auto* ct = static_cast<Std*>(cdef->operand(1));
    EXPECT_NE(ct, t);
    EXPECT_EQ(ct->link, cdef);
    EXPECT_EQ(cdef->operand(2), v);  // shared kinds stay
    EXPECT_EQ(cdef->operand(3), one);
    Gen* cuse = static_cast<Gen*>(cdef->link);
    ASSERT_EQ(cuse->opcode, 8);
    EXPECT_EQ(cuse->operand(2), ct);
    EXPECT_EQ(ct->use_count, 1);
    EXPECT_EQ(ct->attribute, 3);
    EXPECT_EQ(cuse->link, copy->end);
}

TEST_F(IlOperations, CloningCopiesExtraOperandRecords) {
    backend_env().module_id = 0x84;
    Oud* block = new_oud(nullptr, nullptr);
    Gen* g = new_gen(op::kMachineAdd, type::kI4, block->begin_marker(), nullptr, nullptr, nullptr);
    g->extra->field = 0x1234;
    g->extra->words()[2] = 77;
    Oud* copy = clone_oud(&unit_, block);
    Gen* c = static_cast<Gen*>(copy->begin_marker()->link);
    ASSERT_EQ(c->opcode, op::kMachineAdd);
    ASSERT_NE(c->extra, g->extra);
    EXPECT_EQ(c->extra->field, 0x1234);
    EXPECT_EQ(c->extra->words()[2], 77u);
}

TEST_F(IlOperations, RebuildingAnUnsupportedKindIsAnInternalError) {
    Oud* block = new_oud(nullptr, nullptr);
    Record odd{nullptr, 34, 0};  // IOD: never an operand
    new_gen(8, type::kI4, block->begin_marker(), new_std(type::kI4), &odd);
    EXPECT_DEATH(clone_oud(&unit_, block),
                 "rzqy_cat\\(164\\):not support BO\\(0x22=iod\\)\nFFE\n: failed for compiler "
                 "internal error: 0xf1\\(10\\) in unknown");
}

}  // namespace
}  // namespace rzq::il
