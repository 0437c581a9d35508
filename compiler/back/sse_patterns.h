// Instruction patterns of the SSE gens (vector loads, stores, moves,
// arithmetic, conversions and compares).
#pragma once

#include <span>

#include "back/gen_patterns.h"

namespace rzq::back {

// SSE instruction codes (mnemonics in kMnemonics); the scalar double move
// shares the code of the string movsd.
namespace sse_ins {
inline constexpr int kMovsd = 297;
inline constexpr int kMovss = 417, kAddss = 418, kAddsd = 419, kSubss = 420, kSubsd = 421, kMulss = 422,
                     kMulsd = 423, kDivss = 424, kDivsd = 425, kCvttsd2si = 426, kCvtsd2ss = 427,
                     kCvtsi2sd = 428, kCvtsi2ss = 429, kCvtss2sd = 430, kCvttss2si = 431, kSqrtss = 432,
                     kSqrtsd = 433, kMaxss = 434, kMaxsd = 435, kMinss = 436, kMinsd = 437, kCmpeqss = 438,
                     kCmpeqsd = 439, kCmpltss = 440, kCmpltsd = 441, kCmpless = 442, kCmplesd = 443,
                     kCmpneqss = 444, kCmpneqsd = 445, kCmpnltss = 446, kCmpnltsd = 447, kCmpnless = 448,
                     kCmpnlesd = 449, kAndps = 450, kAndpd = 451, kAndnps = 452, kAndnpd = 453, kOrps = 454,
                     kOrpd = 455, kXorps = 456, kXorpd = 457, kComiss = 458, kComisd = 459, kUcomiss = 460,
                     kUcomisd = 461, kMovaps = 462, kMovapd = 463, kMovups = 464, kMovupd = 465, kSqrtps = 466,
                     kSqrtpd = 467, kMaxps = 468, kMaxpd = 469, kMinps = 470, kMinpd = 471, kAddps = 472,
                     kAddpd = 473, kMulps = 474, kMulpd = 475, kSubps = 476, kSubpd = 477, kDivps = 478,
                     kDivpd = 479, kCmpeqps = 480, kCmpeqpd = 481, kCmpltps = 482, kCmpltpd = 483,
                     kCmpleps = 484, kCmplepd = 485, kCmpneqps = 486, kCmpneqpd = 487, kCmpnltps = 488,
                     kCmpnltpd = 489, kCmpnleps = 490, kCmpnlepd = 491, kMovhps = 492, kMovhpd = 493,
                     kMovlps = 494, kMovlpd = 495, kMovhlps = 496, kMovlhps = 497, kUnpckhps = 498,
                     kUnpckhpd = 499, kUnpcklps = 500, kUnpcklpd = 501, kShufps = 502, kShufpd = 503,
                     kCvtdq2pd = 504, kCvtdq2ps = 505, kCvtpd2ps = 506, kCvtps2pd = 507, kCvttps2dq = 508,
                     kCvttpd2dq = 509, kMovdqu = 510, kMovdqa = 511, kPaddw = 512, kPaddd = 513, kPaddq = 514,
                     kPxor = 515, kPslldq = 516, kPsrldq = 517, kMovd = 518, kPshufd = 519, kPmuludq = 520,
                     kPsubd = 521, kPand = 522, kPandn = 523, kPunpckldq = 524, kPunpckhdq = 525, kPslld = 526,
                     kPsllq = 527, kPsrld = 528, kPsrlq = 529, kPsrad = 530, kPcmpeqd = 531, kPcmpgtd = 532,
                     kPor = 533;
}  // namespace sse_ins

// Pattern groups of the SSE gens.
namespace sse_group {
inline constexpr int kVload = 109, kVstore = 110;
inline constexpr int kVadds = 111, kVsubs = 112, kVmuls = 113, kVdivs = 114, kVmaxs = 115, kVmins = 116,
                     kVlts = 117, kVles = 118, kVeqs = 119, kVnlts = 120, kVnles = 121, kVneqs = 122;
inline constexpr int kVaddp = 123, kVsubp = 124, kVmulp = 125, kVdivp = 126, kVmaxp = 127, kVminp = 128,
                     kVltp = 129, kVlep = 130, kVeqp = 131, kVnltp = 132, kVnlep = 133, kVneqp = 134,
                     kVandp = 135, kVandnp = 136, kVorp = 137, kVexorp = 138;
inline constexpr int kVconv = 139, kVands = 140, kVandns = 141, kVors = 142, kVexors = 143, kVcmp = 144,
                     kVucmp = 145, kVmove = 146, kVloadhi = 147, kVloadlow = 148, kVstorehi = 149,
                     kVstorelow = 150, kVmovehl = 151, kVmovelh = 152, kVunpackhi = 153, kVunpacklow = 154,
                     kVshuffle = 155, kVaddi = 156, kVslidell = 157, kVsliderl = 158, kVsubi = 159,
                     kVmuli = 160, kVandi = 161, kVandni = 162, kVeqi = 163, kVgti = 164, kVori = 165,
                     kVexori = 166, kVshftll = 167, kVshftrl = 168, kVshftra = 169, kVsqrts = 171,
                     kVsqrtp = 172;
}  // namespace sse_group

// The pattern group of an SSE opcode, or 0 when the opcode is not one.
int sse_group_of(const il::Gen* gen);
// The SSE pattern rows, in group order.
std::span<const Pattern> sse_patterns();

// The SSE pattern routines, given the machine operands of gen operands 1 and 2.
// Each answers the bytes the emitter reports.
int emit_sse_move(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                  InstructionEmitter emitter);
int emit_sse_load(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                  InstructionEmitter emitter);
int emit_sse_store(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                   InstructionEmitter emitter);
int emit_sse_convert(const il::Gen* gen, const MachineOperand& destination, const MachineOperand& source,
                     InstructionEmitter emitter);

// The same routines in the pattern-routine form: the operands come from
// machine_operand_of.
int vmove_routine(const il::Gen* gen, InstructionEmitter emitter);
int vload_routine(const il::Gen* gen, InstructionEmitter emitter);
int vstore_routine(const il::Gen* gen, InstructionEmitter emitter);
int vconv_routine(const il::Gen* gen, InstructionEmitter emitter);

}  // namespace rzq::back
