#include "back/sse_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "back/encoder.h"
#include "back/patterns.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/storage_refs.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace t = il::type;

// What the instructions of one gen encode to.
struct Emitted {
    int code;
    Bytes bytes;
};
std::vector<Emitted>& emitted() {
    static std::vector<Emitted> e;
    return e;
}
int record(int code, int size_class, const MachineOperand* a, const MachineOperand* b, const MachineOperand* c) {
    std::uint8_t out[16];
    int n = encode_to_buffer(code, size_class, a, b, c, out);
    emitted().push_back({code, Bytes(out, out + n)});
    return n;
}
int record_code_only(int code, int, const MachineOperand*, const MachineOperand*, const MachineOperand*) {
    emitted().push_back({code, {}});
    return 0;
}
Bytes all_bytes() {
    Bytes out;
    for (const Emitted& e : emitted()) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

bool is_storage(const il::Record* r) { return r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd); }

// A gen operand as code output will see it; storage references are built here.
MachineOperand operand_of(const il::Gen* gen, int k) {
    const il::Record* r = const_cast<il::Gen*>(gen)->operand(k);
    if (is_storage(r)) {
        const auto* ref = static_cast<const il::Lgs*>(r);
        return mem_operand(primary_register(gen, k), ref->displacement, size_class_of_type(ref->type));
    }
    return machine_operand_of(gen, k);
}

bool type_fits(int condition, int type) {
    bool i32 = il::address_width() != 64;
    switch (condition) {
    case 0: return true;
    case -1: return il::type_in_class(type, il::type_class::kInteger) && !(i32 && (type == t::kI8 || type == t::kU8));
    case -5: return !i32 || type == t::kI8 || type == t::kU8;
    default: return condition == type;
    }
}

bool letter_fits(char letter, const il::Record* r) {
    using namespace il::kind;
    switch (letter) {
    case '-': return true;
    case '0': return !r;
    case 'v': return r && r->kind == kVtd;
    case 'm': return is_storage(r);
    case 'i': return r && r->kind == kCnt;
    case 'F': case 'r': return r && (r->kind == kPrg || r->kind == kStd);
    default: return false;
    }
}

// The selection rule over the SSE rows: group, type condition, then the
// letters up to the operand count (at most three; five for vshuffle).
const Pattern* select_sse(const il::Gen* gen) {
    int group = sse_group_of(gen);
    int type = matching_type(gen->type, false);
    int limit = std::min(il::operand_count(gen->opcode), gen->opcode == 854 ? 5 : 3);
    for (const Pattern& p : sse_patterns()) {
        if (p.group != group || !(p.mode_mask & 1) || !type_fits(p.type_condition, type)) continue;
        int n = static_cast<int>(std::strlen(p.letters));
        if (n > limit) continue;
        bool ok = true;
        for (int k = 1; k <= limit && ok; ++k) {
            const il::Record* r = const_cast<il::Gen*>(gen)->operand(k);
            char letter = k <= n ? p.letters[k - 1] : '\0';
            if (!r && letter == '\0') break;
            ok = r ? letter != '\0' && letter_fits(letter, r) : letter == '-' || letter == '0';
        }
        if (ok) return &p;
    }
    return nullptr;
}

// Emits the gen through its selected row.
const Pattern* emit(const il::Gen* gen, InstructionEmitter emitter = record) {
    const Pattern* p = select_sse(gen);
    if (!p) return nullptr;
    if (p->routine) {
        MachineOperand a = operand_of(gen, 1), b = operand_of(gen, 2);
        if (p->routine == vmove_routine) emit_sse_move(gen, a, b, emitter);
        else if (p->routine == vload_routine) emit_sse_load(gen, a, b, emitter);
        else if (p->routine == vstore_routine) emit_sse_store(gen, a, b, emitter);
        else if (p->routine == vconv_routine) emit_sse_convert(gen, a, b, emitter);
        else ADD_FAILURE() << "unknown routine";
        return p;
    }
    for (int s = 0; s < p->step_count; ++s) {
        const PatternStep& step = p->steps[s];
        MachineOperand ops[3];
        for (int i = 0; i < step.count; ++i) ops[i] = operand_of(gen, step.positions[i]);
        emitter(step.code, step.size_class, step.count > 0 ? &ops[0] : nullptr, step.count > 1 ? &ops[1] : nullptr,
                step.count > 2 ? &ops[2] : nullptr);
    }
    return p;
}

