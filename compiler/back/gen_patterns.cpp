#include "back/gen_patterns.h"

#include <cstdio>
#include <cstring>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/encoder.h"
#include "back/patterns.h"
#include "back/sse_patterns.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/il_dump.h"
#include "il/internal_error.h"
#include "il/variables.h"

namespace rzq::back {

namespace {

using namespace il::type;

// Pattern groups of the integer and x87 instructions.
namespace group {
inline constexpr int kLoad = 1, kStore = 2, kAdd = 3, kSub = 4, kSbb = 5, kAdc = 6, kOr = 7, kXor = 8, kAnd = 9,
                     kNot = 10, kNeg = 11, kMul = 12, kCmp = 13, kLcmp = 14, kBne = 15, kBeq = 16, kBlt = 17,
                     kBgt = 18, kBle = 19, kBge = 20, kBltu = 21, kBgtu = 22, kBleu = 23, kBgeu = 24, kBpfcc = 25,
                     kPush = 26, kPop = 27, kReturn = 28, kSra = 29, kSrl = 30, kSll = 31, kRor = 32, kRol = 33,
                     kRcr = 34, kRcl = 35, kSahf = 36, kCall = 37, kJmp = 38, kGoto = 39, kEntry = 40, kMove = 41,
                     kAbs = 42, kSqrt = 43, kRound = 44, kAddr = 45, kBclr = 46, kBset = 47, kBtest = 48, kFtst = 49,
                     kDivmod = 50, kCdq = 51, kDivmod86 = 52, kFadd = 53, kFsub = 54, kFdiv = 55, kFmul = 56,
                     kFcom = 57, kFucom = 58, kFcomi = 59, kFcomip = 60, kFucomi = 61, kFucomip = 62, kXadd = 63,
                     kXchg = 64, kConvload = 65, kConvstore = 66, kSeteq = 67, kSetne = 68, kSetlt = 69,
                     kSetle = 70, kSetgt = 71, kSetge = 72, kSetltu = 73, kSetleu = 74, kSetgtu = 75, kSetgeu = 76,
                     kConv = 77, kDiv = 78, kLdDfHi = 79, kLdDfSi = 80, kLdDfDi = 81, kDecsp = 82, kIncsp = 83,
                     kCos = 84, kSin = 85, kSincos = 86, kAtan = 87, kTan = 88, kChs = 89, kScale = 90,
                     kSeparate = 91, kXm1 = 92, kYl2x = 93, kYl2xp1 = 94, kNstsw = 95, kNstcw = 96, kLdcw = 97,
                     kRem1 = 98, kRem = 99, kConvfloat = 100, kRepStos = 101, kRepMovs = 102, kRepeCmps = 103,
                     kRepneScas = 104, kPrefetcht0 = 105, kLeave = 170, kMoveeq = 173, kMovegt = 174,
                     kMovege = 175, kMovelt = 176, kMovele = 177, kMovegu = 178, kMovecc = 179, kMovecs = 180,
                     kMoveleu = 181, kMovene = 182, kMovefeq = 183, kMovefne = 184, kMovefule = 185,
                     kMovefult = 186, kMovefuge = 187, kMovefugt = 188, kMovefle = 189, kMoveflt = 190,
                     kMovefge = 191, kMovefgt = 192, kVshuffle = 155;
}  // namespace group

std::uint8_t flags_b(const il::Gen* gen) { return gen->extra ? gen->extra->bytes[1] : 0; }

// ---- pattern routines ----------------------------------------------------------------

// Sign extension (cbw, cwd, cdq) or zeroing of edx before a divide.
int extend_before_divide(const il::Gen* gen, InstructionEmitter emitter) {
    int type = matching_type(gen->type, false);
    bool wide = il::address_width() == 64;
    if (il::type_in_class(type, il::type_class::kUnsigned)) {
        MachineOperand edx = reg_operand(reg::kEdx, address_register_size());
        return emitter(ins::kXor, address_register_size(), &edx, &edx, nullptr);
    }
    int code = type == kI1 ? ins::kCbw
             : type == kI2 ? ins::kCwd
             : type == kI4 ? (wide ? ins::kCltd : ins::kCdq)
             : (type == kI8 && wide) ? ins::kCqto : 0;
    if (!code) {
        std::fprintf(il::error_stream(), "coa: unknown extend ax code\n");
        il::report_internal_error(0x8a03b3);
    }
    return emitter(code, 0, nullptr, nullptr, nullptr);
}

// A floating constant into an x87 register: one of the load-constant forms.
int load_floating_constant(const il::Gen* gen, InstructionEmitter emitter) {
    const auto* c = static_cast<const il::Cnt*>(gen_operand(gen, 2));
    struct Known {
        std::uint32_t r4;
        std::uint64_t r8;
        int code;
    };
    static const Known kKnown[] = {
        {0x00000000u, 0x0000000000000000ull, ins::kFldz},   {0x3f800000u, 0x3ff0000000000000ull, ins::kFld1},
        {0x40549a78u, 0x400a934f0979a371ull, ins::kFldl2t}, {0x3fb8aa3bu, 0x3ff71547652b82feull, ins::kFldl2e},
        {0x40490fdbu, 0x400921fb54442d18ull, ins::kFldpi},  {0x3e9a209bu, 0x3fd34413509f79ffull, ins::kFldlg2},
        {0x3f317218u, 0x3fe62e42fefa39efull, ins::kFldln2}};
    bool r4 = c->type == kR4;
    if (!r4 && c->type != kR8) {
        std::fprintf(il::error_stream(), "coa: move unknown type");
        il::report_internal_error(0x8a0088);
    }
    for (const Known& k : kKnown) {
        if (r4 ? c->word(0) != k.r4 : c->word_pair() != k.r8) continue;
        if (primary_register(gen, 1) == reg::kSt0) return emitter(k.code, 0, nullptr, nullptr, nullptr);
        MachineOperand destination = machine_operand_of(gen, 1);
        return emitter(k.code, 0, &destination, nullptr, nullptr);
    }
    if (r4) {
        std::fprintf(il::error_stream(), "coa: move unknown combination of floating constant r4 %x",
                     static_cast<unsigned>(c->word(0)));
        il::report_internal_error(0x8a0088);
    }
    std::fprintf(il::error_stream(), "coa: move unknown combination of floating constant r8");
    il::report_internal_error(0x8a009b);
}

// Floating moves between x87 positions, and constants into an x87 register.
int move_floating(const il::Gen* gen, InstructionEmitter emitter) {
    if (gen_operand(gen, 2)->kind == il::kind::kCnt) return load_floating_constant(gen, emitter);
    int destination = primary_register(gen, 1) - reg::kSt0;
    int source = primary_register(gen, 2) - reg::kSt0;
    bool reverse = flags_b(gen) & hdi_flag::kReverse;
    bool pop = flags_b(gen) & hdi_flag::kPop;
    int store = pop ? ins::kFstp : ins::kFst;
    if (destination == source && reverse && !pop) return 0;
    MachineOperand to = st_operand(destination), from = st_operand(source);
    if (destination == 0) return emitter(reverse ? store : ins::kFld, size::kReal8, &from, nullptr, nullptr);
    if (source == 0) return emitter(store, size::kReal8, &to, nullptr, nullptr);
    return emitter(ins::kFld, size::kReal8, &to, &from, nullptr);
}

// The 4-byte type of one half of a quadword.
int half_type(int type) { return type == kU8 || type == kL8 ? kU4 : kI4; }

// One half of a quadword operand: memory and constants move by 4 bytes, a
// register pair n, n + 2 (a CTD names its second register itself).
MachineOperand quad_half(const il::Gen* gen, int k, bool upper) {
    const il::Record* r = gen_operand(gen, k);
    int type = r->kind == il::kind::kCtd ? kNone : half_type(r->type);
    if (r->kind == il::kind::kCtd) {
        const auto* pair = static_cast<const il::Ctd*>(r);
        if (pair->first && pair->first->type) type = half_type(pair->first->type);
    }
    MachineOperand o = machine_operand_of(gen, k, upper ? 4 : 0, type);
    if (upper && o.type == opnd::kRegister && r->kind != il::kind::kCtd) o.value += 2;
    return o;
}

// A quadword move in the 32-bit address mode: two doubleword movs.
int move_quadword(const il::Gen* gen, InstructionEmitter emitter) {
    int bytes = 0;
    for (int upper = 0; upper < 2; ++upper) {
        MachineOperand to = quad_half(gen, 1, upper), from = quad_half(gen, 2, upper);
        bytes += emitter(ins::kMov, size::kFromFirst, &to, &from, nullptr);
    }
    return bytes;
}

// Stores of an r8 (two words) or r10 constant (three words) by movs.
int store_words(const il::Gen* gen, InstructionEmitter emitter, int words) {
    int bytes = 0;
    for (int w = 0; w < words; ++w) {
        MachineOperand to = machine_operand_of(gen, 1, 4 * w, kU4);
        MachineOperand from = machine_operand_of(gen, 2, 4 * w, kU4);
        bytes += emitter(ins::kMov, size::kDword, &to, &from, nullptr);
    }
    return bytes;
}
int store_two_words(const il::Gen* gen, InstructionEmitter emitter) { return store_words(gen, emitter, 2); }
// An r10 constant is three words; the 16-byte r16 slot takes all four.
int store_three_words(const il::Gen* gen, InstructionEmitter emitter) {
    return store_words(gen, emitter, gen->type == kR16 ? 4 : 3);
}

[[noreturn]] void unknown_conversion(int source, int destination) {
    std::fprintf(il::error_stream(), "coa: unknown conversion 0x%x 0x%x\n", static_cast<unsigned>(source),
                 static_cast<unsigned>(destination));
    il::report_internal_error(0x8a03e0);
}

// Integer conversions by source and destination type.
int convert_integer(const il::Gen* gen, InstructionEmitter emitter) {
    const il::Record* destination = gen_operand(gen, 1);
    const il::Record* source = gen_operand(gen, 2);
    int from = matching_type(source->type, false);
    int to = matching_type(destination->type, false);
    bool wide = il::address_width() == 64;
    if (destination->kind == il::kind::kCtd) {
        const auto* pair = static_cast<const il::Ctd*>(destination);
        to = pair->first && matching_type(pair->first->type, false) == kI4 ? kI8 : kU8;
    }
    bool from_signed = il::type_in_class(from, il::type_class::kSigned);
    int from_size = type_size(from), to_size = type_size(to);
    if (!il::type_in_class(from, il::type_class::kInteger) || !il::type_in_class(to, il::type_class::kInteger) ||
        from_size == 0 || to_size == 0)
        unknown_conversion(from, to);
    if (wide && from == kU4 && to_size == 8) {
        to = to == kI8 ? kI4 : kU4;
        to_size = 4;
    }

    // A byte destination from esi or edi, which have no byte parts.
    if (to_size == 1 && is_register_value(source)) {
        int held = primary_register(gen, 2);
        if (held == reg::kEsi || held == reg::kEdi) {
            if (destination->kind == il::kind::kBxd || destination->kind == il::kind::kAxd) unknown_conversion(from, to);
            MachineOperand d = machine_operand_of(gen, 1, 0, kI4), s = machine_operand_of(gen, 2, 0, kI4);
            return emitter(ins::kMov, size::kDword, &d, &s, nullptr);
        }
    }
    if (to_size == 8 && !wide) {
        // Widening into a register pair: the low part, then the high part.
        if (destination->kind != il::kind::kCtd) unknown_conversion(from, to);
        if (from_size == 8) {
            MachineOperand d = machine_operand_of(gen, 1, 0, kU4), s = machine_operand_of(gen, 2, 0, kU4);
            return emitter(ins::kMov, size::kDword, &d, &s, nullptr);
        }
        int bytes = 0;
        MachineOperand low = machine_operand_of(gen, 1, 0, kI4);
        MachineOperand s = machine_operand_of(gen, 2);
        if (from_size < 4)
            bytes += emitter(from_signed ? ins::kMovsx : ins::kMovzx, size::kDword, &low, &s, nullptr);
        else if (!(s.type == opnd::kRegister && s.value == low.value))
            bytes += emitter(ins::kMov, size::kDword, &low, &s, nullptr);
        if (from_signed) return bytes + emitter(ins::kCdq, 0, nullptr, nullptr, nullptr);
        // An unsigned source is zero-extended: the high word is cleared.
        MachineOperand high = machine_operand_of(gen, 1, 4, kI4);
        return bytes + emitter(ins::kXor, size::kDword, &high, &high, nullptr);
    }
    int destination_size = size_class_of_type(to);
    MachineOperand d = machine_operand_of(gen, 1, 0, to);
    if (to_size > from_size) {
        MachineOperand s = machine_operand_of(gen, 2);
        return emitter(from_signed ? ins::kMovsx : ins::kMovzx, destination_size, &d, &s, nullptr);
    }
    MachineOperand s = machine_operand_of(gen, 2, 0, to);
    return emitter(ins::kMov, destination_size, &d, &s, nullptr);
}

// ---- the pattern table ----------------------------------------------------------------

#define S0(c) {c, 0, 0, {0, 0, 0}}
#define S1(c, z, a) {c, z, 1, {a, 0, 0}}
#define S2(c, z, a, b) {c, z, 2, {a, b, 0}}
#define S3(c, z, a, b, d) {c, z, 3, {a, b, d}}

// Two-operand arithmetic and logic: destination, first and second source.
#define ALU(g, c, N)                                                                                      \
    {g, -1, "r1r", {S2(c, 0, 1, 3)}, 1, N "_RR"}, {g, -1, "m1r", {S2(c, 0, 1, 3)}, 1, N "_MR"},         \
        {g, -1, "r1m", {S2(c, 0, 1, 3)}, 1, N "_RM"}, {g, -1, "r1i", {S2(c, 0, 1, 3)}, 1, N "_RI"},     \
        {g, -1, "m1i", {S2(c, 0, 1, 3)}, 1, N "_MI"}, {g, -1, "Cri", {S2(c, 0, 2, 3)}, 1, N "_RI"},     \
        {g, -1, "Crr", {S2(c, 0, 2, 3)}, 1, N "_RR"}, {g, -1, "Cmr", {S2(c, 0, 2, 3)}, 1, N "_MR"},     \
        {g, -1, "Cmi", {S2(c, 0, 2, 3)}, 1, N "_MI"}, {g, -1, "Crm", {S2(c, 0, 2, 3)}, 1, N "_RM"}
// The commuted forms: the destination is the second source.
#define COMMUTED(g, c, N)                                                                                 \
    {g, -1, "rr1", {S2(c, 0, 1, 2)}, 1, N "_RR"}, {g, -1, "rm1", {S2(c, 0, 1, 2)}, 1, N "_RM"},         \
        {g, -1, "mr1", {S2(c, 0, 1, 2)}, 1, N "_MR"}, {g, -1, "ri1", {S2(c, 0, 1, 2)}, 1, N "_RI"}

// The "Cri" form: a shift with its carry (one step of an eight-byte shift),
// in the register of its second operand.
#define SHIFT(g, c, N)                                                                                    \
    {g, -1, "r1i", {S2(c, 0, 1, 3)}, 1, N "_R"}, {g, -1, "m1i", {S2(c, 0, 1, 3)}, 1, N "_M"},           \
        {g, -1, "r1r", {S2(c, 0, 1, 3)}, 1, N "_CL"}, {g, -1, "m1r", {S2(c, 0, 1, 3)}, 1, N "_CL"},     \
        {g, -1, "Cri", {S2(c, 0, 2, 3)}, 1, N "_R"}

#define BRANCH(g, c) {g, 0, "ar", {S1(c, 4, 1)}, 1, "JCC"}, {g, 0, "Rr", {S1(c, 4, 1)}, 1, "JCC"}

// x87 arithmetic: st(0) with a register or memory, the two-stack form, and
// the integer-memory form. st(1) = st(1) op st names both positions: the
// bare form would be the popping one.
#define X87(g, c, ic, N, IN)                                                                                \
    {g, -4, "SSF", {S2(c, 9, 1, 3)}, 1, N}, {g, -4, "SSm", {S1(c, 0, 3)}, 1, N},                          \
        {g, -4, "STS", {S2(c, 9, 1, 2)}, 1, N}, {g, kR4, "TTS", {S2(c, 9, 1, 3)}, 1, N},                   \
        {g, kR8, "TTS", {S2(c, 9, 1, 3)}, 1, N}, {g, kR10, "TTS", {S2(c, 9, 1, 3)}, 1, N},                  \
        {g, -4, "SFS", {S2(c, 9, 1, 2)}, 1, N},                                                             \
        {g, -4, "FFS", {S2(c, 9, 1, 3)}, 1, N}, {g, -4, "FSF", {S2(c, 9, 1, 2)}, 1, N},                    \
        {g, kI2, "S1m", {S1(ic, 9, 3)}, 1, IN}, {g, kI4, "S1m", {S1(ic, 9, 3)}, 1, IN}

#define X87_ONLY(g, c, N, L) {g, -4, L, {S0(c)}, 1, N}

#define SETCC(g, c) {g, 0, "r--", {S1(c, 2, 1)}, 1, "SETCC_R"}, {g, 0, "m--", {S1(c, 2, 1)}, 1, "SETCC_R"}
#define CMOV(g, c) {g, 0, "rr-", {S2(c, 0, 1, 2)}, 1, "MOV"}, {g, 0, "rm-", {S2(c, 0, 1, 2)}, 1, "MOV"}
#define FCMOV(g, c) {g, 0, "SF-", {S2(c, 9, 1, 2)}, 1, "FADD"}, {g, 0, "SC-", {S2(c, 9, 1, 2)}, 1, "FADD"}
#define STRING(g, b, w, d, N, L)                                                                          \
    {g, kI1, L, {S0(b)}, 1, N}, {g, kU1, L, {S0(b)}, 1, N}, {g, kI2, L, {S0(w)}, 1, N},                   \
        {g, kU2, L, {S0(w)}, 1, N}, {g, kI4, L, {S0(d)}, 1, N}, {g, kU4, L, {S0(d)}, 1, N}, {g, 0, L, {S0(b)}, 1, N}

const Pattern kPatterns[] = {
    // load
    {group::kLoad, -1, "rm", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kLoad, -1, "ri", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kLoad, -1, "rr", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kLoad, -1, "ra", {S2(ins::kMov, 4, 1, 2)}, 1, "MOV"},
    {group::kLoad, kR4, "Sm", {S1(ins::kFld, 9, 2)}, 1, "FLD"},
    {group::kLoad, kR8, "Sm", {S1(ins::kFld, 9, 2)}, 1, "FLD"},
    {group::kLoad, kR4, "Fm", {S2(ins::kFld, 9, 1, 2)}, 1, "FLD"},
    {group::kLoad, kR8, "Fm", {S2(ins::kFld, 9, 1, 2)}, 1, "FLD"},
    {group::kLoad, kR10, "Sm", {S1(ins::kFld, 11, 2)}, 1, "FLD"},
    {group::kLoad, kR16, "Sm", {S1(ins::kFld, 11, 2)}, 1, "FLD"},
    {group::kLoad, -4, "Si", {}, 0, "FLD", move_floating},
    {group::kLoad, -4, "Fi", {}, 0, "FLD", move_floating},
    {group::kLoad, -4, "FF", {}, 0, "FLD", move_floating},
    {group::kLoad, -5, "rm", {}, 0, "MOV", move_quadword, 1},
    {group::kLoad, -5, "ri", {}, 0, "MOV", move_quadword, 1},
    {group::kLoad, -5, "rr", {}, 0, "MOV", move_quadword, 1},
    {group::kLoad, -5, "Cm", {}, 0, "MOV", move_quadword, 1},
    // store
    {group::kStore, -1, "mr", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kStore, -1, "mi", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kStore, -1, "ma", {S2(ins::kMov, 4, 1, 2)}, 1, "MOV"},
    {group::kStore, -5, "mr", {}, 0, "MOV", move_quadword, 1},
    {group::kStore, -5, "mi", {}, 0, "MOV", move_quadword, 1},
    {group::kStore, -5, "mC", {}, 0, "MOV", move_quadword, 1},
    {group::kStore, kR4, "mi", {S2(ins::kMov, 4, 1, 2)}, 1, "MOV"},
    {group::kStore, kR8, "Li", {}, 0, "MOV", store_two_words},
    {group::kStore, kR10, "mi", {}, 0, "MOV", store_three_words},
    {group::kStore, kR16, "mi", {}, 0, "MOV", store_three_words},
    {group::kStore, kR4, "mS", {S1(ins::kFst, 9, 1)}, 1, "FST"},
    {group::kStore, kR8, "mS", {S1(ins::kFst, 9, 1)}, 1, "FST"},
    {group::kStore, kR10, "mS", {S1(ins::kFst, 11, 1)}, 1, "FST"},
    {group::kStore, kR16, "mS", {S1(ins::kFst, 11, 1)}, 1, "FST"},
    // integer arithmetic and logic
    {group::kAdd, -1, "r1+", {S1(ins::kInc, 0, 1)}, 1, "ADD_RI"},
    {group::kAdd, -1, "m1+", {S1(ins::kInc, 0, 1)}, 1, "ADD_MI"},
    ALU(group::kAdd, ins::kAdd, "ADD"),
    COMMUTED(group::kAdd, ins::kAdd, "ADD"),
    {group::kAdd, -4, "S1m", {S1(ins::kFiadd, 9, 3)}, 1, "FIADD"},
    {group::kSub, -1, "r1+", {S1(ins::kDec, 0, 1)}, 1, "SUB_RI"},
    {group::kSub, -1, "m1+", {S1(ins::kDec, 0, 1)}, 1, "SUB_MI"},
    ALU(group::kSub, ins::kSub, "SUB"),
    {group::kSub, -4, "S1m", {S1(ins::kFisub, 9, 3)}, 1, "FISUB"},
    {group::kSbb, -1, "r1r", {S2(ins::kSbb, 0, 1, 3)}, 1, "ADD_RR"},
    {group::kSbb, -1, "m1r", {S2(ins::kSbb, 0, 1, 3)}, 1, "ADD_MR"},
    {group::kSbb, -1, "r1m", {S2(ins::kSbb, 0, 1, 3)}, 1, "ADD_RM"},
    {group::kSbb, -1, "r1i", {S2(ins::kSbb, 0, 1, 3)}, 1, "ADD_RI"},
    {group::kSbb, -1, "m1i", {S2(ins::kSbb, 0, 1, 3)}, 1, "ADD_MI"},
    {group::kSbb, -1, "Crr", {S2(ins::kSbb, 0, 2, 3)}, 1, "SBB_RR"},
    {group::kSbb, -1, "Crm", {S2(ins::kSbb, 0, 2, 3)}, 1, "SBB_RM"},
    {group::kSbb, -1, "Cmi", {S2(ins::kSbb, 0, 2, 3)}, 1, "SBB_II"},
    {group::kSbb, -1, "Cri", {S2(ins::kSbb, 0, 2, 3)}, 1, "SBB_RI"},
    {group::kAdc, -1, "r1r", {S2(ins::kAdc, 0, 1, 3)}, 1, "ADD_RR"},
    {group::kAdc, -1, "m1r", {S2(ins::kAdc, 0, 1, 3)}, 1, "ADD_MR"},
    {group::kAdc, -1, "r1m", {S2(ins::kAdc, 0, 1, 3)}, 1, "ADD_RM"},
    {group::kAdc, -1, "r1i", {S2(ins::kAdc, 0, 1, 3)}, 1, "ADD_RI"},
    {group::kAdc, -1, "m1i", {S2(ins::kAdc, 0, 1, 3)}, 1, "ADD_MI"},
    {group::kAdc, -1, "rr1", {S2(ins::kAdc, 0, 1, 2)}, 1, "ADD_RR"},
    {group::kAdc, -1, "rm1", {S2(ins::kAdc, 0, 1, 2)}, 1, "ADD_RM"},
    {group::kAdc, -1, "Crr", {S2(ins::kAdc, 0, 2, 3)}, 1, "ADD_RR"},
    {group::kAdc, -1, "Crm", {S2(ins::kAdc, 0, 2, 3)}, 1, "ADD_RM"},
    {group::kAdc, -1, "Cri", {S2(ins::kAdc, 0, 2, 3)}, 1, "ADD_RI"},
    ALU(group::kOr, ins::kOr, "OR"),
    COMMUTED(group::kOr, ins::kOr, "OR"),
    ALU(group::kXor, ins::kXor, "XOR"),
    COMMUTED(group::kXor, ins::kXor, "XOR"),
    ALU(group::kAnd, ins::kAnd, "AND"),
    COMMUTED(group::kAnd, ins::kAnd, "AND"),
    {group::kNot, -1, "r1", {S1(ins::kNot, 0, 1)}, 1, "MOV"},
    {group::kNot, -1, "m1", {S1(ins::kNot, 0, 1)}, 1, "MOV"},
    {group::kNeg, -1, "r1-", {S1(ins::kNeg, 0, 1)}, 1, "NEG_R"},
    {group::kNeg, -1, "m1-", {S1(ins::kNeg, 0, 1)}, 1, "MOV"},
    {group::kNeg, -1, "Cr-", {S1(ins::kNeg, 0, 2)}, 1, "NEG_R"},
    {group::kNeg, -4, "SS-", {S0(ins::kFchs)}, 1, "FCHS"},
    {group::kMul, -1, "r1r", {S2(ins::kImul, 0, 1, 3)}, 1, "IMUL_R"},
    {group::kMul, -1, "rr1", {S2(ins::kImul, 0, 1, 2)}, 1, "IMUL_R"},
    {group::kMul, -1, "r1m", {S2(ins::kImul, 0, 1, 3)}, 1, "IMUL_M"},
    {group::kMul, -1, "rm1", {S2(ins::kImul, 0, 1, 2)}, 1, "IMUL_M"},
    {group::kMul, -1, "rri", {S3(ins::kImul, 0, 1, 2, 3)}, 1, "IMUL_R"},
    {group::kMul, -1, "rmi", {S3(ins::kImul, 0, 1, 2, 3)}, 1, "IMUL_M"},
    {group::kMul, -4, "S1m", {S1(ins::kFimul, 9, 3)}, 1, "FIMUL"},
    // compares
    {group::kCmp, -1, "-rr", {S2(ins::kCmp, 0, 2, 3)}, 1, "CMP_RR"},
    {group::kCmp, -1, "-rm", {S2(ins::kCmp, 0, 2, 3)}, 1, "CMP_RM"},
    {group::kCmp, -1, "-ri", {S2(ins::kCmp, 0, 2, 3)}, 1, "CMP_RI"},
    {group::kCmp, -1, "-mi", {S2(ins::kCmp, 0, 2, 3)}, 1, "CMP_MI"},
    {group::kCmp, -1, "-mr", {S2(ins::kCmp, 0, 2, 3)}, 1, "CMP_RM"},
    {group::kCmp, -4, "-Sm", {S1(ins::kFicom, 9, 3)}, 1, "FICOM"},
    {group::kLcmp, -1, "-rr", {S2(ins::kTest, 0, 2, 3)}, 1, "TEST_RR"},
    {group::kLcmp, -1, "-rm", {S2(ins::kTest, 0, 3, 2)}, 1, "TEST_RM"},
    {group::kLcmp, -1, "-mr", {S2(ins::kTest, 0, 2, 3)}, 1, "TEST_RM"},
    {group::kLcmp, -1, "-ri", {S2(ins::kTest, 0, 2, 3)}, 1, "TEST_RI"},
    {group::kLcmp, -1, "-mi", {S2(ins::kTest, 0, 2, 3)}, 1, "TEST_MI"},
    // branches
    BRANCH(group::kBne, ins::kJne),
    BRANCH(group::kBeq, ins::kJe),
    BRANCH(group::kBlt, ins::kJl),
    BRANCH(group::kBgt, ins::kJg),
    BRANCH(group::kBle, ins::kJle),
    BRANCH(group::kBge, ins::kJge),
    BRANCH(group::kBltu, ins::kJb),
    BRANCH(group::kBgtu, ins::kJa),
    BRANCH(group::kBleu, ins::kJbe),
    BRANCH(group::kBgeu, ins::kJae),
    BRANCH(group::kBpfcc, ins::kJp),
    // stack, return, shifts
    {group::kPush, 0, "i", {S1(ins::kPush, 4, 1)}, 1, "PUSH_I"},
    {group::kPush, 0, "r", {S1(ins::kPush, 4, 1)}, 1, "PUSH_R"},
    {group::kPush, 0, "m", {S1(ins::kPush, 4, 1)}, 1, "PUSH_M"},
    {group::kPush, 0, "a", {S1(ins::kPush, 4, 1)}, 1, "PUSH_I"},
    {group::kPop, 0, "r", {S1(ins::kPop, 4, 1)}, 1, "POP_R"},
    {group::kPop, 0, "m", {S1(ins::kPop, 4, 1)}, 1, "POP_M"},
    {group::kReturn, 0, "-", {S0(ins::kRet)}, 1, "RET"},
    SHIFT(group::kSra, ins::kSar, "SAR"),
    SHIFT(group::kSrl, ins::kShr, "SHR"),
    SHIFT(group::kSll, ins::kShl, "SHL"),
    SHIFT(group::kRor, ins::kRor, "ROR"),
    SHIFT(group::kRol, ins::kRol, "ROL"),
    SHIFT(group::kRcr, ins::kRcr, "RCR"),
    SHIFT(group::kRcl, ins::kRcl, "RCL"),
    {group::kSahf, 0, "-", {S0(ins::kSahf)}, 1, "MOV"},
    // calls and jumps
    {group::kCall, 0, "-f(", {S1(ins::kCall, 4, 2)}, 1, "CALL"},
    {group::kCall, 0, "-r(", {S1(ins::kCall, 4, 2)}, 1, "CALL"},
    {group::kCall, 0, "-E(", {S1(ins::kCall, 4, 2)}, 1, "CALL"},
    {group::kCall, 0, "-m(", {S1(ins::kCall, 4, 2)}, 1, "CALL"},
    {group::kJmp, 0, "a", {S1(ins::kJmp, 4, 1)}, 1, "JMP"},
    {group::kJmp, 0, "r", {S1(ins::kJmp, 4, 1)}, 1, "JMP"},
    {group::kGoto, 0, "a", {S1(ins::kJmp, 4, 1)}, 1, "JMP"},
    {group::kGoto, 0, "r", {S1(ins::kJmp, 4, 1)}, 1, "JMP"},
    {group::kEntry, 0, "-", {}, 0, "MOV"},
    // moves and addresses
    {group::kMove, -1, "rr", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kMove, -1, "ri", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kMove, -1, "rm", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kMove, -1, "mr", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kMove, -1, "mi", {S2(ins::kMov, 0, 1, 2)}, 1, "MOV"},
    {group::kMove, 0, "ra", {S2(ins::kMov, 4, 1, 2)}, 1, "MOV"},
    {group::kMove, -4, "Fi", {}, 0, "FLD", move_floating},
    {group::kMove, -4, "FF", {}, 0, "FLD", move_floating},
    {group::kMove, -5, "rr", {}, 0, "MOV", move_quadword, 1},
    {group::kMove, -5, "ri", {}, 0, "MOV", move_quadword, 1},
    {group::kMove, -5, "rm", {}, 0, "MOV", move_quadword, 1},
    {group::kMove, -5, "mr", {}, 0, "MOV", move_quadword, 1},
    {group::kMove, -5, "Cr", {}, 0, "MOV", move_quadword, 1},
    {group::kAddr, 0, "rm", {S2(ins::kLea, 4, 1, 2)}, 1, "LEA"},
    {group::kAddr, 0, "ra", {S2(ins::kMov, 4, 1, 2)}, 1, "LEA"},
    // x87 one-register operations
    X87_ONLY(group::kAbs, ins::kFabs, "FABS", "--"),
    X87_ONLY(group::kSqrt, ins::kFsqrt, "FSQRT", "--"),
    X87_ONLY(group::kRound, ins::kFrndint, "FRNDINT", "--"),
    // bits
    {group::kBclr, -1, "r1r", {S2(ins::kBtr, 4, 1, 3)}, 1, "BTR"},
    {group::kBclr, -1, "r1i", {S2(ins::kBtr, 4, 1, 3)}, 1, "BTR"},
    {group::kBclr, -1, "m1r", {S2(ins::kBtr, 4, 1, 3)}, 1, "BTR"},
    {group::kBclr, -1, "m1i", {S2(ins::kBtr, 4, 1, 3)}, 1, "BTR"},
    {group::kBset, -1, "r1r", {S2(ins::kBts, 4, 1, 3)}, 1, "BTS"},
    {group::kBset, -1, "r1i", {S2(ins::kBts, 4, 1, 3)}, 1, "BTS"},
    {group::kBset, -1, "m1r", {S2(ins::kBts, 4, 1, 3)}, 1, "BTS"},
    {group::kBset, -1, "m1i", {S2(ins::kBts, 4, 1, 3)}, 1, "BTS"},
    {group::kBtest, -1, "-rr", {S2(ins::kBt, 4, 2, 3)}, 1, "BT"},
    {group::kBtest, -1, "-ri", {S2(ins::kBt, 4, 2, 3)}, 1, "BT"},
    {group::kBtest, -1, "-mr", {S2(ins::kBt, 4, 2, 3)}, 1, "BT"},
    {group::kBtest, -1, "-mi", {S2(ins::kBt, 4, 2, 3)}, 1, "BT"},
    X87_ONLY(group::kFtst, ins::kFtst, "FTST", "--"),
    // divides
    {group::kDivmod, -2, "Crr", {S1(ins::kIdiv, 0, 3)}, 1, "MIX_ICC", extend_before_divide},
    {group::kDivmod, -2, "Crm", {S1(ins::kIdiv, 0, 3)}, 1, "MIX_ICC", extend_before_divide},
    {group::kDivmod, -3, "Crr", {S1(ins::kDiv, 0, 3)}, 1, "MIX_ICC", extend_before_divide},
    {group::kDivmod, -3, "Crm", {S1(ins::kDiv, 0, 3)}, 1, "MIX_ICC", extend_before_divide},
    {group::kCdq, 0, "--", {}, 0, "MIX_ICC", extend_before_divide},
    {group::kDivmod86, -2, "--r", {S1(ins::kIdiv, 0, 3)}, 1, "MIX_ICC"},
    {group::kDivmod86, -2, "--m", {S1(ins::kIdiv, 0, 3)}, 1, "MIX_ICC"},
    {group::kDivmod86, -3, "--r", {S1(ins::kDiv, 0, 3)}, 1, "MIX_ICC"},
    {group::kDivmod86, -3, "--m", {S1(ins::kDiv, 0, 3)}, 1, "MIX_ICC"},
    // x87 arithmetic and compares
    X87(group::kFadd, ins::kFadd, ins::kFiadd, "FADD", "FIADD"),
    X87(group::kFsub, ins::kFsub, ins::kFisub, "FSUB", "FISUB"),
    X87(group::kFdiv, ins::kFdiv, ins::kFidiv, "FDIV", "FIMUL"),
    X87(group::kFmul, ins::kFmul, ins::kFimul, "FMUL", "FIMUL"),
    {group::kFcom, -4, "-SF", {S1(ins::kFcom, 9, 3)}, 1, "FCOM"},
    {group::kFcom, -4, "-Sm", {S1(ins::kFcom, 0, 3)}, 1, "FCOM"},
    {group::kFcom, kI2, "-Sm", {S1(ins::kFicom, 9, 3)}, 1, "FICOM"},
    {group::kFcom, kI4, "-Sm", {S1(ins::kFicom, 9, 3)}, 1, "FICOM"},
    {group::kFucom, -4, "-SF", {S1(ins::kFucom, 9, 3)}, 1, "FUCOM"},
    {group::kFcomi, -4, "-SF", {S2(ins::kFcomi, 9, 2, 3)}, 1, "FCOMI"},
    {group::kFcomip, -4, "-SF", {S2(ins::kFcomip, 9, 2, 3)}, 1, "FCOMIP"},
    {group::kFucomi, -4, "-SF", {S2(ins::kFucomi, 9, 2, 3)}, 1, "FUCOMI"},
    {group::kFucomip, -4, "-SF", {S2(ins::kFucomip, 9, 2, 3)}, 1, "FUCOMIP"},
    {group::kXadd, -1, "rr", {S2(ins::kXadd, 0, 1, 2)}, 1, "XADD_R"},
    {group::kXadd, -1, "mr", {S2(ins::kXadd, 0, 1, 2)}, 1, "XADD_M"},
    {group::kXchg, -1, "rr", {S2(ins::kXchg, 0, 1, 2)}, 1, "XCHG_RR"},
    {group::kXchg, -1, "mr", {S2(ins::kXchg, 0, 1, 2)}, 1, "XCHG_MR"},
    {group::kXchg, -4, "SF", {S1(ins::kFxch, 9, 2)}, 1, "FXCH"},
    {group::kXchg, -4, "FS", {S1(ins::kFxch, 9, 1)}, 1, "FXCH"},
    {group::kConvload, 0, "Sm", {S1(ins::kFild, 0, 2)}, 1, "FILD"},
    {group::kConvstore, 0, "mS", {S1(ins::kFist, 0, 1)}, 1, "FIST"},
    SETCC(group::kSeteq, ins::kSete),
    SETCC(group::kSetne, ins::kSetne),
    SETCC(group::kSetlt, ins::kSetl),
    SETCC(group::kSetle, ins::kSetle),
    SETCC(group::kSetgt, ins::kSetg),
    SETCC(group::kSetge, ins::kSetge),
    SETCC(group::kSetltu, ins::kSetb),
    SETCC(group::kSetleu, ins::kSetbe),
    SETCC(group::kSetgtu, ins::kSeta),
    SETCC(group::kSetgeu, ins::kSetae),
    {group::kConv, 0, "--", {}, 0, "MOV", convert_integer},
    {group::kConv, 0, "---", {}, 0, "MOV", convert_integer},
    {group::kDiv, 0, "S1m", {S1(ins::kFidiv, 9, 3)}, 1, "FIMUL"},
    {group::kDiv, 0, "SSm", {S1(ins::kFidiv, 9, 3)}, 1, "FIMUL"},
    {group::kLdDfHi, 0, "Sm", {S1(ins::kFild, 0, 2)}, 1, "FILD"},
    {group::kLdDfSi, 0, "Sm", {S1(ins::kFild, 0, 2)}, 1, "FILD"},
    {group::kLdDfDi, 0, "Sm", {S1(ins::kFild, 0, 2)}, 1, "FILD"},
    X87_ONLY(group::kDecsp, ins::kFdecstp, "FDECSTP", "-"),
    X87_ONLY(group::kIncsp, ins::kFincstp, "FINCSTP", "-"),
    X87_ONLY(group::kCos, ins::kFcos, "FCOS", "--"),
    X87_ONLY(group::kSin, ins::kFsin, "FSIN", "--"),
    X87_ONLY(group::kSincos, ins::kFsincos, "FSINCOS", "---"),
    X87_ONLY(group::kAtan, ins::kFpatan, "FPATAN", "---"),
    X87_ONLY(group::kTan, ins::kFptan, "FPTAN", "--"),
    X87_ONLY(group::kChs, ins::kFchs, "FCHS", "--"),
    X87_ONLY(group::kScale, ins::kFscale, "FSCALE", "---"),
    X87_ONLY(group::kSeparate, ins::kFxtract, "FXTRACT", "---"),
    X87_ONLY(group::kXm1, ins::kF2xm1, "F2XM1", "--"),
    X87_ONLY(group::kYl2x, ins::kFyl2x, "FYL2X", "---"),
    X87_ONLY(group::kYl2xp1, ins::kFyl2xp1, "FYL2XP1", "---"),
    {group::kNstsw, 0, "A", {S1(ins::kFnstsw, 3, 1)}, 1, "FNSTSW"},
    {group::kNstsw, 0, "m", {S1(ins::kFnstsw, 3, 1)}, 1, "FNSTSW"},
    {group::kNstcw, 0, "m", {S1(ins::kFnstcw, 3, 1)}, 1, "MIX_ICC"},
    {group::kLdcw, 0, "m", {S1(ins::kFldcw, 3, 1)}, 1, "MIX_ICC"},
    X87_ONLY(group::kRem1, ins::kFprem1, "FPREM1", "---"),
    X87_ONLY(group::kRem, ins::kFprem, "FPREM", "---"),
    {group::kConvfloat, -4, "mS", {S1(ins::kFst, 9, 1)}, 1, "FST"},
    {group::kConvfloat, -4, "Sm", {S1(ins::kFld, 9, 2)}, 1, "FST"},
    // Between stack registers a conversion is a move: a copy pushed, a value
    // popped or nothing, as FRA marked it.
    {group::kConvfloat, -4, "FF", {}, 0, "FST", move_floating},
    {group::kConvfloat, -4, "mS-", {S1(ins::kFst, 9, 1)}, 1, "FST"},
    {group::kConvfloat, -4, "Sm-", {S1(ins::kFld, 9, 2)}, 1, "FST"},
    {group::kConvfloat, -4, "FF-", {}, 0, "FST", move_floating},
    // string operations
    STRING(group::kRepStos, ins::kRepStosb, ins::kRepStosw, ins::kRepStosd, "MIX_ICC", "---"),
    STRING(group::kRepMovs, ins::kRepMovsb, ins::kRepMovsw, ins::kRepMovsd, "MIX_ICC", "---"),
    STRING(group::kRepeCmps, ins::kRepeCmpsb, ins::kRepeCmpsw, ins::kRepeCmpsd, "MIX_ICC", "---"),
    {group::kRepneScas, 0, "---", {S0(ins::kRepneScasb)}, 1, "MIX_ICC"},
    // prefetches: a hint without an address emits nothing
    {group::kPrefetcht0, 0, "m", {S1(ins::kPrefetcht0, 0, 1)}, 1, "MOV"},
    {group::kPrefetcht0, 0, "-", {}, 0, "MOV"},
    {group::kPrefetcht0 + 1, 0, "m", {S1(ins::kPrefetcht1, 0, 1)}, 1, "MOV"},
    {group::kPrefetcht0 + 1, 0, "-", {}, 0, "MOV"},
    {group::kPrefetcht0 + 2, 0, "m", {S1(ins::kPrefetcht2, 0, 1)}, 1, "MOV"},
    {group::kPrefetcht0 + 2, 0, "-", {}, 0, "MOV"},
    {group::kPrefetcht0 + 3, 0, "m", {S1(ins::kPrefetchnta, 0, 1)}, 1, "MOV"},
    {group::kPrefetcht0 + 3, 0, "-", {}, 0, "MOV"},
    {group::kLeave, 0, "-", {S0(ins::kLeave)}, 1, "MOV"},
    // conditional moves
    CMOV(group::kMoveeq, ins::kCmove),
    CMOV(group::kMovegt, ins::kCmovg),
    CMOV(group::kMovege, ins::kCmovge),
    CMOV(group::kMovelt, ins::kCmovl),
    CMOV(group::kMovele, ins::kCmovle),
    CMOV(group::kMovegu, ins::kCmova),
    CMOV(group::kMovecc, ins::kCmovae),
    CMOV(group::kMovecs, ins::kCmovb),
    CMOV(group::kMoveleu, ins::kCmovbe),
    CMOV(group::kMovene, ins::kCmovne),
    FCMOV(group::kMovefeq, ins::kFcmove),
    FCMOV(group::kMovefne, ins::kFcmovne),
    FCMOV(group::kMovefule, ins::kFcmovbe),
    FCMOV(group::kMovefult, ins::kFcmovb),
    FCMOV(group::kMovefuge, ins::kFcmovnb),
    FCMOV(group::kMovefugt, ins::kFcmovnbe),
    FCMOV(group::kMovefle, ins::kFcmovbe),
    FCMOV(group::kMoveflt, ins::kFcmovb),
    FCMOV(group::kMovefge, ins::kFcmovnb),
    FCMOV(group::kMovefgt, ins::kFcmovnbe),
};

// ---- group selection ----------------------------------------------------------------

[[noreturn]] void unknown_gencode(const il::Gen* g) {
    std::fprintf(il::error_stream(), "coa: unknown gencode 0x%x\n", static_cast<unsigned>(g->opcode));
    il::report_internal_error(0x8a01e2);
}

// Groups of the opcodes that exist only for floating types.
int floating_only_group(const il::Gen* g) {
    switch (g->opcode) {
    case 528: return group::kAbs;
    case 529: return group::kRound;
    case 542: return group::kSqrt;
    case 712: return group::kDecsp;
    case 713: return group::kIncsp;
    case 714: return group::kXchg;
    case 715: return group::kCos;
    case 716: return group::kSin;
    case 717: return group::kSincos;
    case 718: return group::kAtan;
    case 719: return group::kRem;
    case 720: return group::kRem1;
    case 721: return group::kTan;
    case 722: return group::kChs;
    case 723: return group::kScale;
    case 724: return group::kSeparate;
    case 725: return group::kXm1;
    case 726: return group::kYl2x;
    case 727: return group::kYl2xp1;
    default: return 0;
    }
}

int integer_group(const il::Gen* g, bool floating) {
    switch (g->opcode) {
    case 513: return group::kLoad;
    case 514: return group::kStore;
    case 517: return group::kAddr;
    case 520: return group::kMove;
    case 521: return floating ? group::kFadd : group::kAdd;
    case 522: return floating ? group::kFsub : group::kSub;
    case 523: return floating ? group::kFmul : group::kMul;
    case 524: return floating ? group::kFdiv : group::kDiv;
    case 526: return group::kDivmod;
    case 527: return group::kSbb;
    case 543: return group::kAdc;
    case 544: return group::kSll;
    case 545: return group::kSrl;
    case 548: return group::kSra;
    case 555: case 558: return floating ? group::kConvfloat : group::kConv;
    case 560: return group::kAnd;
    case 561: return group::kOr;
    case 562: return group::kXor;
    case 563: return group::kNot;
    case 564: return group::kSetltu;
    case 565: return group::kSetleu;
    case 566: return group::kSetgeu;
    case 567: return group::kSetgtu;
    case 568: return group::kSetlt;
    case 569: return group::kSetle;
    case 570: return group::kSeteq;
    case 571: return group::kSetge;
    case 572: return group::kSetgt;
    case 573: return group::kSetne;
    case 577: return group::kDivmod86;
    case 578: return group::kCdq;
    case 586: return group::kBtest;
    case 587: return group::kBset;
    case 588: return group::kBclr;
    case 589:
        if (floating) il::report_internal_error(0x8a0101);
        return group::kLcmp;
    case 590: return group::kFcomi;
    case 608: case 864: return group::kCall;
    case 640: return group::kEntry;
    case 641: return floating ? group::kFcom : group::kCmp;
    case 649: return group::kLeave;
    case 650: return group::kReturn;
    case 656: return group::kBltu;
    case 657: return group::kBleu;
    case 658: return group::kBgeu;
    case 659: return group::kBgtu;
    case 664: return group::kGoto;
    case 666: return group::kJmp;
    case 671: return group::kBpfcc;
    case 672: return group::kBlt;
    case 673: return group::kBle;
    case 674: return group::kBeq;
    case 675: return group::kBge;
    case 676: return group::kBgt;
    case 677: return group::kBne;
    case 694: return group::kRcr;
    case 695: return group::kRcl;
    case 697: return group::kPush;
    case 698: return group::kPop;
    case 699: return group::kRor;
    case 700: return group::kRol;
    case 701: return group::kConvload;
    case 702: return group::kConvstore;
    case 703: return group::kRepStos;
    case 704: return group::kRepMovs;
    case 705: return group::kRepeCmps;
    case 706: return group::kRepneScas;
    case 709: return group::kSahf;
    case 710: return group::kLdcw;
    case 711: return group::kNstcw;
    case 728: return group::kNstsw;
    case 729: return group::kFtst;
    case 730: return group::kNeg;
    case 731: return group::kMovefeq;
    case 732: return group::kMovefne;
    case 733: return group::kMoveflt;
    case 734: return group::kMovefle;
    case 735: return group::kMovefgt;
    case 736: return group::kMovefge;
    case 737: return group::kMovefuge;
    case 738: return group::kMovefugt;
    case 743: return group::kMovefule;
    case 744: return group::kMovefult;
    case 745: {
        // The hint 0-3 selects the prefetch form.
        const il::Record* hint = gen_operand(g, 1);
        std::uint32_t value = hint && hint->kind == il::kind::kCnt ? static_cast<const il::Cnt*>(hint)->word(0) : 0;
        if (value > 3) unknown_gencode(g);
        return group::kPrefetcht0 + static_cast<int>(value);
    }
    case 746: return group::kMovecs;
    case 747: return group::kMovegu;
    case 748: return group::kMovecc;
    case 749: return group::kMoveleu;
    case 750: return group::kMovegt;
    case 751: return group::kMovege;
    case 752: return group::kMovele;
    case 753: return group::kMovelt;
    case 754: return group::kMovene;
    case 755: return group::kMoveeq;
    default: return 0;
    }
}

// The gen's pattern group; 0 when it has none (a floating-only opcode of
// another type, or an opcode code output does not know).
int known_group(const il::Gen* g) {
    if (int sse = sse_group_of(g)) return sse;
    bool floating = is_floating(g->type);
    if (int only = floating_only_group(g)) return floating ? only : 0;
    return integer_group(g, floating);
}

int group_of(const il::Gen* g) {
    if (int known = known_group(g)) return known;
    if (floating_only_group(g)) {
        std::fprintf(il::error_stream(), "coa: required float 0x%x 0x%x", static_cast<unsigned>(g->opcode),
                     static_cast<unsigned>(g->type));
        il::report_internal_error(0x8a01c9);
    }
    unknown_gencode(g);
}

// ---- matching ----------------------------------------------------------------------------

bool type_fits(int condition, int type) {
    bool i32 = il::address_width() != 64;
    switch (condition) {
    case 0: return true;
    case -1: return il::type_in_class(type, il::type_class::kInteger) && !(i32 && (type == kI8 || type == kU8));
    case -2: return il::type_in_class(type, il::type_class::kSigned) && !(i32 && type == kI8);
    case -3: return il::type_in_class(type, il::type_class::kUnsigned) && !(i32 && type == kU8);
    case -4: return is_floating(type);
    case -5: return !i32 || type == kI8 || type == kU8;
    default: return condition == type;
    }
}

bool is_register_variable(const il::Record* r) {
    return r->kind == il::kind::kVar && (static_cast<const il::Var*>(r)->flag_byte & il::kVarByteFlagRegister);
}
bool is_register(const il::Record* r) { return is_register_value(r) || is_register_variable(r); }

struct Match {
    const il::Gen* gen;
    int group;
    bool any_stack;  // S and T accept any PRG or STD (the scheduler's view)
};

bool letter_fits(const Match& m, const char* letters, char letter, int k, const il::Record* r, int depth = 0) {
    using namespace il::kind;
    if (!r) return letter == '-' || letter == '(' || letter == '0';
    switch (letter) {
    case '-': case '#': return true;
    case '(': return r->kind == kAad;
    case '0': return false;
    case '1': case '2':
        return depth == 0 && letter_fits(m, letters, letters[letter - '1'], k, r, 1);
    case '+': {
        if (r->kind != kCnt || !co_switches().constant_one) return false;
        const auto* c = static_cast<const il::Cnt*>(r);
        return il::type_in_class(c->type, il::type_class::kInteger) && type_size(c->type) <= 4 && c->word(0) == 1;
    }
    case 'A': return is_register_variable(r) || (is_register_value(r) && primary_register(m.gen, k) == reg::kEax);
    case 'B': case 'D': case 'H': case 'L': case 'm': return is_storage_reference(r);
    case 'C': return r->kind == kCtd;
    case 'E': return r->kind == kSed;
    case 'F': return is_register_value(r);
    case 'J': return r->kind == kBtl;
    case 'R': return r->kind == kVar || is_register_value(r);
    case 'S': return is_register_value(r) && (m.any_stack || primary_register(m.gen, k) == reg::kSt0);
    case 'T': return is_register_value(r) && (m.any_stack || primary_register(m.gen, k) == reg::kSt0 + 1);
    case '[': return r->kind == kBxd;
    case 'a':
        return r->kind == kPud || r->kind == kErd || r->kind == kInd || r->kind == kLbd || r->kind == kOud ||
               is_storage_reference(r) || r->kind == kAdc;
    case 'f': return r->kind == kPud || r->kind == kErd || r->kind == kInd || r->kind == kLbd;
    case 'i': return r->kind == kCnt;
    case 'o': case 'r': return is_register(r) || (m.group == group::kXor && r->kind == kCtd);
    case 't': return r->kind == kTed;
    case 'v': return r->kind == kVtd;
    default: break;
    }
    std::fprintf(il::error_stream(), "coa: unknown pat %c\n", letter);
    il::report_internal_error(0x8a0364);
}

bool pattern_fits(const Pattern& p, const Match& m, int count) {
    int checked = count < 3 ? count : 3;
    if (m.group == group::kVshuffle) checked = count < 5 ? count : 5;
    int n = static_cast<int>(std::strlen(p.letters));
    if (n > count) return false;
    for (int k = 1; k <= checked; ++k) {
        const il::Record* r = gen_operand(m.gen, k);
        char letter = k <= n ? p.letters[k - 1] : '\0';
        if (!r && letter == '\0') return true;
        if (letter == '\0') return false;
        if (!letter_fits(m, p.letters, letter, k, r)) return false;
    }
    return true;
}

const Pattern* find_pattern(const il::Gen* gen, int group, bool short_branch, bool any_stack) {
    Match m{gen, group, any_stack};
    int type = matching_type(gen->type, short_branch);
    int count = il::operand_count(gen->opcode);
    int mode = il::address_width() == 64 ? 2 : 1;
    auto first_fit = [&](std::span<const Pattern> table) -> const Pattern* {
        for (const Pattern& p : table) {
            if (p.group != m.group || !(p.mode_mask & mode) || !type_fits(p.type_condition, type)) continue;
            if (pattern_fits(p, m, count)) return &p;
        }
        return nullptr;
    };
    if (const Pattern* p = first_fit(kPatterns)) return p;
    return first_fit(sse_patterns());
}

bool no_code(const il::Gen* gen) {
    return il::opcode_property_table[static_cast<std::size_t>(gen->opcode)].flags & il::opflag::kMarker;
}

bool is_shift(int code) {
    return code == ins::kSar || code == ins::kShr || code == ins::kShl || code == ins::kRor || code == ins::kRol ||
           code == ins::kRcr || code == ins::kRcl;
}

// The gen's dump lines on the assembler stream under the "co" letters g and S.
void write_gen_comments(const il::Gen* gen) {
    const CoSwitches& s = co_switches();
    if (!text_output() || !assembler_stream() || !(s.gen_dump || s.spill_lines)) return;
    bool spill = gen->flags & 0x08000000u;
    if (s.gen_dump) {
        write_text(spill ? "# spill " : "#        ");
        std::FILE* previous = il::set_dump_stream(assembler_stream());
        il::print_il_gen(const_cast<il::Gen*>(gen));
        il::set_dump_stream(previous);
        write_text("\n");
    }
    if (s.spill_lines && spill) write_text("# spill\n");
}

}  // namespace

int pattern_group_of(const il::Gen* gen) { return group_of(gen); }

std::span<const Pattern> gen_patterns() { return kPatterns; }

const Pattern* select_pattern(const il::Gen* gen, bool short_branch) {
    return find_pattern(gen, group_of(gen), short_branch, false);
}

const char* pattern_mi_code(const il::Gen* gen) {
    if (no_code(gen) || gen->opcode == 640 || gen->opcode == 696) return nullptr;
    int group = known_group(gen);
    const Pattern* p = group ? find_pattern(gen, group, false, true) : nullptr;
    return p ? p->mi_code : nullptr;
}

int emit_gen(const il::Gen* gen, InstructionEmitter emitter, bool short_branch) {
    if (no_code(gen)) return 0;
    if (gen->opcode == 640 || gen->opcode == 692 || gen->opcode == 953 || gen->opcode == 954) return 0;
    if (gen->opcode == 696) {
        // Flush-to-zero with all SSE exceptions masked, through the stack.
        static const std::uint8_t kMxcsr[19] = {0x50, 0x50, 0x0f, 0xae, 0x1c, 0x24, 0x58, 0x0d, 0x80, 0x9f,
                                                0x00, 0x00, 0x50, 0x0f, 0xae, 0x14, 0x24, 0x58, 0x58};
        if (emitter == measure_instruction) return 19;
        if (emitter == encode_instruction) {
            obj_append_bytes(sect::kText, kMxcsr, 19, 1);
            procedure_byte_count() += 19;
        }
        return 0;
    }
    const Pattern* p = select_pattern(gen, short_branch);
    if (!p) unknown_gencode(gen);
    std::uint8_t flags_a = gen->extra ? gen->extra->bytes[0] : 0;
    std::uint8_t flags_pop = flags_b(gen);
    int count = il::operand_count(gen->opcode);
    int bytes = 0;
    if (p->routine) bytes += p->routine(gen, emitter);
    for (int s = 0; s < p->step_count; ++s) {
        const PatternStep& step = p->steps[s];
        if (step.count > 3) {
            std::fprintf(il::error_stream(), "coa: too many operands\n");
            il::report_internal_error(0x8a060f);
        }
        int code = respell_step(step.code, flags_a, flags_pop);
        int size_class = short_branch ? size::kByte : step.size_class;
        if (size_class == 0 && step.count > 0) {
            int k = step.positions[0];
            const il::Record* first = k <= count ? gen_operand(gen, k) : nullptr;
            if (k > 3) {
                size_class = address_register_size();
            } else if (first && first->kind != il::kind::kVtd) {
                int type = first->type;
                if (first->kind == il::kind::kCtd && !type && static_cast<const il::Ctd*>(first)->first)
                    type = static_cast<const il::Ctd*>(first)->first->type;
                size_class = size_class_of_type(type);
            }
        }
        MachineOperand ops[3];
        for (int i = 0; i < step.count; ++i) {
            ops[i] = machine_operand_of(gen, step.positions[i]);
            if (code == ins::kCall) ops[i].offset_mark = false;
        }
        int n = step.count;
        // Byte steps (the set forms) name their operands at byte size.
        if (step.size_class == size::kByte)
            for (int i = 0; i < n; ++i)
                if (ops[i].type == opnd::kRegister || ops[i].type == opnd::kMemory) ops[i].size_class = size::kByte;
        // A shift count held in a register is cl.
        if (is_shift(code) && n == 2 && ops[1].type == opnd::kRegister) ops[1].size_class = size::kByte;
        // A move of a wider register into a narrower place stores its low part.
        if (code == ins::kMov && n == 2 && ops[0].type == opnd::kMemory && ops[1].type == opnd::kRegister &&
            (size_class == size::kByte || size_class == size::kWord) && ops[1].size_class == size::kDword)
            ops[1].size_class = size_class;
        // x87 memory compares have no unordered form.
        if (n == 1 && ops[0].type == opnd::kMemory) {
            if (code == ins::kFucom) code = ins::kFcom;
            else if (code == ins::kFucomp) code = ins::kFcomp;
        }
        // The double-popping compares name no operands.
        if (code == ins::kFcompp || code == ins::kFucompp) n = 0;
        // Extended memory operands of x87 loads and stores.
        if ((code == ins::kFld || code == ins::kFst || code == ins::kFstp) && n == 1 && ops[0].type == opnd::kMemory &&
            ops[0].size_class == size::kExtended)
            size_class = size::kExtended;
        if (n == 1 && ops[0].type == opnd::kMemory && (ops[0].size_class == size::kWord || ops[0].size_class == size::kDword))
            code = respell_integer_memory(code);
        if (n == 2 && code == ins::kXor && size_class == 0) size_class = ops[0].size_class;
        bytes += emitter(code, size_class, n > 0 ? &ops[0] : nullptr, n > 1 ? &ops[1] : nullptr,
                         n > 2 ? &ops[2] : nullptr);
    }
    write_gen_comments(gen);
    return bytes;
}

}  // namespace rzq::back
