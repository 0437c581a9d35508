// The IL emission interface of the lowering: instruction templates, the GEN
// emitter and its builders, operand records, and the block bookkeeping
// (SID, EFU, new blocks).
#pragma once

#include <cstdint>

#include "il/storage_refs.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

using il::Lgs;

// Opcodes the lowering names.
namespace opc {
inline constexpr int kLoad = 1, kStore = 2, kStrpr = 3, kMove = 8, kAdd = 9, kSub = 10, kMult = 11;
inline constexpr int kDprod = 20, kMax = 21, kMin = 22, kShftrl = 33, kShftra = 36, kExor = 50, kMovepr = 24, kConv = 43, kCmove = 64;
inline constexpr int kFence = 94, kCallpe = 96, kCallpi = 97, kCallpm = 98, kCalli = 99, kCalll = 100;
inline constexpr int kCalld = 101, kCallsyn = 102, kReturn = 138, kGoto = 152, kGotbl = 154;
inline constexpr int kBeq = 162, kSid = 176, kEfu = 177, kCont = 181;
inline constexpr int kVector = 256;
inline constexpr int kVload = 257, kVstore = 258, kVstrpr = 259, kVmove = 264, kVmovepr = 280;
inline constexpr int kVcmove = 320, kVcallpe = 352, kVcallpi = 353, kVcallpm = 354, kVcalli = 355, kVcalld = 357;
}  // namespace opc

// Flag bits of operand records (Lgs::flags).
namespace operand_flag {
inline constexpr std::uint16_t kWholeArray = il::lgs_flag::kWholeArray;
inline constexpr std::uint16_t kHasLength = il::lgs_flag::kFourthOperand;  // CHARACTER: the length
inline constexpr std::uint16_t kThroughAddress = 0x0008;
inline constexpr std::uint16_t kAggregate = 0x0010;     // COMPLEX or derived type, or a part of one
inline constexpr std::uint16_t kPointerLike = 0x0020;
inline constexpr std::uint16_t kArrayResult = 0x0040;
inline constexpr std::uint16_t kMatched = 0x0400;
}  // namespace operand_flag

// What a lowering routine fills for emit_il; cleared by emit_il after use.
struct IlTemplate {
    Record* link;
    std::uint8_t kind;
    std::uint16_t opcode;
    std::uint8_t type;   // 0: derived from the opcode
    std::uint32_t flags;
    Record* operand[6];  // operand[0] is operand 1, the result
};

Record* emit_il(IlTemplate& t);
Record* emit_il_load(int vector, Record* destination, Record* source, Record* vector_operand);
Record* emit_il_store(int vector, Record* destination, Record* source, Record* vector_operand);
// A move; a scalar one from or to a storage reference becomes a load or a
// store.
Record* emit_il_move(int vector, Record* destination, Record* source);
Record* emit_il_cmove(int vector, Record* destination, Record* source, Record* destination_strides,
                      Record* source_strides);
// Two-operand arithmetic on settled operands: no vector promotion, no
// precision store, no class marks.
Record* emit_il_binary(IlTemplate& t);

// An operand record (BXD, AXD, EXD) of the base, also stored through out.
Lgs* make_operand(Lgs** out, std::uint8_t kind, Record* base);
// The interned constant of the type whose value is at value.
Cnt* make_typed_constant(int type, int flags, const void* value);

// The product of the extents (count, then the operands).
Record* emit_extent_product(Record* const* extents, int count, int clamp);
// a + c - b * d, folded where the operands are constants.
Record* emit_il_mult_folded(Record* a, Record* b, Record* c, Record* d);

// Moves the operations first..last behind after, unless an operation between
// them defines in a loop a value that first..last uses; true when moved.
bool move_il_range(Gen* after, Gen* first, Gen* last);

// Unlinks the operation and answers its successor.
Gen* unlink_il_node(Gen* node);

// The GEN as the opcode table sizes it; its operand slots.
inline Record*& gen_operand(Gen* g, int i) { return g->operand(i); }

// Opcode properties used by the emitter.
bool opcode_has_value_result(int opcode);
bool opcode_is_commutative(int opcode);
int opcode_result_rule(int opcode);
int opcode_class(int opcode);

// ---- blocks ----------------------------------------------------------------------

// Makes the current block end with an EFU, which becomes the insertion point.
Gen* ensure_block_efu();
// Closes the current block and starts a new one after it; answers its SID.
Gen* fe3_start_block();
// Starts a new block when the last operation emitted is a transfer: no
// operation follows a branch within its block.
void start_block_after_transfer();
// Notes the line and makes an SID for it the insertion point.
Gen* emit_statement_sid(const void* line);
// The last operation of the block (null when it has none).
Gen* last_block_gen(const Oud* block);

}  // namespace rzq::lower
