#include "back/sse_patterns.h"

#include <cstdio>

#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/records.h"

namespace rzq::back {

namespace {

using namespace sse_ins;
using namespace sse_group;
using il::type::kI2;
using il::type::kI4;
using il::type::kI8;
using il::type::kR4;
using il::type::kR8;
using il::type::kU2;
using il::type::kU4;
using il::type::kU8;

// Failure codes of the SSE routines without a code of their own.
inline constexpr std::uint32_t kSseOperandError = 0x8a0001;

// Step sizes: the element's floating size, else a doubleword.
inline constexpr int kSizeR4 = size::kReal4, kSizeR8 = size::kReal8, kSizeInt = size::kDword;

#define SSE_STEP(code, size, a, b, c) {code, size, (c) ? 3 : 2, {a, b, c}}
#define ROW(g, t, letters, code, size, a, b, mi) {g, t, letters, {SSE_STEP(code, size, a, b, 0)}, 1, mi}
#define ROW3(g, t, letters, code, size, a, b, c, mi) {g, t, letters, {SSE_STEP(code, size, a, b, c)}, 1, mi}
#define ROUTINE(g, letters, routine) {g, 0, letters, {}, 0, "MOV", routine}

// Two sources, the first one in the destination register: register or memory second source.
#define FLOAT2(g, c4, c8, mi)                                                                         \
    ROW(g, kR4, "vvv", c4, kSizeR4, 1, 3, mi), ROW(g, kR4, "vvm", c4, kSizeR4, 1, 3, mi),           \
        ROW(g, kR8, "vvv", c8, kSizeR8, 1, 3, mi), ROW(g, kR8, "vvm", c8, kSizeR8, 1, 3, mi)
#define INT2(g, t, code, mi) ROW(g, t, "vvv", code, kSizeInt, 1, 3, mi), ROW(g, t, "vvm", code, kSizeInt, 1, 3, mi)
// One source: register or memory.
#define FLOAT1(g, c4, c8, mi)                                                                         \
    ROW(g, kR4, "vv", c4, kSizeR4, 1, 2, mi), ROW(g, kR4, "vm", c4, kSizeR4, 1, 2, mi),             \
        ROW(g, kR8, "vv", c8, kSizeR8, 1, 2, mi), ROW(g, kR8, "vm", c8, kSizeR8, 1, 2, mi)
// Compares into the flags: operand 1 is the condition code.
#define COMPARE(g, c4, c8)                                                                            \
    ROW(g, kR4, "-vv", c4, kSizeR4, 2, 3, "FCOMI"), ROW(g, kR4, "-vm", c4, kSizeR4, 2, 3, "FCOMI"), \
        ROW(g, kR8, "-vv", c8, kSizeR8, 2, 3, "FCOMI"), ROW(g, kR8, "-vm", c8, kSizeR8, 2, 3, "FCOMI")
// Shifts and slides by a constant count.
#define SHIFT(g, t, code) ROW(g, t, "vvi", code, kSizeInt, 1, 3, "FADD")

const Pattern kSsePatterns[] = {
    ROUTINE(kVload, "vm", vload_routine),
    ROUTINE(kVstore, "mv", vstore_routine),
    FLOAT2(kVadds, kAddss, kAddsd, "FADD"),
    FLOAT2(kVsubs, kSubss, kSubsd, "FADD"),
    FLOAT2(kVmuls, kMulss, kMulsd, "FADD"),
    FLOAT2(kVdivs, kDivss, kDivsd, "FADD"),
    FLOAT2(kVmaxs, kMaxss, kMaxsd, "FADD"),
    FLOAT2(kVmins, kMinss, kMinsd, "FADD"),
    FLOAT2(kVlts, kCmpltss, kCmpltsd, "FADD"),
    FLOAT2(kVles, kCmpless, kCmplesd, "FADD"),
    FLOAT2(kVeqs, kCmpeqss, kCmpeqsd, "FADD"),
    FLOAT2(kVnlts, kCmpnltss, kCmpnltsd, "FADD"),
    FLOAT2(kVnles, kCmpnless, kCmpnlesd, "FADD"),
    FLOAT2(kVneqs, kCmpneqss, kCmpneqsd, "FADD"),
    FLOAT2(kVaddp, kAddps, kAddpd, "FADD"),
    FLOAT2(kVsubp, kSubps, kSubpd, "FADD"),
    FLOAT2(kVmulp, kMulps, kMulpd, "FADD"),
    FLOAT2(kVdivp, kDivps, kDivpd, "FADD"),
    FLOAT2(kVmaxp, kMaxps, kMaxpd, "FADD"),
    FLOAT2(kVminp, kMinps, kMinpd, "FADD"),
    FLOAT2(kVltp, kCmpltps, kCmpltpd, "FADD"),
    FLOAT2(kVlep, kCmpleps, kCmplepd, "FADD"),
    FLOAT2(kVeqp, kCmpeqps, kCmpeqpd, "FADD"),
    FLOAT2(kVnltp, kCmpnltps, kCmpnltpd, "FADD"),
    FLOAT2(kVnlep, kCmpnleps, kCmpnlepd, "FADD"),
    FLOAT2(kVneqp, kCmpneqps, kCmpneqpd, "FADD"),
    FLOAT2(kVandp, kAndps, kAndpd, "FADD"),
    FLOAT2(kVandnp, kAndnps, kAndnpd, "FADD"),
    FLOAT2(kVorp, kOrps, kOrpd, "FADD"),
    FLOAT2(kVexorp, kXorps, kXorpd, "FADD"),
    ROUTINE(kVconv, "vv", vconv_routine),
    ROUTINE(kVconv, "vm", vconv_routine),
    ROUTINE(kVconv, "vr", vconv_routine),
    ROUTINE(kVconv, "rv", vconv_routine),
    ROUTINE(kVconv, "rm", vconv_routine),
    FLOAT2(kVands, kAndps, kAndpd, "MOV"),
    FLOAT2(kVandns, kAndnps, kAndnpd, "MOV"),
    FLOAT2(kVors, kOrps, kOrpd, "MOV"),
    FLOAT2(kVexors, kXorps, kXorpd, "MOV"),
    COMPARE(kVcmp, kComiss, kComisd),
    COMPARE(kVucmp, kUcomiss, kUcomisd),
    ROUTINE(kVmove, "vv", vmove_routine),
    ROUTINE(kVmove, "Fv", vmove_routine),
    ROUTINE(kVmove, "vF", vmove_routine),
    ROUTINE(kVmove, "vi", vmove_routine),
    ROW(kVloadhi, kR4, "vm", kMovhps, kSizeR4, 1, 2, "MOV"),
    ROW(kVloadhi, kR8, "vm", kMovhpd, kSizeR8, 1, 2, "MOV"),
    ROW(kVloadlow, kR4, "vm", kMovlps, kSizeR4, 1, 2, "MOV"),
    ROW(kVloadlow, kR8, "vm", kMovlpd, kSizeR8, 1, 2, "MOV"),
    ROW(kVstorehi, kR4, "mv", kMovhps, kSizeR4, 1, 2, "MOV"),
    ROW(kVstorehi, kR8, "mv", kMovhpd, kSizeR8, 1, 2, "MOV"),
    ROW(kVstorelow, kR4, "mv", kMovlps, kSizeR4, 1, 2, "MOV"),
    ROW(kVstorelow, kR8, "mv", kMovlpd, kSizeR8, 1, 2, "MOV"),
    ROW(kVstorelow, kI4, "mv", kMovd, kSizeInt, 1, 2, "MOV"),
    ROW(kVstorelow, kU4, "mv", kMovd, kSizeInt, 1, 2, "MOV"),
    ROW(kVmovehl, 0, "vvv", kMovhlps, kSizeR4, 1, 3, "MOV"),
    ROW(kVmovelh, 0, "vvv", kMovlhps, kSizeR4, 1, 3, "MOV"),
    FLOAT2(kVunpackhi, kUnpckhps, kUnpckhpd, "MOV"),
    INT2(kVunpackhi, kI4, kPunpckhdq, "MOV"),
    INT2(kVunpackhi, kU4, kPunpckhdq, "MOV"),
    FLOAT2(kVunpacklow, kUnpcklps, kUnpcklpd, "MOV"),
    INT2(kVunpacklow, kI4, kPunpckldq, "MOV"),
    INT2(kVunpacklow, kU4, kPunpckldq, "MOV"),
    ROW3(kVshuffle, kR4, "vvvi", kShufps, kSizeR4, 1, 3, 4, "MOV"),
    ROW3(kVshuffle, kR4, "vvmi", kShufps, kSizeR4, 1, 3, 4, "MOV"),
    ROW3(kVshuffle, kR8, "vvvi", kShufpd, kSizeR8, 1, 3, 4, "MOV"),
    ROW3(kVshuffle, kR8, "vvmi", kShufpd, kSizeR8, 1, 3, 4, "MOV"),
    ROW3(kVshuffle, kI4, "vvvi", kPshufd, kSizeInt, 1, 3, 4, "MOV"),
    ROW3(kVshuffle, kI4, "vvmi", kPshufd, kSizeInt, 1, 3, 4, "MOV"),
    ROW3(kVshuffle, kU4, "vvvi", kPshufd, kSizeInt, 1, 3, 4, "MOV"),
    ROW3(kVshuffle, kU4, "vvmi", kPshufd, kSizeInt, 1, 3, 4, "MOV"),
    INT2(kVaddi, kI2, kPaddw, "FADD"),
    INT2(kVaddi, kU2, kPaddw, "FADD"),
    INT2(kVaddi, kI4, kPaddd, "FADD"),
    INT2(kVaddi, kU4, kPaddd, "FADD"),
    INT2(kVaddi, kI8, kPaddq, "FADD"),
    INT2(kVaddi, kU8, kPaddq, "FADD"),
    SHIFT(kVslidell, 0, kPslldq),
    SHIFT(kVsliderl, 0, kPsrldq),
    INT2(kVsubi, kI4, kPsubd, "FADD"),
    INT2(kVsubi, kU4, kPsubd, "FADD"),
    INT2(kVmuli, 0, kPmuludq, "FADD"),
    INT2(kVandi, -1, kPand, "FADD"),
    INT2(kVandi, -5, kAndpd, "FADD"),
    INT2(kVandni, -1, kPandn, "FADD"),
    INT2(kVandni, -5, kAndnpd, "FADD"),
    INT2(kVeqi, kI4, kPcmpeqd, "FADD"),
    INT2(kVeqi, kU4, kPcmpeqd, "FADD"),
    INT2(kVgti, kI4, kPcmpgtd, "FADD"),
    INT2(kVori, -1, kPor, "FADD"),
    INT2(kVori, -5, kOrpd, "FADD"),
    INT2(kVexori, -1, kPxor, "FADD"),
    INT2(kVexori, -5, kXorpd, "FADD"),
    SHIFT(kVshftll, kI4, kPslld),
    SHIFT(kVshftll, kU4, kPslld),
    SHIFT(kVshftll, kI8, kPsllq),
    SHIFT(kVshftll, kU8, kPsllq),
    SHIFT(kVshftrl, kI4, kPsrld),
    SHIFT(kVshftrl, kU4, kPsrld),
    SHIFT(kVshftrl, kI8, kPsrlq),
    SHIFT(kVshftrl, kU8, kPsrlq),
    SHIFT(kVshftra, kI4, kPsrad),
    SHIFT(kVshftra, kU4, kPsrad),
    FLOAT1(kVsqrts, kSqrtss, kSqrtsd, "FSQRT"),
    FLOAT1(kVsqrtp, kSqrtps, kSqrtpd, "FSQRT"),
};

#undef SHIFT
#undef COMPARE
#undef FLOAT1
#undef INT2
#undef FLOAT2
#undef ROUTINE
#undef ROW3
#undef ROW
#undef SSE_STEP

// Integer, logical and character types: the ones the integer moves carry.
bool is_integral(int type) {
    return il::type_in_class(type, il::type_class::kInteger | il::type_class::kLogicalOrCharacter);
}



bool is_scalar(const il::Gen* gen) { return gen->vector_length <= 1; }

int step_size(int type) { return type == kR4 ? kSizeR4 : type == kR8 ? kSizeR8 : kSizeInt; }

[[noreturn]] void fail(const char* message, std::uint32_t code) {
    std::fprintf(il::error_stream(), "%s", message);
    il::report_internal_error(code);
}

int emit2(InstructionEmitter emitter, int code, int size, const MachineOperand& a, const MachineOperand& b) {
    return emitter(code, size, &a, &b, nullptr);
}

// A general register as its doubleword register (movd and the integer conversions).
MachineOperand as_doubleword(const MachineOperand& o) {
    if (o.type != opnd::kRegister) return o;
    MachineOperand d = o;
    d.size_class = size::kDword;
    return d;
}

bool constant_is_zero(const il::Record* r) {
    const auto* c = static_cast<const il::Cnt*>(r);
    if (type_size(c->type) == 8) return c->word_pair() == 0;
    return c->word(0) == 0;
}

// The aligned register-to-register move of a type.
int aligned_move(int type) {
    if (type == kR4) return kMovaps;
    if (type == kR8) return kMovapd;
    if (is_integral(type)) return kMovdqa;
    return 0;
}

}  // namespace

int sse_group_of(const il::Gen* gen) {
    bool floating = is_floating(gen->type);
    bool scalar = is_scalar(gen);
    auto pick = [&](int integer, int s, int p) { return !floating ? integer : scalar ? s : p; };
    auto by_count = [&](int s, int p) { return scalar ? s : p; };
    switch (gen->opcode) {
    case 769: return kVload;
    case 770: return kVstore;
    case 776: return kVmove;
    case 777: return pick(kVaddi, kVadds, kVaddp);
    case 778: return pick(kVsubi, kVsubs, kVsubp);
    case 779: return pick(kVmuli, kVmuls, kVmulp);
    case 780: return by_count(kVdivs, kVdivp);
    case 789: return by_count(kVmaxs, kVmaxp);
    case 790: return by_count(kVmins, kVminp);
    case 794: return by_count(kVnlts, kVnltp);
    case 795: return by_count(kVnles, kVnlep);
    case 798: return by_count(kVsqrts, kVsqrtp);
    case 800: return kVshftll;
    case 801: return kVshftrl;
    case 804: return kVshftra;
    case 811: return kVconv;
    case 814: return is_vector_register(gen_operand(gen, 2)) ? kVmove : kVload;
    case 816: return pick(kVandi, kVands, kVandp);
    case 817: return pick(kVori, kVors, kVorp);
    case 818: return pick(kVexori, kVexors, kVexorp);
    case 824: return by_count(kVlts, kVltp);
    case 825: return by_count(kVles, kVlep);
    case 826: return pick(kVeqi, kVeqs, kVeqp);
    case 828: return kVgti;
    case 829: return by_count(kVneqs, kVneqp);
    case 848: return kVloadhi;
    case 849: return kVloadlow;
    case 850: return kVstorehi;
    case 851: return kVstorelow;
    case 852: return kVmovehl;
    case 853: return kVmovelh;
    case 854: return kVshuffle;
    case 855: return kVunpackhi;
    case 856: return kVunpacklow;
    case 857: return kVslidell;
    case 858: return kVsliderl;
    case 897: return kVcmp;
    case 1004: return pick(kVandni, kVandns, kVandnp);
    default: return 0;
    }
}

std::span<const Pattern> sse_patterns() { return kSsePatterns; }

int emit_sse_move(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                  InstructionEmitter emitter) {
    const il::Record* to = gen_operand(gen, 1);
    const il::Record* from = gen_operand(gen, 2);
    bool registers = (is_vector_register(to) || is_register_value(to)) && (is_vector_register(from) || is_register_value(from));
    if (registers && destination.type == source.type && destination.value == source.value) return 0;
    if (is_register_value(to) && is_vector_register(from)) {
        if (from->type != il::type::kI4 && from->type != il::type::kU4 && from->type != il::type::kL4)
            fail("coa: movd unknown type", kSseOperandError);
        return emit2(emitter, kMovd, size::kDword, as_doubleword(destination), source);
    }
    if (is_vector_register(to) && is_vector_register(from)) {
        int type = from->type == il::type::kStruct ? to->type : from->type;
        int code = aligned_move(type);
        if (!code) fail("coa: vmove unknown type", kSseOperandError);
        return emit2(emitter, code, step_size(type), destination, source);
    }
    if (is_vector_register(to) && is_register_value(from)) {
        // movd reads the whole doubleword register: no 8-byte values (a register
        // pair) and no ah..bh.
        int size = type_size(from->type);
        bool high_byte = size == 1 && source.value >= reg::kEsp && source.value <= reg::kEdi;
        if (!is_integral(from->type) || size > 4 || high_byte) fail("coa: movd unknown type", kSseOperandError);
        return emit2(emitter, kMovd, size::kDword, destination, as_doubleword(source));
    }
    if (is_vector_register(to) && from && from->kind == il::kind::kCnt) {
        // Clearing the register gives +0 only: any other constant is refused.
        if (!constant_is_zero(from)) fail("coa: vmove of a non-zero constant", kSseOperandError);
        int type = to->type;
        int code = type == kR4 ? kXorps : type == kR8 ? kXorpd : is_integral(type) ? kPxor : 0;
        if (!code) fail("coa: xor unknown type", kSseOperandError);
        return emit2(emitter, code, step_size(type), destination, destination);
    }
    fail("coa: operand unknown type", kSseOperandError);
}

namespace {

// One move between an SSE register and memory, chosen by the memory's type.
int load_or_store(const il::Gen* gen, const il::Record* memory, const il::Record* reg,
                  const MachineOperand& destination, const MachineOperand& source, InstructionEmitter emitter) {
    if (!is_storage_reference(memory) || !is_vector_register(reg)) fail("coa: operand unknown type", kSseOperandError);
    int code;
    int type = memory->type;
    if (type == il::type::kStruct) {
        // A whole register, aligned.
        type = reg->type;
        code = aligned_move(type);
        if (!code) fail("coa: vstore or vload (struct) unknown type", kSseOperandError);
    } else if (is_scalar(gen)) {
        // movd moves a doubleword: smaller or larger elements are refused.
        code = type == kR4 ? kMovss : type == kR8 ? kMovsd : is_integral(type) && type_size(type) == 4 ? kMovd : 0;
        if (!code) fail("coa: vstore or vload unknown type", kSseOperandError);
    } else {
        code = type == kR4 ? kMovups : type == kR8 ? kMovupd : is_integral(type) ? kMovdqu : 0;
        if (!code) fail("coa: vstore or vload unknown type", kSseOperandError);
    }
    return emit2(emitter, code, step_size(type), destination, source);
}

}  // namespace

int emit_sse_load(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                  InstructionEmitter emitter) {
    return load_or_store(gen, gen_operand(gen, 2), gen_operand(gen, 1), destination, source, emitter);
}

int emit_sse_store(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                   InstructionEmitter emitter) {
    return load_or_store(gen, gen_operand(gen, 1), gen_operand(gen, 2), destination, source, emitter);
}

int emit_sse_convert(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                     InstructionEmitter emitter) {
    const il::Record* to = gen_operand(gen, 1);
    const il::Record* from = gen_operand(gen, 2);
    if (!to || !from) fail("coa: operand unknown type", kSseOperandError);
    bool scalar = is_scalar(gen);
    int to_type = to->type, from_type = from->type;
    bool sse_to = destination.type == opnd::kSse;
    bool sse_from = source.type == opnd::kSse;
    bool memory_from = source.type == opnd::kMemory;
    bool general_to = destination.type == opnd::kRegister;
    bool general_from = source.type == opnd::kRegister;
    // The doubleword conversions take signed 4-byte integers only.
    bool int_to = to_type == kI4;
    int code = 0;
    int size = step_size(from_type);
    if (from_type == kR4) {
        if (int_to)
            code = scalar ? (general_to && (sse_from || memory_from) ? kCvttss2si : 0)
                          : (sse_to && (sse_from || memory_from) ? kCvttps2dq : 0);
        else if (to_type == kR8 && sse_to && (sse_from || memory_from))
            code = scalar ? kCvtss2sd : kCvtps2pd;
        if (!code) il::report_internal_error(scalar ? 0x8a003f : 0x8a0046);
    } else if (from_type == kR8) {
        if (int_to)
            code = scalar ? (general_to && (sse_from || memory_from) ? kCvttsd2si : 0)
                          : (sse_to && (sse_from || memory_from) ? kCvttpd2dq : 0);
        else if (to_type == kR4 && sse_to && (sse_from || memory_from))
            code = scalar ? kCvtsd2ss : kCvtpd2ps;
        if (!code) il::report_internal_error(scalar ? 0x8a0061 : 0x8a0068);
    } else {
        bool fits = from_type == kI4 && sse_to &&
                    (scalar ? (general_from || memory_from) : (sse_from || memory_from));
        if (fits && to_type == kR4) code = scalar ? kCvtsi2ss : kCvtdq2ps;
        if (fits && to_type == kR8) code = scalar ? kCvtsi2sd : kCvtdq2pd;
        if (!code) il::report_internal_error(scalar ? 0x8a001e : 0x8a0025);
        size = size::kDword;
    }
    return emit2(emitter, code, size, as_doubleword(destination), as_doubleword(source));
}

int vmove_routine(const il::Gen* gen, InstructionEmitter emitter) {
    return emit_sse_move(gen, machine_operand_of(gen, 1), machine_operand_of(gen, 2), emitter);
}

int vload_routine(const il::Gen* gen, InstructionEmitter emitter) {
    return emit_sse_load(gen, machine_operand_of(gen, 1), machine_operand_of(gen, 2), emitter);
}

int vstore_routine(const il::Gen* gen, InstructionEmitter emitter) {
    return emit_sse_store(gen, machine_operand_of(gen, 1), machine_operand_of(gen, 2), emitter);
}

int vconv_routine(const il::Gen* gen, InstructionEmitter emitter) {
    return emit_sse_convert(gen, machine_operand_of(gen, 1), machine_operand_of(gen, 2), emitter);
}

}  // namespace rzq::back
