#include "back/gen_patterns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/encoder.h"
#include "back/patterns.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

const std::string kTextHead = ".386\n.model FLAT\n";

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
        reset_code_output();
        BackendRunTest::TearDown();
    }
    il::Prg* prg() {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = il::type::kI4;
        return p;
    }
    // The text after the ".386" and ".model" lines.
    std::string text() { return il::testing::stream_text(file_).substr(kTextHead.size()); }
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

// The caller's pop after a call: the stack-pointer variable is esp.
TEST_F(GenPatterns, TheStackPointerVariableIsARegister) {
    il::Pud unit{};
    unit.kind = il::kind::kPud;
    il::Var* sp = il::pud_sp_var(&unit);
    il::Gen* pop = il::new_gen(521, il::type::kU4, nullptr, sp, sp, il::make_il_constant(il::type::kU4, 0, 4));
    set_registers(pop, 1, reg::kEsp);
    set_registers(pop, 2, reg::kEsp);
    emit_gen(pop, emit_text_instruction);
    EXPECT_EQ(text(), "\tadd\tesp,04h\n");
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
    il::Gen* g = il::new_gen(647, il::type::kI4, nullptr, prg(), prg());
    EXPECT_DEATH(emit_gen(g, emit_text_instruction), "coa: unknown gencode 0x287");
}

// ---- the pattern table by group family: encoder bytes (expected bytes from
// llvm-mc), MASM text of forms without encoder templates, failure reports ----


using namespace il::type;
using Bytes = std::vector<std::uint8_t>;

Bytes& captured() {
    static Bytes bytes;
    return bytes;
}

int capture(int code, int size_class, const MachineOperand* a, const MachineOperand* b, const MachineOperand* c) {
    std::uint8_t out[16];
    int n = encode_to_buffer(code, size_class, a, b, c, out);
    captured().insert(captured().end(), out, out + n);
    return n;
}

constexpr std::uint8_t kPop = hdi_flag::kPop, kReverse = hdi_flag::kReverse, kPopTwice = hdi_flag::kPopTwice;
constexpr std::uint8_t kSignalling = hdi_flag::kSignalling;

class PatternTable : public GenPatterns {
protected:
    void SetUp() override {
        GenPatterns::SetUp();
        captured().clear();
    }
    static il::Prg* r(int type = kI4) {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = static_cast<il::ValueTypeCode>(type);
        return p;
    }
    // A based reference: base operand, optional index operand, scale exponent.
    static il::Lgs* m(int type, int displacement, bool index = false, int scale = 0) {
        return il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), displacement, nullptr,
                            static_cast<std::uint8_t>(scale), index ? r() : nullptr, r(), nullptr, nullptr, nullptr);
    }
    static il::Cnt* k(std::uint32_t value, int type = kI4) {
        return il::make_il_constant(static_cast<il::ValueTypeCode>(type), 0, value);
    }
    static il::Ctd* pair(int type = kI4) {
        return il::new_ctd(kNone, il::new_std(static_cast<il::ValueTypeCode>(type)),
                           il::new_std(static_cast<il::ValueTypeCode>(type)));
    }
    struct Regs {
        int primary, secondary;
    };
    static il::Gen* g(int opcode, int type, std::vector<il::Record*> ops, std::vector<Regs> regs,
                      std::uint8_t flags_b = 0, std::uint8_t flags_a = kSignalling) {
        ops.resize(7, nullptr);
        il::Gen* gen = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), nullptr, ops[0], ops[1], ops[2],
                                   ops[3], ops[4], ops[5], ops[6]);
        for (std::size_t i = 0; i < regs.size(); ++i)
            set_registers(gen, static_cast<int>(i) + 1, regs[i].primary, regs[i].secondary);
        gen->extra->bytes[0] = flags_a;
        gen->extra->bytes[1] = flags_b;
        return gen;
    }
};

struct ByteCase {
    const char* what;
    std::function<il::Gen*()> make;
    Bytes expected;
};

