#include "back/code_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/runtime_tables.h"
#include "driver/base/option_block.h"
#include "il/front_records.h"
#include "il/variables.h"
#include "il/il_test_support.h"

namespace rzq::back {
namespace {

// Starts object output into a scratch file, with `text` as the text stream.
std::FILE* begin_scratch_object(std::FILE* text) {
    std::FILE* obj = std::tmpfile();
    ObjFileSetup setup;
    setup.stream = obj;
    setup.letters = "abcdefgh";
    obj_begin_file(setup);
    set_code_output_streams(text, obj);
    select_output_kind('O');
    return obj;
}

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
    std::string text() { return il::testing::stream_text(file_); }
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

TEST(OperandSpelling, MemorySizeOfEverySizeClass) {
    struct Case {
        int size_class;
        const char* text;
    } cases[] = {
        {size::kNone, "[ebx]"}, {size::kByte, "byte ptr[ebx]"}, {size::kWord, "word ptr[ebx]"},
        {size::kDword, "dword ptr[ebx]"}, {size::kQword, "qword ptr[ebx]"}, {6, "qword ptr[ebx]"},
        {size::kFromFirst, "[ebx]"}, {size::kReal4, "dword ptr[ebx]"}, {size::kReal8, "qword ptr[ebx]"},
        {size::kExtended, "tbyte ptr[ebx]"}, {12, "tbyte ptr[ebx]"}, {13, "qword ptr[ebx]"},
    };
    for (const Case& c : cases) EXPECT_EQ(spell_operand(mem_operand(reg::kEbx, 0, c.size_class)), c.text) << c.size_class;
}

TEST(OperandSpelling, FsPrefixFollowsTheSizeAfterASpace) {
    MachineOperand absolute = mem_operand(reg::kNone, 0);
    absolute.fs = true;
    MachineOperand unsized = mem_operand(reg::kEax, 4, size::kNone);
    unsized.fs = true;
    EXPECT_EQ(spell_operand(absolute), "dword ptr fs:[0]");
    EXPECT_EQ(spell_operand(unsized), "fs:[eax+4]");
}

int code_named(const char* name) {
    for (int i = 0; i < kInstructionCount; ++i)
        if (std::string(kMnemonics[i]) == name) return kFirstInstruction + i;
    ADD_FAILURE() << name;
    return 0;
}

// The SSE instructions: their registers, and the size of a memory operand,
// which the instruction gives whatever the reference's own size class (each
// line checked with llvm-ml against the object code).
TEST_F(TextOutput, SseInstructionsNameTheirRegistersAndMemorySizes) {
    MachineOperand x0 = reg_operand(reg::kXmm0), x3 = reg_operand(reg::kXmm0 + 3), x7 = reg_operand(reg::kXmm0 + 7);
    MachineOperand eax = reg_operand(reg::kEax), edx = reg_operand(reg::kEdx);
    // Size classes that differ from the instruction's access.
    MachineOperand slot = mem_operand(reg::kEbp, -8, size::kDword);
    MachineOperand real8 = mem_operand(reg::kEax, 16, size::kReal8, reg::kEcx, 3);
    MachineOperand table = mem_operand(reg::kNone, 32, size::kReal4, reg::kEdx, 0, "$S1");
    MachineOperand imm = imm_operand(0x1b), four = imm_operand(4);
    struct Case {
        const char* name;
        const MachineOperand* a;
        const MachineOperand* b;
        const MachineOperand* c;
        const char* text;
    } cases[] = {
        {"movss", &x0, &slot, nullptr, "\tmovss\txmm0,dword ptr[ebp-8]\n"},
        {"movss", &real8, &x7, nullptr, "\tmovss\tdword ptr[eax+ecx*8+16],xmm7\n"},
        {"movsd", &x3, &slot, nullptr, "\tmovsd\txmm3,qword ptr[ebp-8]\n"},
        {"movsd", &x0, &x3, nullptr, "\tmovsd\txmm0,xmm3\n"},
        {"movsd", nullptr, nullptr, nullptr, "\tmovsd\n"},
        {"addss", &x0, &real8, nullptr, "\taddss\txmm0,dword ptr[eax+ecx*8+16]\n"},
        {"divsd", &x7, &table, nullptr, "\tdivsd\txmm7,qword ptr[$S1+edx+32]\n"},
        {"sqrtss", &x0, &real8, nullptr, "\tsqrtss\txmm0,dword ptr[eax+ecx*8+16]\n"},
        {"maxsd", &x0, &table, nullptr, "\tmaxsd\txmm0,qword ptr[$S1+edx+32]\n"},
        {"cmpltsd", &x0, &slot, nullptr, "\tcmpltsd\txmm0,qword ptr[ebp-8]\n"},
        {"cmpnless", &x3, &slot, nullptr, "\tcmpnless\txmm3,dword ptr[ebp-8]\n"},
        {"comiss", &x0, &real8, nullptr, "\tcomiss\txmm0,dword ptr[eax+ecx*8+16]\n"},
        {"ucomisd", &x0, &slot, nullptr, "\tucomisd\txmm0,qword ptr[ebp-8]\n"},
        {"cvtsi2sd", &x0, &slot, nullptr, "\tcvtsi2sd\txmm0,dword ptr[ebp-8]\n"},
        {"cvtsi2sd", &x0, &eax, nullptr, "\tcvtsi2sd\txmm0,eax\n"},
        {"cvtsi2ss", &x3, &real8, nullptr, "\tcvtsi2ss\txmm3,dword ptr[eax+ecx*8+16]\n"},
        {"cvtss2sd", &x0, &real8, nullptr, "\tcvtss2sd\txmm0,dword ptr[eax+ecx*8+16]\n"},
        {"cvtsd2ss", &x0, &table, nullptr, "\tcvtsd2ss\txmm0,qword ptr[$S1+edx+32]\n"},
        {"cvttsd2si", &edx, &slot, nullptr, "\tcvttsd2si\tedx,qword ptr[ebp-8]\n"},
        {"cvttss2si", &eax, &real8, nullptr, "\tcvttss2si\teax,dword ptr[eax+ecx*8+16]\n"},
        {"cvttss2si", &eax, &x7, nullptr, "\tcvttss2si\teax,xmm7\n"},
        {"cvtps2pd", &x0, &slot, nullptr, "\tcvtps2pd\txmm0,qword ptr[ebp-8]\n"},
        {"cvtdq2pd", &x0, &table, nullptr, "\tcvtdq2pd\txmm0,qword ptr[$S1+edx+32]\n"},
        {"cvtpd2ps", &x0, &slot, nullptr, "\tcvtpd2ps\txmm0,xmmword ptr[ebp-8]\n"},
        {"cvttps2dq", &x3, &x0, nullptr, "\tcvttps2dq\txmm3,xmm0\n"},
        {"movhps", &x0, &slot, nullptr, "\tmovhps\txmm0,qword ptr[ebp-8]\n"},
        {"movlpd", &table, &x3, nullptr, "\tmovlpd\tqword ptr[$S1+edx+32],xmm3\n"},
        {"movhlps", &x0, &x7, nullptr, "\tmovhlps\txmm0,xmm7\n"},
        {"movd", &x0, &slot, nullptr, "\tmovd\txmm0,dword ptr[ebp-8]\n"},
        {"movd", &real8, &x3, nullptr, "\tmovd\tdword ptr[eax+ecx*8+16],xmm3\n"},
        {"movd", &eax, &x0, nullptr, "\tmovd\teax,xmm0\n"},
        {"movaps", &x0, &table, nullptr, "\tmovaps\txmm0,xmmword ptr[$S1+edx+32]\n"},
        {"movupd", &slot, &x7, nullptr, "\tmovupd\txmmword ptr[ebp-8],xmm7\n"},
        {"movdqa", &x0, &real8, nullptr, "\tmovdqa\txmm0,xmmword ptr[eax+ecx*8+16]\n"},
        {"addpd", &x0, &slot, nullptr, "\taddpd\txmm0,xmmword ptr[ebp-8]\n"},
        {"cmpnleps", &x0, &slot, nullptr, "\tcmpnleps\txmm0,xmmword ptr[ebp-8]\n"},
        {"xorps", &x3, &x3, nullptr, "\txorps\txmm3,xmm3\n"},
        {"unpcklpd", &x0, &real8, nullptr, "\tunpcklpd\txmm0,xmmword ptr[eax+ecx*8+16]\n"},
        {"paddq", &x0, &slot, nullptr, "\tpaddq\txmm0,xmmword ptr[ebp-8]\n"},
        {"pcmpgtd", &x7, &x0, nullptr, "\tpcmpgtd\txmm7,xmm0\n"},
        {"shufps", &x0, &x3, &imm, "\tshufps\txmm0,xmm3,01bh\n"},
        {"pshufd", &x0, &slot, &imm, "\tpshufd\txmm0,xmmword ptr[ebp-8],01bh\n"},
        {"pslldq", &x3, &four, nullptr, "\tpslldq\txmm3,04h\n"},
        {"psrad", &x0, &four, nullptr, "\tpsrad\txmm0,04h\n"},
    };
    std::string want = ".386\n.model FLAT\n";
    select_output_kind('A');
    for (const Case& c : cases) {
        emit_text_instruction(code_named(c.name), 0, c.a, c.b, c.c);
        want += c.text;
    }
    EXPECT_EQ(text(), want);
}

TEST_F(TextOutput, ScalarConversionFromMemoryHasNoSseRegister) {
    select_output_kind('A');
    MachineOperand eax = reg_operand(reg::kEax), slot = mem_operand(reg::kEbp, -8, size::kReal8);
    emit_text_instruction(code_named("cvttsd2si"), 0, &eax, &slot, nullptr);
    EXPECT_EQ(text(), ".386\n.model FLAT\n\tcvttsd2si\teax,qword ptr[ebp-8]\n");
}

TEST(OperandSpelling, SseRegisters) {
    for (int n = 0; n < 8; ++n) EXPECT_EQ(spell_operand(reg_operand(reg::kXmm0 + n)), "xmm" + std::to_string(n));
}

TEST(OperandSpelling, SseOperandOfNoSseRegisterIsAnInternalError) {
    MachineOperand stray = reg_operand(reg::kXmm0);
    stray.value = reg::kXmm0 + 8;
    EXPECT_DEATH(spell_operand(stray), "cob:invalid type");
    stray.value = reg::kEax;
    EXPECT_DEATH(spell_operand(stray), "cob:invalid type");
}

TEST(OperandSpelling, UnusedOperandTypeIsAnInternalError) {
    MachineOperand unused;
    unused.type = 2;
    EXPECT_DEATH(spell_operand(unused), "cob:invalid type");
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

// A block named as a value is its address; a branch or call names its
// target without "offset"; llvm-ml-19 must take the lines.
TEST_F(TextOutput, BlockAddressesAndBranchTargets) {
    MachineOperand eax = reg_operand(reg::kEax), block = label_operand(3);
    MachineOperand area = symbol_operand("$S1", 8, true);
    select_output_kind('A');
    emit_text_instruction(code_named("mov"), 0, &eax, &block, nullptr);
    emit_text_instruction(code_named("jmp"), 0, &area, nullptr, nullptr);
    emit_text_instruction(code_named("jne"), 0, &block, nullptr, nullptr);
    emit_text_instruction(code_named("mov"), 0, &eax, &area, nullptr);
    std::string lines = text();
    std::string want = ".386\n.model FLAT\n\tmov\teax,offset $3\n\tjmp\t$S1+8\n\tjne\t$3\n"
                       "\tmov\teax,offset flat:$S1+8\n";
    EXPECT_EQ(lines, want);
    const char* ml = "/usr/bin/llvm-ml-19";
    if (std::FILE* f = std::fopen(ml, "rb")) {
        std::fclose(f);
        // llvm-ml reads "offset flat:" only as "offset".
        std::string body = lines.substr(lines.find("\tmov"));
        for (std::size_t at; (at = body.find("flat:")) != std::string::npos;) body.erase(at, 5);
        std::string dir = ::testing::TempDir();
        std::string source = dir + "labels.asm", object = dir + "labels.obj";
        std::FILE* out = std::fopen(source.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fprintf(out, ".386\n.model FLAT\n_DATA SEGMENT\n$S1 dd 0,0,0\n_DATA ENDS\n_TEXT SEGMENT\n"
                          "_f PROC NEAR\n$3:\n%s_f ENDP\n_TEXT ENDS\nEND\n", body.c_str());
        ASSERT_EQ(std::fclose(out), 0);
        std::string command = std::string(ml) + " -m32 -c -Fo " + object + " " + source + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::remove(source.c_str());
        std::remove(object.c_str());
    }
}

}  // namespace
}  // namespace rzq::back

#include "back/data_emitter.h"
#include "back/coff_writer.h"
#include "il/operations.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

TEST_F(TextOutput, UnitRoutinesBecomeExternalNames) {
    select_output_kind('A');
    il::Lbd lbd{};
    lbd.kind = 8;
    lbd.key = 29;
    il::Ind ind{};
    ind.kind = 7;
    ind.key = 513;
    il::Ind skipped{};
    skipped.kind = 7;
    skipped.key = 254;
    lbd.link = &ind;
    ind.link = &skipped;
    enter_unit_externals(&lbd);
    finish_code_output();
    EXPECT_EQ(text(), ".386\n.model FLAT\nEXTRN\t__ftol:NEAR\nEXTRN\t_rzv_xint:NEAR\nEND\n");
}

TEST_F(TextOutput, AlternateEntryInObjectModeIsDefinedAtItsBlock) {
    reset_code_output();
    std::FILE* obj = begin_scratch_object(file_);
    MachineProcedure p;
    p.name = "_s_";
    MachineBlock first;
    first.label = 1;
    first.items.push_back(instruction(ins::kNop, 0, {}));
    MachineBlock entry;
    entry.label = 2;
    entry.alternate_entry = true;
    entry.entry_name = "_e_";
    entry.items.push_back(return_instruction());
    p.blocks = {first, entry};
    std::vector<MachineProcedure> unit = {p};
    co_write_unit(unit, 0);
    EXPECT_EQ(obj_symbol_value("_s_"), 0);
    EXPECT_EQ(obj_symbol_value("_e_"), 1);
    EXPECT_EQ(obj_item_counter(sect::kText), 2);
    set_code_output_streams(file_, nullptr);
    std::fclose(obj);
}

struct TwoWayTable {
    TwoWayTable(il::Oud* a, il::Oud* b) {
        table = new (storage) il::Btl();
        table->kind = 72;
        table->count = 2;
        table->targets()[0] = a;
        table->targets()[1] = b;
    }
    alignas(il::Btl) unsigned char storage[sizeof(il::Btl) + 2 * sizeof(il::Oud*)];
    il::Btl* table;
};

MachineProcedure switch_procedure(il::Btl* table) {
    MachineProcedure p;
    p.name = "_sw_";
    MachineBlock b1;
    b1.label = 1;
    std::string name = address_table_name(table);
    static std::string kept;
    kept = name;
    b1.items.push_back(instruction(ins::kJmp, 4, {mem_operand(reg::kNone, 0, 4, reg::kEax, 2, kept.c_str())}));
    MachineBlock b2;
    b2.label = 2;
    b2.items.push_back(return_instruction());
    MachineBlock b3;
    b3.label = 3;
    b3.items.push_back(return_instruction());
    p.blocks = {b1, b2, b3};
    return p;
}

TEST_F(TextOutput, BranchTableBecomesAnAddressConstantTable) {
    select_output_kind('A');
    il::Oud a{}, b{};
    a.label_id = 2;
    b.label_id = 3;
    TwoWayTable t(&a, &b);
    std::vector<MachineProcedure> unit = {switch_procedure(t.table)};
    co_write_unit(unit, 0);
    std::string out = text();
    EXPECT_NE(out.find("\tjmp\tdword ptr[$X1+eax*4]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("_DATA\tSEGMENT PUBLIC 'DATA'\n$X1\t\tDD\tFLAT:$2\n\tDD\tFLAT:$3\n_DATA\tENDS\n_sw_ ENDP\n"),
              std::string::npos) << out;
}

TEST_F(TextOutput, BranchTableInObjectModeGoesToData) {
    reset_code_output();
    std::FILE* obj = begin_scratch_object(file_);
    il::Oud a{}, b{};
    a.label_id = 2;
    b.label_id = 3;
    TwoWayTable t(&a, &b);
    std::vector<MachineProcedure> unit = {switch_procedure(t.table)};
    co_write_unit(unit, 0);
    EXPECT_EQ(obj_item_counter(sect::kData), 16);  // two words, aligned to 16
    // jmp [$X1 + eax*4]: FF 24 85 and a 32-bit field.
    EXPECT_EQ(obj_item_counter(sect::kText), 9);
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    std::fflush(obj);
    std::vector<unsigned char> bytes(300);
    std::rewind(obj);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), obj), bytes.size());
    EXPECT_EQ(bytes[260], 0xff);
    EXPECT_EQ(bytes[261], 0x24);
    EXPECT_EQ(bytes[262], 0x85);
    // .data holds the block offsets 7 and 8 (after 7 code bytes and the first ret).
    EXPECT_EQ(bytes[260 + 9], 7);
    EXPECT_EQ(bytes[260 + 13], 8);
    EXPECT_EQ(bytes[20 + 40 + 32], 2);  // two .data relocations
    set_code_output_streams(file_, nullptr);
    std::fclose(obj);
}