class SsePatterns : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        emitted().clear();
    }
    il::Vtd* vtd(int type) { return il::new_vtd(static_cast<std::uint8_t>(type), &unit_); }
    il::Prg* prg(int type) {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = static_cast<std::uint8_t>(type);
        return p;
    }
    il::Lgs* bxd(int type, int displacement) {
        auto* r = il::new_perm_record<il::Lgs>(il::kind::kBxd);
        r->type = static_cast<std::uint8_t>(type);
        r->displacement = displacement;
        return r;
    }
    il::Gen* gen(int opcode, int type, int count, il::Record* a, il::Record* b, il::Record* c = nullptr,
                 il::Record* d = nullptr) {
        il::Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), nullptr, a, b, c, d);
        g->vector_length = static_cast<std::uint8_t>(count);
        return g;
    }
    // An operand by letter: v a VTD, m [base + displacement], i the constant
    // `imm`, - the condition code, z the zero constant, F a PRG.
    il::Record* make(char kind, int type, int imm = 0) {
        switch (kind) {
        case 'v': return vtd(type);
        case 'm': return bxd(type, -8);
        case 'i': return il::make_il_constant(t::kI4, 0, static_cast<std::uint32_t>(imm));
        case 'z': return il::zero_constant(static_cast<il::ValueTypeCode>(type));
        case 'F': return prg(type);
        case '-': return prg(t::kCc);
        default: return nullptr;
        }
    }
};

TEST_F(SsePatterns, OpcodesChooseTheirGroup) {
    struct Case {
        int opcode, type, count;
        bool vtd_source;
        int group;
    };
    const Case cases[] = {
        {769, t::kR8, 1, false, sse_group::kVload},      {770, t::kR4, 4, false, sse_group::kVstore},
        {776, t::kI4, 1, true, sse_group::kVmove},       {777, t::kI4, 4, true, sse_group::kVaddi},
        {777, t::kR8, 1, true, sse_group::kVadds},       {777, t::kR8, 0, true, sse_group::kVadds},
        {777, t::kR4, 4, true, sse_group::kVaddp},       {778, t::kU4, 1, true, sse_group::kVsubi},
        {778, t::kR8, 2, true, sse_group::kVsubp},       {779, t::kI4, 2, true, sse_group::kVmuli},
        {779, t::kR4, 1, true, sse_group::kVmuls},       {780, t::kR8, 1, true, sse_group::kVdivs},
        {780, t::kI4, 4, true, sse_group::kVdivp},       {789, t::kR4, 4, true, sse_group::kVmaxp},
        {790, t::kR8, 1, true, sse_group::kVmins},       {794, t::kR8, 2, true, sse_group::kVnltp},
        {795, t::kR4, 1, true, sse_group::kVnles},       {798, t::kR8, 1, true, sse_group::kVsqrts},
        {798, t::kR4, 4, true, sse_group::kVsqrtp},      {800, t::kI4, 4, true, sse_group::kVshftll},
        {801, t::kI8, 2, true, sse_group::kVshftrl},     {804, t::kI4, 4, true, sse_group::kVshftra},
        {811, t::kR8, 1, true, sse_group::kVconv},       {814, t::kR8, 1, true, sse_group::kVmove},
        {814, t::kR8, 1, false, sse_group::kVload},      {816, t::kI4, 4, true, sse_group::kVandi},
        {816, t::kR8, 1, true, sse_group::kVands},       {816, t::kR8, 2, true, sse_group::kVandp},
        {817, t::kR4, 1, true, sse_group::kVors},        {817, t::kU4, 1, true, sse_group::kVori},
        {818, t::kR8, 2, true, sse_group::kVexorp},      {818, t::kI8, 2, true, sse_group::kVexori},
        {1004, t::kR4, 1, true, sse_group::kVandns},     {1004, t::kR4, 4, true, sse_group::kVandnp},
        {1004, t::kI4, 4, true, sse_group::kVandni},     {824, t::kR8, 1, true, sse_group::kVlts},
        {825, t::kR4, 4, true, sse_group::kVlep},        {826, t::kI4, 4, true, sse_group::kVeqi},
        {826, t::kR8, 1, true, sse_group::kVeqs},        {826, t::kR8, 2, true, sse_group::kVeqp},
        {828, t::kI4, 4, true, sse_group::kVgti},        {829, t::kR8, 1, true, sse_group::kVneqs},
        {829, t::kR4, 4, true, sse_group::kVneqp},       {848, t::kR8, 1, false, sse_group::kVloadhi},
        {849, t::kR8, 1, false, sse_group::kVloadlow},   {850, t::kR8, 1, false, sse_group::kVstorehi},
        {851, t::kR8, 1, false, sse_group::kVstorelow},  {852, t::kR4, 4, true, sse_group::kVmovehl},
        {853, t::kR4, 4, true, sse_group::kVmovelh},     {854, t::kR4, 4, true, sse_group::kVshuffle},
        {855, t::kR8, 2, true, sse_group::kVunpackhi},   {856, t::kR8, 2, true, sse_group::kVunpacklow},
        {857, t::kI4, 4, true, sse_group::kVslidell},    {858, t::kI4, 4, true, sse_group::kVsliderl},
        {897, t::kR8, 1, true, sse_group::kVcmp},        {521, t::kI4, 1, false, 0},
        {641, t::kR8, 1, false, 0},
    };
    for (const Case& c : cases) {
        il::Record* source = c.vtd_source ? static_cast<il::Record*>(vtd(c.type)) : bxd(c.type, 0);
        il::Gen* g = gen(c.opcode, c.type, c.count, vtd(c.type), source, vtd(c.type));
        EXPECT_EQ(sse_group_of(g), c.group) << "opcode " << c.opcode << " type " << c.type << " count " << c.count;
    }
}

