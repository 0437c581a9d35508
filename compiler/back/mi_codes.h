// Machine-instruction (MI) codes: the x86 instruction a machine-level gen
// becomes, as the scheduler sees it, with the names and the flag class of
// every code.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Gen;
}

namespace rzq::back {

inline constexpr int kMiCodeCount = 478;

// The codes the scheduler and its tables name.
namespace mi {
inline constexpr int kNone = 0, kAddRr = 6, kAddRm = 9, kAddMr = 10, kBswap = 16, kBt = 17, kBtc = 18, kBtr = 19,
                     kBts = 20, kCall = 21, kCbw = 22, kCwde = 23, kCmpRr = 26, kCmps = 30, kCwd = 31, kCdq = 32,
                     kDiv = 33, kEnter = 34, kIdiv = 35, kImul = 36, kImulR = 37, kImulM = 38, kJcc = 42, kJmp = 43,
                     kLeave = 45, kLoop = 46, kMov = 49, kMovs = 52, kMovsx = 53, kMovzx = 54, kMul = 55,
                     kNotR = 61, kOrRr = 63, kPopR = 68, kPopa = 70, kPushR = 72, kPusha = 75, kRep = 85,
                     kRet = 86, kSarR = 98, kShlR = 101, kShrR = 104, kScas = 113, kStos = 118, kSubRr = 120,
                     kXorRr = 135, kAndRr = 11, kFabs = 141, kFadd = 142, kFcom = 148, kFcompp = 150,
                     kFcomi = 151, kFucomi = 153, kFdiv = 157, kFld = 167, kFmul = 178, kFst = 191, kFsub = 197,
                     kMixIcc = 207, kMixFcc = 208, kPseudo = 209, kMovdqaXx = 215, kAddpdXx = 293,
                     kAndpdXx = 296, kMulpdXx = 323, kAddpsXx = 335, kMulpsXx = 360, kMovupsXx = 359,
                     kMovecc = 450, kMoveccF = 451, kAdd = 452;
}  // namespace mi

// Flag classes of `mi_cost`.
namespace mi_flags {
inline constexpr int kNone = 0, kInteger = 1, kFloating = 2;
}

// MI code n has the name at index n.
extern const char* const mi_name_table[kMiCodeCount];
// The code of a name; -1 for a name of no code.
int mi_code_named(const char* name);
// The flag class of a code (0 for codes outside the table).
int mi_flag_class(int code);

// The vector length of "vmult" (set by the scheduler from "vleng" gens).
int& mi_vector_length();

// The MI code of a machine-level gen: the fixed rules, then code output's
// pattern choice; GS's own table under "gs=cod".
int mi_code_of(il::Gen* gen);
// 1 when the gen sets the integer flags, 2 the floating-point ones, else 0.
// A gen of two or more operands whose operand 2 is a constant counts as 1.
int mi_cost(il::Gen* gen);

}  // namespace rzq::back