TEST_F(TextOutput, DataDirectives) {
    EmitterState& s = emitter_state();
    s.label_number = 3;
    s.comments = false;
    emit_db(0x41);
    emit_dd2(1, 0xffffffff);
    emit_dup_zero_bytes(12);
    emit_dd_static_ref(8);
    s.label_number = 0;
    emit_dd_rodata_ref(4);
    s.comments = true;
    s.recorded_offset = 16;
    emit_dw(0x10);
    s.comments = false;
    int label = 7;
    emit_dd_value(&label);
    emit_dd_value(nullptr);
    EXPECT_EQ(text(),
              "\tDB\t041H\n\tDD\t01H, 0ffffffffH\n\tDB\t12 DUP(0)\n\tDD\tFLAT:$S3+8\n\tDD\tFLAT:$R+4\n"
              "\tDW\t010H\t\t\t\t\t;0x00000010 16\n\t.DD\t$7\n\t.DD\t0\n");
    s = EmitterState{};
}

}  // namespace
}  // namespace rzq::back

#include "back/gen_unit_fixture.h"

namespace rzq::back {
namespace {

// A compile unit of machine gens as register allocation leaves them.
class UnitOutput : public testing::GenUnitTest {
protected:
    // ADD2: ebx := ecx + edx, the result in eax; MAIN: a run-time call that
    // does not come back.
    void build_unit() {
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 6;
        unit_.name = il::make_spelling("ADD2");
        block(unit_, 1, 7);
        add(640);
        add(520, reg(reg::kEbx), reg(reg::kEcx));
        add(521, reg(reg::kEbx), reg(reg::kEbx), reg(reg::kEdx));
        add(520, reg(reg::kEax), reg(reg::kEbx));
        add(650);
        main_.kind = il::kind::kPud;
        main_.unit_kind = 1;
        unit_.link = &main_;
        block(main_, 2, 9);
        add(640);
        auto* lbd = il::new_perm_record<il::Lbd>(il::kind::kLbd);
        lbd->key = 1;
        add(608, nullptr, lbd, nullptr);
        cud_.first_unit = &unit_;
        cud_.routine_list = lbd;
    }
    il::Pud main_{};
};

TEST_F(UnitOutput, UnitOfGensAsText) {
    build_unit();
    select_output_kind('A');
    co_phase();
    finish_code_output();
    EXPECT_EQ(text(),
              ".386\n.model FLAT\n"
              "PUBLIC _ADD2\n_TEXT SEGMENT\n_ADD2 PROC NEAR\n$1:\n;7\n"
              "\tpush\tebp\n\tmov\tebp,esp\n\tpush\tebx\n"
              "\tmov\tebx,ecx\n\tadd\tebx,edx\n\tmov\teax,ebx\n"
              "\tpop\tebx\n\tmov\tesp,ebp\n\tpop\tebp\n\tret\n"
              "_ADD2 ENDP\n_TEXT ENDS\n"
              "PUBLIC _MAIN__\n_TEXT SEGMENT\n_MAIN__ PROC NEAR\n$2:\n;9\n"
              // A procedure with a call moves esp by the header pad and the 16-byte rounding.
              "\tpush\tebp\n\tmov\tebp,esp\n\tsub\tesp,018h\n\tcall\t_rzv_isfm\n\tleave\n"
              "_MAIN__ ENDP\n_TEXT ENDS\n"
              "EXTRN\t_rzv_isfm:NEAR\nEND\n");
    std::uint64_t used = procedure_register_use(&unit_);
    EXPECT_EQ(used & 0xff, 0x0fu);  // eax, ecx, edx, ebx
}

TEST_F(UnitOutput, LinkerNamesEndWithTheCompileUnit) {
    // The next compile unit may place another record where a named one was
    // (a COMMON block's record reused as an external reference).
    build_unit();
    il::Record named{};
    set_record_linker_name(&named, "_cblk_");
    select_output_kind('A');
    co_phase();
    EXPECT_EQ(record_linker_name(&named), nullptr);
}

TEST_F(UnitOutput, StatementsInsideABlockGetTheirLines) {
    build_unit();
    at_ = unit_.first_block->begin_marker()->link;  // after the entry gen
    il::Gen* statement = il::new_gen(il::op::kMachineSid, il::type::kNone, at_, il::make_il_constant(il::type::kI4, 0, 8));
    (void)statement;
    select_output_kind('A');
    co_phase();
    EXPECT_NE(text().find("\tpush\tebx\n;8\n\tmov\tebx,ecx\n"), std::string::npos) << text();
}

// The unit's options ask for a statement-number table (only the flagged
// statements under digit '1'); block data and module units never get one.
TEST_F(UnitOutput, StatementTableFollowsTheOptionsAndTheUnitKind) {
    build_unit();
    driver::OptionBlock options{};
    options.errssn_digit = '1';
    options.debug_info_level = 1;
    unit_.option_block = &options;
    struct Case {
        std::uint8_t unit_kind, errssn;
        bool on;
    };
    for (const Case& c : {Case{6, 1, true}, Case{1, 1, true}, Case{2, 1, false}, Case{7, 1, false}, Case{6, 0, false}}) {
        unit_.unit_kind = c.unit_kind;
        options.errssn = c.errssn;
        StatementTableMode mode = machine_procedure_of(&unit_).statement_table;
        EXPECT_EQ(mode.on, c.on) << int(c.unit_kind) << " " << int(c.errssn);
        EXPECT_TRUE(mode.flagged_only);
        EXPECT_TRUE(mode.debug_information);
    }
    unit_.option_block = nullptr;
}

TEST_F(UnitOutput, UnitOfGensAsObjectCode) {
    build_unit();
    std::FILE* obj = begin_scratch_object(file_);
    co_phase();
    // push ebp; mov ebp,esp; push ebx; mov ebx,ecx; add ebx,edx; mov eax,ebx;
    // pop ebx; mov esp,ebp; pop ebp; ret
    static const std::uint8_t kAdd2[] = {0x55, 0x89, 0xe5, 0x53, 0x89, 0xcb, 0x01, 0xd3, 0x89,
                                         0xd8, 0x5b, 0x89, 0xec, 0x5d, 0xc3};
    EXPECT_EQ(obj_symbol_value("_ADD2"), 0);
    EXPECT_EQ(obj_symbol_value("_MAIN__"), static_cast<std::int32_t>(sizeof kAdd2));
    // push ebp; mov ebp,esp; sub esp,24; call rel32; leave
    EXPECT_EQ(obj_item_counter(sect::kText), static_cast<std::int32_t>(sizeof kAdd2) + 12);
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    std::fflush(obj);
    std::vector<unsigned char> bytes(260 + sizeof kAdd2);
    std::rewind(obj);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), obj), bytes.size());
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 260, bytes.end()),
              std::vector<unsigned char>(std::begin(kAdd2), std::end(kAdd2)));
    set_code_output_streams(file_, nullptr);
    std::fclose(obj);
}