TEST_F(SsePatterns, RowsAreInGroupOrderAndEncodeWithTheirLetters) {
    int last = 0;
    for (const Pattern& p : sse_patterns()) {
        EXPECT_GE(p.group, last);
        last = p.group;
        ASSERT_NE(p.mi_code, nullptr);
        EXPECT_TRUE(p.routine ? p.step_count == 0 : p.step_count == 1) << "group " << p.group;
        for (int s = 0; s < p.step_count; ++s) {
            const PatternStep& step = p.steps[s];
            // No encoder templates yet for the half-register moves.
            if (step.code >= sse_ins::kMovhps && step.code <= sse_ins::kMovlpd) continue;
            MachineOperand ops[3];
            for (int i = 0; i < step.count; ++i) {
                int position = step.positions[i];
                char letter = p.letters[position - 1];
                ops[i] = letter == 'v'   ? reg_operand(reg::kXmm0 + position)
                         : letter == 'm' ? mem_operand(reg::kEbp, -8)
                                         : imm_operand(1);
            }
            std::uint8_t out[16];
            EXPECT_GT(encode_to_buffer(step.code, step.size_class, &ops[0], step.count > 1 ? &ops[1] : nullptr,
                                       step.count > 2 ? &ops[2] : nullptr, out),
                      2)
                << mnemonic(step.code);
        }
    }
}

