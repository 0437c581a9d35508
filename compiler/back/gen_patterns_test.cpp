#include "back/gen_patterns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "back/code_output.h"
#include "back/encoder.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

class GenPatterns : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        file_ = std::tmpfile();
        reset_code_output();
        set_code_output_streams(file_, nullptr);
        select_output_kind('A');
    }
    void TearDown() override {
        set_code_output_streams(nullptr, nullptr);
        std::fclose(file_);
        BackendRunTest::TearDown();
    }
    il::Prg* prg() {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = il::type::kI4;
        return p;
    }
    std::string text() {
        std::fflush(file_);
        std::string out;
        std::rewind(file_);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
        return out.substr(std::string(".386\n.model FLAT\n").size());
    }
    std::FILE* file_ = nullptr;
};

TEST_F(GenPatterns, RegistersComeFromTheRegisterRecord) {
    il::Gen* add = il::new_gen(521, il::type::kI4, nullptr, prg(), prg(), prg());
    set_registers(add, 1, reg::kEax);
    set_registers(add, 2, reg::kEax);
    set_registers(add, 3, reg::kEcx);
    il::Gen* addi = il::new_gen(521, il::type::kI4, nullptr, prg(), prg(), il::make_il_constant(il::type::kI4, 0, 0xffffffff));
    set_registers(addi, 1, reg::kEdx);
    set_registers(addi, 2, reg::kEdx);
    emit_gen(add, emit_text_instruction);
    emit_gen(addi, emit_text_instruction);
    EXPECT_EQ(text(), "\tadd\teax,ecx\n\tadd\tedx,0ffffffffh\n");
    EXPECT_STREQ(pattern_mi_code(add), "ADD_RR");
    EXPECT_STREQ(pattern_mi_code(addi), "ADD_RI");
}

TEST_F(GenPatterns, BranchesCallsAndReturn) {
    il::Oud* block = il::new_oud(nullptr, nullptr);
    block->label_id = 12;
    il::Gen* bne = il::new_gen(677, il::type::kI4, nullptr, block, prg());
    auto* lbd = il::new_perm_record<il::Lbd>(il::kind::kLbd);
    lbd->key = 6;
    il::Gen* call = il::new_gen(608, il::type::kNone, nullptr, nullptr, lbd, nullptr);
    il::Gen* ret = il::new_gen(650, il::type::kNone, nullptr, nullptr);
    emit_gen(bne, emit_text_instruction);
    emit_gen(call, emit_text_instruction);
    emit_gen(ret, emit_text_instruction);
    EXPECT_EQ(text(), "\tjne\t$12\n\tcall\t_rzv_ilst\n\tret\n");
}

TEST_F(GenPatterns, MeasuringCountsTheInstructions) {
    il::Gen* add = il::new_gen(521, il::type::kI4, nullptr, prg(), prg(), il::make_il_constant(il::type::kI4, 0, 1000));
    set_registers(add, 1, reg::kEax);
    set_registers(add, 2, reg::kEax);
    EXPECT_EQ(emit_gen(add, measure_instruction), 5);
    il::Gen* asmst = il::new_gen(696, il::type::kNone, nullptr);
    EXPECT_EQ(emit_gen(asmst, measure_instruction), 19);
}

TEST_F(GenPatterns, UnsignedBranchesShiftsAndMultiply) {
    il::Oud* block = il::new_oud(nullptr, nullptr);
    block->label_id = 3;
    const struct { int opcode; const char* text; } branches[] = {
        {656, "\tjb\t$3\n"}, {657, "\tjbe\t$3\n"}, {658, "\tjae\t$3\n"}, {659, "\tja\t$3\n"}};
    std::string expected;
    for (const auto& b : branches) {
        il::Gen* g = il::new_gen(b.opcode, il::type::kU4, nullptr, block, prg());
        EXPECT_STREQ(pattern_mi_code(g), "JCC");
        emit_gen(g, emit_text_instruction);
        expected += b.text;
    }
    const struct { int opcode; const char* text; const char* mi; } shifts[] = {
        {548, "\tsar\teax,03h\n", "SAR_R"}, {545, "\tshr\teax,03h\n", "SHR_R"}, {544, "\tshl\teax,03h\n", "SHL_R"},
        {699, "\tror\teax,03h\n", "ROR_R"}, {700, "\trol\teax,03h\n", "ROL_R"}, {694, "\trcr\teax,03h\n", "RCR_R"},
        {695, "\trcl\teax,03h\n", "RCL_R"}};
    for (const auto& sh : shifts) {
        il::Gen* g = il::new_gen(sh.opcode, il::type::kI4, nullptr, prg(), prg(), il::make_il_constant(il::type::kI4, 0, 3));
        set_registers(g, 1, reg::kEax);
        set_registers(g, 2, reg::kEax);
        EXPECT_STREQ(pattern_mi_code(g), sh.mi);
        emit_gen(g, emit_text_instruction);
        expected += sh.text;
        EXPECT_EQ(emit_gen(g, measure_instruction), 3) << sh.text;  // C1 /digit ib
    }
    il::Gen* mul = il::new_gen(523, il::type::kI4, nullptr, prg(), prg(), prg());
    set_registers(mul, 1, reg::kEax);
    set_registers(mul, 2, reg::kEax);
    set_registers(mul, 3, reg::kEcx);
    EXPECT_STREQ(pattern_mi_code(mul), "IMUL_R");
    emit_gen(mul, emit_text_instruction);
    expected += "\timul\teax,ecx\n";
    EXPECT_EQ(emit_gen(mul, measure_instruction), 3);  // 0F AF C1
    EXPECT_EQ(text(), expected);
}