TEST_F(PatternTable, EncodedFormsOfEachGroupFamily) {
    constexpr int none = -1;
    const ByteCase cases[] = {
        // loads, stores, addresses
        {"mov eax,[ebp-8]", [] { return g(513, kI4, {r(), m(kI4, -8)}, {{0, none}, {5, none}}); }, {0x8b, 0x45, 0xf8}},
        {"mov ecx,[esp+8]", [] { return g(513, kI4, {r(), m(kI4, 8)}, {{1, none}, {4, none}}); },
         {0x8b, 0x4c, 0x24, 0x08}},
        {"mov eax,[ebx+esi*4+16]", [] { return g(513, kI4, {r(), m(kI4, 16, true, 2)}, {{0, none}, {3, 6}}); },
         {0x8b, 0x44, 0xb3, 0x10}},
        {"mov [esp+8],ecx", [] { return g(514, kI4, {m(kI4, 8), r()}, {{4, none}, {1, none}}); },
         {0x89, 0x4c, 0x24, 0x08}},
        {"mov dword ptr [ebp-4],5", [] { return g(514, kI4, {m(kI4, -4), k(5)}, {{5, none}, {0, 0}}); },
         {0xc7, 0x45, 0xfc, 0x05, 0x00, 0x00, 0x00}},
        {"mov byte ptr [ebp-1],al", [] { return g(514, kI1, {m(kI1, -1), r(kI1)}, {{5, none}, {0, none}}); },
         {0x88, 0x45, 0xff}},
        {"lea eax,[ebp-8]", [] { return g(517, kI4, {r(), m(kI4, -8)}, {{0, none}, {5, none}}); }, {0x8d, 0x45, 0xf8}},
        // two-operand integer groups
        {"add eax,ecx", [] { return g(521, kI4, {r(), r(), r()}, {{0, none}, {0, none}, {1, none}}); }, {0x01, 0xc8}},
        {"add eax,[ebp-8] (commuted)",
         [] { return g(521, kI4, {r(), m(kI4, -8), r()}, {{0, none}, {5, none}, {0, none}}); }, {0x03, 0x45, 0xf8}},
        {"sub edx,[ebp-8]", [] { return g(522, kI4, {r(), r(), m(kI4, -8)}, {{2, none}, {2, none}, {5, none}}); },
         {0x2b, 0x55, 0xf8}},
        {"and eax,15", [] { return g(560, kI4, {r(), r(), k(15)}, {{0, none}, {0, none}, {0, 0}}); },
         {0x83, 0xe0, 0x0f}},
        {"or dword ptr [ebp-8],1",
         [] { return g(561, kI4, {m(kI4, -8), m(kI4, -8), k(1)}, {{5, none}, {5, none}, {0, 0}}); },
         {0x83, 0x4d, 0xf8, 0x01}},
        {"add eax,1 without the o letter", [] { return g(521, kI4, {r(), r(), k(1)}, {{0, none}, {0, none}}); },
         {0x83, 0xc0, 0x01}},
        {"not dword ptr [ebp-8]", [] { return g(563, kI4, {m(kI4, -8), m(kI4, -8)}, {{5, none}, {5, none}}); },
         {0xf7, 0x55, 0xf8}},
        {"neg eax (umin)", [] { return g(730, kI4, {r(), r()}, {{0, none}, {0, none}}); }, {0xf7, 0xd8}},
        // The low half of an eight-byte negate, its carry kept: neg of the second operand.
        {"neg ecx (umin with its carry)", [] { return g(730, kI4, {pair(), r()}, {{1, none}, {1, none}}); },
         {0xf7, 0xd9}},
        {"imul eax,ecx,10", [] { return g(523, kI4, {r(), r(), k(10)}, {{0, none}, {1, none}}); },
         {0x6b, 0xc1, 0x0a}},
        // shifts
        {"shl eax,cl", [] { return g(544, kI4, {r(), r(), r()}, {{0, none}, {0, none}, {1, none}}); }, {0xd3, 0xe0}},
        {"sar dword ptr [ebp-8],3",
         [] { return g(548, kI4, {m(kI4, -8), m(kI4, -8), k(3)}, {{5, none}, {5, none}}); },
         {0xc1, 0x7d, 0xf8, 0x03}},
        // compares, tests, bits, set and conditional moves
        {"cmp eax,[ebp-8]", [] { return g(641, kI4, {r(kCc), r(), m(kI4, -8)}, {{0, none}, {0, none}, {5, none}}); },
         {0x3b, 0x45, 0xf8}},
        {"test eax,ecx", [] { return g(589, kI4, {r(kCc), r(), r()}, {{0, none}, {0, none}, {1, none}}); },
         {0x85, 0xc8}},
        {"bt eax,3", [] { return g(586, kI4, {r(kCc), r(), k(3)}, {{0, none}, {0, none}}); },
         {0x0f, 0xba, 0xe0, 0x03}},
        {"bts [ebp-8],ecx",
         [] { return g(587, kI4, {m(kI4, -8), m(kI4, -8), r()}, {{5, none}, {5, none}, {1, none}}); },
         {0x0f, 0xab, 0x4d, 0xf8}},
        {"sete al", [] { return g(570, kI4, {r(), r(kCc)}, {{0, none}, {0, none}}); }, {0x0f, 0x94, 0xc0}},
        {"cmovne eax,ecx", [] { return g(754, kI4, {r(), r(), r(kCc)}, {{0, none}, {1, none}, {0, none}}); },
         {0x0f, 0x45, 0xc1}},
        // stack
        {"push dword ptr [ebp+8]", [] { return g(697, kI4, {m(kI4, 8)}, {{5, none}}); }, {0xff, 0x75, 0x08}},
        {"pop ecx", [] { return g(698, kI4, {r()}, {{1, none}}); }, {0x59}},
        // divides
        {"cdq; idiv dword ptr [ebp-8]",
         [] { return g(526, kI4, {pair(), r(), m(kI4, -8)}, {{0, 2}, {0, none}, {5, none}}); },
         {0x99, 0xf7, 0x7d, 0xf8}},
        // integer conversions
        {"movsx eax,cl (i1 to i4)", [] { return g(555, kI4, {r(kI4), r(kI1)}, {{0, none}, {1, none}}); },
         {0x0f, 0xbe, 0xc1}},
        {"movsx ax,cl (i1 to i2)", [] { return g(555, kI2, {r(kI2), r(kI1)}, {{0, none}, {1, none}}); },
         {0x66, 0x0f, 0xbe, 0xc1}},
        {"movzx eax,cx (u2 to i4)", [] { return g(555, kI4, {r(kI4), r(kU2)}, {{0, none}, {1, none}}); },
         {0x0f, 0xb7, 0xc1}},
        {"mov ax,cx (i4 to i2)", [] { return g(555, kI2, {r(kI2), r(kI4)}, {{0, none}, {1, none}}); },
         {0x66, 0x89, 0xc8}},
        {"mov eax,esi (esi to a byte register)", [] { return g(555, kI1, {r(kI1), r(kI4)}, {{0, none}, {6, none}}); },
         {0x89, 0xf0}},
        {"mov eax,ecx; cdq (i4 to i8)", [] { return g(555, kI8, {pair(kI4), r(kI4)}, {{0, 2}, {1, none}}); },
         {0x89, 0xc8, 0x99}},
        {"mov eax,ecx; xor edx,edx (u4 to u8)", [] { return g(555, kU8, {pair(kU4), r(kU4)}, {{0, 2}, {1, none}}); },
         {0x89, 0xc8, 0x31, 0xd2}},
        // quadwords and multi-word constants
        {"INTEGER(8) load into eax:edx", [] { return g(513, kI8, {r(kI8), m(kI8, -8)}, {{0, none}, {5, none}}); },
         {0x8b, 0x45, 0xf8, 0x8b, 0x55, 0xfc}},
        {"REAL(8) 1.0 stored by two movs",
         [] {
             std::uint64_t one = 0x3ff0000000000000ull;
             return g(514, kR8, {m(kR8, -8), il::make_r8_constant(&one)}, {{5, none}, {0, 0}});
         },
         {0xc7, 0x45, 0xf8, 0x00, 0x00, 0x00, 0x00, 0xc7, 0x45, 0xfc, 0x00, 0x00, 0xf0, 0x3f}},
        // x87
        {"fadd st,st(2)", [] { return g(521, kR8, {r(kR8), r(kR8), r(kR8)}, {{32, none}, {32, none}, {34, none}}); },
         {0xd8, 0xc2}},
        {"fiadd from a one-operand fadd of an i4 in memory",
         [] { return g(521, kR8, {r(kR8), r(kR8), m(kI4, -8)}, {{32, none}, {32, none}, {5, none}}); },
         {0xda, 0x45, 0xf8}},
        {"fmul qword ptr [ebp+16]",
         [] { return g(523, kR8, {r(kR8), r(kR8), m(kR8, 16)}, {{32, none}, {32, none}, {5, none}}); },
         {0xdc, 0x4d, 0x10}},
        {"fdivr st(3),st (reverse)",
         [] { return g(524, kR8, {r(kR8), r(kR8), r(kR8)}, {{35, none}, {35, none}, {32, none}}, kReverse); },
         {0xdc, 0xf3}},
        {"fsubrp (reverse and pop)",
         [] { return g(522, kR8, {r(kR8), r(kR8), r(kR8)}, {{33, none}, {33, none}, {32, none}}, kReverse | kPop); },
         {0xde, 0xe1}},
        {"fsub st(1),st without pop names both positions",
         [] { return g(522, kR8, {r(kR8), r(kR8), r(kR8)}, {{33, none}, {33, none}, {32, none}}); },
         {0xdc, 0xe9}},
        {"fdivp st(1),st",
         [] { return g(524, kR8, {r(kR8), r(kR8), r(kR8)}, {{33, none}, {33, none}, {32, none}}, kPop); },
         {0xde, 0xf9}},
        {"fucomp st(1) (pop, no signalling bit)",
         [] { return g(641, kR8, {r(kCc), r(kR8), r(kR8)}, {{0, none}, {32, none}, {33, none}}, kPop, 0); },
         {0xdd, 0xe9}},
        {"fucompp (pop twice, no operands)",
         [] { return g(641, kR8, {r(kCc), r(kR8), r(kR8)}, {{0, none}, {32, none}, {33, none}}, kPopTwice, 0); },
         {0xda, 0xe9}},
        {"ficom word ptr [ebp-2] (no unordered memory form)",
         [] { return g(641, kR8, {r(kCc), r(kR8), m(kI2, -2)}, {{0, none}, {32, none}, {5, none}}, 0, 0); },
         {0xde, 0x55, 0xfe}},
        {"fld qword ptr [ebp-8]", [] { return g(513, kR8, {r(kR8), m(kR8, -8)}, {{32, none}, {5, none}}); },
         {0xdd, 0x45, 0xf8}},
        {"fstp dword ptr [ebp-8]", [] { return g(514, kR4, {m(kR4, -8), r(kR4)}, {{5, none}, {32, none}}, kPop); },
         {0xd9, 0x5d, 0xf8}},
        {"fstp tbyte ptr [ebp-16]",
         [] { return g(514, kR10, {m(kR10, -16), r(kR10)}, {{5, none}, {32, none}}, kPop); }, {0xdb, 0x7d, 0xf0}},
        {"fild dword ptr [ebp-8]", [] { return g(701, kR8, {r(kR8), m(kI4, -8)}, {{32, none}, {5, none}}); },
         {0xdb, 0x45, 0xf8}},
        {"fistp dword ptr [ebp-8]", [] { return g(702, kI4, {m(kI4, -8), r(kR8)}, {{5, none}, {32, none}}, kPop); },
         {0xdb, 0x5d, 0xf8}},
        {"fxch st(1)", [] { return g(714, kR8, {r(kR8), r(kR8)}, {{32, none}, {33, none}}); }, {0xd9, 0xc9}},
        {"fchs", [] { return g(730, kR8, {r(kR8), r(kR8)}, {{32, none}, {32, none}}); }, {0xd9, 0xe0}},
        {"fld st(3) (move into st)", [] { return g(520, kR8, {r(kR8), r(kR8)}, {{32, none}, {35, none}}); },
         {0xd9, 0xc3}},
        {"fst st(2) (move from st)", [] { return g(520, kR8, {r(kR8), r(kR8)}, {{34, none}, {32, none}}); },
         {0xdd, 0xd2}},
        {"self-move with store-without-pop emits nothing",
         [] { return g(520, kR8, {r(kR8), r(kR8)}, {{33, none}, {33, none}}, kReverse); }, {}},
    };
    for (const ByteCase& c : cases) {
        captured().clear();
        il::Gen* gen = c.make();
        emit_gen(gen, capture);
        EXPECT_EQ(captured(), c.expected) << c.what;
        EXPECT_EQ(emit_gen(gen, measure_instruction), static_cast<int>(c.expected.size())) << c.what;
    }
}

