#include "back/encoder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "back/coff_writer.h"
#include "back/code_output.h"
#include "back/gen_patterns.h"
#include "back/patterns.h"
#include "back/sse_patterns.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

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

// What the encoder writes when no template fits: the operand dump, then
// internal error 0x8a05b7.
constexpr const char* kCannotFind = "cob:cannot find\ncode=[0-9]+=[a-z]+\n.*internal error: 0x8a\\(1463\\) in co";

TEST(Encoder, NoTemplateIsAnInternalError) {
    EXPECT_DEATH(bytes_of(ins::kLea, 4, {reg_operand(0), imm_operand(1)}), kCannotFind);
}

TEST(Encoder, RefusesOperandsNoTemplateTakes) {
    MachineOperand fs_absolute = mem_operand(reg::kNone, 0);
    fs_absolute.fs = true;
    const NamedCase refused[] = {
        {"push xmm2 (a general register only)", "push", 4, {xmm(2)}, {}},
        {"pop xmm2", "pop", 4, {xmm(2)}, {}},
        {"lea xmm1,[ebx+8]", "lea", 4, {xmm(1), mem_operand(reg::kEbx, 8)}, {}},
        {"mov xmm1,5", "mov", 4, {xmm(1), imm_operand(5)}, {}},
        {"add eax,xmm1 (an integer r/m is general or memory)", "add", 4, {reg_operand(0), xmm(1)}, {}},
        {"mov ecx,xmm1", "mov", 4, {reg_operand(1), xmm(1)}, {}},
        {"inc xmm1", "inc", 4, {xmm(1)}, {}},
        {"addsd xmm1,eax (an SSE r/m is SSE or memory)", "addsd", size::kReal8, {xmm(1), reg_operand(0)}, {}},
        {"cvttsd2si eax,ecx", "cvttsd2si", 4, {reg_operand(0), reg_operand(1)}, {}},
        {"cvtsi2sd xmm1,xmm2 (the source is general or memory)", "cvtsi2sd", size::kReal8, {xmm(1), xmm(2)}, {}},
        {"movd xmm1,xmm2", "movd", 4, {xmm(1), xmm(2)}, {}},
        {"movhlps xmm1,[ebx+8] (would be movlps)", "movhlps", size::kReal4, {xmm(1), mem_operand(reg::kEbx, 8)}, {}},
        {"movlhps xmm1,[ebx+8] (would be movhps)", "movlhps", size::kReal4, {xmm(1), mem_operand(reg::kEbx, 8)}, {}},
        {"add qword ptr [ebx+8],eax (size from a quadword operand)", "add", size::kFromFirst,
         {mem_operand(reg::kEbx, 8, size::kQword), reg_operand(0)}, {}},
        {"mov byte ptr [ebx],al (size from a byte operand)", "mov", size::kFromFirst,
         {mem_operand(reg::kEbx, 0, size::kByte), reg_operand(0, size::kByte)}, {}},
        {"mov ecx,fs:[0] (absolute fs: through the accumulator only)", "mov", 4, {reg_operand(1), fs_absolute}, {}},
        {"mov dword ptr fs:[0],1", "mov", 4, {fs_absolute, imm_operand(1)}, {}},
    };
    for (const NamedCase& c : refused) {
        int code = code_named(c.name);
        const MachineOperand* p[3] = {nullptr, nullptr, nullptr};
        for (std::size_t i = 0; i < c.ops.size(); ++i) p[i] = &c.ops[i];
        EXPECT_FALSE(encoder_accepts(code, c.size_class, p[0], p[1], p[2])) << c.text;
    }
    EXPECT_DEATH(bytes_of(ins::kPush, 4, {xmm(2)}), kCannotFind);
    EXPECT_DEATH(bytes_of(code_named("movhlps"), size::kReal4, {xmm(1), mem_operand(reg::kEbx, 8)}), kCannotFind);
    EXPECT_DEATH(bytes_of(ins::kAdd, size::kFromFirst, {mem_operand(reg::kEbx, 8, size::kQword), reg_operand(0)}),
                 kCannotFind);
    EXPECT_DEATH(bytes_of(ins::kMov, 4, {reg_operand(1), fs_absolute}), kCannotFind);
}

