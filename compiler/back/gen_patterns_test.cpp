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

TEST_F(GenPatterns, UnknownOpcodeIsAnInternalError) {
    il::Gen* g = il::new_gen(730, il::type::kI4, nullptr, prg(), prg());
    EXPECT_DEATH(emit_gen(g, emit_text_instruction), "coa: unknown gencode 0x2da");
}

}  // namespace
}  // namespace rzq::back
