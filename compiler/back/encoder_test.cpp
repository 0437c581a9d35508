#include "back/encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "back/coff_writer.h"
#include "back/code_output.h"

namespace rzq::back {
namespace {

std::vector<std::uint8_t> bytes_of(int code, int size_class, std::vector<MachineOperand> ops) {
    std::uint8_t buffer[16];
    const MachineOperand* p[3] = {nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < ops.size(); ++i) p[i] = &ops[i];
    int n = encode_to_buffer(code, size_class, p[0], p[1], p[2], buffer);
    return {buffer, buffer + n};
}

struct Case {
    const char* what;
    int code;
    int size_class;
    std::vector<MachineOperand> ops;
    std::vector<std::uint8_t> expected;
};

TEST(Encoder, EncodesTheIa32Forms) {
    const Case cases[] = {
        {"add eax,1", ins::kAdd, 4, {reg_operand(0), imm_operand(1)}, {0x83, 0xc0, 0x01}},
        {"add eax,1000", ins::kAdd, 4, {reg_operand(0), imm_operand(1000)}, {0x05, 0xe8, 0x03, 0x00, 0x00}},
        {"add ecx,1000", ins::kAdd, 4, {reg_operand(1), imm_operand(1000)}, {0x81, 0xc1, 0xe8, 0x03, 0x00, 0x00}},
        {"mov ecx,[esp+8]", ins::kMov, 4, {reg_operand(1), mem_operand(reg::kEsp, 8)}, {0x8b, 0x4c, 0x24, 0x08}},
        {"mov eax,[ebp]", ins::kMov, 4, {reg_operand(0), mem_operand(reg::kEbp, 0)}, {0x8b, 0x45, 0x00}},
        {"mov eax,[ebp-8]", ins::kMov, 4, {reg_operand(0), mem_operand(reg::kEbp, -8)}, {0x8b, 0x45, 0xf8}},
        {"mov [ebx+1000],edx", ins::kMov, 4, {mem_operand(reg::kEbx, 1000), reg_operand(2)},
         {0x89, 0x93, 0xe8, 0x03, 0x00, 0x00}},
        {"mov eax,[ecx+edx*4]", ins::kMov, 4, {reg_operand(0), mem_operand(reg::kEcx, 0, 4, reg::kEdx, 2)},
         {0x8b, 0x04, 0x91}},
        {"mov ax,cx", ins::kMov, 3, {reg_operand(0, 3), reg_operand(1, 3)}, {0x66, 0x89, 0xc8}},
        {"mov al,ah (byte: no w bit)", ins::kMov, 2, {reg_operand(0, 2), reg_operand(4, 2)}, {0x88, 0xe0}},
        {"mov esi,5", ins::kMov, 4, {reg_operand(6), imm_operand(5)}, {0xbe, 0x05, 0x00, 0x00, 0x00}},
        {"push ebp", ins::kPush, 4, {reg_operand(5)}, {0x55}},
        {"push 7", ins::kPush, 4, {imm_operand(7)}, {0x6a, 0x07}},
        {"push dword ptr [ebp+12]", ins::kPush, 4, {mem_operand(reg::kEbp, 12)}, {0xff, 0x75, 0x0c}},
        {"sub esp,8", ins::kSub, 4, {reg_operand(4), imm_operand(8)}, {0x83, 0xec, 0x08}},
        {"xor edx,edx", ins::kXor, 4, {reg_operand(2), reg_operand(2)}, {0x31, 0xd2}},
        {"cmp eax,[ebp+8]", ins::kCmp, 4, {reg_operand(0), mem_operand(reg::kEbp, 8)}, {0x3b, 0x45, 0x08}},
        {"movsx eax,cl", ins::kMovsx, 4, {reg_operand(0), reg_operand(1, 2)}, {0x0f, 0xbe, 0xc1}},
        {"fld dword ptr [eax]", ins::kFld, 9, {mem_operand(reg::kEax, 0, size::kReal4)}, {0xd9, 0x00}},
        {"fld qword ptr [eax]", ins::kFld, 9, {mem_operand(reg::kEax, 0, size::kReal8)}, {0xdd, 0x00}},
        {"fadd st,st(2)", ins::kFadd, 9, {st_operand(0), st_operand(2)}, {0xd8, 0xc2}},
        {"fstp st(1)", ins::kFstp, 9, {st_operand(1)}, {0xdd, 0xd9}},
        {"leave", ins::kLeave, 0, {}, {0xc9}},
        {"ret", ins::kRet, 0, {}, {0xc3}},
        {"ret 8", ins::kRet, 0, {imm_operand(8)}, {0xc2, 0x08, 0x00}},
    };
    for (const Case& c : cases) EXPECT_EQ(bytes_of(c.code, c.size_class, c.ops), c.expected) << c.what;
}

// Expected bytes cross-checked with llvm-mc -triple=i686-pc-windows-msvc -show-encoding.
int code_named(const char* name) {
    for (int c = 100; c <= 561; ++c)
        if (std::string(mnemonic(c)) == name) return c;
    return 0;
}

MachineOperand xmm(int n) { return reg_operand(reg::kXmm0 + n); }

struct NamedCase {
    const char* text;
    const char* name;
    int size_class;
    std::vector<MachineOperand> ops;
    std::vector<std::uint8_t> expected;
};

void check(const std::vector<NamedCase>& cases) {
    for (const NamedCase& c : cases) {
        int code = code_named(c.name);
        ASSERT_NE(code, 0) << c.name;
        EXPECT_EQ(bytes_of(code, c.size_class, c.ops), c.expected) << c.text;
    }
}

TEST(Encoder, EncodesSseScalarMovesAndArithmetic) {
    using size::kReal4, size::kReal8;
    check({
        {"movss xmm1,dword ptr [ebp-8]", "movss", kReal4, {xmm(1), mem_operand(reg::kEbp, -8, kReal4)},
         {0xf3, 0x0f, 0x10, 0x4d, 0xf8}},
        {"movss dword ptr [eax],xmm2", "movss", kReal4, {mem_operand(reg::kEax, 0, kReal4), xmm(2)},
         {0xf3, 0x0f, 0x11, 0x10}},
        {"movsd xmm0,qword ptr [esp+8]", "movsd", kReal8, {xmm(0), mem_operand(reg::kEsp, 8, kReal8)},
         {0xf2, 0x0f, 0x10, 0x44, 0x24, 0x08}},
        {"movsd qword ptr [ebx+1000],xmm7", "movsd", kReal8, {mem_operand(reg::kEbx, 1000, kReal8), xmm(7)},
         {0xf2, 0x0f, 0x11, 0xbb, 0xe8, 0x03, 0x00, 0x00}},
        {"movsd (string)", "movsd", 0, {}, {0xa5}},
        {"addsd xmm0,xmm1", "addsd", kReal8, {xmm(0), xmm(1)}, {0xf2, 0x0f, 0x58, 0xc1}},
        {"addss xmm3,dword ptr [ecx]", "addss", kReal4, {xmm(3), mem_operand(reg::kEcx, 0, kReal4)},
         {0xf3, 0x0f, 0x58, 0x19}},
        {"subsd xmm2,qword ptr [ebp+16]", "subsd", kReal8, {xmm(2), mem_operand(reg::kEbp, 16, kReal8)},
         {0xf2, 0x0f, 0x5c, 0x55, 0x10}},
        {"mulsd xmm1,xmm2", "mulsd", kReal8, {xmm(1), xmm(2)}, {0xf2, 0x0f, 0x59, 0xca}},
        {"divsd xmm0,xmm5", "divsd", kReal8, {xmm(0), xmm(5)}, {0xf2, 0x0f, 0x5e, 0xc5}},
        {"sqrtsd xmm1,xmm1", "sqrtsd", kReal8, {xmm(1), xmm(1)}, {0xf2, 0x0f, 0x51, 0xc9}},
        {"cvtsi2sd xmm0,eax", "cvtsi2sd", 4, {xmm(0), reg_operand(0)}, {0xf2, 0x0f, 0x2a, 0xc0}},
        {"cvtsi2ss xmm1,dword ptr [ebp-4]", "cvtsi2ss", 4, {xmm(1), mem_operand(reg::kEbp, -4)},
         {0xf3, 0x0f, 0x2a, 0x4d, 0xfc}},
        {"cvttsd2si eax,xmm0", "cvttsd2si", 4, {reg_operand(0), xmm(0)}, {0xf2, 0x0f, 0x2c, 0xc0}},
        {"cvttss2si ecx,xmm3", "cvttss2si", 4, {reg_operand(1), xmm(3)}, {0xf3, 0x0f, 0x2c, 0xcb}},
        {"cvtss2sd xmm0,xmm1", "cvtss2sd", kReal8, {xmm(0), xmm(1)}, {0xf3, 0x0f, 0x5a, 0xc1}},
        {"cvtsd2ss xmm2,xmm2", "cvtsd2ss", kReal4, {xmm(2), xmm(2)}, {0xf2, 0x0f, 0x5a, 0xd2}},
        {"xorpd xmm0,xmm0", "xorpd", kReal8, {xmm(0), xmm(0)}, {0x66, 0x0f, 0x57, 0xc0}},
        {"xorps xmm1,xmm1", "xorps", kReal4, {xmm(1), xmm(1)}, {0x0f, 0x57, 0xc9}},
        {"pxor xmm2,xmm2", "pxor", 4, {xmm(2), xmm(2)}, {0x66, 0x0f, 0xef, 0xd2}},
        {"movaps xmm1,xmm2", "movaps", kReal4, {xmm(1), xmm(2)}, {0x0f, 0x28, 0xca}},
        {"movapd xmm3,xmm4", "movapd", kReal8, {xmm(3), xmm(4)}, {0x66, 0x0f, 0x28, 0xdc}},
        {"movdqa xmm0,xmm1", "movdqa", 4, {xmm(0), xmm(1)}, {0x66, 0x0f, 0x6f, 0xc1}},
        {"movups xmm0,[eax]", "movups", kReal4, {xmm(0), mem_operand(reg::kEax, 0, kReal4)}, {0x0f, 0x10, 0x00}},
        {"movupd [eax],xmm1", "movupd", kReal8, {mem_operand(reg::kEax, 0, kReal8), xmm(1)},
         {0x66, 0x0f, 0x11, 0x08}},
        {"movdqu xmm2,[edx]", "movdqu", 4, {xmm(2), mem_operand(reg::kEdx, 0)}, {0xf3, 0x0f, 0x6f, 0x12}},
        {"movd xmm0,eax", "movd", 4, {xmm(0), reg_operand(0)}, {0x66, 0x0f, 0x6e, 0xc0}},
        {"movd ecx,xmm1", "movd", 4, {reg_operand(1), xmm(1)}, {0x66, 0x0f, 0x7e, 0xc9}},
        {"comisd xmm0,xmm1", "comisd", kReal8, {xmm(0), xmm(1)}, {0x66, 0x0f, 0x2f, 0xc1}},
        {"ucomiss xmm2,dword ptr [eax]", "ucomiss", kReal4, {xmm(2), mem_operand(reg::kEax, 0, kReal4)},
         {0x0f, 0x2e, 0x10}},
        {"cmpltss xmm0,xmm1", "cmpltss", kReal4, {xmm(0), xmm(1)}, {0xf3, 0x0f, 0xc2, 0xc1, 0x01}},
        {"cmpnlesd xmm2,xmm3", "cmpnlesd", kReal8, {xmm(2), xmm(3)}, {0xf2, 0x0f, 0xc2, 0xd3, 0x06}},
        {"cmpeqpd xmm1,xmm2", "cmpeqpd", kReal8, {xmm(1), xmm(2)}, {0x66, 0x0f, 0xc2, 0xca, 0x00}},
        {"shufps xmm0,xmm1,27", "shufps", kReal4, {xmm(0), xmm(1), imm_operand(27)}, {0x0f, 0xc6, 0xc1, 0x1b}},
        {"pslldq xmm1,4", "pslldq", 4, {xmm(1), imm_operand(4)}, {0x66, 0x0f, 0x73, 0xf9, 0x04}},
    });
}

TEST(Encoder, EncodesMoreX87Forms) {
    using size::kReal8, size::kReal4;
    check({
        {"fdivp st(1),st", "fdivp", kReal8, {st_operand(1), st_operand(0)}, {0xde, 0xf9}},
        {"fdivrp st(2),st", "fdivrp", kReal8, {st_operand(2), st_operand(0)}, {0xde, 0xf2}},
        {"fiadd dword ptr [ebp-4]", "fiadd", 4, {mem_operand(reg::kEbp, -4)}, {0xda, 0x45, 0xfc}},
        {"fimul word ptr [eax]", "fimul", 3, {mem_operand(reg::kEax, 0, size::kWord)}, {0xde, 0x08}},
        {"fidivr dword ptr [eax]", "fidivr", 4, {mem_operand(reg::kEax, 0)}, {0xda, 0x38}},
        {"fcom dword ptr [eax]", "fcom", kReal4, {mem_operand(reg::kEax, 0, kReal4)}, {0xd8, 0x10}},
        {"fcomp qword ptr [eax]", "fcomp", kReal8, {mem_operand(reg::kEax, 0, kReal8)}, {0xdc, 0x18}},
        {"fcomi st,st(1)", "fcomi", kReal8, {st_operand(0), st_operand(1)}, {0xdb, 0xf1}},
        {"fucomip st,st(2)", "fucomip", kReal8, {st_operand(0), st_operand(2)}, {0xdf, 0xea}},
        {"fist dword ptr [ebp-8]", "fist", 4, {mem_operand(reg::kEbp, -8)}, {0xdb, 0x55, 0xf8}},
        {"fistp word ptr [eax]", "fistp", 3, {mem_operand(reg::kEax, 0, size::kWord)}, {0xdf, 0x18}},
        {"fnstcw word ptr [ebp-2]", "fnstcw", 3, {mem_operand(reg::kEbp, -2, size::kWord)}, {0xd9, 0x7d, 0xfe}},
        {"fldcw word ptr [ebp-2]", "fldcw", 3, {mem_operand(reg::kEbp, -2, size::kWord)}, {0xd9, 0x6d, 0xfe}},
        {"fnstsw ax", "fnstsw", 3, {reg_operand(0, size::kWord)}, {0xdf, 0xe0}},
        {"fabs", "fabs", 0, {}, {0xd9, 0xe1}},
        {"fsqrt", "fsqrt", 0, {}, {0xd9, 0xfa}},
        {"frndint", "frndint", 0, {}, {0xd9, 0xfc}},
        {"fldpi", "fldpi", 0, {}, {0xd9, 0xeb}},
        {"fldl2t", "fldl2t", 0, {}, {0xd9, 0xe9}},
        {"ftst", "ftst", 0, {}, {0xd9, 0xe4}},
        {"fsincos", "fsincos", 0, {}, {0xd9, 0xfb}},
    });
}

TEST(Encoder, EncodesDivideMultiplyShiftSetAndBitForms) {
    using size::kByte;
    check({
        {"cbw", "cbw", 0, {}, {0x66, 0x98}},
        {"cwd", "cwd", 0, {}, {0x66, 0x99}},
        {"div ecx", "div", 4, {reg_operand(1)}, {0xf7, 0xf1}},
        {"idiv dword ptr [ebp+8]", "idiv", 4, {mem_operand(reg::kEbp, 8)}, {0xf7, 0x7d, 0x08}},
        {"mul ebx", "mul", 4, {reg_operand(3)}, {0xf7, 0xe3}},
        {"imul eax,ecx,10", "imul", 4, {reg_operand(0), reg_operand(1), imm_operand(10)}, {0x6b, 0xc1, 0x0a}},
        {"imul edx,[eax],1000", "imul", 4, {reg_operand(2), mem_operand(reg::kEax, 0), imm_operand(1000)},
         {0x69, 0x10, 0xe8, 0x03, 0x00, 0x00}},
        {"rol eax,1", "rol", 4, {reg_operand(0), imm_operand(1)}, {0xd1, 0xc0}},
        {"ror ecx,5", "ror", 4, {reg_operand(1), imm_operand(5)}, {0xc1, 0xc9, 0x05}},
        {"rcr dl,cl", "rcr", kByte, {reg_operand(2, kByte), reg_operand(1, kByte)}, {0xd2, 0xda}},
        {"sete al", "sete", kByte, {reg_operand(0, kByte)}, {0x0f, 0x94, 0xc0}},
        {"setb cl", "setb", kByte, {reg_operand(1, kByte)}, {0x0f, 0x92, 0xc1}},
        {"seta byte ptr [eax]", "seta", kByte, {mem_operand(reg::kEax, 0, kByte)}, {0x0f, 0x97, 0x00}},
        {"setge dl", "setge", kByte, {reg_operand(2, kByte)}, {0x0f, 0x9d, 0xc2}},
        {"cmove eax,ecx", "cmove", 4, {reg_operand(0), reg_operand(1)}, {0x0f, 0x44, 0xc1}},
        {"cmovb edx,[ebp-4]", "cmovb", 4, {reg_operand(2), mem_operand(reg::kEbp, -4)}, {0x0f, 0x42, 0x55, 0xfc}},
        {"bt eax,ecx", "bt", 4, {reg_operand(0), reg_operand(1)}, {0x0f, 0xa3, 0xc8}},
        {"bts dword ptr [eax],3", "bts", 4, {mem_operand(reg::kEax, 0), imm_operand(3)}, {0x0f, 0xba, 0x28, 0x03}},
        {"btr ecx,31", "btr", 4, {reg_operand(1), imm_operand(31)}, {0x0f, 0xba, 0xf1, 0x1f}},
        {"sahf", "sahf", 0, {}, {0x9e}},
        {"xchg [eax],ecx", "xchg", 4, {mem_operand(reg::kEax, 0), reg_operand(1)}, {0x87, 0x08}},
    });
}

TEST(Encoder, ShortBranchTakesRel8AndLongBranchRel32) {
    EXPECT_EQ(bytes_of(ins::kJne, 2, {label_operand(3)}), (std::vector<std::uint8_t>{0x75, 0x00}));
    EXPECT_EQ(bytes_of(ins::kJne, 4, {label_operand(3)}),
              (std::vector<std::uint8_t>{0x0f, 0x85, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(bytes_of(ins::kJmp, 4, {label_operand(3)}), (std::vector<std::uint8_t>{0xe9, 0, 0, 0, 0}));
}

TEST(Encoder, NoTemplateIsAnInternalError) {
    EXPECT_DEATH(bytes_of(ins::kLea, 4, {reg_operand(0), imm_operand(1)}), "cob:cannot find");
}

TEST(Encoder, PaddingFollowsTheFillerPlan) {
    EXPECT_TRUE(procedure_padding(32).empty());
    std::vector<std::uint8_t> pad = procedure_padding(33);
    ASSERT_EQ(pad.size(), 15u);
    EXPECT_EQ(pad[0], 0x90);
    EXPECT_EQ((std::vector<std::uint8_t>(pad.begin() + 1, pad.begin() + 8)),
              (std::vector<std::uint8_t>{0x8d, 0xa4, 0x24, 0, 0, 0, 0}));
    for (int r = 1; r < 16; ++r) EXPECT_EQ(procedure_padding(r).size(), static_cast<std::size_t>(16 - r)) << r;
    EXPECT_EQ(procedure_padding(14), (std::vector<std::uint8_t>{0x8b, 0xff}));
}

// Writes a unit into a temporary object and reads back its code.
class EncodeIntoObject : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        reset_code_output();
        ObjFileSetup setup;
        setup.stream = file_;
        setup.source_name = "t.f90";
        setup.directory = "/d";
        setup.letters = "abcdefgh";
        setup.time_stamp = 1;
        obj_begin_file(setup);
        set_code_output_streams(nullptr, file_);
        select_output_kind('O');
    }
    void TearDown() override { std::fclose(file_); }
    std::vector<std::uint8_t> code(int n) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(n));
        std::fflush(file_);
        std::fseek(file_, 260, SEEK_SET);
        EXPECT_EQ(std::fread(out.data(), 1, out.size(), file_), out.size());
        std::fseek(file_, 0, SEEK_END);
        return out;
    }
    std::FILE* file_ = nullptr;
};

TEST_F(EncodeIntoObject, ExternalCallRecordsARel32Relocation) {
    MachineOperand target = symbol_operand("_tl_show");
    encode_instruction(ins::kCall, 4, &target, nullptr, nullptr);
    EXPECT_EQ(code(5), (std::vector<std::uint8_t>{0xe8, 0, 0, 0, 0}));
    ASSERT_EQ(deferred_relocations().size(), 1u);
    EXPECT_EQ(deferred_relocations()[0].name, "_tl_show");
    EXPECT_EQ(deferred_relocations()[0].offset, 1);
    EXPECT_EQ(deferred_relocations()[0].type, 20);
    EXPECT_EQ(deferred_relocations()[0].addend, 0);
}

TEST_F(EncodeIntoObject, BackwardBranchIsShortenedAndPatched) {
    MachineProcedure p;
    p.name = "_loop";
    MachineBlock head;
    head.label = 1;
    for (int i = 0; i < 33; ++i) head.items.push_back(instruction(ins::kAdd, 4, {reg_operand(0), imm_operand(1)}));
    head.items.push_back(instruction(ins::kJne, 4, {label_operand(1)}));
    MachineBlock tail;
    tail.label = 2;
    tail.items.push_back(return_instruction());
    p.blocks = {head, tail};
    std::vector<MachineProcedure> unit = {p};
    co_write_unit(unit, 1);
    // 33 x 3 bytes, then jne rel8 back to the start: -(99 + 2).
    std::vector<std::uint8_t> c = code(103);
    EXPECT_EQ(c[99], 0x75);
    EXPECT_EQ(c[100], static_cast<std::uint8_t>(-101));
    EXPECT_EQ(c[101], 0xc3);
    EXPECT_EQ(obj_item_counter(sect::kText), 112);  // padded to 16
}

TEST_F(EncodeIntoObject, ForwardBranchOutOfRangeStaysRel32) {
    MachineProcedure p;
    p.name = "_fwd";
    MachineBlock head;
    head.label = 1;
    head.items.push_back(instruction(ins::kJmp, 4, {label_operand(3)}));
    MachineBlock body;
    body.label = 2;
    for (int i = 0; i < 30; ++i) body.items.push_back(instruction(ins::kAdd, 4, {reg_operand(1), imm_operand(1000)}));
    MachineBlock tail;
    tail.label = 3;
    tail.items.push_back(return_instruction());
    p.blocks = {head, body, tail};
    std::vector<MachineProcedure> unit = {p};
    co_write_unit(unit, 1);
    std::vector<std::uint8_t> c = code(5);
    EXPECT_EQ(c, (std::vector<std::uint8_t>{0xe9, 180, 0, 0, 0}));
}

}  // namespace
}  // namespace rzq::back
