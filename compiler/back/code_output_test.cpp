#include "back/code_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rzq::back {
namespace {

class TextOutput : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        reset_code_output();
        set_code_output_streams(file_, nullptr);
    }
    void TearDown() override {
        set_code_output_streams(nullptr, nullptr);
        std::fclose(file_);
    }
    std::string text() {
        std::fflush(file_);
        std::string out;
        std::rewind(file_);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
        return out;
    }
    std::FILE* file_ = nullptr;
};

TEST_F(TextOutput, ProcedureFrameLabelsLinesAndExternals) {
    select_output_kind('A');
    MachineProcedure p;
    p.name = "_MAIN__";
    MachineBlock b;
    b.label = 1;
    b.items.push_back(statement_line(3));
    b.items.push_back(instruction(ins::kPush, 4, {reg_operand(reg::kEbp)}));
    b.items.push_back(instruction(ins::kMov, 4, {reg_operand(reg::kEbp), reg_operand(reg::kEsp)}));
    b.items.push_back(instruction(ins::kMov, 4, {mem_operand(reg::kEbp, -8), imm_operand(-1)}));
    b.items.push_back(instruction(ins::kCall, 4, {symbol_operand("_rzv_ilst")}));
    enter_name("_rzv_ilst", false);
    b.items.push_back(instruction(ins::kLeave, 0, {}));
    b.items.push_back(return_instruction());
    p.blocks.push_back(b);
    std::vector<MachineProcedure> unit = {p};
    co_write_unit(unit, 0);
    finish_code_output();
    EXPECT_EQ(text(),
              ".386\n.model FLAT\n"
              "PUBLIC _MAIN__\n_TEXT SEGMENT\n_MAIN__ PROC NEAR\n"
              "$1:\n;3\n\tpush\tebp\n\tmov\tebp,esp\n\tmov\tdword ptr[ebp-8],0ffffffffh\n"
              "\tcall\t_rzv_ilst\n\tleave\n\tret\n"
              "_MAIN__ ENDP\n_TEXT ENDS\n"
              "EXTRN\t_rzv_ilst:NEAR\nEND\n");
}

TEST_F(TextOutput, ProcedureWithoutReturnEndsWithTheEpilogue) {
    select_output_kind('A');
    MachineProcedure p;
    p.name = "_s_";
    p.register_use = (1u << reg::kEsi) | (1u << reg::kEbx);
    MachineBlock b;
    b.label = 2;
    b.items.push_back(instruction(ins::kCall, 4, {symbol_operand("_rzv_xstp")}));
    p.blocks.push_back(b);
    std::vector<MachineProcedure> unit = {p};
    co_write_unit(unit, 0);
    EXPECT_NE(text().find("\tcall\t_rzv_xstp\n\tpop\tesi\n\tpop\tebx\n\tleave\n_s_ ENDP\n"), std::string::npos);
}

TEST(OperandSpelling, TextForms) {
    struct Case {
        MachineOperand o;
        const char* text;
    } cases[] = {
        {mem_operand(reg::kEbp, -8), "dword ptr[ebp-8]"},
        {mem_operand(reg::kEsp, 8), "dword ptr[esp+8]"},
        {mem_operand(reg::kEax, 0, size::kByte), "byte ptr[eax]"},
        {mem_operand(reg::kEcx, 4, size::kReal8, reg::kEdx, 3), "qword ptr[ecx+edx*8+4]"},
        {mem_operand(reg::kNone, 0, size::kWord), "word ptr[0]"},
        {mem_operand(reg::kNone, 12, size::kDword, reg::kNone, 0, "$S1"), "dword ptr[$S1+12]"},
        {imm_operand(-1), "0ffffffffh"},
        {imm_operand(10), "0ah"},
        {reg_operand(4, size::kByte), "ah"},
        {reg_operand(7, size::kWord), "di"},
        {reg_operand(2, size::kDword), "edx"},
        {st_operand(0), "st"},
        {st_operand(1), "st(1)"},
        {label_operand(17), "$17"},
        {symbol_operand("_x", 4, true), "offset flat:_x+4"},
        {symbol_operand("", 0), "@unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(spell_operand(c.o), c.text);
}

TEST(OperandSpelling, SseRegisterInTextIsAnInternalError) {
    EXPECT_DEATH(spell_operand(reg_operand(reg::kXmm0)), "cob:invalid type");
}

TEST(OutputKind, UnknownLetterIsReported) {
    ::testing::internal::CaptureStderr();
    select_output_kind('X');
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "unknown target object\n");
}

TEST(TextWrite, FailedWriteEndsWithStatusTwo) {
    std::FILE* probe = std::fopen("/dev/full", "rb");
    if (!probe) GTEST_SKIP() << "no /dev/full";
    std::fclose(probe);
    EXPECT_EXIT(
        {
            std::FILE* full = std::fopen("/dev/full", "r+b");
            std::setvbuf(full, nullptr, _IONBF, 0);
            set_code_output_streams(full, nullptr);
            set_code_output_names("rzq_comp", nullptr);
            select_output_kind('A');
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "rzq_comp: standard output: No space left on device");
}

}  // namespace
}  // namespace rzq::back
