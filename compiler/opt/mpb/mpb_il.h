// MPB's view of the machine-level IL: the opcode attribute table, operand
// tests, the recount of temporaries' uses and the small gen builders.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/variables.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

namespace mop {
inline constexpr int kLoad = 513, kStore = 514, kAddr = 517, kMove = 520, kAdd = 521, kSub = 522,
                     kMult = 523, kDiv = 524, kSubwb = 527, kAddwc = 543, kSll = 544, kSrl = 545,
                     kSra = 548, kConv = 555, kTrans = 558, kAnd = 560, kOr = 561, kExor = 562,
                     kNot = 563, kLcmp = 589, kCall = 608, kCmp = 641, kReturn = 650,
                     kBltucc = 656, kBgtucc = 659, kGoto = 664, kJmp = 666, kBltcc = 672, kBeqcc = 674,
                     kBnecc = 677, kSid = 688, kEfu = 689, kNoopt = 692, kCont = 693, kAsm = 696, kPush = 697,
                     kCvload = 701, kCvstore = 702, kCcmp = 705, kUmin = 730, kVload = 769,
                     kVstore = 770, kVcallpe = 864;
}

// Operand kinds of the machine-level IL.
namespace mkind {
inline constexpr std::uint8_t kConstant = il::kind::kCnt;
inline constexpr std::uint8_t kRegister = il::kind::kPrg;
inline constexpr std::uint8_t kTemp = il::kind::kStd;
inline constexpr std::uint8_t kPair = il::kind::kCtd;
inline constexpr std::uint8_t kArgList = il::kind::kAad;
inline constexpr std::uint8_t kOperandList = 113;
inline constexpr std::uint8_t kAddrConstant = il::kind::kAdc;
}

// Std::flags2: a temporary that keeps its register (not replaced by propagation).
inline constexpr std::uint8_t kTempFixed = 0x40;

// Columns of mpb_opcode_attributes.
namespace mpb_col {
inline constexpr int kRewrite = 0, kLicm = 1, kDead = 2, kFold = 3, kBlockOpt = 4, kFinal = 5,
                     kCheck = 6;
}
extern const std::uint8_t (&mpb_opcode_attributes)[256][7];
// Vector and machine-independent forms, which every MPB dispatch passes over.
bool mpb_passes_over(int opcode);
// A column of the opcode's row (0 for opcodes outside the table).
int mpb_attribute(int opcode, int column);

// Stores, push and return read their first operand; other gens write it.
bool mpb_first_operand_is_source(int opcode);
bool is_int_or_logical_type(int type);
bool is_eight_byte_integer(int type);  // INTEGER(8), unsigned 8-byte, LOGICAL(8)
bool fits_signed_imm32(const il::Cnt* constant);
bool fits_unsigned_imm32(const il::Cnt* constant);
bool is_constant(const il::Record* r);
bool is_register_or_temp(const il::Record* r);  // PRG or STD

void MPB_recount_gen_uses(il::Gen* gen);
void MPB_recount_unit_uses(il::Pud* unit);
void MPB_recount_temp_uses(il::Pud* unit);

il::Gen* MPB_new_gen(il::Gen* position, bool before, int opcode);
il::Std* MPB_load_into_temp(il::Gen* gen, il::Record* operand);
il::Std* MPB_convert_into_temp(il::Gen* gen, il::Record* operand);
il::Gen* MPB_move_into(il::Gen* gen, il::Record* destination, il::Record* source, bool before);
il::Gen* MPB_next_real_gen(il::Gen* gen);
void MPB_relink_gen(il::Gen* gen, il::Gen* position);
// The gen turned into cont: its operands are dropped.
void MPB_make_cont(il::Gen* gen);

inline il::Gen* as_gen(il::Record* r) {
    return r && r->kind == il::kind::kGen ? static_cast<il::Gen*>(r) : nullptr;
}

}  // namespace rzq::opt
