#include "back/machine_operand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/data_emitter.h"
#include "back/gen_patterns.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

using namespace il::type;

TEST(RegisterDescriptors, SpellingsIdentitiesAndOwners) {
    const struct {
        int size_class, number;
        const char* name;
        int identity, hardware, owner;
        std::uint32_t type;
    } cases[] = {
        {size::kByte, 4, "ah", 2, 4, 0, opnd::kRegister},    {size::kByte, 7, "bh", 6, 7, 3, opnd::kRegister},
        {size::kWord, 7, "di", 20, 7, 7, opnd::kRegister},   {size::kDword, 5, "ebp", 22, 5, 5, opnd::kRegister},
        {size::kReal4, 0, "eax", 4, 0, 0, opnd::kRegister},  {size::kQword, 3, "rbx", 26, 3, 3, opnd::kRegister},
        {size::kReal8, 1, "rcx", 27, 1, 1, opnd::kRegister}, {size::kByte, 8, "r8b", 33, 8, 8, opnd::kRegister},
        {size::kDword, 15, "r15d", 56, 15, 15, opnd::kRegister}, {size::kDword, 17, "xmm1", 82, 1, 17, opnd::kSse},
    };
    for (const auto& c : cases) {
        const RegisterDescriptor& d = register_descriptor(c.size_class, c.number);
        EXPECT_STREQ(d.name, c.name);
        EXPECT_EQ(d.identity, c.identity) << c.name;
        EXPECT_EQ(d.hardware, c.hardware) << c.name;
        EXPECT_EQ(d.number, c.owner) << c.name;
        EXPECT_EQ(d.type, c.type) << c.name;
    }
    EXPECT_EXIT(register_descriptor(size::kFromFirst, 0), ::testing::ExitedWithCode(3), "i86: unknown mode 0x7");
}

TEST(SizeClasses, ByValueType) {
    const struct {
        int type, size_class;
    } cases[] = {{kNone, 0}, {kI1, 2}, {kChar, 2}, {kL2, 3}, {kCc, 4}, {kU4, 4}, {kL8, 5},
                 {kR4, 8},   {kR8, 9}, {kR10, 11}, {kR16, 11}, {kStruct, 0}, {kC16, 0}};
    for (const auto& c : cases) EXPECT_EQ(size_class_of_type(c.type), c.size_class) << c.type;
    EXPECT_DEATH(size_class_of_type(kCcr), "fatal: unknown mtype 0x1b");
    EXPECT_DEATH(size_class_of_type(kP4), "fatal: unknown mtype 0x1d");
}

class MachineOperands : public il::testing::BackendRunTest {
protected:
    static il::Prg* r(int type = kI4) {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = static_cast<il::ValueTypeCode>(type);
        return p;
    }
    // A gen whose operand 2 is the operand under test.
    static il::Gen* with(il::Record* operand, int primary = 0, int secondary = -1, int opcode = 513) {
        il::Gen* g = il::new_gen(opcode, kI4, nullptr, r(), operand);
        set_registers(g, 2, primary, secondary);
        return g;
    }
    void TearDown() override {
        clear_record_linker_names();
        BackendRunTest::TearDown();
    }
};

