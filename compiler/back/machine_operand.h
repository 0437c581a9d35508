// Machine operands: register numbers and descriptors, size classes, and the
// operand form that both instruction emitters (text and machine code) take.
#pragma once

#include <cstdint>
#include <string>

#include "back/runtime_tables.h"
#include "il/operations.h"
#include "il/records.h"

namespace rzq::il {
struct Record;
}

namespace rzq::back {

// Machine instruction codes used by code output (see kMnemonics).
namespace ins {
inline constexpr int kAdd = 105;
inline constexpr int kAnd = 106;
inline constexpr int kCall = 116;
inline constexpr int kCdq = 119;
inline constexpr int kCmp = 127;
inline constexpr int kDec = 138;
inline constexpr int kFadd = 143;
inline constexpr int kFaddp = 144;
inline constexpr int kFcom = 151;
inline constexpr int kFcomp = 152;
inline constexpr int kFcompp = 153;
inline constexpr int kFild = 169;
inline constexpr int kFistp = 174;
inline constexpr int kFld = 175;
inline constexpr int kFldz = 182;
inline constexpr int kFld1 = 176;
inline constexpr int kFmul = 185;
inline constexpr int kFst = 201;
inline constexpr int kFstp = 202;
inline constexpr int kFsub = 209;
inline constexpr int kFsubp = 210;
inline constexpr int kFsubr = 212;
inline constexpr int kFsubrp = 213;
inline constexpr int kFdiv = 160;
inline constexpr int kFdivr = 163;
inline constexpr int kFxch = 221;
inline constexpr int kIdiv = 226;
inline constexpr int kImul = 227;
inline constexpr int kInc = 229;
inline constexpr int kJmp = 239;
inline constexpr int kJa = 240;
inline constexpr int kJae = 241;
inline constexpr int kJb = 242;
inline constexpr int kJbe = 243;
inline constexpr int kJe = 245;
inline constexpr int kJg = 246;
inline constexpr int kJge = 247;
inline constexpr int kJl = 248;
inline constexpr int kJle = 249;
inline constexpr int kJne = 254;
inline constexpr int kLea = 275;
inline constexpr int kLeave = 276;
inline constexpr int kMov = 293;
inline constexpr int kMovsx = 298;
inline constexpr int kMovzx = 299;
inline constexpr int kNeg = 301;
inline constexpr int kNop = 302;
inline constexpr int kNot = 303;
inline constexpr int kOr = 304;
inline constexpr int kPop = 310;
inline constexpr int kPush = 319;
inline constexpr int kRet = 345;
inline constexpr int kSub = 371;
inline constexpr int kTest = 406;
inline constexpr int kXor = 412;
inline constexpr int kMovss = 417;
inline constexpr int kAdc = 104;
inline constexpr int kSbb = 352;
inline constexpr int kShl = 404;
inline constexpr int kShr = 405;
inline constexpr int kSar = 403;
inline constexpr int kFmulp = 186;
inline constexpr int kFchs = 148;
inline constexpr int kFucom = 216;
inline constexpr int kFucomp = 217;
inline constexpr int kFucompp = 218;
inline constexpr int kFiadd = 145;
inline constexpr int kFicom = 167;
inline constexpr int kFicomp = 168;
inline constexpr int kFimul = 187;
inline constexpr int kFidiv = 162;
inline constexpr int kFisub = 211;
inline constexpr int kFidivr = 165;
inline constexpr int kFisubr = 214;
inline constexpr int kFist = 173;
inline constexpr int kFdivp = 161;
inline constexpr int kFdivrp = 164;
inline constexpr int kFcomi = 154;
inline constexpr int kFcomip = 155;
inline constexpr int kFucomi = 156;
inline constexpr int kFucomip = 157;
inline constexpr int kMovd = 518;
inline constexpr int kXchg = 414;
inline constexpr int kCbw = 117;
inline constexpr int kCwd = 133;
inline constexpr int kSete = 377;
inline constexpr int kComiss = 458;
inline constexpr int kComisd = 459;
inline constexpr int kUcomiss = 460;
inline constexpr int kUcomisd = 461;
inline constexpr int kFdecstp = 159;
inline constexpr int kFincstp = 170;
inline constexpr int kBt = 112;
inline constexpr int kBtr = 114;
inline constexpr int kBts = 115;
inline constexpr int kDiv = 139;
inline constexpr int kFabs = 142;
inline constexpr int kFcos = 158;
inline constexpr int kFcmove = 554;
inline constexpr int kFcmovb = 555;
inline constexpr int kFcmovbe = 556;
inline constexpr int kFcmovnb = 558;
inline constexpr int kFcmovne = 559;
inline constexpr int kFcmovnbe = 560;
inline constexpr int kFldcw = 183;
inline constexpr int kFnstcw = 204;
inline constexpr int kFnstsw = 208;
inline constexpr int kFpatan = 189;
inline constexpr int kFprem = 190;
inline constexpr int kFprem1 = 191;
inline constexpr int kFptan = 192;
inline constexpr int kFrndint = 193;
inline constexpr int kFscale = 197;
inline constexpr int kFsin = 198;
inline constexpr int kFsincos = 199;
inline constexpr int kFsqrt = 200;
inline constexpr int kFtst = 215;
inline constexpr int kFxtract = 222;
inline constexpr int kFyl2x = 223;
inline constexpr int kFyl2xp1 = 224;
inline constexpr int kF2xm1 = 141;
inline constexpr int kFldl2t = 177;
inline constexpr int kFldl2e = 178;
inline constexpr int kFldpi = 179;
inline constexpr int kFldlg2 = 180;
inline constexpr int kFldln2 = 181;
inline constexpr int kJp = 264;
inline constexpr int kMul = 300;
inline constexpr int kRcl = 347;
inline constexpr int kRcr = 348;
inline constexpr int kRol = 349;
inline constexpr int kRor = 350;
inline constexpr int kSahf = 351;
inline constexpr int kSeta = 372;
inline constexpr int kSetae = 373;
inline constexpr int kSetb = 374;
inline constexpr int kSetbe = 375;
inline constexpr int kSetg = 378;
inline constexpr int kSetge = 379;
inline constexpr int kSetl = 380;
inline constexpr int kSetle = 381;
inline constexpr int kSetne = 387;
inline constexpr int kXadd = 413;
inline constexpr int kPrefetcht0 = 315;
inline constexpr int kPrefetcht1 = 316;
inline constexpr int kPrefetcht2 = 317;
inline constexpr int kPrefetchnta = 318;
inline constexpr int kRepStosb = 330;
inline constexpr int kRepStosw = 331;
inline constexpr int kRepStosd = 332;
inline constexpr int kRepMovs = 325;
inline constexpr int kRepMovsb = 326;
inline constexpr int kRepMovsw = 327;
inline constexpr int kRepMovsd = 328;
inline constexpr int kRepeCmpsb = 334;
inline constexpr int kRepeCmpsw = 335;
inline constexpr int kRepeCmpsd = 336;
inline constexpr int kRepneScasb = 342;
inline constexpr int kCmova = 534;
inline constexpr int kCmovae = 535;
inline constexpr int kCmovb = 536;
inline constexpr int kCmovbe = 537;
inline constexpr int kCmove = 539;
inline constexpr int kCmovg = 540;
inline constexpr int kCmovge = 541;
inline constexpr int kCmovl = 542;
inline constexpr int kCmovle = 543;
inline constexpr int kCmovne = 549;
inline constexpr int kCltd = 125;
inline constexpr int kCqto = 126;
}  // namespace ins

// Register numbers.
namespace reg {
inline constexpr int kNone = -1;
inline constexpr int kEax = 0, kEcx = 1, kEdx = 2, kEbx = 3, kEsp = 4, kEbp = 5, kEsi = 6, kEdi = 7;
inline constexpr int kXmm0 = 16;
inline constexpr int kSt0 = 32;
}  // namespace reg

// Size classes.
namespace size {
inline constexpr int kNone = 0, kByte = 2, kWord = 3, kDword = 4, kQword = 5, kFromFirst = 7,
                     kReal4 = 8, kReal8 = 9, kExtended = 11;
}  // namespace size

// Machine operand types.
namespace opnd {
inline constexpr std::uint32_t kNone = 0, kRegister = 1, kMemory = 5, kImmediate = 6, kImmediate16 = 7,
                               kImmediate8 = 8, kStI = 14, kSt = 15, kAccumulator = 16, kLabel = 44,
                               kSymbol = 45, kSse = 55;
}  // namespace opnd

struct RegisterDescriptor {
    std::uint32_t type;   // 1 general, 55 SSE
    int size_class;       // 2-5
    int identity;
    int hardware;         // 0-7 (8-15 for r8-r15)
    int number;           // the register number it belongs to
    const char* name;
};

// Size class of a value type code; internal error 0x8a00c1 for a type without one.
int size_class_of_type(int type);
// Descriptor of register number `number` (0-23) in the column of the size class.
const RegisterDescriptor& register_descriptor(int size_class, int number);
int address_register_size();

struct MachineOperand {
    std::uint32_t type = opnd::kNone;
    int size_class = 0;
    int value = 0;    // register number (registers), immediate, scale exponent, label number
    int number = 0;   // displacement (memory, symbol address)
    int index = reg::kNone;  // memory: index register number
    int base = reg::kNone;   // memory: base register number
    const char* symbol = nullptr;
    bool offset_mark = false;
    bool fs = false;
};

// Operand makers for hand-built code.
MachineOperand reg_operand(int number, int size_class = size::kDword);
MachineOperand imm_operand(int value);
MachineOperand mem_operand(int base, int displacement, int size_class = size::kDword, int index = reg::kNone,
                           int scale = 0, const char* symbol = nullptr);
MachineOperand label_operand(int label);
MachineOperand symbol_operand(const char* name, int offset = 0, bool offset_mark = false);
MachineOperand st_operand(int position);  // 0: st

// The instruction emitter: (code, size class, operands) -> bytes emitted.
using InstructionEmitter = int (*)(int code, int size_class, const MachineOperand* op1,
                                   const MachineOperand* op2, const MachineOperand* op3);

const char* mnemonic(int code);

// REAL(4), REAL(8), REAL(10) and REAL(16): the types x87 and SSE registers hold.
inline bool is_floating(int type) { return il::type_in_class(type, il::type_class::kReal); }
// The byte size of a value type, 0 for none.
inline int type_size(int type) { return il::is_type_code(type) ? il::type_property_table[type].size : 0; }

// Gen operand k (1-based), or null.
inline const il::Record* gen_operand(const il::Gen* gen, int k) { return gen->operands()[k - 1]; }
// Operand kinds the patterns tell apart (null is none of them).
inline bool is_register_value(const il::Record* r) {
    return r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd);
}
inline bool is_storage_reference(const il::Record* r) {
    return r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd);
}
inline bool is_vector_register(const il::Record* r) { return r && r->kind == il::kind::kVtd; }

// The static symbol of a storage reference's base, an address constant's
// object or a symbol operand; `offset` receives the offset within it.
std::string static_symbol_name(const il::Record* symbol, std::int32_t* offset = nullptr);

}  // namespace rzq::back