TEST_F(PatternTable, FsPrefixFromTheReferenceMode) {
    il::Lgs* ref = il::make_lgs(il::kind::kBxd, kI4, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ref->mode |= 0x40;
    emit_gen(g(514, kI4, {ref, r()}, {{-1, -1}, {0, -1}}), capture);
    EXPECT_EQ(captured(), (Bytes{0x64, 0xa3, 0x00, 0x00, 0x00, 0x00}));  // mov fs:[0],eax (accumulator form)
}

TEST_F(PatternTable, ConstantOneUsesIncAndDecUnderTheOLetter) {
    co_options("o");
    emit_gen(g(521, kI4, {r(), r(), k(1)}, {{0, -1}, {0, -1}}), capture);
    emit_gen(g(522, kI4, {m(kI4, -8), m(kI4, -8), k(1)}, {{5, -1}, {5, -1}}), capture);
    EXPECT_EQ(captured(), (Bytes{0xff, 0xc0, 0xff, 0x4d, 0xf8}));  // inc eax; dec dword ptr [ebp-8]
}

struct TextCase {
    const char* what;
    std::function<il::Gen*()> make;
    const char* expected;
};

TEST_F(PatternTable, TextOfFormsWithoutEncoderTemplates) {
    const TextCase cases[] = {
        {"register 4 in byte size", [] { return g(513, kI1, {r(kI1), m(kI1, -1)}, {{4, -1}, {5, -1}}); },
         "\tmov\tah,byte ptr[ebp-1]\n"},
        {"register 7 in word size", [] { return g(513, kI2, {r(kI2), m(kI2, -2)}, {{7, -1}, {5, -1}}); },
         "\tmov\tdi,word ptr[ebp-2]\n"},
        {"byte store of a dword register", [] { return g(514, kU1, {m(kU1, -36), r()}, {{5, -1}, {1, -1}}); },
         "\tmov\tbyte ptr[ebp-36],cl\n"},
        {"word store of a dword register", [] { return g(514, kI2, {m(kI2, -2), r()}, {{5, -1}, {6, -1}}); },
         "\tmov\tword ptr[ebp-2],si\n"},
        {"no register record reads as eax",
         [] {
             il::Gen* gen = g(521, kI4, {r(), r(), r()}, {});
             gen->extra = nullptr;
             return gen;
         },
         "\tadd\teax,eax\n"},
        {"fcmovne", [] { return g(732, kR8, {r(kR8), r(kR8), r(kCc)}, {{32, -1}, {33, -1}, {0, -1}}); },
         "\tfcmovne\tst,st(1)\n"},
        {"movef operand 2 pair takes its secondary register",
         [] { return g(731, kR8, {r(kR8), pair(kR8), r(kCc)}, {{32, -1}, {33, 34}, {0, -1}}); },
         "\tfcmove\tst,st(2)\n"},
        {"cmovg from memory",
         [] { return g(750, kI4, {r(), m(kI4, -8), r(kCc)}, {{0, -1}, {5, -1}, {0, -1}}); },
         "\tcmovg\teax,dword ptr[ebp-8]\n"},
        {"rep_stosd by type", [] { return g(703, kI4, {r(), r(), r()}, {}); }, "\trep stosd\n"},
        {"rep_movsb by type", [] { return g(704, kU1, {r(), r(), r()}, {}); }, "\trep movsb\n"},
        {"fxch st(1) from st(1) and st", [] { return g(714, kR8, {r(kR8), r(kR8)}, {{33, -1}, {32, -1}}); }, "\tfxch\tst(1)\n"},
        {"prefetch hint 0", [] { return g(745, kI4, {m(kI4, 16)}, {{3, -1}}); },
         "\tprefetcht0\tbyte ptr[ebx+16]\n"},
        {"prefetch hint without an address", [] { return g(745, kI4, {k(2)}, {}); }, ""},
        {"leave and sahf",
         [] {
             emit_gen(g(649, kNone, {}, {}), emit_text_instruction);
             return g(709, kNone, {}, {});
         },
         "\tleave\n\tsahf\n"},
        {"x87 one-register operations", [] { return g(528, kR8, {r(kR8), r(kR8)}, {{32, -1}, {32, -1}}); },
         "\tfabs\n"},
        {"fnstsw ax", [] { return g(728, kI2, {r(kI2)}, {{0, -1}}); }, "\tfnstsw\tax\n"},
        {"fldcw", [] { return g(710, kI2, {m(kI2, -2)}, {{5, -1}}); }, "\tfldcw\tword ptr[ebp-2]\n"},
        {"quadword store to memory",
         [] { return g(514, kI8, {m(kI8, -8), r(kI8)}, {{5, -1}, {1, -1}}); },
         "\tmov\tdword ptr[ebp-8],ecx\n\tmov\tdword ptr[ebp-4],ebx\n"},
        {"INTEGER(8) constant words",
         [] { return g(514, kI8, {m(kI8, -8), il::make_il_constant(kI8, 0x12u, 0x34u)}, {{5, -1}, {0, 0}}); },
         "\tmov\tdword ptr[ebp-8],034h\n\tmov\tdword ptr[ebp-4],012h\n"},
        {"REAL(16) constant by words",
         [] {
             std::uint8_t bits[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0};
             return g(514, kR16, {m(kR16, -16), il::make_r16_constant(bits)}, {{5, -1}, {0, 0}});
         },
         "\tmov\tdword ptr[ebp-16],04030201h\n\tmov\tdword ptr[ebp-12],08070605h\n"
         "\tmov\tdword ptr[ebp-8],0a09h\n\tmov\tdword ptr[ebp-4],00h\n"},
    };
    std::string expected;
    for (const TextCase& c : cases) {
        emit_gen(c.make(), emit_text_instruction);
        expected += c.expected;
        EXPECT_EQ(text(), expected) << c.what;
        expected = text();
    }
}

TEST_F(PatternTable, SymbolsOfCallsStaticReferencesAndAddressConstants) {
    auto* main_unit = il::new_perm_record<il::Pud>(il::kind::kPud);
    main_unit->unit_kind = 1;
    il::Lgs* axd = il::make_lgs(il::kind::kAxd, kI4, 8, main_unit, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    il::Adc* adc = il::make_adc(kI4, 4, main_unit);
    emit_gen(g(513, kI4, {r(), axd}, {{0, -1}, {-1, -1}}), emit_text_instruction);
    emit_gen(g(520, kI4, {r(), adc}, {{1, -1}, {0, 0}}), emit_text_instruction);
    emit_gen(g(608, kNone, {nullptr, main_unit, nullptr}, {}), emit_text_instruction);
    EXPECT_EQ(text(),
              "\tmov\teax,dword ptr[_MAIN__+8]\n"
              "\tmov\tecx,offset flat:_MAIN__+4\n"
              "\tcall\t_MAIN__\n");
}

TEST_F(PatternTable, GenDumpAndSpillLinesUnderTheCoLetters) {
    co_options("gS");
    il::Gen* spill = g(513, kI4, {r(), m(kI4, -8)}, {{0, -1}, {5, -1}});
    spill->flags |= 0x08000000u;
    emit_gen(spill, emit_text_instruction);
    emit_gen(g(698, kI4, {r()}, {{1, -1}}), emit_text_instruction);
    std::string out = text();
    EXPECT_EQ(out.rfind("\tmov\teax,dword ptr[ebp-8]\n# spill ", 0), 0u) << out;
    EXPECT_NE(out.find("\n# spill\n\tpop\tecx\n#        "), std::string::npos) << out;
}

TEST_F(PatternTable, GroupsByOpcodeTypeAndOperand) {
    const struct {
        std::function<il::Gen*()> make;
        int group;
    } cases[] = {
        {[] { return g(521, kR8, {}, {}); }, 53},
        {[] { return g(521, kI4, {}, {}); }, 3},
        {[] { return g(524, kI4, {}, {}); }, 78},
        {[] { return g(730, kI4, {}, {}); }, 11},
        {[] { return g(864, kNone, {}, {}); }, 37},
        {[] { return g(590, kR8, {}, {}); }, 59},
        {[] { return g(743, kR8, {}, {}); }, 185},
        {[] { return g(755, kI4, {}, {}); }, 173},
        {[] { return g(745, kNone, {k(2)}, {}); }, 107},
        {[] { return g(745, kNone, {k(3)}, {}); }, 108},
        {[] { return g(555, kI4, {}, {}); }, 77},
        {[] { return g(558, kR8, {}, {}); }, 100},
        {[] { return g(725, kR8, {}, {}); }, 92},
        {[] { return g(703, kI4, {}, {}); }, 101},
    };
    for (const auto& c : cases) {
        il::Gen* gen = c.make();
        EXPECT_EQ(pattern_group_of(gen), c.group) << gen->opcode;
    }
}

TEST_F(PatternTable, SchedulerCodesOfThePatterns) {
    const struct {
        std::function<il::Gen*()> make;
        const char* mi;
    } cases[] = {
        {[] { return g(527, kI4, {pair(), r(), r()}, {}); }, "SBB_RR"},
        {[] { return g(527, kI4, {r(), r(), r()}, {}); }, "ADD_RR"},
        {[] { return g(523, kI4, {r(), r(), m(kI4, 0)}, {}); }, "IMUL_M"},
        {[] { return g(544, kI4, {r(), r(), r()}, {}); }, "SHL_CL"},
        {[] { return g(697, kI4, {m(kI4, 0)}, {}); }, "PUSH_M"},
        {[] { return g(555, kI4, {r(), r(kI1)}, {}); }, "MOV"},
        {[] { return g(524, kI4, {r(kR8), r(kR8), m(kI4, 0)}, {}); }, "FIMUL"},
        // S and T accept any stack register here.
        {[] { return g(521, kR8, {r(kR8), r(kR8), r(kR8)}, {{35, -1}, {36, -1}, {37, -1}}); }, "FADD"},
        {[] { return g(589, kI4, {r(kCc), r(), k(4)}, {}); }, "TEST_RI"},
        {[] { return g(570, kI4, {r(), r(kCc)}, {}); }, "SETCC_R"},
    };
    for (const auto& c : cases) {
        il::Gen* gen = c.make();
        EXPECT_STREQ(pattern_mi_code(gen), c.mi) << gen->opcode;
    }
    EXPECT_EQ(pattern_mi_code(g(640, kNone, {}, {})), nullptr);
    EXPECT_EQ(pattern_mi_code(g(696, kNone, {}, {})), nullptr);
}

TEST_F(PatternTable, FailureReports) {
    auto* var = il::new_perm_record<il::Var>(il::kind::kVar);
    var->type = kI4;
    EXPECT_DEATH(emit_gen(g(677, kI4, {var, r()}, {}), emit_text_instruction), "unknown pat of conv");
    EXPECT_DEATH(emit_gen(g(712, kI4, {r()}, {}), emit_text_instruction), "coa: required float 0x2c8 0x3");
    EXPECT_DEATH(emit_gen(g(589, kR8, {r(kCc), r(kR8), r(kR8)}, {}), emit_text_instruction), "0x8a\\(257\\)");
    EXPECT_DEATH(emit_gen(g(555, kStruct, {r(kStruct), r(kI4)}, {}), emit_text_instruction),
                 "coa: unknown conversion 0x3 0x12");
    EXPECT_DEATH(emit_gen(g(555, kI1, {m(kI1, -1), r(kI4)}, {{5, -1}, {6, -1}}), emit_text_instruction),
                 "coa: unknown conversion");
    EXPECT_DEATH(emit_gen(g(513, kI4, {r(kCcr), k(1)}, {}), emit_text_instruction), "fatal: unknown mtype 0x1b");
    EXPECT_EXIT(emit_gen(g(699, kI4, {r(kStruct), r(kStruct), k(1)}, {}), emit_text_instruction),
                ::testing::ExitedWithCode(3), "i86: unknown mode 0x0");
    EXPECT_DEATH(emit_gen(g(745, kNone, {k(4)}, {}), emit_text_instruction), "coa: unknown gencode 0x2e9");
    std::uint32_t two = 0x40000000u;
    EXPECT_DEATH(emit_gen(g(513, kR4, {r(kR4), il::make_r4_constant(&two)}, {{32, -1}}), emit_text_instruction),
                 "coa: move unknown combination of floating constant r4 40000000");
}

}  // namespace
}  // namespace rzq::back