TEST_F(UnitOutput, UnitStillHoldingIlOperationsGetsNoProcedure) {
    build_unit();
    at_ = unit_.first_block->begin_marker();
    add(il::op::kAdd, reg(reg::kEax), reg(reg::kEax), reg(reg::kEcx));
    select_output_kind('A');
    co_phase();
    EXPECT_EQ(text().find("_ADD2 PROC"), std::string::npos) << text();
    EXPECT_NE(text().find("_MAIN__ PROC NEAR"), std::string::npos) << text();
}

TEST_F(UnitOutput, FailedWriteOfAUnitEndsWithStatusTwo) {
    std::FILE* probe = std::fopen("/dev/full", "rb");
    if (!probe) GTEST_SKIP() << "no /dev/full";
    std::fclose(probe);
    build_unit();
    select_output_kind('A');
    EXPECT_EXIT(
        {
            std::FILE* full = std::fopen("/dev/full", "r+b");
            std::setvbuf(full, nullptr, _IONBF, 0);
            set_code_output_streams(full, nullptr);
            set_code_output_names("rzq_comp", nullptr);
            co_phase();
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "rzq_comp: standard output: No space left on device");
}

// The instructions whose table name is not MASM, and the forms whose
// implicit operands MASM does not write (each line checked with llvm-ml).
TEST_F(TextOutput, InstructionsAreSpelledAsMasmWritesThem) {
    MachineOperand top = st_operand(0), st1 = st_operand(1), st2 = st_operand(2), st3 = st_operand(3);
    MachineOperand real4 = mem_operand(reg::kEbp, -4, size::kReal4);
    MachineOperand real8 = mem_operand(reg::kEax, 8, size::kReal8);
    MachineOperand to = mem_operand(reg::kEax, 0, size::kByte), from = mem_operand(reg::kEcx, 0, size::kByte);
    MachineOperand quad = mem_operand(reg::kEbp, -8, size::kQword);
    MachineOperand near = mem_operand(reg::kEbp, -8, size::kDword);
    MachineOperand env = mem_operand(reg::kEax, 0, size::kNone);
    struct Case {
        const char* name;
        const MachineOperand* a;
        const MachineOperand* b;
        const char* text;
    } cases[] = {
        {"rep_movsb", nullptr, nullptr, "\trep movsb\n"},
        {"rep_movsw", nullptr, nullptr, "\trep movsw\n"},
        {"rep_movsd", nullptr, nullptr, "\trep movsd\n"},
        {"rep_stosb", nullptr, nullptr, "\trep stosb\n"},
        {"rep_stosw", nullptr, nullptr, "\trep stosw\n"},
        {"rep_stosd", nullptr, nullptr, "\trep stosd\n"},
        {"repe_cmpsb", nullptr, nullptr, "\trepe cmpsb\n"},
        {"repe_cmpsw", nullptr, nullptr, "\trepe cmpsw\n"},
        {"repe_cmpsd", nullptr, nullptr, "\trepe cmpsd\n"},
        {"repe_scasb", nullptr, nullptr, "\trepe scasb\n"},
        {"repne_cmpsb", nullptr, nullptr, "\trepne cmpsb\n"},
        {"repne_scasb", nullptr, nullptr, "\trepne scasb\n"},
        {"rep_movs", &to, &from, "\trep movs\tbyte ptr[edi],byte ptr[esi]\n"},
        {"cltd", nullptr, nullptr, "\tcdq\n"},
        {"cqto", nullptr, nullptr, "\tcqo\n"},
        {"nfstenv", &env, nullptr, "\tfnstenv\t[eax]\n"},
        {"fld", &st1, &st3, "\tfld\tst(3)\n"},
        {"fld", &st2, &real4, "\tfld\tdword ptr[ebp-4]\n"},
        {"fld", &st1, &real8, "\tfld\tqword ptr[eax+8]\n"},
        {"fld", &st2, nullptr, "\tfld\tst(2)\n"},
        {"fldz", &st2, nullptr, "\tfldz\n"},
        {"fldpi", &st1, nullptr, "\tfldpi\n"},
        {"fild", &quad, nullptr, "\tfild\tqword ptr[ebp-8]\n"},
        {"prefetcht1", &near, nullptr, "\tprefetcht1\tbyte ptr[ebp-8]\n"},
        {"fcmovnbe", &top, &st3, "\tfcmovnbe\tst,st(3)\n"},
    };
    std::string want = ".386\n.model FLAT\n";
    select_output_kind('A');
    for (const Case& c : cases) {
        emit_text_instruction(code_named(c.name), 0, c.a, c.b, nullptr);
        want += c.text;
    }
    EXPECT_EQ(text(), want);
}

}  // namespace
}  // namespace rzq::back