TEST_F(SsePatterns, RowsEmitTheInstructionOfTheirTypeAndForm) {
    // Operands by letter; VTDs get xmm registers regs[k], storage is [ebp-8].
    struct Case {
        int opcode, type, count;
        const char* kinds;
        int regs[3];
        int imm;
        Bytes bytes;  // llvm-mc -triple=i386 -show-encoding
        const char* mi;
    };
    const Case cases[] = {
        {777, t::kR8, 1, "vvv", {1, 1, 2}, 0, {0xf2, 0x0f, 0x58, 0xca}, "FADD"},          // addsd xmm1, xmm2
        {777, t::kR4, 4, "vvm", {1, 1, 0}, 0, {0x0f, 0x58, 0x4d, 0xf8}, "FADD"},          // addps xmm1, [ebp-8]
        {777, t::kI4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0xfe, 0xca}, "FADD"},          // paddd
        {777, t::kI2, 8, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0xfd, 0xca}, "FADD"},          // paddw
        {778, t::kI4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0xfa, 0xca}, "FADD"},          // psubd
        {779, t::kR8, 1, "vvm", {1, 1, 0}, 0, {0xf2, 0x0f, 0x59, 0x4d, 0xf8}, "FADD"},    // mulsd xmm1, [ebp-8]
        {779, t::kU4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0xf4, 0xca}, "FADD"},          // pmuludq
        {780, t::kR8, 2, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x5e, 0xca}, "FADD"},          // divpd
        {789, t::kR4, 1, "vvv", {1, 1, 2}, 0, {0xf3, 0x0f, 0x5f, 0xca}, "FADD"},          // maxss
        {824, t::kR8, 1, "vvv", {1, 1, 2}, 0, {0xf2, 0x0f, 0xc2, 0xca, 0x01}, "FADD"},    // cmpltsd
        {829, t::kR4, 4, "vvv", {1, 1, 2}, 0, {0x0f, 0xc2, 0xca, 0x04}, "FADD"},          // cmpneqps
        {816, t::kR8, 1, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x54, 0xca}, "MOV"},           // andpd (scalar)
        {816, t::kR8, 2, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x54, 0xca}, "FADD"},          // andpd (packed)
        {1004, t::kR4, 4, "vvv", {1, 1, 2}, 0, {0x0f, 0x55, 0xca}, "FADD"},               // andnps
        {817, t::kL4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0xeb, 0xca}, "FADD"},          // por
        {818, t::kI4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0xef, 0xca}, "FADD"},          // pxor
        {818, t::kI8, 2, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x57, 0xca}, "FADD"},          // xorpd
        {826, t::kI4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x76, 0xca}, "FADD"},          // pcmpeqd
        {828, t::kI4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x66, 0xca}, "FADD"},          // pcmpgtd
        {798, t::kR8, 1, "vv", {1, 2, 0}, 0, {0xf2, 0x0f, 0x51, 0xca}, "FSQRT"},          // sqrtsd
        {798, t::kR4, 4, "vv", {1, 2, 0}, 0, {0x0f, 0x51, 0xca}, "FSQRT"},                // sqrtps
        {800, t::kI4, 4, "vvi", {1, 1, 0}, 5, {0x66, 0x0f, 0x72, 0xf1, 0x05}, "FADD"},    // pslld xmm1, 5
        {804, t::kI4, 4, "vvi", {1, 1, 0}, 3, {0x66, 0x0f, 0x72, 0xe1, 0x03}, "FADD"},    // psrad xmm1, 3
        {801, t::kI8, 2, "vvi", {1, 1, 0}, 7, {0x66, 0x0f, 0x73, 0xd1, 0x07}, "FADD"},    // psrlq xmm1, 7
        {857, t::kI4, 4, "vvi", {1, 1, 0}, 8, {0x66, 0x0f, 0x73, 0xf9, 0x08}, "FADD"},    // pslldq xmm1, 8
        {897, t::kR8, 1, "-vv", {0, 1, 2}, 0, {0x66, 0x0f, 0x2f, 0xca}, "FCOMI"},         // comisd
        {854, t::kR4, 4, "vvvi", {1, 1, 2}, 0, {0x0f, 0xc6, 0xca, 0x00}, "MOV"},          // shufps xmm1, xmm2, 0
        {854, t::kI4, 4, "vvvi", {1, 1, 2}, 27, {0x66, 0x0f, 0x70, 0xca, 0x1b}, "MOV"},   // pshufd xmm1, xmm2, 27
        {856, t::kR8, 2, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x14, 0xca}, "MOV"},           // unpcklpd
        {855, t::kI4, 4, "vvv", {1, 1, 2}, 0, {0x66, 0x0f, 0x6a, 0xca}, "MOV"},           // punpckhdq
        {852, t::kR4, 4, "vvv", {1, 1, 2}, 0, {0x0f, 0x12, 0xca}, "MOV"},                 // movhlps
        {851, t::kI4, 1, "mv", {0, 2, 0}, 0, {0x66, 0x0f, 0x7e, 0x55, 0xf8}, "MOV"},      // movd [ebp-8], xmm2
    };
    for (const Case& c : cases) {
        emitted().clear();
        il::Record* ops[4] = {};
        int n = static_cast<int>(std::strlen(c.kinds));
        for (int k = 0; k < n; ++k) ops[k] = make(c.kinds[k], c.type, c.imm);
        il::Gen* g = gen(c.opcode, c.type, c.count, ops[0], ops[1], ops[2], ops[3]);
        for (int k = 0; k < n && k < 3; ++k) {
            if (c.kinds[k] == 'v') set_registers(g, k + 1, reg::kXmm0 + c.regs[k]);
            if (c.kinds[k] == 'm') set_registers(g, k + 1, reg::kEbp);
        }
        const Pattern* p = emit(g);
        ASSERT_NE(p, nullptr) << "opcode " << c.opcode << " type " << c.type;
        EXPECT_EQ(all_bytes(), c.bytes) << "opcode " << c.opcode << " type " << c.type;
        EXPECT_STREQ(p->mi_code, c.mi) << "opcode " << c.opcode;
    }
}

TEST_F(SsePatterns, HalfRegisterMovesChooseByType) {
    struct Case {
        int opcode, type;
        const char* kinds;
        int code;
    };
    const Case cases[] = {
        {848, t::kR8, "vm", sse_ins::kMovhpd}, {848, t::kR4, "vm", sse_ins::kMovhps},
        {849, t::kR8, "vm", sse_ins::kMovlpd}, {850, t::kR4, "mv", sse_ins::kMovhps},
        {851, t::kR4, "mv", sse_ins::kMovlps}, {851, t::kR8, "mv", sse_ins::kMovlpd},
    };
    for (const Case& c : cases) {
        emitted().clear();
        il::Gen* g = gen(c.opcode, c.type, 1, make(c.kinds[0], c.type), make(c.kinds[1], c.type));
        ASSERT_NE(emit(g, record_code_only), nullptr);
        ASSERT_EQ(emitted().size(), 1u);
        EXPECT_EQ(emitted()[0].code, c.code) << mnemonic(c.code);
    }
}