TEST(Encoder, EncodesTheFormsNextToTheRefusedOnes) {
    check({
        {"movhlps xmm1,xmm2", "movhlps", size::kReal4, {xmm(1), xmm(2)}, {0x0f, 0x12, 0xca}},
        {"movlhps xmm3,xmm0", "movlhps", size::kReal4, {xmm(3), xmm(0)}, {0x0f, 0x16, 0xd8}},
        {"add dword ptr [ebx+8],eax (size from the first operand)", "add", size::kFromFirst,
         {mem_operand(reg::kEbx, 8), reg_operand(0)}, {0x01, 0x43, 0x08}},
        {"mov word ptr [ebx+8],ax (size from the first operand)", "mov", size::kFromFirst,
         {mem_operand(reg::kEbx, 8, size::kWord), reg_operand(0, size::kWord)}, {0x66, 0x89, 0x43, 0x08}},
        {"fxch st(1) of byte size", "fxch", size::kByte, {st_operand(1)}, {0xd9, 0xc9}},
        {"fxch of byte size", "fxch", size::kByte, {}, {0xd9, 0xc9}},
        {"fxch st(3)", "fxch", size::kReal8, {st_operand(3)}, {0xd9, 0xcb}},
    });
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

// Expected bytes from llvm-mc -triple=i386 -show-encoding.
TEST(Encoder, EncodesTheFormsThePatternsAdded) {
    using size::kReal4, size::kReal8, size::kByte, size::kWord;
    MachineOperand fs_absolute = mem_operand(reg::kNone, 0);
    fs_absolute.fs = true;
    MachineOperand fs_based = mem_operand(reg::kEax, 4);
    fs_based.fs = true;
    MachineOperand fs_ebx = mem_operand(reg::kEbx, 0);
    fs_ebx.fs = true;
    MachineOperand fs_16 = mem_operand(reg::kNone, 16);
    fs_16.fs = true;
    MachineOperand fs_8 = mem_operand(reg::kNone, 8);
    fs_8.fs = true;
    check({
        // fs on whichever operand is the memory operand.
        // An absolute fs: address moves through the accumulator forms.
        {"mov eax,fs:[0]", "mov", 4, {reg_operand(0), fs_absolute}, {0x64, 0xa1, 0, 0, 0, 0}},
        {"mov fs:[0],eax", "mov", 4, {fs_absolute, reg_operand(0)}, {0x64, 0xa3, 0, 0, 0, 0}},
        {"mov al,fs:[16]", "mov", kByte, {reg_operand(0, kByte), fs_16}, {0x64, 0xa0, 0x10, 0, 0, 0}},
        {"mov ecx,fs:[eax+4]", "mov", 4, {reg_operand(1), fs_based}, {0x64, 0x8b, 0x48, 0x04}},
        {"mov fs:[ebx],ecx", "mov", 4, {fs_ebx, reg_operand(1)}, {0x64, 0x89, 0x0b}},
        {"push dword ptr fs:[16]", "push", 4, {fs_16}, {0x64, 0xff, 0x35, 0x10, 0, 0, 0}},
        {"add eax,fs:[8]", "add", 4, {reg_operand(0), fs_8}, {0x64, 0x03, 0x05, 0x08, 0, 0, 0}},
        // xadd r/m, r
        {"xadd eax,ecx", "xadd", 4, {reg_operand(0), reg_operand(1)}, {0x0f, 0xc1, 0xc8}},
        {"xadd [ebx],edx", "xadd", 4, {mem_operand(reg::kEbx, 0), reg_operand(2)}, {0x0f, 0xc1, 0x13}},
        {"xadd byte ptr [ebx],cl", "xadd", kByte, {mem_operand(reg::kEbx, 0, kByte), reg_operand(1, kByte)},
         {0x0f, 0xc0, 0x0b}},
        {"xadd word ptr [ebx],cx", "xadd", kWord, {mem_operand(reg::kEbx, 0, kWord), reg_operand(1, kWord)},
         {0x66, 0x0f, 0xc1, 0x0b}},
        // fcmovcc st, st(i)
        {"fcmovb st,st(1)", "fcmovb", kReal8, {st_operand(0), st_operand(1)}, {0xda, 0xc1}},
        {"fcmove st,st(2)", "fcmove", kReal8, {st_operand(0), st_operand(2)}, {0xda, 0xca}},
        {"fcmovbe st,st(3)", "fcmovbe", kReal8, {st_operand(0), st_operand(3)}, {0xda, 0xd3}},
        {"fcmovu st,st(4)", "fcmovu", kReal8, {st_operand(0), st_operand(4)}, {0xda, 0xdc}},
        {"fcmovnb st,st(5)", "fcmovnb", kReal8, {st_operand(0), st_operand(5)}, {0xdb, 0xc5}},
        {"fcmovne st,st(6)", "fcmovne", kReal8, {st_operand(0), st_operand(6)}, {0xdb, 0xce}},
        {"fcmovnbe st,st(7)", "fcmovnbe", kReal8, {st_operand(0), st_operand(7)}, {0xdb, 0xd7}},
        {"fcmovnu st,st(1)", "fcmovnu", kReal8, {st_operand(0), st_operand(1)}, {0xdb, 0xd9}},
        // repeated string instructions
        {"rep movsb", "rep_movsb", 0, {}, {0xf3, 0xa4}},
        {"rep movsw", "rep_movsw", 0, {}, {0xf3, 0x66, 0xa5}},
        {"rep movsd", "rep_movsd", 0, {}, {0xf3, 0xa5}},
        {"rep stosb", "rep_stosb", 0, {}, {0xf3, 0xaa}},
        {"rep stosw", "rep_stosw", 0, {}, {0xf3, 0x66, 0xab}},
        {"rep stosd", "rep_stosd", 0, {}, {0xf3, 0xab}},
        {"repe cmpsb", "repe_cmpsb", 0, {}, {0xf3, 0xa6}},
        {"repe cmpsw", "repe_cmpsw", 0, {}, {0xf3, 0x66, 0xa7}},
        {"repe cmpsd", "repe_cmpsd", 0, {}, {0xf3, 0xa7}},
        {"repne scasb", "repne_scasb", 0, {}, {0xf2, 0xae}},
        {"rep stosd (typed step)", "rep_stosd", 4, {}, {0xf3, 0xab}},
        // prefetch hints on memory of any size
        {"prefetcht0 byte ptr [eax]", "prefetcht0", 0, {mem_operand(reg::kEax, 0, kByte)}, {0x0f, 0x18, 0x08}},
        {"prefetcht1 [ebp-8]", "prefetcht1", 4, {mem_operand(reg::kEbp, -8)}, {0x0f, 0x18, 0x55, 0xf8}},
        {"prefetcht2 [esp+4]", "prefetcht2", 4, {mem_operand(reg::kEsp, 4)}, {0x0f, 0x18, 0x5c, 0x24, 0x04}},
        {"prefetchnta [ecx+edx*2]", "prefetchnta", 9, {mem_operand(reg::kEcx, 0, kReal8, reg::kEdx, 1)},
         {0x0f, 0x18, 0x04, 0x51}},
        // fld as the x87 moves emit it: the destination position is implicit
        {"fld st(1),st(3)", "fld", kReal8, {st_operand(1), st_operand(3)}, {0xd9, 0xc3}},
        {"fld st(2),dword ptr [ebp-4]", "fld", 9, {st_operand(2), mem_operand(reg::kEbp, -4, kReal4)},
         {0xd9, 0x45, 0xfc}},
        {"fld st(1),qword ptr [eax+8]", "fld", 9, {st_operand(1), mem_operand(reg::kEax, 8, kReal8)},
         {0xdd, 0x40, 0x08}},
        {"fldz st(2)", "fldz", 0, {st_operand(2)}, {0xd9, 0xee}},
        {"fldpi st(1)", "fldpi", 0, {st_operand(1)}, {0xd9, 0xeb}},
        // half-register SSE moves, load and store
        {"movhps xmm1,[eax]", "movhps", kReal4, {xmm(1), mem_operand(reg::kEax, 0, kReal4)}, {0x0f, 0x16, 0x08}},
        {"movhps [eax],xmm1", "movhps", kReal4, {mem_operand(reg::kEax, 0, kReal4), xmm(1)}, {0x0f, 0x17, 0x08}},
        {"movhpd xmm2,[ebp-8]", "movhpd", kReal8, {xmm(2), mem_operand(reg::kEbp, -8, kReal8)},
         {0x66, 0x0f, 0x16, 0x55, 0xf8}},
        {"movhpd [ebp-8],xmm2", "movhpd", kReal8, {mem_operand(reg::kEbp, -8, kReal8), xmm(2)},
         {0x66, 0x0f, 0x17, 0x55, 0xf8}},
        {"movlps xmm3,[ecx]", "movlps", kReal4, {xmm(3), mem_operand(reg::kEcx, 0, kReal4)}, {0x0f, 0x12, 0x19}},
        {"movlps [ecx],xmm3", "movlps", kReal4, {mem_operand(reg::kEcx, 0, kReal4), xmm(3)}, {0x0f, 0x13, 0x19}},
        {"movlpd xmm4,[edx+16]", "movlpd", kReal8, {xmm(4), mem_operand(reg::kEdx, 16, kReal8)},
         {0x66, 0x0f, 0x12, 0x62, 0x10}},
        {"movlpd [edx+16],xmm4", "movlpd", kReal8, {mem_operand(reg::kEdx, 16, kReal8), xmm(4)},
         {0x66, 0x0f, 0x13, 0x62, 0x10}},
    });
}

TEST(Encoder, HalfRegisterMovesRefuseARegisterSource) {
    // movhps xmm,xmm would be movlhps: only the memory forms exist.
    MachineOperand a = xmm(1), b = xmm(2);
    EXPECT_FALSE(encoder_accepts(code_named("movhps"), size::kReal4, &a, &b, nullptr));
    EXPECT_FALSE(encoder_accepts(code_named("movlpd"), size::kReal8, &a, &b, nullptr));
}

TEST_F(EncodeIntoObject, FsSymbolOperandKeepsItsRelocationAfterThePrefix) {
    MachineOperand eax = reg_operand(0);
    MachineOperand tls = mem_operand(reg::kNone, 4, size::kDword, reg::kNone, 0, "_tls_slot");
    tls.fs = true;
    encode_instruction(ins::kMov, 4, &eax, &tls, nullptr);
    EXPECT_EQ(code(6), (std::vector<std::uint8_t>{0x64, 0xa1, 0, 0, 0, 0}));
    ASSERT_EQ(deferred_relocations().size(), 1u);
    EXPECT_EQ(deferred_relocations()[0].offset, 2);
    EXPECT_EQ(deferred_relocations()[0].addend, 4);
}

TEST_F(EncodeIntoObject, BlockAddressIsAnAbsoluteLabelRelocation) {
    MachineOperand eax = reg_operand(0), block = label_operand(12), slot = mem_operand(reg::kEbp, -4);
    encode_instruction(ins::kMov, 4, &eax, &block, nullptr);
    encode_instruction(ins::kMov, 4, &slot, &block, nullptr);
    encode_instruction(ins::kPush, 4, &block, nullptr, nullptr);
    // mov eax,offset $12; mov dword ptr [ebp-4],offset $12; push offset $12
    EXPECT_EQ(code(17), (std::vector<std::uint8_t>{0xb8, 0, 0, 0, 0, 0xc7, 0x45, 0xfc, 0, 0, 0, 0, 0x68, 0, 0, 0, 0}));
    ASSERT_EQ(deferred_relocations().size(), 3u);
    const int offsets[] = {1, 8, 13};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(deferred_relocations()[i].offset, offsets[i]);
        EXPECT_EQ(deferred_relocations()[i].label_list, 1);
        EXPECT_EQ(deferred_relocations()[i].area, 12);
        EXPECT_EQ(deferred_relocations()[i].type, 6);
    }
}