#include "back/data_emitter.h"

namespace rzq::back {
namespace {

std::vector<unsigned char> file_bytes(std::FILE* f) {
    std::string s = il::testing::stream_text(f);
    return {s.begin(), s.end()};
}

std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The raw data of section `number` (1 .text ... 6 .bss) of a COFF object.
std::string section_data(const std::vector<unsigned char>& b, int number) {
    std::size_t header = 20 + 40 * static_cast<std::size_t>(number - 1);
    std::uint32_t size = u32(b, header + 16), at = u32(b, header + 20);
    return std::string(b.begin() + at, b.begin() + at + size);
}

// A unit of one procedure ADD2 (block 1) with an ENTRY point E2 at block 3.
class EntryOutput : public UnitOutput {
protected:
    void build_entry_unit(bool with_record = true) {
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 6;
        unit_.name = il::make_spelling("ADD2");
        block(unit_, 1, 7);
        add(640);
        add(520, reg(reg::kEax), reg(reg::kEcx));
        add(650);
        il::Oud* second = block(unit_, 3, 8);
        second->flags |= il::kOudAlternateEntry;
        add(640);
        add(520, reg(reg::kEax), reg(reg::kEdx));
        add(650);
        cud_.first_unit = &unit_;
        if (!with_record) return;
        entry_ = il::new_perm_record<il::Sed>(il::kind::kSed);
        entry_->name = il::make_spelling("E2");
        entry_->unit = &unit_;
        entry_->block = second;
        unit_.entries = entry_;
    }
    // Writes the unit as an object; answers the object file's bytes.
    std::vector<unsigned char> object_of_unit() {
        std::FILE* obj = begin_scratch_object(file_);
        co_phase();
        entry_offset_ = obj_symbol_value("_E2");
        obj_end_unit();
        finish_code_output();
        obj_write_file();
        std::vector<unsigned char> bytes = file_bytes(obj);
        set_code_output_streams(file_, nullptr);
        std::fclose(obj);
        return bytes;
    }
    il::Sed* entry_ = nullptr;
    std::int32_t entry_offset_ = -1;
};

// push ebp; mov ebp,esp; mov eax,ecx; mov esp,ebp; pop ebp; ret
constexpr std::int32_t kFirstEntryBytes = 9;

TEST_F(EntryOutput, AlternateEntryAsText) {
    build_entry_unit();
    select_output_kind('A');
    co_phase();
    EXPECT_EQ(text(),
              ".386\n.model FLAT\n"
              "PUBLIC _ADD2\n_TEXT SEGMENT\n_ADD2 PROC NEAR\n$1:\n;7\n"
              "\tpush\tebp\n\tmov\tebp,esp\n\tmov\teax,ecx\n\tmov\tesp,ebp\n\tpop\tebp\n\tret\n"
              "PUBLIC _E2\n_E2 LABEL NEAR\n$3:\n;8\n"
              "\tpush\tebp\n\tmov\tebp,esp\n\tmov\teax,edx\n\tmov\tesp,ebp\n\tpop\tebp\n\tret\n"
              "_ADD2 ENDP\n_TEXT ENDS\n");
}

TEST_F(EntryOutput, AlternateEntryInObjectIsAnExternalEntryAtItsBlock) {
    build_entry_unit();
    std::vector<unsigned char> b = object_of_unit();
    EXPECT_EQ(entry_offset_, kFirstEntryBytes);
    // Symbol table: "_E2" with section 1, type 0x20 (function), class external.
    std::uint32_t table = u32(b, 8), count = u32(b, 12);
    bool found = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t at = table + 18 * static_cast<std::size_t>(i);
        if (std::string(reinterpret_cast<const char*>(&b[at])) != "_E2") continue;
        found = true;
        EXPECT_EQ(u32(b, at + 8), static_cast<std::uint32_t>(kFirstEntryBytes));
        EXPECT_EQ(b[at + 12], 1);     // section number
        EXPECT_EQ(b[at + 14], 0x20);  // type
        EXPECT_EQ(b[at + 16], 2);     // storage class external
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(section_data(b, 5), "");  // nothing exported
}

TEST_F(EntryOutput, ExportedProcedureAndEntryGetLinkerDirectives) {
    build_entry_unit();
    unit_.marks = il::pud_mark::kExport;
    entry_->flags = il::sed_flag::kExport;
    std::vector<unsigned char> b = object_of_unit();
    EXPECT_EQ(section_data(b, 5), "-export:_ADD2 -export:_E2 ");
}

TEST_F(EntryOutput, ExportMarkWritesNothingInText) {
    build_entry_unit();
    unit_.marks = il::pud_mark::kExport;
    entry_->flags = il::sed_flag::kExport;
    select_output_kind('A');
    co_phase();
    EXPECT_EQ(text().find("export"), std::string::npos);
    EXPECT_NE(text().find("PUBLIC _E2\n_E2 LABEL NEAR\n"), std::string::npos);
}

TEST_F(EntryOutput, AlternateEntryBlockWithoutEntryRecordIsAnInternalError) {
    build_entry_unit(false);
    select_output_kind('A');
    EXPECT_DEATH(co_phase(), "0xf1\\(10\\)");
}

TEST_F(EntryOutput, EntryRecordOfAnotherBlockDoesNotCount) {
    build_entry_unit();
    entry_->block = unit_.first_block;
    select_output_kind('A');
    EXPECT_DEATH(co_phase(), "0xf1\\(10\\)");
}

TEST_F(EntryOutput, FlaggedFirstBlockIsNoAlternateEntry) {
    build_entry_unit();
    unit_.first_block->flags |= il::kOudAlternateEntry;
    select_output_kind('A');
    co_phase();
    EXPECT_EQ(text().find("LABEL NEAR"), text().rfind("LABEL NEAR"));
}

TEST_F(EntryOutput, InitialisationSectionProcedureAsText) {
    build_entry_unit();
    unit_.marks = il::pud_mark::kInitSection;
    select_output_kind('A');
    co_phase();
    // The returns are left out and no epilogue follows: the code runs on.
    EXPECT_EQ(text(),
              ".386\n.model FLAT\n"
              "PUBLIC _ADD2\n_TEXT SEGMENT\n_ADD2 PROC NEAR\n\t.pushsection \".init\"\n$1:\n;7\n"
              "\tpush\tebp\n\tmov\tebp,esp\n\tmov\teax,ecx\n\tmov\tesp,ebp\n\tpop\tebp\n\t.popsection \n"
              "PUBLIC _E2\n_E2 LABEL NEAR\n$3:\n;8\n"
              "\tpush\tebp\n\tmov\tebp,esp\n\tmov\teax,edx\n\tmov\tesp,ebp\n\tpop\tebp\n\t.popsection \n"
              "_ADD2 ENDP\n_TEXT ENDS\n");
}

TEST_F(TextOutput, InitialisationSectionProcedureWithoutReturnEndsItsSection) {
    select_output_kind('A');
    MachineProcedure p;
    p.name = "_s_";
    p.init_section = true;
    MachineBlock b;
    b.label = 2;
    b.items.push_back(instruction(ins::kCall, 4, {symbol_operand("_rzv_xstp")}));
    p.blocks.push_back(b);
    std::vector<MachineProcedure> unit = {p};
    co_write_unit(unit, 0);
    EXPECT_EQ(text(),
              ".386\n.model FLAT\nPUBLIC _s_\n_TEXT SEGMENT\n_s_ PROC NEAR\n\t.pushsection \".init\"\n$2:\n"
              "\tcall\t_rzv_xstp\n\tleave\n\t.popsection \n_s_ ENDP\n_TEXT ENDS\n");
}

TEST_F(EntryOutput, InitialisationSectionProcedureInObjectIsCalledThroughCrtXcu) {
    build_entry_unit();
    unit_.marks = il::pud_mark::kInitSection;
    std::vector<unsigned char> b = object_of_unit();
    // The code keeps its returns.
    std::string code = section_data(b, 1);
    ASSERT_EQ(code.size(), 2u * kFirstEntryBytes);
    EXPECT_EQ(static_cast<unsigned char>(code[kFirstEntryBytes - 1]), 0xc3);
    EXPECT_EQ(static_cast<unsigned char>(code.back()), 0xc3);
    EXPECT_EQ(section_data(b, 4), std::string(4, '\0'));
    // One DIR32 relocation at 0 of .CRT$XCU against _ADD2.
    std::size_t header = 20 + 40 * 3;
    ASSERT_EQ(b[header + 32], 1);
    std::size_t reloc = u32(b, header + 24);
    EXPECT_EQ(u32(b, reloc), 0u);
    EXPECT_EQ(b[reloc + 8], reloc::kDir32);
    std::size_t symbol = u32(b, 8) + 18 * static_cast<std::size_t>(u32(b, reloc + 4));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[symbol])), "_ADD2");
    // Nothing went to the assembler stream.
    EXPECT_EQ(text(), "");
}