TEST_F(SsePatterns, TypesWithoutAnInstructionHaveNoRow) {
    struct Case {
        int opcode, type;
    };
    // Unsigned compare, word subtract, integer divide, a byte shuffle.
    const Case cases[] = {{828, t::kU4}, {778, t::kI2}, {780, t::kI4}, {854, t::kI1}};
    for (const Case& c : cases) {
        il::Gen* g = gen(c.opcode, c.type, 4, vtd(c.type), vtd(c.type), vtd(c.type),
                         il::make_il_constant(t::kI4, 0, 0));
        EXPECT_EQ(select_sse(g), nullptr) << "opcode " << c.opcode;
    }
}

TEST_F(SsePatterns, MovesChooseByOperandKindAndType) {
    // to/from: v VTD, F PRG, z the zero constant of the type.
    struct Case {
        const char* name;
        char to;
        int to_type, to_reg;
        char from;
        int from_type, from_reg;
        Bytes bytes;
    };
    const Case cases[] = {
        {"equal registers", 'v', t::kR8, 17, 'v', t::kR8, 17, {}},
        {"movaps", 'v', t::kR4, 17, 'v', t::kR4, 18, {0x0f, 0x28, 0xca}},
        {"movapd", 'v', t::kR8, 17, 'v', t::kR8, 18, {0x66, 0x0f, 0x28, 0xca}},
        {"movdqa", 'v', t::kI4, 17, 'v', t::kI4, 18, {0x66, 0x0f, 0x6f, 0xca}},
        {"movdqa logical", 'v', t::kL1, 17, 'v', t::kL1, 18, {0x66, 0x0f, 0x6f, 0xca}},
        {"struct source", 'v', t::kR8, 17, 'v', t::kStruct, 18, {0x66, 0x0f, 0x28, 0xca}},
        {"movd eax, xmm3", 'F', t::kI4, 0, 'v', t::kI4, 19, {0x66, 0x0f, 0x7e, 0xd8}},
        {"movd from l4", 'F', t::kI4, 0, 'v', t::kL4, 19, {0x66, 0x0f, 0x7e, 0xd8}},
        {"movd xmm0, ecx", 'v', t::kI4, 16, 'F', t::kI4, 1, {0x66, 0x0f, 0x6e, 0xc1}},
        {"movd from a word", 'v', t::kI2, 16, 'F', t::kI2, 1, {0x66, 0x0f, 0x6e, 0xc1}},
        {"xorpd", 'v', t::kR8, 21, 'z', t::kR8, 0, {0x66, 0x0f, 0x57, 0xed}},
        {"xorps", 'v', t::kR4, 21, 'z', t::kR4, 0, {0x0f, 0x57, 0xed}},
        {"pxor", 'v', t::kI4, 21, 'z', t::kI4, 0, {0x66, 0x0f, 0xef, 0xed}},
    };
    for (const Case& c : cases) {
        emitted().clear();
        il::Gen* g = gen(776, c.from_type, 1, make(c.to, c.to_type), make(c.from, c.from_type));
        set_registers(g, 1, c.to_reg);
        set_registers(g, 2, c.from_reg);
        ASSERT_NE(emit(g), nullptr) << c.name;
        EXPECT_EQ(all_bytes(), c.bytes) << c.name;
    }
}

TEST_F(SsePatterns, MoveRoutineThroughMachineOperands) {
    // The pattern-routine form, measuring: equal registers give nothing, a
    // zero REAL(8) constant clears the register with xorpd.
    il::Gen* same = gen(776, t::kR8, 1, vtd(t::kR8), vtd(t::kR8));
    set_registers(same, 1, reg::kXmm0 + 3);
    set_registers(same, 2, reg::kXmm0 + 3);
    EXPECT_EQ(vmove_routine(same, measure_instruction), 0);
    EXPECT_EQ(vmove_routine(same, record), 0);
    EXPECT_TRUE(emitted().empty());

    il::Gen* zero = gen(776, t::kR8, 1, vtd(t::kR8), il::zero_constant(t::kR8));
    set_registers(zero, 1, reg::kXmm0 + 5);
    EXPECT_EQ(vmove_routine(zero, measure_instruction), 4);
    vmove_routine(zero, record);
    ASSERT_EQ(emitted().size(), 1u);
    EXPECT_EQ(emitted()[0].code, sse_ins::kXorpd);
    EXPECT_EQ(emitted()[0].bytes, (Bytes{0x66, 0x0f, 0x57, 0xed}));

    il::Gen* vtrans = gen(814, t::kR8, 1, vtd(t::kR8), vtd(t::kR8));
    set_registers(vtrans, 1, reg::kXmm0 + 1);
    set_registers(vtrans, 2, reg::kXmm0 + 2);
    const Pattern* p = select_sse(vtrans);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->routine, vmove_routine);
    emitted().clear();
    p->routine(vtrans, record);
    EXPECT_EQ(all_bytes(), (Bytes{0x66, 0x0f, 0x28, 0xca}));
}

