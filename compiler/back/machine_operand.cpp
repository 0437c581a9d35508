#include "back/machine_operand.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "back/data_emitter.h"
#include "back/gen_patterns.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "platform/platform.h"

namespace rzq::back {

int size_class_of_type(int type) {
    using namespace il::type;
    switch (type) {
    case kNone: case kC8: case kC16: case kC32: case kStruct: case kNchar: case kBin: case kOctal:
    case kHexa: case kUnion:
        return size::kNone;
    case kI1: case kU1: case kL1: case kChar: return size::kByte;
    case kI2: case kU2: case kL2: return size::kWord;
    case kI4: case kU4: case kL4: case kCc: return size::kDword;
    case kI8: case kU8: case kL8: return size::kQword;
    case kR4: return size::kReal4;
    case kR8: return size::kReal8;
    case kR16: case kR10: return size::kExtended;
    default: break;
    }
    std::fprintf(il::error_stream(), "fatal: unknown mtype 0x%x\n", static_cast<unsigned>(type));
    il::report_internal_error(0x8a00c1);
}

namespace {

const char* const kGeneralNames[4][8] = {
    {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"},
    {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"},
    {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"},
    {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi"},
};
// Register identities of the classic registers by column and number.
const int kIdentity[4][8] = {
    {1, 9, 13, 5, 2, 10, 14, 6},
    {3, 11, 15, 7, 17, 18, 19, 20},
    {4, 12, 16, 8, 21, 22, 23, 24},
    {25, 27, 28, 26, 29, 30, 31, 32},
};
const char* const kExtraNames[4][8] = {
    {"r8b", "r9b", "r10b", "r11b", "r12b", "r13b", "r14b", "r15b"},
    {"r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w"},
    {"r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d"},
    {"r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15"},
};
const char* const kXmmNames[8] = {"xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7"};

struct DescriptorTable {
    RegisterDescriptor d[24][4];
    DescriptorTable() {
        for (int c = 0; c < 4; ++c) {
            for (int n = 0; n < 8; ++n) {
                int owner = (c == 0 && n >= 4) ? n - 4 : n;
                d[n][c] = {opnd::kRegister, c + 2, kIdentity[c][n], n, owner, kGeneralNames[c][n]};
                d[n + 8][c] = {opnd::kRegister, c + 2, 33 + 8 * c + n, n + 8, n + 8, kExtraNames[c][n]};
                d[n + 16][c] = {opnd::kSse, c + 2, 65 + 8 * c + n, n, n + 16, kXmmNames[n]};
            }
        }
    }
};

}  // namespace

const RegisterDescriptor& register_descriptor(int size_class, int number) {
    static const DescriptorTable table;
    int column;
    switch (size_class) {
    case size::kByte: column = 0; break;
    case size::kWord: column = 1; break;
    case size::kDword: case size::kReal4: column = 2; break;
    case size::kQword: case size::kReal8: column = 3; break;
    default:
        std::fprintf(il::error_stream(), "i86: unknown mode 0x%x", static_cast<unsigned>(size_class));
        std::fflush(il::error_stream());
        platform::exit_process(3);
    }
    if (number < 0 || number > 23) {
        std::fprintf(il::error_stream(), "cob: invalid register value\n");
        il::report_internal_error(0x8a0333);
    }
    return table.d[number][column];
}

int address_register_size() { return il::address_width() == 64 ? size::kQword : size::kDword; }

MachineOperand reg_operand(int number, int size_class) {
    MachineOperand o;
    o.type = number >= reg::kXmm0 && number < reg::kXmm0 + 8 ? opnd::kSse : opnd::kRegister;
    o.size_class = size_class;
    o.value = number;
    return o;
}

MachineOperand imm_operand(int value) {
    MachineOperand o;
    o.type = opnd::kImmediate;
    o.value = value;
    return o;
}

MachineOperand mem_operand(int base, int displacement, int size_class, int index, int scale, const char* symbol) {
    MachineOperand o;
    o.type = opnd::kMemory;
    o.size_class = size_class;
    o.base = base;
    o.index = index;
    o.value = scale;
    o.number = displacement;
    o.symbol = symbol;
    // [esp + d]: the index-only form, encoded with the SIB byte of base esp.
    if (base == reg::kEsp && index == reg::kNone) {
        o.index = reg::kEsp;
        o.base = reg::kNone;
    }
    return o;
}

MachineOperand label_operand(int label) {
    MachineOperand o;
    o.type = opnd::kLabel;
    o.value = label;
    return o;
}

MachineOperand symbol_operand(const char* name, int offset, bool offset_mark) {
    MachineOperand o;
    o.type = opnd::kSymbol;
    o.symbol = (name && *name) ? name : "@unknown";
    o.number = offset;
    o.offset_mark = offset_mark;
    return o;
}

MachineOperand st_operand(int position) {
    MachineOperand o;
    o.type = position == 0 ? opnd::kSt : opnd::kStI;
    o.value = position;
    return o;
}

namespace {

// Names handed out in machine operands live until exit: a procedure's
// operands are encoded (and their relocations entered) long after they are
// made. One copy per distinct name; set nodes never move.
const char* keep_name(std::string name) {
    static std::unordered_set<std::string> names;
    return names.insert(std::move(name)).first->c_str();
}

// Movef* gens whose floating CTD operand 2 takes its secondary register.
bool reads_secondary_register(int opcode) { return (opcode >= 731 && opcode <= 738) || opcode == 743 || opcode == 744; }

// The general-register column check of a register operand.
void check_register_size(int size_class) {
    switch (size_class) {
    case size::kByte: case size::kWord: case size::kDword: case size::kQword: case size::kReal4: case size::kReal8:
        return;
    default:
        std::fprintf(il::error_stream(), "i86: unknown mode 0x%x", static_cast<unsigned>(size_class));
        std::fflush(il::error_stream());
        platform::exit_process(3);
    }
}

// The immediate word of a constant at a byte offset; words beyond a short
// constant's value extend it.
std::int32_t constant_word(const il::Cnt* c, int byte_offset) {
    int size = il::is_type_code(c->type) ? il::type_property_table[c->type].size : 4;
    if (byte_offset <= 0 || size <= 4) {
        if (byte_offset <= 0) return static_cast<std::int32_t>(c->word(0));
        bool negative = il::type_in_class(c->type, il::type_class::kSigned) &&
                        static_cast<std::int32_t>(c->word(0)) < 0;
        return negative ? -1 : 0;
    }
    return static_cast<std::int32_t>(c->word(byte_offset / 4));
}

}  // namespace

std::string static_symbol_name(const il::Record* r, std::int32_t* offset) {
    char buffer[4097];
    std::int32_t at = 0;
    int length = spell_symbol_reference(r, buffer, sizeof buffer, &at);
    if (offset) *offset = at;
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

int primary_register(const il::Gen* gen, int k) {
    if (!gen->extra) return 0;
    return static_cast<std::int16_t>(const_cast<il::Hdi*>(gen->extra)->words()[k - 1] & 0xffff);
}

int secondary_register(const il::Gen* gen, int k) {
    if (!gen->extra) return 0;
    return static_cast<std::int16_t>(const_cast<il::Hdi*>(gen->extra)->words()[k - 1] >> 16);
}

void set_registers(il::Gen* gen, int k, int primary, int secondary) {
    gen->extra->words()[k - 1] =
        static_cast<std::uint16_t>(primary) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(secondary)) << 16;
}

MachineOperand machine_operand_of(const il::Gen* gen, int k, int byte_offset, int type_override) {
    const il::Record* r = gen->operands()[k - 1];
    if (!r) return MachineOperand{};
    int type = type_override != il::type::kNone ? type_override : r->type;
    switch (r->kind) {
    case il::kind::kPud: case il::kind::kErd: case il::kind::kSed:
    case il::kind::kInd: case il::kind::kLbd:
        return symbol_operand(keep_name(static_symbol_name(r)));
    case il::kind::kVar: {
        const auto* v = static_cast<const il::Var*>(r);
        if (!(v->flag_byte & il::kVarByteFlagRegister)) {
            std::fprintf(il::error_stream(), "unknown pat of conv\n");
            il::report_internal_error(0x8a03e0);
        }
        int size_class = size_class_of_type(type);
        check_register_size(size_class);
        return reg_operand(primary_register(gen, k), size_class);
    }
    case il::kind::kCnt: return imm_operand(constant_word(static_cast<const il::Cnt*>(r), byte_offset));
    case il::kind::kPrg: case il::kind::kStd: case il::kind::kCtd: {
        int number = primary_register(gen, k);
        if (r->kind == il::kind::kCtd) {
            const auto* pair = static_cast<const il::Ctd*>(r);
            if (type == il::type::kNone && pair->first) type = pair->first->type;
            // The upper half of a register pair is its second register.
            if (byte_offset == 4 || (k == 2 && is_floating(type) && reads_secondary_register(gen->opcode)))
                number = secondary_register(gen, k);
        }
        if (is_floating(type)) return st_operand(number == reg::kSt0 ? 0 : number - reg::kSt0);
        int size_class = size_class_of_type(type);
        check_register_size(size_class);
        return reg_operand(number, size_class);
    }
    case il::kind::kVtd: {
        MachineOperand o = reg_operand(primary_register(gen, k), size::kDword);
        o.type = opnd::kSse;
        return o;
    }
    case il::kind::kOud: return label_operand(static_cast<int>(static_cast<const il::Oud*>(r)->label_id));
    case il::kind::kBxd: case il::kind::kAxd: {
        const auto* m = static_cast<const il::Lgs*>(r);
        MachineOperand o;
        o.type = opnd::kMemory;
        o.size_class = size_class_of_type(type);
        if (m->second) o.base = primary_register(gen, k);
        if (m->first) {
            o.index = secondary_register(gen, k);
        } else if (o.base == reg::kEsp) {
            // [esp + d]: the index-only form, encoded with the SIB byte of base esp.
            o.index = reg::kEsp;
            o.base = reg::kNone;
        }
        o.value = m->mode & 3;
        o.number = m->displacement + byte_offset;
        o.fs = (m->mode & 0x40) != 0;
        if (r->kind == il::kind::kAxd) {
            std::int32_t offset = 0;
            std::string name = static_symbol_name(r, &offset);
            o.symbol = keep_name(name.empty() ? "@unknown" : name);
            o.number += offset;
        }
        return o;
    }
    case il::kind::kAdc: {
        const auto* a = static_cast<const il::Adc*>(r);
        std::int32_t offset = 0;
        std::string name = static_symbol_name(a, &offset);
        return symbol_operand(keep_name(name), a->displacement + offset, true);
    }
    default: break;
    }
    il::report_internal_error(0x8a0001);
}

const char* mnemonic(int code) {
    if (code < kFirstInstruction || code >= kFirstInstruction + kInstructionCount) return "?";
    return kMnemonics[code - kFirstInstruction];
}

}  // namespace rzq::back