TEST_F(UnitOutput, EntryLinkerNames) {
    il::Pud module{}, procedure{}, internal{};
    module.kind = procedure.kind = internal.kind = il::kind::kPud;
    module.unit_kind = 7;
    module.name = il::make_spelling("m");
    procedure.unit_kind = 8;
    procedure.name = il::make_spelling("p");
    procedure.parent = &module;
    internal.unit_kind = 4;
    internal.name = il::make_spelling("q");
    auto entry = [](il::Pud* unit, const char* name, int convention, std::uint32_t bytes) {
        auto* e = il::new_perm_record<il::Sed>(il::kind::kSed);
        e->name = il::make_spelling(name);
        e->unit = unit;
        e->convention = static_cast<std::uint8_t>(convention);
        e->argument_bytes = bytes;
        return e;
    };
    struct Case {
        il::Sed* entry;
        const char* name;
    } cases[] = {
        {entry(&unit_, "e", 0, 0), "_e"},
        {entry(&unit_, "e", 1, 8), "_e@8"},
        {entry(&unit_, "e", 4, 0), "_e_"},
        {entry(&unit_, "e", 7, 0), "e"},
        {entry(&procedure, "e", 0, 0), "_m@_e"},
    };
    unit_.unit_kind = 5;
    for (const Case& c : cases) EXPECT_STREQ(static_symbol_of(c.entry).name, c.name);
    il::Sed* given = entry(&unit_, "e", 0, 0);
    set_record_linker_name(given, "_given");
    EXPECT_STREQ(static_symbol_of(given).name, "_given");
    EXPECT_DEATH(static_symbol_of(entry(&internal, "e", 0, 0)), "0xf1\\(293\\)");
}