TEST_F(SsePatterns, MoveFailuresAreReported) {
    struct Case {
        const char* name;
        char to;
        int to_type;
        char from;
        int from_type;
        const char* message;
    };
    const Case cases[] = {
        {"movd of a REAL(8) VTD", 'F', t::kI4, 'v', t::kR8, "coa: movd unknown type"},
        {"movd of an INTEGER(8) PRG", 'v', t::kI8, 'F', t::kI8, "coa: movd unknown type"},
        {"complex VTDs", 'v', t::kC8, 'v', t::kC8, "coa: vmove unknown type"},
        {"struct zero", 'v', t::kStruct, 'z', t::kI4, "coa: xor unknown type"},
        {"PRG to PRG", 'F', t::kI4, 'F', t::kI4, "coa: operand unknown type"},
    };
    for (const Case& c : cases) {
        il::Gen* g = gen(776, c.from_type, 1, make(c.to, c.to_type), make(c.from, c.from_type));
        set_registers(g, 1, 17);
        set_registers(g, 2, 1);
        EXPECT_DEATH(emit_sse_move(g, operand_of(g, 1), operand_of(g, 2), record),
                     std::string(c.message) + ".*0x8a\\(1\\) in co")
            << c.name;
    }
    double half = 0.5;
    il::Gen* g = gen(776, t::kR8, 1, vtd(t::kR8), il::make_r8_constant(&half));
    EXPECT_DEATH(vmove_routine(g, record), "coa: vmove of a non-zero constant");
    // A byte held in ah..bh has no doubleword of its own.
    il::Gen* high = gen(776, t::kI1, 1, vtd(t::kI1), prg(t::kI1));
    set_registers(high, 1, 17);
    set_registers(high, 2, reg::kEsp);
    EXPECT_DEATH(vmove_routine(high, record), "coa: movd unknown type");
}

TEST_F(SsePatterns, LoadsAndStoresChooseByTheMemoryType) {
    struct Case {
        const char* name;
        int opcode, memory_type, register_type, count;
        Bytes bytes;
    };
    // Loads from [ebp-8] into xmm1, stores of xmm2 to [esp+16].
    const Case cases[] = {
        {"movss", 769, t::kR4, t::kR4, 1, {0xf3, 0x0f, 0x10, 0x4d, 0xf8}},
        {"movsd", 769, t::kR8, t::kR8, 1, {0xf2, 0x0f, 0x10, 0x4d, 0xf8}},
        {"movd", 769, t::kI4, t::kI4, 0, {0x66, 0x0f, 0x6e, 0x4d, 0xf8}},
        {"movups", 769, t::kR4, t::kR4, 4, {0x0f, 0x10, 0x4d, 0xf8}},
        {"movupd", 769, t::kR8, t::kR8, 2, {0x66, 0x0f, 0x10, 0x4d, 0xf8}},
        {"movdqu", 769, t::kI4, t::kI4, 4, {0xf3, 0x0f, 0x6f, 0x4d, 0xf8}},
        {"movdqu characters", 769, t::kChar, t::kChar, 16, {0xf3, 0x0f, 0x6f, 0x4d, 0xf8}},
        {"struct movapd", 769, t::kStruct, t::kR8, 2, {0x66, 0x0f, 0x28, 0x4d, 0xf8}},
        {"struct movdqa", 769, t::kStruct, t::kI4, 4, {0x66, 0x0f, 0x6f, 0x4d, 0xf8}},
        {"store movsd", 770, t::kR8, t::kR8, 1, {0xf2, 0x0f, 0x11, 0x54, 0x24, 0x10}},
        {"store movups", 770, t::kR4, t::kR4, 4, {0x0f, 0x11, 0x54, 0x24, 0x10}},
        {"store struct movaps", 770, t::kStruct, t::kR4, 4, {0x0f, 0x29, 0x54, 0x24, 0x10}},
        {"store movd", 770, t::kU4, t::kU4, 1, {0x66, 0x0f, 0x7e, 0x54, 0x24, 0x10}},
    };
    for (const Case& c : cases) {
        emitted().clear();
        bool load = c.opcode == 769;
        il::Record* memory = bxd(c.memory_type, load ? -8 : 16);
        il::Record* reg = vtd(c.register_type);
        il::Gen* g = load ? gen(769, c.memory_type, c.count, reg, memory) : gen(770, c.memory_type, c.count, memory, reg);
        set_registers(g, load ? 1 : 2, reg::kXmm0 + (load ? 1 : 2));
        set_registers(g, load ? 2 : 1, load ? reg::kEbp : reg::kEsp);
        const Pattern* p = emit(g);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_STREQ(p->mi_code, "MOV");
        EXPECT_EQ(all_bytes(), c.bytes) << c.name;
    }
    // A vtrans from memory is a load.
    emitted().clear();
    il::Gen* vtrans = gen(814, t::kR8, 1, vtd(t::kR8), bxd(t::kR8, -8));
    set_registers(vtrans, 1, reg::kXmm0 + 1);
    set_registers(vtrans, 2, reg::kEbp);
    ASSERT_NE(emit(vtrans), nullptr);
    EXPECT_EQ(all_bytes(), (Bytes{0xf2, 0x0f, 0x10, 0x4d, 0xf8}));
}