TEST_F(MachineOperands, StorageReferences) {
    // [esp + 8]: the index-only form.
    il::Lgs* esp = il::make_lgs(il::kind::kBxd, kI4, 8, nullptr, 0, nullptr, r(), nullptr, nullptr, nullptr);
    MachineOperand o = machine_operand_of(with(esp, reg::kEsp), 2);
    EXPECT_EQ(o.type, opnd::kMemory);
    EXPECT_EQ(o.base, reg::kNone);
    EXPECT_EQ(o.index, reg::kEsp);
    EXPECT_EQ(o.number, 8);
    EXPECT_EQ(spell_operand(o), "dword ptr[esp+8]");
    // Base esp with an index keeps its base; scale, byte offset and fs: prefix.
    il::Lgs* indexed = il::make_lgs(il::kind::kBxd, kR8, -16, nullptr, 3, r(), r(), nullptr, nullptr, nullptr);
    indexed->mode |= 0x40;
    o = machine_operand_of(with(indexed, reg::kEsp, reg::kEdi), 2, 4);
    EXPECT_EQ(o.base, reg::kEsp);
    EXPECT_EQ(o.index, reg::kEdi);
    EXPECT_EQ(o.value, 3);
    EXPECT_EQ(o.number, -12);
    EXPECT_TRUE(o.fs);
    EXPECT_EQ(o.size_class, size::kReal8);
    // A static reference adds its variable's offset in the static area.
    auto* v = il::new_perm_record<il::Var>(il::kind::kVar);
    emitter_state().label_number = 3;
    v->area_kind = 7;
    v->offset = 16;
    il::Lgs* axd = il::make_lgs(il::kind::kAxd, kI2, 6, v, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    o = machine_operand_of(with(axd), 2, 0, kU1);
    EXPECT_STREQ(o.symbol, "$S3");
    EXPECT_EQ(o.size_class, size::kByte);
    EXPECT_EQ(spell_operand(o), "byte ptr[$S3+22]");
    EXPECT_STREQ(symbol_operand("").symbol, "@unknown");
}

TEST_F(MachineOperands, ConstantWords) {
    il::Gen* g = with(il::make_il_constant(kI8, 0x89abcdefu, 0x01234567u));
    EXPECT_EQ(static_cast<std::uint32_t>(machine_operand_of(g, 2).value), 0x01234567u);
    EXPECT_EQ(static_cast<std::uint32_t>(machine_operand_of(g, 2, 4).value), 0x89abcdefu);
    // The upper word of a short constant extends it.
    EXPECT_EQ(machine_operand_of(with(il::make_il_constant(kI4, 0, 0xfffffffbu)), 2, 4).value, -1);
    EXPECT_EQ(machine_operand_of(with(il::make_il_constant(kU4, 0, 0xfffffffbu)), 2, 4).value, 0);
}

TEST_F(MachineOperands, RegisterValues) {
    // Two-part values: the upper half is the second register; the type comes from the first part.
    il::Ctd* pair = il::new_ctd(kNone, il::new_std(kI4), il::new_std(kI4));
    EXPECT_EQ(machine_operand_of(with(pair, reg::kEax, reg::kEdx), 2).value, reg::kEax);
    MachineOperand high = machine_operand_of(with(pair, reg::kEax, reg::kEdx), 2, 4);
    EXPECT_EQ(high.value, reg::kEdx);
    EXPECT_EQ(high.size_class, size::kDword);
    // x87 positions.
    EXPECT_EQ(spell_operand(machine_operand_of(with(r(kR8), 32), 2)), "st");
    EXPECT_EQ(spell_operand(machine_operand_of(with(r(kR8), 33), 2)), "st(1)");
    // A type override respells the register.
    EXPECT_EQ(spell_operand(machine_operand_of(with(r(kI4), reg::kEsp), 2, 0, kI1)), "ah");
    // SSE registers.
    auto* vtd = il::new_perm_record<il::Vtd>(il::kind::kVtd);
    MachineOperand x = machine_operand_of(with(vtd, reg::kXmm0 + 3), 2);
    EXPECT_EQ(x.type, opnd::kSse);
    EXPECT_EQ(x.value, reg::kXmm0 + 3);
    // A register variable and a gen without register record.
    auto* v = il::new_perm_record<il::Var>(il::kind::kVar);
    v->type = kI2;
    v->flag_byte = il::kVarByteFlagRegister;
    EXPECT_EQ(spell_operand(machine_operand_of(with(v, reg::kEsi), 2)), "si");
    il::Gen* bare = with(r(), reg::kEbx);
    bare->extra = nullptr;
    EXPECT_EQ(machine_operand_of(bare, 2).value, reg::kEax);
    EXPECT_EQ(machine_operand_of(with(nullptr), 2).type, opnd::kNone);
}

TEST_F(MachineOperands, SymbolsAndLabels) {
    auto* lbd = il::new_perm_record<il::Lbd>(il::kind::kLbd);
    lbd->key = 29;
    EXPECT_STREQ(machine_operand_of(with(lbd), 2).symbol, "_rzv_xint");
    il::Oud* block = il::new_oud(nullptr, nullptr);
    block->label_id = 7;
    MachineOperand label = machine_operand_of(with(block), 2);
    EXPECT_EQ(label.type, opnd::kLabel);
    EXPECT_EQ(label.value, 7);
    // External references by the linker names the declarations give them.
    auto* erd = il::new_perm_record<il::Var>(il::kind::kErd);
    set_record_linker_name(erd, "_ext_");
    MachineOperand s = machine_operand_of(with(erd), 2);
    EXPECT_EQ(s.type, opnd::kSymbol);
    EXPECT_STREQ(s.symbol, "_ext_");
    EXPECT_FALSE(s.offset_mark);
    // Address constants carry their offset and the offset mark.
    il::Adc* adc = il::make_adc(kI4, 12, erd);
    MachineOperand a = machine_operand_of(with(adc), 2);
    EXPECT_STREQ(a.symbol, "_ext_");
    EXPECT_EQ(a.number, 12);
    EXPECT_TRUE(a.offset_mark);
    EXPECT_EQ(spell_operand(a), "offset flat:_ext_+12");
    // Three names stay valid together.
    MachineOperand n1 = machine_operand_of(with(lbd), 2), n2 = machine_operand_of(with(erd), 2),
                   n3 = machine_operand_of(with(lbd), 2);
    EXPECT_STREQ(n1.symbol, "_rzv_xint");
    EXPECT_STREQ(n2.symbol, "_ext_");
    EXPECT_STREQ(n3.symbol, "_rzv_xint");
    // A procedure's operands are encoded after all of them are made: the
    // first name outlives many later ones (a recursive call's own name
    // followed by the COMMON blocks and routines it refers to).
    std::vector<MachineOperand> later;
    for (int i = 0; i < 40; ++i) {
        auto* other = il::new_perm_record<il::Var>(il::kind::kErd);
        std::string name = "_name" + std::to_string(i) + "_";
        set_record_linker_name(other, name.c_str());
        later.push_back(machine_operand_of(with(other), 2));
    }
    EXPECT_STREQ(s.symbol, "_ext_");
    EXPECT_STREQ(n1.symbol, "_rzv_xint");
    EXPECT_STREQ(later[0].symbol, "_name0_");
    EXPECT_STREQ(later[39].symbol, "_name39_");
}

TEST_F(MachineOperands, Failures) {
    auto* v = il::new_perm_record<il::Var>(il::kind::kVar);
    v->type = kI4;
    EXPECT_DEATH(machine_operand_of(with(v), 2), "unknown pat of conv");
    EXPECT_EXIT(machine_operand_of(with(r(kStruct)), 2), ::testing::ExitedWithCode(3), "i86: unknown mode 0x0");
}

}  // namespace
}  // namespace rzq::back