TEST_F(EncodeIntoObject, JumpToASymbolIsRelative) {
    MachineOperand target = symbol_operand("_next");
    encode_instruction(ins::kJmp, 4, &target, nullptr, nullptr);
    EXPECT_EQ(code(5), (std::vector<std::uint8_t>{0xe9, 0, 0, 0, 0}));
    ASSERT_EQ(deferred_relocations().size(), 1u);
    EXPECT_EQ(deferred_relocations()[0].type, 20);
}

// ---- every step of the pattern table reaches an encoder template ----------------------

using namespace il::type;

// The machine operands a pattern letter can stand for, at the row's value type.
std::vector<MachineOperand> representatives(char letter, int type, int position) {
    bool floating = type == kR4 || type == kR8 || type == kR10 || type == kR16;
    int sc = size_class_of_type(type);
    int general = position == 1 ? reg::kEax : reg::kEcx;  // a second register is ecx (cl for shifts)
    MachineOperand label = label_operand(12);
    MachineOperand symbol = symbol_operand("_f");
    MachineOperand address = symbol_operand("$S1", 8, true);
    MachineOperand based = mem_operand(reg::kEbp, -8, sc);
    MachineOperand indexed = mem_operand(reg::kEcx, 16, sc, reg::kEdx, 2);
    MachineOperand absolute = mem_operand(reg::kNone, 0, sc, reg::kNone, 0, "$S1");
    switch (letter) {
    case 'r': case 'o': case 'A': case 'R':
        return {reg_operand(letter == 'A' ? reg::kEax : general, sc)};
    case 'C':
        if (floating) return {st_operand(position == 1 ? 0 : 2)};
        return {reg_operand(general, sc)};
    case 'S': return {st_operand(0)};
    case 'T': return {st_operand(1)};
    case 'F':
        if (floating) return {st_operand(2)};
        return {reg_operand(general, sc)};
    case 'm': case 'B': case 'D': case 'H': case 'L': case '[': return {based, indexed, absolute};
    case 'i': return {imm_operand(5), imm_operand(1000)};
    case 'a': return {label, address, based};
    case 'f': case 'E': return {symbol};
    case 'v': return {xmm(position == 1 ? 1 : 2)};
    default: return {};
    }
}

// The value types a row's type condition stands for.
std::vector<int> row_types(int condition) {
    switch (condition) {
    case 0: return {kI4};
    case -1: return {kI1, kI2, kI4};
    case -2: return {kI1, kI2, kI4};
    case -3: return {kU1, kU2, kU4};
    case -4: return {kR4, kR8, kR10};
    case -5: return {kI8};
    default: return {condition};
    }
}

// A row of any type that names x87 positions is a floating row.
std::vector<int> row_types(const Pattern& p) {
    if (p.type_condition == 0 && (std::strchr(p.letters, 'S') || std::strchr(p.letters, 'T'))) return {kR4, kR8};
    return row_types(p.type_condition);
}

bool is_x87_arithmetic(int code) {
    const int codes[] = {ins::kFadd, ins::kFsub, ins::kFmul, ins::kFdiv, ins::kFcom, ins::kFcomi,
                         ins::kFucom, ins::kFucomi, ins::kFst, ins::kFist, ins::kFicom};
    for (int c : codes)
        if (c == code) return true;
    return false;
}

bool is_integer_x87(int code) {
    const int codes[] = {ins::kFiadd, ins::kFisub, ins::kFisubr, ins::kFimul, ins::kFidiv, ins::kFidivr,
                         ins::kFicom, ins::kFicomp, ins::kFist, ins::kFistp, ins::kFild};
    for (int c : codes)
        if (c == code) return true;
    return false;
}

// The register-record flags the x87 allocator may set on a step, as respellings.
std::vector<int> respellings(int code) {
    std::vector<int> out = {respell_step(code, hdi_flag::kSignalling, 0), respell_step(code, 0, 0)};
    if (is_x87_arithmetic(code)) {
        out.push_back(respell_step(code, hdi_flag::kSignalling, hdi_flag::kPop));
        out.push_back(respell_step(code, 0, hdi_flag::kPop));
        if (code == ins::kFcom || code == ins::kFucom) out.push_back(respell_step(code, 0, hdi_flag::kPopTwice));
    }
    if (code == ins::kFsub || code == ins::kFdiv) {
        out.push_back(respell_step(code, 0, hdi_flag::kReverse));
        out.push_back(respell_step(code, 0, hdi_flag::kReverse | hdi_flag::kPop));
    }
    return out;
}

bool is_shift_code(int code) {
    return code == ins::kSar || code == ins::kShr || code == ins::kShl || code == ins::kRor || code == ins::kRol ||
           code == ins::kRcr || code == ins::kRcl;
}

struct Refusal {
    const char* mnemonic;
    const char* operands;  // one letter per operand: r m i l(abel) s(ymbol) x(87) v(ector)
    int size_class;
    const char* reason;
};

// Steps the walk builds that have no IA-32 encoding, so no gen may ask for them.
const Refusal kImpossible[] = {
    {"fst", "m", 11, "no fst m80: an extended store exists only as fstp"},
    {"imul", "rr", 2, "no byte form of the two-operand imul"},
    {"imul", "rm", 2, "no byte form of the two-operand imul"},
    {"imul", "rri", 2, "no byte form of the three-operand imul"},
    {"imul", "rmi", 2, "no byte form of the three-operand imul"},
    {"mov", "mm", 4, "no memory-to-memory mov"},
    {"fadd", "m", 11, "x87 arithmetic takes m32 and m64 only"},
    {"fsub", "m", 11, "x87 arithmetic takes m32 and m64 only"},
    {"fsubr", "m", 11, "x87 arithmetic takes m32 and m64 only"},
    {"fmul", "m", 11, "x87 arithmetic takes m32 and m64 only"},
    {"fdiv", "m", 11, "x87 arithmetic takes m32 and m64 only"},
    {"fdivr", "m", 11, "x87 arithmetic takes m32 and m64 only"},
    {"fcom", "m", 11, "x87 compares take m32 and m64 only"},
    {"fcomp", "m", 11, "x87 compares take m32 and m64 only"},
};

