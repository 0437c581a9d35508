#include "back/machine_operand.h"

#include <cstdio>
#include <cstdlib>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/records.h"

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
        std::abort();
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

const char* mnemonic(int code) {
    if (code < kFirstInstruction || code >= kFirstInstruction + kInstructionCount) return "?";
    return kMnemonics[code - kFirstInstruction];
}

}  // namespace rzq::back
