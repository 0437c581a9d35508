#include "back/gen_patterns.h"

#include <cstdio>
#include <cstring>

#include "back/coff_writer.h"
#include "back/encoder.h"
#include "back/linker_names.h"
#include "back/patterns.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/variables.h"

namespace rzq::back {

namespace {

namespace group {
inline constexpr int kLoad = 1, kAdd = 3, kSub = 4, kOr = 7, kXor = 8, kAnd = 9, kBne = 15, kBeq = 16,
                     kBlt = 17, kBgt = 18, kBle = 19, kBge = 20, kPush = 26, kPop = 27, kReturn = 28,
                     kCall = 37, kGoto = 39, kMove = 41, kNot = 10, kMul = 12, kBltu = 21, kBgtu = 22,
                     kBleu = 23, kBgeu = 24, kSra = 29, kSrl = 30, kSll = 31, kRor = 32, kRol = 33, kRcr = 34,
                     kRcl = 35, kDivmod = 50, kCdq = 51;
}  // namespace group

#define STEP(code, size, n, a, b) {code, size, n, {a, b, 0}}

// Instruction codes not named in the shared list.
inline constexpr int kDivCode = 139, kSarCode = 403, kShrCode = 405, kShlCode = 404, kRorCode = 350,
                     kRolCode = 349, kRcrCode = 348, kRclCode = 347, kFldl2t = 177, kFldl2e = 178, kFldpi = 179,
                     kFldlg2 = 180, kFldln2 = 181;

// Shift and rotate forms: register by a constant count.
#define SHIFT(g, c, name) {g, -1, "r1i", {STEP(c, 0, 2, 1, 3)}, 1, name "_R"}

// Integer forms of the two-operand arithmetic groups.
#define ARITH(g, c, name)                                                                           \
    {g, -1, "r1r", {STEP(c, 0, 2, 1, 3)}, 1, name "_RR"}, {g, -1, "r1i", {STEP(c, 0, 2, 1, 3)}, 1, name "_RI"}, \
        {g, -1, "rr1", {STEP(c, 0, 2, 1, 2)}, 1, name "_RR"}

const Pattern kPatterns[] = {
    {group::kLoad, -1, "ri", {STEP(ins::kMov, 0, 2, 1, 2)}, 1, "MOV"},
    {group::kLoad, -1, "rr", {STEP(ins::kMov, 0, 2, 1, 2)}, 1, "MOV"},
    ARITH(group::kAdd, ins::kAdd, "ADD"),
    ARITH(group::kSub, ins::kSub, "SUB"),
    ARITH(group::kOr, ins::kOr, "OR"),
    ARITH(group::kXor, ins::kXor, "XOR"),
    ARITH(group::kAnd, ins::kAnd, "AND"),
    {group::kBne, 0, "ar", {STEP(ins::kJne, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBeq, 0, "ar", {STEP(ins::kJe, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBlt, 0, "ar", {STEP(ins::kJl, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBgt, 0, "ar", {STEP(ins::kJg, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBle, 0, "ar", {STEP(ins::kJle, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBge, 0, "ar", {STEP(ins::kJge, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kPush, 0, "i", {STEP(ins::kPush, 4, 1, 1, 0)}, 1, "PUSH_I"},
    {group::kPush, 0, "r", {STEP(ins::kPush, 4, 1, 1, 0)}, 1, "PUSH_R"},
    {group::kPop, 0, "r", {STEP(ins::kPop, 4, 1, 1, 0)}, 1, "POP_R"},
    {group::kReturn, 0, "-", {STEP(ins::kRet, 0, 0, 0, 0)}, 1, "RET"},
    {group::kCall, 0, "-f(", {STEP(ins::kCall, 4, 1, 2, 0)}, 1, "CALL"},
    {group::kCall, 0, "-r(", {STEP(ins::kCall, 4, 1, 2, 0)}, 1, "CALL"},
    {group::kGoto, 0, "a", {STEP(ins::kJmp, 4, 1, 1, 0)}, 1, "JMP"},
    {group::kMove, -1, "rr", {STEP(ins::kMov, 0, 2, 1, 2)}, 1, "MOV"},
    {group::kMove, -1, "ri", {STEP(ins::kMov, 0, 2, 1, 2)}, 1, "MOV"},
    {group::kLoad, il::type::kR4, "Fi", {}, 0, "FLD"},
    {group::kLoad, il::type::kR8, "Fi", {}, 0, "FLD"},
    {group::kMove, il::type::kR4, "Fi", {}, 0, "FLD"},
    {group::kMove, il::type::kR8, "Fi", {}, 0, "FLD"},
    {group::kNot, -1, "r1", {STEP(ins::kNot, 0, 1, 1, 0)}, 1, "MOV"},
    {group::kMul, -1, "r1r", {STEP(ins::kImul, 0, 2, 1, 3)}, 1, "IMUL_R"},
    {group::kMul, -1, "rr1", {STEP(ins::kImul, 0, 2, 1, 2)}, 1, "IMUL_R"},
    {group::kMul, -1, "rri", {{ins::kImul, 0, 3, {1, 2, 3}}}, 1, "IMUL_R"},
    {group::kBltu, 0, "ar", {STEP(ins::kJb, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBgtu, 0, "ar", {STEP(ins::kJa, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBleu, 0, "ar", {STEP(ins::kJbe, 4, 1, 1, 0)}, 1, "JCC"},
    {group::kBgeu, 0, "ar", {STEP(ins::kJae, 4, 1, 1, 0)}, 1, "JCC"},
    SHIFT(group::kSra, kSarCode, "SAR"),
    SHIFT(group::kSrl, kShrCode, "SHR"),
    SHIFT(group::kSll, kShlCode, "SHL"),
    SHIFT(group::kRor, kRorCode, "ROR"),
    SHIFT(group::kRol, kRolCode, "ROL"),
    SHIFT(group::kRcr, kRcrCode, "RCR"),
    SHIFT(group::kRcl, kRclCode, "RCL"),
    {group::kDivmod, -2, "Crr", {STEP(ins::kIdiv, 0, 1, 3, 0)}, 1, "MIX_ICC"},
    {group::kDivmod, -3, "Crr", {STEP(kDivCode, 0, 1, 3, 0)}, 1, "MIX_ICC"},
    {group::kCdq, 0, "--", {}, 0, "MIX_ICC"},
};

bool is_floating(int type) {
    return type == il::type::kR4 || type == il::type::kR8 || type == il::type::kR16 || type == il::type::kR10;
}

int group_of(const il::Gen* g) {
    bool floating = is_floating(g->type);
    switch (g->opcode) {
    case 513: return group::kLoad;
    case 520: return group::kMove;
    case 521: return floating ? 53 : group::kAdd;
    case 522: return floating ? 54 : group::kSub;
    case 560: return group::kAnd;
    case 561: return group::kOr;
    case 562: return group::kXor;
    case 608: return group::kCall;
    case 650: return group::kReturn;
    case 664: case 666: return group::kGoto;
    case 672: return group::kBlt;
    case 673: return group::kBle;
    case 674: return group::kBeq;
    case 675: return group::kBge;
    case 676: return group::kBgt;
    case 677: return group::kBne;
    case 523: return floating ? 56 : group::kMul;
    case 526: return group::kDivmod;
    case 544: return group::kSll;
    case 545: return group::kSrl;
    case 548: return group::kSra;
    case 563: return group::kNot;
    case 578: return group::kCdq;
    case 656: return group::kBltu;
    case 657: return group::kBleu;
    case 658: return group::kBgeu;
    case 659: return group::kBgtu;
    case 694: return group::kRcr;
    case 695: return group::kRcl;
    case 699: return group::kRor;
    case 700: return group::kRol;
    case 697: return group::kPush;
    case 698: return group::kPop;
    default: break;
    }
    std::fprintf(il::error_stream(), "coa: unknown gencode 0x%x\n", static_cast<unsigned>(g->opcode));
    il::report_internal_error(0x8a01e2);
}

bool type_fits(int condition, int type) {
    using namespace il::type;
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

bool is_register(const il::Record* r) { return r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd); }

bool letter_fits(char letter, const char* letters, const il::Record* r, int depth = 0) {
    using namespace il::kind;
    switch (letter) {
    case '-': case '#': return true;
    case '(': return !r || r->kind == kAad;
    case '0': return !r;
    case '1': case '2': return depth == 0 && letter_fits(letters[letter - '1'], letters, r, 1);
    case 'i': return r && r->kind == kCnt;
    case 'r': case 'o': case 'F': case 'R': return is_register(r);
    case 'a': return r && (r->kind == kPud || r->kind == kErd || r->kind == kInd || r->kind == kLbd || r->kind == kOud);
    case 'f': return r && (r->kind == kPud || r->kind == kErd || r->kind == kInd || r->kind == kLbd);
    case 'v': return r && r->kind == kVtd;
    case 'C': return r && r->kind == kCtd;
    case 'E': return r && r->kind == kSed;
    default: break;
    }
    std::fprintf(il::error_stream(), "coa: unknown pat %c\n", letter);
    il::report_internal_error(0x8a0364);
}

// Sign extension (cbw, cwd, cdq) or zeroing of edx before a divide.
int extend_before_divide(const il::Gen* gen, InstructionEmitter emitter) {
    using namespace il::type;
    int type = matching_type(gen->type, false);
    if (il::type_in_class(type, il::type_class::kUnsigned)) {
        MachineOperand edx = reg_operand(reg::kEdx, address_register_size());
        return emitter(ins::kXor, address_register_size(), &edx, &edx, nullptr);
    }
    int code = type == kI1 ? ins::kCbw : type == kI2 ? ins::kCwd : type == kI4 ? ins::kCdq : 0;
    if (!code) {
        std::fprintf(il::error_stream(), "coa: unknown extend ax code\n");
        il::report_internal_error(0x8a03b3);
    }
    return emitter(code, 0, nullptr, nullptr, nullptr);
}

// A floating constant into an x87 register: one of the load-constant forms.
int load_floating_constant(const il::Gen* gen, InstructionEmitter emitter) {
    const auto* c = static_cast<const il::Cnt*>(const_cast<il::Gen*>(gen)->operand(2));
    struct Known { std::uint32_t r4; std::uint64_t r8; int code; };
    static const Known kKnown[] = {
        {0x00000000u, 0x0000000000000000ull, ins::kFldz}, {0x3f800000u, 0x3ff0000000000000ull, ins::kFld1},
        {0x40549a78u, 0x400a934f0979a371ull, kFldl2t},    {0x3fb8aa3bu, 0x3ff71547652b82feull, kFldl2e},
        {0x40490fdbu, 0x400921fb54442d18ull, kFldpi},     {0x3e9a209bu, 0x3fd34413509f79ffull, kFldlg2},
        {0x3f317218u, 0x3fe62e42fefa39efull, kFldln2}};
    bool r4 = c->type == il::type::kR4;
    if (!r4 && c->type != il::type::kR8) {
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

}  // namespace

int primary_register(const il::Gen* gen, int k) {
    if (!gen->extra) return 0;
    return static_cast<std::int16_t>(const_cast<il::Hdi*>(gen->extra)->words()[k - 1] & 0xffff);
}

int secondary_register(const il::Gen* gen, int k) {
    if (!gen->extra) return 0;
    return static_cast<std::int16_t>(const_cast<il::Hdi*>(gen->extra)->words()[k - 1] >> 16);
}

void set_registers(il::Gen* gen, int k, int primary, int secondary) {
    gen->extra->words()[k - 1] = static_cast<std::uint16_t>(primary) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(secondary)) << 16;
}

MachineOperand machine_operand_of(const il::Gen* gen, int k, int byte_offset, int type_override) {
    const il::Record* r = const_cast<il::Gen*>(gen)->operand(k);
    if (!r) return MachineOperand{};
    int type = type_override ? type_override : r->type;
    switch (r->kind) {
    case il::kind::kPrg: case il::kind::kStd: case il::kind::kCtd: {
        int primary = primary_register(gen, k);
        if (is_floating(type)) return st_operand(primary == reg::kSt0 ? 0 : primary - reg::kSt0);
        return reg_operand(primary, size_class_of_type(type));
    }
    case il::kind::kVtd: return reg_operand(primary_register(gen, k), size::kDword);
    case il::kind::kCnt: {
        const auto* c = static_cast<const il::Cnt*>(r);
        MachineOperand o = imm_operand(static_cast<int>(c->word(byte_offset == 4 ? 1 : 0)));
        return o;
    }
    case il::kind::kOud: return label_operand(static_cast<int>(static_cast<const il::Oud*>(r)->label_id));
    case il::kind::kLbd: {
        static std::string name;
        name = obe_spell_service(static_cast<std::int16_t>(static_cast<const il::Lbd*>(r)->key), nullptr);
        return symbol_operand(name.c_str());
    }
    case il::kind::kInd: {
        static std::string name;
        name = OBE_FSpellValue(static_cast<int>(static_cast<const il::Ind*>(r)->key), nullptr);
        return symbol_operand(name.c_str());
    }
    case il::kind::kVar:
        std::fprintf(il::error_stream(), "unknown pat of conv\n");
        il::report_internal_error(0x8a03e0);
    default: break;
    }
    il::report_internal_error(0x8a0001);
}

const Pattern* select_pattern(const il::Gen* gen, bool short_branch) {
    int g = group_of(gen);
    int type = matching_type(gen->type, short_branch);
    int count = il::operand_count(gen->opcode);
    for (const Pattern& p : kPatterns) {
        if (p.group != g || !type_fits(p.type_condition, type)) continue;
        bool ok = true;
        std::size_t n = std::strlen(p.letters);
        if (static_cast<int>(n) > count) continue;
        for (int k = 1; k <= count && ok; ++k) {
            const il::Record* r = const_cast<il::Gen*>(gen)->operand(k);
            char letter = k <= static_cast<int>(n) ? p.letters[k - 1] : '\0';
            if (!r) {
                if (letter == '\0') break;
                ok = letter == '-' || letter == '(' || letter == '0';
            } else {
                ok = letter != '\0' && letter_fits(letter, p.letters, r);
            }
        }
        if (ok) return &p;
    }
    return nullptr;
}

const char* pattern_mi_code(const il::Gen* gen) {
    if (il::opcode_property_table[static_cast<std::size_t>(gen->opcode)].flags & il::opflag::kMarker) return nullptr;
    const Pattern* p = select_pattern(gen);
    return p ? p->mi_code : nullptr;
}

int emit_gen(const il::Gen* gen, InstructionEmitter emitter, bool short_branch) {
    if (il::opcode_property_table[static_cast<std::size_t>(gen->opcode)].flags & il::opflag::kMarker) return 0;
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
    if (!p) {
        std::fprintf(il::error_stream(), "coa: unknown gencode 0x%x\n", static_cast<unsigned>(gen->opcode));
        il::report_internal_error(0x8a01e2);
    }
    std::uint8_t flags_a = gen->extra ? gen->extra->bytes[0] : 0;
    std::uint8_t flags_b = gen->extra ? gen->extra->bytes[1] : 0;
    int bytes = 0;
    if (p->group == group::kCdq || p->group == group::kDivmod) bytes += extend_before_divide(gen, emitter);
    if ((p->group == group::kLoad || p->group == group::kMove) && is_floating(gen->type))
        return load_floating_constant(gen, emitter);
    for (int s = 0; s < p->step_count; ++s) {
        const PatternStep& step = p->steps[s];
        int code = respell_step(step.code, flags_a, flags_b);
        MachineOperand ops[3];
        for (int i = 0; i < step.count; ++i) {
            ops[i] = machine_operand_of(gen, step.positions[i]);
            if (code == ins::kCall) ops[i].offset_mark = false;
        }
        int size_class = short_branch ? size::kByte : step.size_class;
        if (size_class == 0 && step.count > 0) {
            const il::Record* first = const_cast<il::Gen*>(gen)->operand(step.positions[0]);
            size_class = first && first->type ? size_class_of_type(first->type) : size_class_of_type(gen->type);
        }
        if (step.count == 1 && (ops[0].size_class == 3 || ops[0].size_class == 4) && ops[0].type == opnd::kMemory)
            code = respell_integer_memory(code);
        bytes += emitter(code, size_class, step.count > 0 ? &ops[0] : nullptr, step.count > 1 ? &ops[1] : nullptr,
                         step.count > 2 ? &ops[2] : nullptr);
    }
    return bytes;
}

}  // namespace rzq::back