TEST_F(SsePatterns, LoadAndStoreFailuresAreReported) {
    struct Case {
        const char* name;
        int opcode, memory_type, register_type, count;
        const char* message;
    };
    const Case cases[] = {
        {"scalar word", 770, t::kI2, t::kI2, 1, "coa: vstore or vload unknown type"},
        {"scalar INTEGER(8)", 769, t::kI8, t::kI8, 1, "coa: vstore or vload unknown type"},
        {"packed complex", 769, t::kC8, t::kC8, 2, "coa: vstore or vload unknown type"},
        {"struct into a complex register", 769, t::kStruct, t::kC8, 2, "coa: vstore or vload \\(struct\\) unknown type"},
    };
    for (const Case& c : cases) {
        bool load = c.opcode == 769;
        il::Record* memory = bxd(c.memory_type, 0);
        il::Record* reg = vtd(c.register_type);
        il::Gen* g = load ? gen(769, c.memory_type, c.count, reg, memory) : gen(770, c.memory_type, c.count, memory, reg);
        auto run = load ? emit_sse_load : emit_sse_store;
        EXPECT_DEATH(run(g, operand_of(g, 1), operand_of(g, 2), record), std::string(c.message) + ".*in co") << c.name;
    }
}

TEST_F(SsePatterns, ConversionsChooseByTypesAndElementCount) {
    // to/from: v VTD, F PRG, m [ebp-8]; xmm0 or edx destination, xmm1 or eax source.
    struct Case {
        char to;
        int to_type;
        char from;
        int from_type, count;
        Bytes bytes;
    };
    const Case cases[] = {
        {'v', t::kR8, 'F', t::kI4, 1, {0xf2, 0x0f, 0x2a, 0xc0}},        // cvtsi2sd xmm0, eax
        {'v', t::kR4, 'F', t::kI4, 1, {0xf3, 0x0f, 0x2a, 0xc0}},        // cvtsi2ss xmm0, eax
        {'v', t::kR8, 'm', t::kI4, 0, {0xf2, 0x0f, 0x2a, 0x45, 0xf8}},  // cvtsi2sd xmm0, [ebp-8]
        {'F', t::kI4, 'v', t::kR4, 1, {0xf3, 0x0f, 0x2c, 0xd1}},        // cvttss2si edx, xmm1
        {'F', t::kI4, 'v', t::kR8, 1, {0xf2, 0x0f, 0x2c, 0xd1}},        // cvttsd2si edx, xmm1
        {'v', t::kR8, 'v', t::kR4, 1, {0xf3, 0x0f, 0x5a, 0xc1}},        // cvtss2sd
        {'v', t::kR4, 'v', t::kR8, 1, {0xf2, 0x0f, 0x5a, 0xc1}},        // cvtsd2ss
        // Memory sources (bytes as llvm-mc encodes them).
        {'v', t::kR4, 'm', t::kI4, 1, {0xf3, 0x0f, 0x2a, 0x45, 0xf8}},  // cvtsi2ss xmm0, [ebp-8]
        {'v', t::kR8, 'm', t::kR4, 1, {0xf3, 0x0f, 0x5a, 0x45, 0xf8}},  // cvtss2sd xmm0, [ebp-8]
        {'v', t::kR4, 'm', t::kR8, 1, {0xf2, 0x0f, 0x5a, 0x45, 0xf8}},  // cvtsd2ss xmm0, [ebp-8]
        {'F', t::kI4, 'm', t::kR4, 1, {0xf3, 0x0f, 0x2c, 0x55, 0xf8}},  // cvttss2si edx, [ebp-8]
        {'F', t::kI4, 'm', t::kR8, 1, {0xf2, 0x0f, 0x2c, 0x55, 0xf8}},  // cvttsd2si edx, [ebp-8]
        {'v', t::kR4, 'v', t::kI4, 4, {0x0f, 0x5b, 0xc1}},              // cvtdq2ps
        {'v', t::kR8, 'v', t::kI4, 2, {0xf3, 0x0f, 0xe6, 0xc1}},        // cvtdq2pd
        {'v', t::kI4, 'v', t::kR4, 4, {0xf3, 0x0f, 0x5b, 0xc1}},        // cvttps2dq
        {'v', t::kR8, 'v', t::kR4, 2, {0x0f, 0x5a, 0xc1}},              // cvtps2pd
        {'v', t::kI4, 'v', t::kR8, 2, {0x66, 0x0f, 0xe6, 0xc1}},        // cvttpd2dq
        {'v', t::kR4, 'v', t::kR8, 2, {0x66, 0x0f, 0x5a, 0xc1}},        // cvtpd2ps
    };
    for (const Case& c : cases) {
        emitted().clear();
        il::Gen* g = gen(811, c.from_type, c.count, make(c.to, c.to_type), make(c.from, c.from_type));
        set_registers(g, 1, c.to == 'v' ? reg::kXmm0 : reg::kEdx);
        set_registers(g, 2, c.from == 'v' ? reg::kXmm0 + 1 : c.from == 'm' ? reg::kEbp : reg::kEax);
        const Pattern* p = emit(g);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(all_bytes(), c.bytes) << "from " << c.from_type << " to " << c.to_type << " count " << c.count;
    }
}

