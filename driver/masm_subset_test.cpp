#include <gtest/gtest.h>

#include "driver/masm_subset.h"

namespace d = rzq::drv;
using Kind = d::MasmLineKind;

namespace {

TEST(DriverMasmSubset, LinesRewritten)
{
    struct Case {
        const char* in;
        Kind kind;
        const char* out;
    } cases[] = {
        {".386", Kind::kAssembler, ".386"},
        {".model FLAT", Kind::kAssembler, ".model FLAT"},
        {"_DATA\tSEGMENT PUBLIC 'DATA'", Kind::kAssembler, ".data"},
        {"_DATA\tSEGMENT", Kind::kAssembler, ".data"},
        {"_BSS\tSEGMENT PUBLIC 'BSS'", Kind::kAssembler, ".data?"},
        {"_TEXT SEGMENT", Kind::kAssembler, ".code"},
        {"_DATA\tENDS", Kind::kAssembler, ""},
        {"_TEXT ENDS", Kind::kAssembler, ""},
        {"_MAIN__ PROC NEAR", Kind::kAssembler, "_MAIN__ PROC NEAR"},
        {"_MAIN__ ENDP", Kind::kAssembler, "_MAIN__ ENDP"},
        {"_AGAIN_ LABEL NEAR", Kind::kAssembler, "_AGAIN_:"},
        {"EXTRN\t_rzv_ilst:NEAR", Kind::kAssembler, "EXTERN _rzv_ilst:PROC"},
        {"EXTRN\t__imp__GetTickCount@0:NEAR", Kind::kAssembler, "EXTERN __imp__GetTickCount@0:DWORD"},
        {"\tmov\teax,offset flat:$S1+128", Kind::kAssembler, "\tmov\teax,offset $S1+128"},
        {"\tpush\toffset flat:$S1+16", Kind::kAssembler, "\tDB\t068h\n\tDD\t$S1+16"},
        {"\tpush\toffset flat:_PICK_", Kind::kAssembler, "\tDB\t068h\n\tDD\t_PICK_"},
        {"\tpush\toffset $5", Kind::kAssembler, "\tDB\t068h\n\tDD\t$5"},
        {"\tmov\teax,dword ptr[$S1+32]", Kind::kAssembler, "\tDB\t08bh,005h\n\tDD\t$S1+32"},
        {"\tmov\tdword ptr[_r_+4],eax", Kind::kAssembler, "\tDB\t089h,005h\n\tDD\t_r_+4"},
        {"\tmov\tax,word ptr[$S2+6]", Kind::kAssembler, "\tDB\t066h,08bh,005h\n\tDD\t$S2+6"},
        {"\tmov\tbyte ptr[$B1+3],al", Kind::kAssembler, "\tDB\t088h,005h\n\tDD\t$B1+3"},
        // With a register in the address, or another register, as it is.
        {"\tmov\teax,dword ptr[$S1+ebx*4]", Kind::kAssembler, "\tmov\teax,dword ptr[$S1+ebx*4]"},
        {"\tmov\teax,dword ptr[ebp-4]", Kind::kAssembler, "\tmov\teax,dword ptr[ebp-4]"},
        {"\tmov\tebx,dword ptr[$S2+280]", Kind::kAssembler, "\tmov\tebx,dword ptr[$S2+280]"},
        {"\tmov\teax,dword ptr fs:[0]", Kind::kAssembler, "\tmov\teax,dword ptr fs:[0]"},
        {"\tfldcw\tdword ptr[ebp-8]", Kind::kAssembler, "\tfldcw\tword ptr[ebp-8]"},
        {"\tfldcw\tword ptr[ebp-8]", Kind::kAssembler, "\tfldcw\tword ptr[ebp-8]"},
        {"\tcall\tdword ptr[__imp__GetTickCount@0]", Kind::kAssembler,
         "\tcall\tdword ptr[__imp__GetTickCount@0]"},
        {"\tDD\tFLAT:$S1+8", Kind::kAssembler, "\tDD\t$S1+8"},
        {"$X1\t\tDD\tFLAT:$5", Kind::kAssembler, "$X1\t\tDD\t$5"},
        {"\tDD\t3, FLAT:$COV1\t; block2 (line:3)", Kind::kAssembler, "\tDD\t3, $COV1\t; block2 (line:3)"},
        {"_rzv_cov__MAIN__\tDD\tFLAT:$COV2", Kind::kAssembler, "_rzv_cov__MAIN__\tDD\t$COV2"},
        {"$S1\tDD\t0700013H", Kind::kAssembler, "$S1\tDD\t0700013H"},
        {"\tDQ\t64 DUP(04004000000000000H)", Kind::kAssembler, "\tDQ\t64 DUP(04004000000000000H)"},
        {"$1:", Kind::kAssembler, "$1:"},
        {";12", Kind::kAssembler, ";12"},
        {"PUBLIC _MAIN__", Kind::kAssembler, "PUBLIC _MAIN__"},
        {"END", Kind::kAssembler, "END"},
        // The compiler's messages.
        {"Fortran error message:", Kind::kMessage, ""},
        {"  rzq1308i-w  \"p.f90\", line 8: RETURN is not allowed in a main program.",
         Kind::kMessage, ""},
        {" Module subprogram name(F)", Kind::kMessage, ""},
        {"#  local-msg  \"p.f90\", line 9: Neither loop unrolling nor software pipelining could be "
         "applied to the loop.",
         Kind::kMessage, ""},
        {"#  rzq8202i-i  \"p.f90\", line 19: The loop was unrolled 4 times.", Kind::kMessage, ""},
        {"Encountered 0 errors, 1 warning, 0 informations in file p.f90.", Kind::kMessage, ""},
        {"Internal compiler error.", Kind::kMessage, ""},
        {"    E-mail: fortran-support@tessuro.example", Kind::kMessage, ""},
        // No form that assembles the same.
        {"\tCOMM\t_c_:BYTE:44", Kind::kAssembler, "EXTERN _c_:BYTE"},
        {"\tCOMM\t_c_:DWORD:11", Kind::kRefused, "the communal symbol _c_:DWORD:11"},
        {"\tCOMM\t_c_:BYTE:4x", Kind::kRefused, "the communal symbol _c_:BYTE:4x"},
        {"\t.pushsection \".init\"", Kind::kRefused, "a pushed section (the code of an initializer)"},
        {"\t.popsection ", Kind::kRefused, "a pushed section (the code of an initializer)"},
        {"\t.DD\t$5", Kind::kRefused, "the directive .DD"},
        {"_RODATA\tSEGMENT READONLY PUBLIC 'RODATA'", Kind::kRefused, "the segment _RODATA"},
        {"n = $2 - $1", Kind::kRefused, "the symbol definition n"},
        {"n\tEQU\t4", Kind::kRefused, "the symbol definition n"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(d::rewrite_masm_line(c.in, out), c.kind) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(DriverMasmSubset, TextMessagesAndRefusal)
{
    d::MasmRewrite r = d::rewrite_masm_text(
        ".386\r\n_TEXT SEGMENT\n  rzq2023i-w  \"a.f90\", line 1: Padding.\n\tret\n_TEXT ENDS\nEND\n"
        "Encountered 0 errors, 1 warning, 0 informations in file a.f90.\n");
    EXPECT_EQ(r.text, ".386\n.code\n\tret\nEND\n");
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              "  rzq2023i-w  \"a.f90\", line 1: Padding.",
                              "Encountered 0 errors, 1 warning, 0 informations in file a.f90."}));
    EXPECT_EQ(r.refused_line, 0);

    r = d::rewrite_masm_text(".386\n_DATA\tSEGMENT\n\tCOMM\t_b_:BYTE:8\n\tCOMM\t__BLNK__:BYTE:4\nEND\n");
    EXPECT_EQ(r.text, ".386\n.data\nEXTERN _b_:BYTE\nEXTERN __BLNK__:BYTE\nEND\n");
    EXPECT_EQ(r.commons, (std::vector<d::CommonBlock>{{"_b_", 8}, {"__BLNK__", 4}}));

    // An external no line names stays out, as ml leaves it out of the object.
    r = d::rewrite_masm_text(".386\n_TEXT SEGMENT\n\tcall\t_f_sum@4\n\tmov\tecx, [__imp__G@0]\n"
                             "\tDD\tFLAT:_g_\n_TEXT ENDS\nEXTRN\t_f_sum:NEAR\nEXTRN\t_f_sum@4:NEAR\n"
                             "EXTRN\t__imp__G@0:NEAR\nEXTRN\t_g_:NEAR\nEXTRN\t_g:NEAR\nEND\n");
    EXPECT_EQ(r.text, ".386\n.code\n\tcall\t_f_sum@4\n\tmov\tecx, [__imp__G@0]\n\tDD\t_g_\n"
                      "EXTERN _f_sum@4:PROC\nEXTERN __imp__G@0:DWORD\nEXTERN _g_:PROC\nEND\n");

    r = d::rewrite_masm_text(".386\n_TEXT SEGMENT\n\t.pushsection \".init\"\n\t.popsection \nEND\n");
    EXPECT_EQ(r.refused_line, 3);
    EXPECT_EQ(r.refused, "a pushed section (the code of an initializer)");
}

}  // namespace