char operand_letter(const MachineOperand& o) {
    switch (o.type) {
    case opnd::kRegister: return 'r';
    case opnd::kMemory: return 'm';
    case opnd::kImmediate: return 'i';
    case opnd::kLabel: return 'l';
    case opnd::kSymbol: return 's';
    case opnd::kSt: case opnd::kStI: return 'x';
    case opnd::kSse: return 'v';
    default: return '?';
    }
}

std::string describe(int code, int size_class, const MachineOperand* ops, int n, const Pattern& p) {
    std::string s = std::string(mnemonic(code)) + " size " + std::to_string(size_class) + " (";
    for (int i = 0; i < n; ++i) s += operand_letter(ops[i]);
    s += ") row group " + std::to_string(p.group) + " \"" + p.letters + "\"";
    return s;
}

bool is_conditional_jump(int code) { return code >= ins::kJa && code <= code_named("jz"); }

bool is_popping_x87(int code) {
    const int codes[] = {ins::kFaddp, ins::kFsubp, ins::kFsubrp, ins::kFmulp, ins::kFdivp, ins::kFdivrp};
    for (int c : codes)
        if (c == code) return true;
    return false;
}

bool impossible(int code, int size_class, const MachineOperand* ops, int n) {
    std::string letters;
    for (int i = 0; i < n; ++i) letters += operand_letter(ops[i]);
    // Conditional jumps go to blocks only: there is no indirect form.
    if (is_conditional_jump(code) && letters != "l") return true;
    // The popping forms exist only as (st(i), st) and without operands.
    if (is_popping_x87(code) && (letters == "m" || (letters == "xx" && ops[1].type != opnd::kSt)))
        return true;
    for (const Refusal& r : kImpossible)
        if (std::string(r.mnemonic) == mnemonic(code) && letters == r.operands && r.size_class == size_class)
            return true;
    return false;
}

// One instruction as both emitters take it.
struct Form {
    int code;
    int size_class;
    std::vector<MachineOperand> ops;
    std::string origin;
};

// Walks one row: every type, respelling and operand combination of each step;
// the steps a template takes go to `accepted` when it is given.
void walk_row(const Pattern& p, std::vector<std::string>& refused, int& checked,
              std::vector<Form>* accepted = nullptr) {
    for (int s = 0; s < p.step_count; ++s) {
        const PatternStep& step = p.steps[s];
        for (int type : row_types(p)) {
            std::vector<std::vector<MachineOperand>> choices;
            for (int i = 0; i < step.count; ++i) {
                int k = step.positions[i];
                char letter = k <= static_cast<int>(std::strlen(p.letters)) ? p.letters[k - 1] : 'i';
                if (letter == '1' || letter == '2') letter = p.letters[letter - '1'];
                std::vector<MachineOperand> reps = representatives(letter, type, i + 1);
                if (reps.empty()) reps = representatives('r', type, i + 1);
                choices.push_back(reps);
            }
            std::vector<std::size_t> pick(choices.size(), 0);
            for (;;) {
                MachineOperand ops[3];
                for (std::size_t i = 0; i < choices.size(); ++i) ops[i] = choices[i][pick[i]];
                // The memory operand of an x87 integer form is an integer.
                if (is_integer_x87(step.code))
                    for (std::size_t i = 0; i < choices.size(); ++i)
                        if (ops[i].type == opnd::kMemory && ops[i].size_class >= size::kReal4)
                            ops[i].size_class = size::kDword;
                int n = step.count;
                int size_class = step.size_class;
                if (size_class == 0 && n > 0 && ops[0].type != opnd::kSse) size_class = size_class_of_type(type);
                if (step.size_class == size::kByte)
                    for (int i = 0; i < n; ++i)
                        if (ops[i].type == opnd::kRegister || ops[i].type == opnd::kMemory)
                            ops[i].size_class = size::kByte;
                for (int code : respellings(step.code)) {
                    MachineOperand o[3] = {ops[0], ops[1], ops[2]};
                    int c = code, z = size_class, m = n;
                    if (is_shift_code(c) && m == 2 && o[1].type == opnd::kRegister) o[1].size_class = size::kByte;
                    if (m == 1 && o[0].type == opnd::kMemory) {
                        if (c == ins::kFucom) c = ins::kFcom;
                        else if (c == ins::kFucomp) c = ins::kFcomp;
                    }
                    if (c == ins::kFcompp || c == ins::kFucompp) m = 0;
                    if ((c == ins::kFld || c == ins::kFst || c == ins::kFstp) && m == 1 &&
                        o[0].type == opnd::kMemory && o[0].size_class == size::kExtended)
                        z = size::kExtended;
                    if (m == 1 && o[0].type == opnd::kMemory &&
                        (o[0].size_class == size::kWord || o[0].size_class == size::kDword))
                        c = respell_integer_memory(c);
                    if (m == 2 && c == ins::kXor && z == 0) z = o[0].size_class;
                    ++checked;
                    bool ok = encoder_accepts(c, z, m > 0 ? &o[0] : nullptr, m > 1 ? &o[1] : nullptr,
                                              m > 2 ? &o[2] : nullptr);
                    if (!ok && !impossible(c, z, o, m)) refused.push_back(describe(c, z, o, m, p));
                    if (ok && accepted) accepted->push_back(Form{c, z, {o, o + m}, describe(c, z, o, m, p)});
                }
                std::size_t i = 0;
                while (i < pick.size() && ++pick[i] == choices[i].size()) pick[i++] = 0;
                if (i == pick.size()) break;
            }
        }
    }
}

class PatternWalk : public il::testing::BackendRunTest {
protected:
    static il::Prg* r(int type) {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = static_cast<il::ValueTypeCode>(type);
        return p;
    }
    static il::Lgs* m(int type, int displacement) {
        return il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), displacement, nullptr, 0, nullptr,
                            r(kI4), nullptr, nullptr, nullptr);
    }
    struct Regs {
        int primary, secondary;
    };
    static il::Gen* g(int opcode, int type, std::vector<il::Record*> ops, std::vector<Regs> regs,
                      std::uint8_t flags_b = 0) {
        ops.resize(3, nullptr);
        il::Gen* gen = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), nullptr, ops[0], ops[1], ops[2]);
        for (std::size_t i = 0; i < regs.size(); ++i)
            set_registers(gen, static_cast<int>(i) + 1, regs[i].primary, regs[i].secondary);
        gen->extra->bytes[0] = hdi_flag::kSignalling;
        gen->extra->bytes[1] = flags_b;
        return gen;
    }
    static std::vector<std::string>& refused() {
        static std::vector<std::string> r;
        return r;
    }
    static int& emitted() {
        static int n = 0;
        return n;
    }
    // An emitter that records the instructions no template takes.
    static int check_accepted(int code, int size_class, const MachineOperand* a, const MachineOperand* b,
                              const MachineOperand* c) {
        ++emitted();
        if (!encoder_accepts(code, size_class, a, b, c)) {
            std::string s = std::string(mnemonic(code)) + " size " + std::to_string(size_class) + " (";
            for (const MachineOperand* o : {a, b, c})
                if (o) s += operand_letter(*o);
            refused().push_back(s + ")");
        }
        return 0;
    }
};