TEST_F(TextOutput, ExportDirectivesOfEveryKind) {
    std::FILE* obj = begin_scratch_object(file_);
    emitter_state().output_kind = 'O';
    write_export_directive(symkind::kGlobalProc, "_f");
    write_export_directive(symkind::kEntry, "_e");
    write_export_directive(symkind::kCommon, "_c");
    write_export_directive(symkind::kGlobalData, "_d");
    emitter_state().output_kind = 'A';
    write_export_directive(symkind::kGlobalProc, "_text");  // no text form
    obj_end_unit();
    obj_write_file();
    EXPECT_EQ(section_data(file_bytes(obj), 5), "-export:_f -export:_e -export:_c,data -export:_d,data ");
    emitter_state() = EmitterState{};
    set_code_output_streams(file_, nullptr);
    std::fclose(obj);
}

}  // namespace
}  // namespace rzq::back

namespace rzq::back {
namespace {

TEST_F(TextOutput, ExternReferencesOfCommonBlocks) {
    select_output_kind('A');
    alignas(8) unsigned char storage[sizeof(il::Spl) + 8] = {};
    auto* work = reinterpret_cast<il::Spl*>(storage);
    work->kind = il::kind::kSpl;
    work->length = 4;
    std::memcpy(work->text(), "WORK", 5);
    il::CommonBlock named{};
    named.kind = il::kind::kCom;
    named.name = work;
    il::CommonBlock blank{};
    blank.kind = il::kind::kCom;
    il::CommonBlock given{};
    given.kind = il::kind::kCom;
    given.name = work;
    set_record_linker_name(reinterpret_cast<const il::Record*>(&given), "_MODULE@work_");
    EXPECT_EQ(emit_extern_reference(&named), "_work_");
    EXPECT_EQ(emit_extern_reference(&blank), "__BLNK__");
    EXPECT_EQ(emit_extern_reference(&given), "_MODULE@work_");
    EXPECT_EQ(text(), ".386\n.model FLAT\n");  // the blocks are declared with the file's data
    clear_record_linker_names();

    // Object output: an external symbol of the name.
    std::FILE* obj = begin_scratch_object(file_);
    emit_extern_reference(&named);
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    std::fflush(obj);
    std::rewind(obj);
    std::string bytes;
    for (int c = std::fgetc(obj); c != EOF; c = std::fgetc(obj)) bytes.push_back(static_cast<char>(c));
    const std::size_t at = bytes.find(std::string("_work_\0\0", 8));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(bytes[at + 16]), 2);  // storage class external
    set_code_output_streams(file_, nullptr);
    std::fclose(obj);
}

}  // namespace
}  // namespace rzq::back
