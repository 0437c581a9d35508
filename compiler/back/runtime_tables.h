// Fixed tables: the MASM mnemonics of the machine instruction codes
// 100-561 and the linker names of the run-time entries by code.
#pragma once

#include <cstdint>

namespace rzq::back {

inline constexpr int kFirstInstruction = 100;
inline constexpr int kInstructionCount = 462;
// Mnemonic of instruction code kFirstInstruction + i.
extern const char* const kMnemonics[kInstructionCount];

struct EntryName {
    std::int16_t code;
    const char* name;
};
// Searched front to back; ended by a row with code 0.
extern const EntryName kIntrinsicEntryNames[];
extern const EntryName kServiceEntryNames[];
// Indexed by code 0-59 and 800-882; null where the code has no entry.
extern const char* const kStatementEntryNames[60];
extern const char* const kArrayFunctionNames[83];

}  // namespace rzq::back