// The pattern routines build their instructions themselves: the x87 moves and
// constant loads, the quadword moves, the integer conversions and the
// extensions before a divide.
TEST_F(PatternWalk, EveryRoutineFormHasATemplate) {
    auto real8 = [](double v) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, &v, 8);
        return il::make_r8_constant(bytes);
    };
    auto pair = [](int type) {
        return il::new_ctd(kNone, il::new_std(static_cast<il::ValueTypeCode>(type)),
                           il::new_std(static_cast<il::ValueTypeCode>(type)));
    };
    const int st0 = reg::kSt0;
    struct Case {
        const char* what;
        il::Gen* gen;
    } cases[] = {
        {"fld st(i) into st(j)", g(520, kR8, {r(kR8), r(kR8)}, {{st0 + 1, -1}, {st0 + 3, -1}})},
        {"fld st(i) onto the top", g(520, kR8, {r(kR8), r(kR8)}, {{st0, -1}, {st0 + 2, -1}})},
        {"fst st(i) from the top", g(520, kR8, {r(kR8), r(kR8)}, {{st0 + 2, -1}, {st0, -1}})},
        {"fstp st(i) from the top", g(520, kR8, {r(kR8), r(kR8)}, {{st0 + 2, -1}, {st0, -1}}, hdi_flag::kPop)},
        {"reversed store", g(520, kR8, {r(kR8), r(kR8)}, {{st0, -1}, {st0 + 2, -1}}, hdi_flag::kReverse)},
        {"fldz into st(2)", g(513, kR8, {r(kR8), real8(0.0)}, {{st0 + 2, -1}, {0, -1}})},
        {"fld1 onto the top", g(513, kR8, {r(kR8), real8(1.0)}, {{st0, -1}, {0, -1}})},
        {"fldpi into st(1)", g(513, kR8, {r(kR8), real8(3.141592653589793)}, {{st0 + 1, -1}, {0, -1}})},
        {"quadword load into a pair", g(513, kI8, {r(kI8), m(kI8, -8)}, {{reg::kEax, -1}, {reg::kEbp, -1}})},
        {"quadword constant into a pair",
         g(513, kI8, {r(kI8), il::make_il_constant(kI8, 1, 2)}, {{reg::kEax, -1}, {0, -1}})},
        {"quadword store of a pair", g(514, kI8, {m(kI8, -8), r(kI8)}, {{reg::kEbp, -1}, {reg::kEcx, -1}})},
        {"quadword store of a constant",
         g(514, kI8, {m(kI8, -8), il::make_il_constant(kI8, 1, 2)}, {{reg::kEbp, -1}, {0, -1}})},
        {"REAL(8) constant stored by words", g(514, kR8, {m(kR8, -8), real8(2.5)}, {{reg::kEbp, -1}, {0, 0}})},
        {"movsx from a byte", g(555, kI4, {r(kI4), r(kI1)}, {{reg::kEax, -1}, {reg::kEcx, -1}})},
        {"movzx from word memory", g(555, kU4, {r(kU4), m(kU2, -2)}, {{reg::kEax, -1}, {reg::kEbp, -1}})},
        {"byte from esi", g(555, kI1, {r(kI1), r(kI4)}, {{reg::kEax, -1}, {reg::kEsi, -1}})},
        {"narrowing to a word", g(555, kI2, {r(kI2), r(kI4)}, {{reg::kEdx, -1}, {reg::kEcx, -1}})},
        {"signed widening into a pair", g(555, kI8, {pair(kI4), r(kI4)}, {{reg::kEax, reg::kEdx}, {reg::kEcx, -1}})},
        {"unsigned widening into a pair", g(555, kU8, {pair(kU4), r(kU4)}, {{reg::kEax, reg::kEdx}, {reg::kEcx, -1}})},
        {"cdq before idiv", g(578, kI4, {}, {})},
        {"cwd before idiv", g(578, kI2, {}, {})},
        {"cbw before idiv", g(578, kI1, {}, {})},
        {"xor edx before div", g(578, kU4, {}, {})},
    };
    refused().clear();
    for (const Case& c : cases) {
        std::size_t before = refused().size();
        emitted() = 0;
        emit_gen(c.gen, check_accepted);
        EXPECT_GT(emitted(), 0) << c.what;
        for (std::size_t i = before; i < refused().size(); ++i) refused()[i] += std::string(" in ") + c.what;
    }
    std::string list;
    for (const std::string& s : refused()) list += s + "\n";
    EXPECT_TRUE(refused().empty()) << list;
}

TEST_F(PatternWalk, EveryStepOfEveryRowHasATemplate) {
    std::vector<std::string> refused;
    int checked = 0;
    for (const Pattern& p : gen_patterns()) walk_row(p, refused, checked);
    for (const Pattern& p : sse_patterns()) walk_row(p, refused, checked);
    EXPECT_GT(checked, 1000);
    std::string list;
    for (const std::string& s : refused) list += s + "\n";
    EXPECT_TRUE(refused.empty()) << refused.size() << " steps without a template:\n" << list;
}

// ---- differential check: the encoder's bytes against llvm-mc's for the text emitter's spelling ----

// The text emitter's line; SSE registers have no text form there (SSE code
// needs object output), so lines with one are joined here the same way.
std::string masm_text(const Form& f) {
    if (std::any_of(f.ops.begin(), f.ops.end(), [](const MachineOperand& o) { return o.type == opnd::kSse; })) {
        std::string line = std::string("\t") + mnemonic(f.code);
        for (std::size_t i = 0; i < f.ops.size(); ++i) {
            line += i == 0 ? "\t" : ",";
            const MachineOperand& o = f.ops[i];
            MachineOperand unsized = o;
            unsized.size_class = 0;  // the instruction gives the access size
            line += o.type == opnd::kSse      ? "xmm" + std::to_string(o.value - reg::kXmm0)
                    : o.type == opnd::kMemory ? spell_operand(unsized)
                                              : spell_instruction_operand(f.code, o);
        }
        return line + "\n";
    }
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    EXPECT_NE(stream, nullptr);
    set_code_output_streams(stream, nullptr);
    const MachineOperand* p[3] = {nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < f.ops.size(); ++i) p[i] = &f.ops[i];
    emit_text_instruction(f.code, f.size_class, p[0], p[1], p[2]);
    std::fclose(stream);
    set_code_output_streams(nullptr, nullptr);
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}

bool is_branch_code(int code) { return code == ins::kJmp || code == ins::kCall || is_conditional_jump(code); }

