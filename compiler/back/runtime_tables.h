// Fixed tables: the MASM mnemonics of the machine instruction codes
// 100-561. The linker names of the run-time entries: il/runtime_entries.h.
#pragma once

#include <cstdint>

namespace rzq::back {

inline constexpr int kFirstInstruction = 100;
inline constexpr int kInstructionCount = 462;
// Mnemonic of instruction code kFirstInstruction + i.
extern const char* const kMnemonics[kInstructionCount];

}  // namespace rzq::back