TEST_F(GenPatterns, DivideExtendsOrZeroesEdxFirst) {
    const struct { int type; const char* text; int length; } cases[] = {
        {il::type::kI4, "\tcdq\n\tidiv\tecx\n", 3},
        {il::type::kU4, "\txor\tedx,edx\n\tdiv\tecx\n", 4},
        {il::type::kI2, "\tcwd\n\tidiv\tcx\n", 5},
    };
    std::string expected;
    for (const auto& c : cases) {
        auto* pair = il::new_perm_record<il::Ctd>(il::kind::kCtd);
        pair->type = static_cast<il::ValueTypeCode>(c.type);
        il::Prg* dividend = prg();
        il::Prg* divisor = prg();
        dividend->type = divisor->type = static_cast<il::ValueTypeCode>(c.type);
        il::Gen* g = il::new_gen(526, static_cast<il::ValueTypeCode>(c.type), nullptr, pair, dividend, divisor);
        set_registers(g, 1, reg::kEax);
        set_registers(g, 2, reg::kEax);
        set_registers(g, 3, reg::kEcx);
        EXPECT_STREQ(pattern_mi_code(g), "MIX_ICC");
        emit_gen(g, emit_text_instruction);
        expected += c.text;
        EXPECT_EQ(emit_gen(g, measure_instruction), c.length) << c.text;
    }
    il::Gen* cdq = il::new_gen(578, il::type::kI1, nullptr, prg(), prg());
    emit_gen(cdq, emit_text_instruction);
    expected += "\tcbw\n";
    EXPECT_EQ(text(), expected);
}

TEST_F(GenPatterns, KnownFloatingConstantsUseTheLoadConstantForms) {
    const struct { int type; std::uint32_t high, low; const char* text; } cases[] = {
        {il::type::kR8, 0, 0, "\tfldz\n"},
        {il::type::kR8, 0x3ff00000u, 0, "\tfld1\n"},
        {il::type::kR8, 0x400921fbu, 0x54442d18u, "\tfldpi\n"},
        {il::type::kR4, 0, 0x3f317218u, "\tfldln2\n"},
        {il::type::kR4, 0, 0x40549a78u, "\tfldl2t\n"},
    };
    std::string expected;
    for (const auto& c : cases) {
        auto type = static_cast<il::ValueTypeCode>(c.type);
        il::Prg* top = prg();
        top->type = type;
        std::uint64_t bits = std::uint64_t{c.high} << 32 | c.low;
        auto low = static_cast<std::uint32_t>(bits);
        il::Cnt* k = c.type == il::type::kR4 ? il::make_r4_constant(&low) : il::make_r8_constant(&bits);
        il::Gen* g = il::new_gen(513, type, nullptr, top, k);
        set_registers(g, 1, reg::kSt0);
        EXPECT_STREQ(pattern_mi_code(g), "FLD");
        emit_gen(g, emit_text_instruction);
        expected += c.text;
        EXPECT_EQ(emit_gen(g, measure_instruction), 2) << c.text;
    }
    EXPECT_EQ(text(), expected);
}

TEST_F(GenPatterns, UnknownFloatingConstantIsAnInternalError) {
    il::Prg* top = prg();
    top->type = il::type::kR8;
    std::uint64_t two = 0x4000000000000000ull;
    il::Gen* g = il::new_gen(513, il::type::kR8, nullptr, top, il::make_r8_constant(&two));
    set_registers(g, 1, reg::kSt0);
    EXPECT_DEATH(emit_gen(g, emit_text_instruction), "coa: move unknown combination of floating constant r8");
}

TEST_F(GenPatterns, UnknownOpcodeIsAnInternalError) {
    il::Gen* g = il::new_gen(730, il::type::kI4, nullptr, prg(), prg());
    EXPECT_DEATH(emit_gen(g, emit_text_instruction), "coa: unknown gencode 0x2da");
}

}  // namespace
}  // namespace rzq::back