TEST_F(SsePatterns, ConversionFailuresCarryTheirCodes) {
    struct Case {
        char to;
        int to_type;
        char from;
        int from_type, count;
        const char* code;
    };
    const Case cases[] = {
        {'v', t::kR8, 'F', t::kI2, 1, "0x8a\\(30\\)"},   // a word source
        {'v', t::kR8, 'v', t::kI4, 1, "0x8a\\(30\\)"},   // a scalar integer already in xmm
        {'v', t::kC8, 'v', t::kI4, 4, "0x8a\\(37\\)"},
        {'F', t::kI2, 'v', t::kR4, 1, "0x8a\\(63\\)"},
        {'v', t::kR4, 'v', t::kR4, 4, "0x8a\\(70\\)"},
        {'F', t::kI8, 'v', t::kR8, 1, "0x8a\\(97\\)"},
        {'v', t::kU4, 'v', t::kR8, 2, "0x8a\\(104\\)"},
    };
    for (const Case& c : cases) {
        il::Gen* g = gen(811, c.from_type, c.count, make(c.to, c.to_type), make(c.from, c.from_type));
        set_registers(g, 1, c.to == 'v' ? reg::kXmm0 : reg::kEdx);
        set_registers(g, 2, c.from == 'v' ? reg::kXmm0 + 1 : reg::kEax);
        EXPECT_DEATH(emit_sse_convert(g, operand_of(g, 1), operand_of(g, 2), record), std::string(c.code) + " in co")
            << "from " << c.from_type << " to " << c.to_type;
    }
}


TEST_F(SsePatterns, CodeOutputSelectsAndEmitsTheRows) {
    il::Gen* add = gen(777, t::kR8, 1, vtd(t::kR8), vtd(t::kR8), vtd(t::kR8));
    set_registers(add, 1, reg::kXmm0 + 1);
    set_registers(add, 2, reg::kXmm0 + 1);
    set_registers(add, 3, reg::kXmm0 + 2);
    EXPECT_EQ(select_pattern(add), select_sse(add));
    EXPECT_STREQ(pattern_mi_code(add), "FADD");
    EXPECT_EQ(emit_gen(add, measure_instruction), 4);  // addsd xmm1, xmm2

    il::Gen* same = gen(776, t::kR8, 1, vtd(t::kR8), vtd(t::kR8));
    set_registers(same, 1, reg::kXmm0 + 3);
    set_registers(same, 2, reg::kXmm0 + 3);
    EXPECT_EQ(emit_gen(same, measure_instruction), 0);

    // movupd xmm1, [ebp-8]
    il::Lgs* memory = bxd(t::kR8, -8);
    memory->second = prg(t::kI4);
    il::Gen* load = gen(769, t::kR8, 2, vtd(t::kR8), memory);
    set_registers(load, 1, reg::kXmm0 + 1);
    set_registers(load, 2, reg::kEbp);
    EXPECT_EQ(select_pattern(load)->routine, vload_routine);
    EXPECT_EQ(emit_gen(load, measure_instruction), 5);

    // The compare is unordered unless the register record asks for signalling.
    il::Gen* cmp = gen(897, t::kR8, 1, prg(t::kCc), vtd(t::kR8), vtd(t::kR8));
    set_registers(cmp, 2, reg::kXmm0 + 1);
    set_registers(cmp, 3, reg::kXmm0 + 2);
    emitted().clear();
    emit_gen(cmp, record);
    cmp->extra->bytes[0] = hdi_flag::kSignalling;
    emit_gen(cmp, record);
    EXPECT_EQ(all_bytes(), (Bytes{0x66, 0x0f, 0x2e, 0xca, 0x66, 0x0f, 0x2f, 0xca}));  // ucomisd, comisd
}

}  // namespace
}  // namespace rzq::back