// The text in llvm-mc's dialect: "$n" labels and "$S1" areas get plain names;
// a block's address used as a value is spelled with "offset" (llvm-mc reads a
// bare name as memory) and "offset flat:" loses its segment; an absolute
// memory operand of call or jmp names ds: (llvm-mc reads "[name]" there as the
// name itself).
std::string assembler_input(const Form& f, const std::string& masm) {
    bool label_value = !is_branch_code(f.code) &&
                       std::any_of(f.ops.begin(), f.ops.end(), [](const MachineOperand& o) { return o.type == opnd::kLabel; });
    std::string text = masm;
    for (std::size_t at; (at = text.find("offset flat:")) != std::string::npos;) text.erase(at + 7, 5);
    if (is_branch_code(f.code))
        for (std::size_t at; (at = text.find("offset ")) != std::string::npos;) text.erase(at, 7);
    if (f.code == ins::kCall || f.code == ins::kJmp)
        for (std::size_t at = 0; (at = text.find("ptr[$", at)) != std::string::npos; at += 4) text.insert(at + 3, " ds:");

    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            out += text[i];
            continue;
        }
        bool preceded = out.size() >= 7 && out.compare(out.size() - 7, 7, "offset ") == 0;
        if (label_value && !preceded && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
            out += "offset ";
        out += "L_";
    }
    // llvm-mc's Intel dialect takes "push offset name" as a 16-bit push; the
    // AT&T spelling names the size.
    if (f.code == ins::kPush && out.find("\tpush\toffset ") == 0)
        out = ".att_syntax\n\tpushl\t$" + out.substr(13) + ".intel_syntax noprefix\n";
    return out;
}

std::string find_llvm_mc() {
    for (const char* candidate : {"/usr/bin/llvm-mc", "/usr/lib/llvm-14/bin/llvm-mc", "/usr/bin/llvm-mc-19"})
        if (std::FILE* f = std::fopen(candidate, "rb")) {
            std::fclose(f);
            return candidate;
        }
    return "";
}

