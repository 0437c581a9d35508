#include "back/encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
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