std::string read_all(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

// Assembles every form (labelled F<n>) and answers each one's encoding; fixup
// bytes (shown as letters) are zeros, as the encoder writes them.
std::vector<std::vector<std::uint8_t>> llvm_mc_encodings(const std::vector<Form>& forms,
                                                         const std::vector<std::string>& texts, std::string& errors) {
    std::string tool = find_llvm_mc();
    std::vector<std::vector<std::uint8_t>> out(texts.size());
    if (tool.empty()) {
        errors = "llvm-mc not found (scripts/setup.sh installs the llvm package)";
        return out;
    }
    std::string base = ::testing::TempDir() + "encoder_llvm_mc_" + std::to_string(getpid());
    {
        std::FILE* f = std::fopen((base + ".s").c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!f) return out;
        for (std::size_t i = 0; i < texts.size(); ++i)
            std::fprintf(f, "F%zu:\n%s", i, assembler_input(forms[i], texts[i]).c_str());
        EXPECT_EQ(std::fclose(f), 0);
    }
    std::string command = tool + " -triple=i386 -x86-asm-syntax=intel -show-encoding --masm-integers " + base + ".s >" + base +
                          ".out 2>" + base + ".err";
    int status = std::system(command.c_str());
    errors = read_all(base + ".err");
    if (status != 0 && errors.empty()) errors = "llvm-mc failed: " + command;
    std::string listing = read_all(base + ".out");
    for (const char* ext : {".s", ".out", ".err"}) std::remove((base + ext).c_str());
    long current = -1;
    std::size_t at = 0;
    while (at < listing.size()) {
        std::size_t end = listing.find('\n', at);
        if (end == std::string::npos) end = listing.size();
        std::string line = listing.substr(at, end - at);
        at = end + 1;
        if (line.size() > 1 && line[0] == 'F' && line.back() == ':') {
            current = std::strtol(line.c_str() + 1, nullptr, 10);
            continue;
        }
        std::size_t e = line.find("encoding: [");
        if (e == std::string::npos || current < 0 || current >= static_cast<long>(out.size())) continue;
        std::string list = line.substr(e + 11, line.find(']', e) - e - 11);
        std::size_t p = 0;
        while (p < list.size()) {
            std::size_t comma = list.find(',', p);
            std::string token = list.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
            out[static_cast<std::size_t>(current)].push_back(
                token.rfind("0x", 0) == 0 ? static_cast<std::uint8_t>(std::strtoul(token.c_str(), nullptr, 16)) : 0);
            if (comma == std::string::npos) break;
            p = comma + 1;
        }
    }
    return out;
}

using Bytes = std::vector<std::uint8_t>;

bool is_prefix(std::uint8_t b) { return b == 0x66 || b == 0x67 || b == 0x64 || b == 0xf2 || b == 0xf3; }

std::int32_t little(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return n == 1 ? static_cast<std::int8_t>(v) : static_cast<std::int32_t>(v);
}

// [index + d] without a base: here a SIB byte with no base and a 32-bit
// displacement, in llvm-mc's reading of the text "[reg + d]" a base register.
bool same_address_without_base(const Bytes& o, const Bytes& t) {
    for (std::size_t i = 0; i + 6 <= o.size(); ++i) {
        if ((o[i] & 0xc7) != 0x04 || (o[i + 1] & 0xc7) != 0x05 || i >= t.size()) continue;
        if (!std::equal(o.begin(), o.begin() + static_cast<long>(i), t.begin())) continue;
        int mod = t[i] >> 6, n = mod == 1 ? 1 : mod == 2 ? 4 : 0;
        if ((t[i] & 0x38) != (o[i] & 0x38) || (t[i] & 7) != ((o[i + 1] >> 3) & 7) || (t[i] & 7) == 4 || n == 0)
            continue;
        if (t.size() < i + 1 + static_cast<std::size_t>(n) || little(t, i + 1, n) != little(o, i + 2, 4)) continue;
        if (std::equal(o.begin() + static_cast<long>(i) + 6, o.end(), t.begin() + static_cast<long>(i) + 1 + n, t.end()))
            return true;
    }
    return false;
}

// Encodings that differ from llvm-mc's and mean the same; the reason, or null.
const char* equivalent(const Form& f, const Bytes& ours, const Bytes& theirs) {
    std::size_t po = 0, pt = 0;
    while (po < ours.size() && is_prefix(ours[po])) ++po;
    while (pt < theirs.size() && is_prefix(theirs[pt])) ++pt;
    Bytes prefixes_o(ours.begin(), ours.begin() + static_cast<long>(po));
    Bytes prefixes_t(theirs.begin(), theirs.begin() + static_cast<long>(pt));
    Bytes o(ours.begin() + static_cast<long>(po), ours.end());
    Bytes t(theirs.begin() + static_cast<long>(pt), theirs.end());
    // llvm-mc writes the ds: that its dialect needs for "[name]" in call and jmp.
    if ((f.code == ins::kCall || f.code == ins::kJmp) && !t.empty() && t[0] == 0x3e && o == Bytes(t.begin() + 1, t.end()))
        return "ds: prefix of call [name] in llvm-mc's dialect";
    std::sort(prefixes_o.begin(), prefixes_o.end());
    std::sort(prefixes_t.begin(), prefixes_t.end());
    if (prefixes_o != prefixes_t) return nullptr;
    if (o == t) return "prefixes in another order";
    // A branch to a label: llvm-mc writes the short form and relaxes it when
    // the label is placed; here branch shortening chooses.
    if (t.size() == 2 && t[1] == 0) {
        if (t[0] == 0xeb && o == Bytes{0xe9, 0, 0, 0, 0}) return "rel32 jmp for llvm-mc's relaxable rel8";
        if ((t[0] & 0xf0) == 0x70 && o == Bytes{0x0f, static_cast<std::uint8_t>(t[0] + 0x10), 0, 0, 0, 0})
            return "rel32 jcc for llvm-mc's relaxable rel8";
    }
    // An address pushed: llvm-mc writes the relaxable imm8 form and widens
    // it when the value needs a relocation.
    if (t == Bytes{0x6a, 0} && o == Bytes{0x68, 0, 0, 0, 0}) return "push imm32 of an address for llvm-mc's relaxable imm8";
    // An absolute address: llvm-mc takes the accumulator's moffs form.
    if (t.size() == 5 && t[0] >= 0xa0 && t[0] <= 0xa3 && o.size() == 6 && o[1] == 0x05 &&
        std::equal(t.begin() + 1, t.end(), o.begin() + 2)) {
        static const std::uint8_t kModrmForm[4] = {0x8a, 0x8b, 0x88, 0x89};
        if (o[0] == kModrmForm[t[0] - 0xa0]) return "mov through ModRM for llvm-mc's moffs form";
    }
    // xchg of two registers names them in either field, or takes the one-byte
    // form with the accumulator.
    if (o.size() == 2 && (o[0] == 0x86 || o[0] == 0x87) && (o[1] & 0xc0) == 0xc0) {
        int a = (o[1] >> 3) & 7, b = o[1] & 7;
        if (t == Bytes{o[0], static_cast<std::uint8_t>(0xc0 | b << 3 | a)}) return "xchg with its registers swapped";
        if (o[0] == 0x87 && (a == 0 || b == 0) && t == Bytes{static_cast<std::uint8_t>(0x90 + (a | b))})
            return "xchg with the accumulator in one byte";
    }
    // inc and dec of a register have one-byte forms.
    if (o.size() == 2 && o[0] == 0xff && (o[1] & 0xf0) == 0xc0 && t.size() == 1 &&
        t[0] == ((o[1] & 0x08) ? 0x48 : 0x40) + (o[1] & 7))
        return "inc/dec of a register in one byte";
    if (same_address_without_base(ours, theirs)) return "[index*1 + d] as a SIB without base";
    return nullptr;
}

// The walk gives an operand the row type's size; the encoder works from the
// step's size class, so the text gets that size too (not for the operands
// whose own size chooses the form: extension sources, shift counts, x87
// integer memory).
void size_operands_by_step(Form& f) {
    if (f.size_class < size::kByte || f.size_class > size::kDword) return;
    if (f.code == ins::kMovsx || f.code == ins::kMovzx || is_integer_x87(f.code)) return;
    if (std::any_of(f.ops.begin(), f.ops.end(), [](const MachineOperand& o) { return o.type == opnd::kSse; })) return;
    Form sized = f;
    for (std::size_t i = 0; i < sized.ops.size(); ++i) {
        MachineOperand& o = sized.ops[i];
        if (is_shift_code(f.code) && i == 1) continue;
        if (o.type == opnd::kRegister || o.type == opnd::kMemory) o.size_class = f.size_class;
    }
    const MachineOperand* p[3] = {nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < sized.ops.size(); ++i) p[i] = &sized.ops[i];
    if (encoder_accepts(sized.code, sized.size_class, p[0], p[1], p[2])) f = sized;
}

std::string hex(const Bytes& b) {
    std::string s;
    char t[4];
    for (std::uint8_t x : b) {
        std::snprintf(t, sizeof t, "%02x ", x);
        s += t;
    }
    return s;
}

// Memory operands that exercise every ModRM and SIB rule.
std::vector<MachineOperand> addressing_forms(int size_class) {
    std::vector<MachineOperand> out;
    for (int base : {reg::kEax, reg::kEbx, reg::kEsp, reg::kEbp, reg::kEsi})
        for (int d : {0, -129, -128, 127, 128, 100000}) out.push_back(mem_operand(base, d, size_class));
    for (int scale = 0; scale < 4; ++scale) {
        out.push_back(mem_operand(reg::kEcx, 8, size_class, reg::kEdx, scale));
        out.push_back(mem_operand(reg::kNone, 8, size_class, reg::kEdx, scale));  // SIB without base
        out.push_back(mem_operand(reg::kEbp, 0, size_class, reg::kEax, scale));   // [ebp+index], no displacement
        out.push_back(mem_operand(reg::kEsp, -4, size_class, reg::kEdi, scale));
    }
    out.push_back(mem_operand(reg::kNone, 0, size_class, reg::kEax, 0));  // [eax*1]: base eax
    out.push_back(mem_operand(reg::kNone, 0x1234, size_class));            // absolute
    out.push_back(mem_operand(reg::kEbx, 16, size_class, reg::kNone, 0, "_sym"));
    out.push_back(mem_operand(reg::kNone, 4, size_class, reg::kNone, 0, "_sym"));
    return out;
}

std::vector<Form> hand_forms() {
    using namespace size;
    std::vector<Form> f;
    auto add = [&](const char* name, int size_class, std::vector<MachineOperand> ops) {
        f.push_back(Form{code_named(name), size_class, std::move(ops), name});
    };
    for (const MachineOperand& m : addressing_forms(kDword)) {
        add("mov", kDword, {reg_operand(reg::kEcx), m});
        add("mov", kDword, {m, reg_operand(reg::kEdx)});
        add("add", kDword, {m, imm_operand(100)});
        add("lea", kDword, {reg_operand(reg::kEsi), m});
        add("push", kDword, {m});
    }
    for (const MachineOperand& m : addressing_forms(kReal8)) {
        add("fld", kReal8, {m});
        add("movsd", kReal8, {xmm(3), m});
        add("addsd", kReal8, {xmm(0), m});
    }
    for (const MachineOperand& m : addressing_forms(kByte)) add("mov", kByte, {reg_operand(reg::kEcx, kByte), m});
    for (const MachineOperand& m : addressing_forms(kWord)) add("mov", kWord, {m, reg_operand(reg::kEdx, kWord)});
    // fs: forms.
    auto fs = [](MachineOperand m) {
        m.fs = true;
        return m;
    };
    add("mov", kDword, {reg_operand(reg::kEax), fs(mem_operand(reg::kNone, 0))});
    add("mov", kDword, {fs(mem_operand(reg::kNone, 0x18)), reg_operand(reg::kEax)});
    add("mov", kByte, {reg_operand(reg::kEax, kByte), fs(mem_operand(reg::kNone, 16, kByte))});
    add("mov", kWord, {reg_operand(reg::kEax, kWord), fs(mem_operand(reg::kNone, 16, kWord))});
    add("mov", kDword, {reg_operand(reg::kEcx), fs(mem_operand(reg::kEax, 4))});
    add("mov", kDword, {fs(mem_operand(reg::kEsp, 8)), reg_operand(reg::kEbx)});
    add("mov", kDword, {fs(mem_operand(reg::kEbx, 8, kDword, reg::kEsi, 2)), reg_operand(reg::kEdx)});
    add("add", kDword, {reg_operand(reg::kEax), fs(mem_operand(reg::kNone, 8))});
    add("push", kDword, {fs(mem_operand(reg::kNone, 16))});
    // Immediates at the byte edges.
    for (int v : {-129, -128, 127, 128, 65536}) {
        add("add", kDword, {reg_operand(reg::kEbx), imm_operand(v)});
        add("cmp", kDword, {reg_operand(reg::kEax), imm_operand(v)});
        add("push", kDword, {imm_operand(v)});
        add("imul", kDword, {reg_operand(reg::kEcx), reg_operand(reg::kEdx), imm_operand(v)});
    }
    // x87 forms.
    for (int i = 0; i < 8; ++i) {
        add("fld", kReal8, {st_operand(i)});
        add("fxch", kReal8, {st_operand(i)});
        add("fadd", kReal8, {st_operand(0), st_operand(i)});
        add("fmul", kReal8, {st_operand(i), st_operand(0)});
        add("fsubp", kReal8, {st_operand(i), st_operand(0)});
        add("fdivrp", kReal8, {st_operand(i), st_operand(0)});
        add("fcomi", kReal8, {st_operand(0), st_operand(i)});
        add("fucomip", kReal8, {st_operand(0), st_operand(i)});
        add("fstp", kReal8, {st_operand(i)});
        add("fcmovbe", kReal8, {st_operand(0), st_operand(i)});
    }
    add("fild", 0, {mem_operand(reg::kEbp, -2, kWord)});
    add("fild", 0, {mem_operand(reg::kEbp, -4, kDword)});
    add("fild", 0, {mem_operand(reg::kEbp, -8, kQword)});
    add("fistp", 0, {mem_operand(reg::kEbp, -8, kQword)});
    add("fld", kExtended, {mem_operand(reg::kEbp, -12, kExtended)});
    add("fstp", kExtended, {mem_operand(reg::kEbp, -12, kExtended)});
    add("fadd", kReal4, {mem_operand(reg::kEbp, -4, kReal4)});
    add("fdivr", kReal8, {mem_operand(reg::kEbp, -8, kReal8)});
    // SSE forms.
    for (int i = 0; i < 8; ++i) {
        add("addsd", kReal8, {xmm(i), xmm(7 - i)});
        add("mulss", kReal4, {xmm(i), xmm(i)});
        add("cvttsd2si", kDword, {reg_operand(i), xmm(7 - i)});
        add("cvtsi2sd", kReal8, {xmm(i), reg_operand(7 - i)});
        add("movd", kDword, {xmm(i), reg_operand(7 - i)});
        add("movd", kDword, {reg_operand(i), xmm(7 - i)});
        add("movhlps", kReal4, {xmm(i), xmm(7 - i)});
        add("movlhps", kReal4, {xmm(i), xmm(7 - i)});
    }
    add("movss", kReal4, {mem_operand(reg::kEsp, 4, kReal4), xmm(2)});
    add("shufps", kReal4, {xmm(1), xmm(2), imm_operand(0x1b)});
    add("pshufd", kReal8, {xmm(1), mem_operand(reg::kEax, 16, kReal8), imm_operand(200)});
    add("pslld", kReal8, {xmm(5), imm_operand(3)});
    add("psrldq", kReal8, {xmm(6), imm_operand(8)});
    add("cmpltsd", kReal8, {xmm(1), xmm(2)});
    add("cmpnlesd", kReal8, {xmm(1), mem_operand(reg::kEbp, -8, kReal8)});
    add("comisd", kReal8, {xmm(0), mem_operand(reg::kNone, 8, kReal8, reg::kEcx, 3)});
    // Branches and calls.
    add("call", kDword, {symbol_operand("_f")});
    add("call", kDword, {mem_operand(reg::kEax, 8)});
    add("jmp", kDword, {reg_operand(reg::kEcx)});
    add("jmp", kDword, {label_operand(7)});
    add("jne", kDword, {label_operand(7)});
    add("jae", kByte, {label_operand(7)});
    add("ret", 0, {imm_operand(12)});
    for (Form& x : f) x.origin = "table: " + x.origin;
    return f;
}

TEST_F(PatternWalk, EncodingsAgreeWithLlvmMc) {
    std::vector<Form> forms = hand_forms();
    std::vector<std::string> refused;
    int checked = 0;
    for (const Pattern& p : gen_patterns()) walk_row(p, refused, checked, &forms);
    for (const Pattern& p : sse_patterns()) walk_row(p, refused, checked, &forms);
    for (Form& f : forms) size_operands_by_step(f);
    std::vector<std::string> texts;
    std::vector<Bytes> ours;
    std::map<std::string, int> equivalences;
    for (Form& f : forms) {
        // An 8-bit immediate field takes the low byte of any value (llvm-mc
        // refuses a value beyond a byte): the same bytes as the low byte alone.
        for (MachineOperand& o : f.ops) {
            if (o.type != opnd::kImmediate || (o.value >= -128 && o.value <= 255)) continue;
            Form low = f;
            for (MachineOperand& l : low.ops)
                if (&l - low.ops.data() == &o - f.ops.data()) l.value &= 0xff;
            const MachineOperand* a[3] = {nullptr, nullptr, nullptr};
            const MachineOperand* b[3] = {nullptr, nullptr, nullptr};
            for (std::size_t i = 0; i < f.ops.size(); ++i) a[i] = &f.ops[i], b[i] = &low.ops[i];
            std::uint8_t x[16], y[16];
            if (!encoder_accepts(low.code, low.size_class, b[0], b[1], b[2])) continue;
            int nx = encode_to_buffer(f.code, f.size_class, a[0], a[1], a[2], x);
            int ny = encode_to_buffer(low.code, low.size_class, b[0], b[1], b[2], y);
            if (nx == ny && std::equal(x, x + nx, y)) {
                f = low;
                ++equivalences["an 8-bit immediate field takes the low byte of a wider value"];
            }
            break;
        }
        ASSERT_NE(f.code, 0) << f.origin;
        std::uint8_t buffer[16];
        const MachineOperand* p[3] = {nullptr, nullptr, nullptr};
        for (std::size_t i = 0; i < f.ops.size(); ++i) p[i] = &f.ops[i];
        ASSERT_TRUE(encoder_accepts(f.code, f.size_class, p[0], p[1], p[2])) << f.origin;
        int n = encode_to_buffer(f.code, f.size_class, p[0], p[1], p[2], buffer);
        ours.emplace_back(buffer, buffer + n);
        texts.push_back(masm_text(f));
    }
    std::string errors;
    std::vector<Bytes> theirs = llvm_mc_encodings(forms, texts, errors);
    ASSERT_FALSE(find_llvm_mc().empty()) << errors;
    std::string report;
    int mismatches = 0;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (ours[i] == theirs[i]) continue;
        if (const char* why = equivalent(forms[i], ours[i], theirs[i])) {
            ++equivalences[why];
            continue;
        }
        ++mismatches;
        std::string text = texts[i];
        while (!text.empty() && (text.back() == '\n')) text.pop_back();
        report += text + "   ours " + hex(ours[i]) + " llvm-mc " + hex(theirs[i]) + " (" + forms[i].origin + ")\n";
    }
    EXPECT_GT(forms.size(), 2000u);
    EXPECT_EQ(mismatches, 0) << mismatches << " of " << forms.size() << " forms differ:\n" << report
                             << "llvm-mc messages:\n" << errors;
    for (const auto& [why, n] : equivalences) std::printf("equivalent (%s): %d\n", why.c_str(), n);
}

}  // namespace
}  // namespace rzq::back
