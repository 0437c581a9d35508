// Pieces of the instruction patterns that do not depend on the pattern
// table: the respelling of x87 and compare instructions by the register
// record's flags, and the stack-probe decision of the frame code.
#pragma once

#include <cstdint>

namespace rzq::back {

// Flags of a machine gen's register record.
namespace hdi_flag {
inline constexpr std::uint8_t kSignalling = 0x20;  // byte A
inline constexpr std::uint8_t kPop = 0x01;         // byte B
inline constexpr std::uint8_t kPopTwice = 0x02;
inline constexpr std::uint8_t kReverse = 0x04;
}  // namespace hdi_flag

// The instruction a step emits after the compare, reverse and pop flags.
int respell_step(int code, std::uint8_t flags_a, std::uint8_t flags_b);
// The x87 integer-memory form of a one-operand step (fadd -> fiadd, ...).
int respell_integer_memory(int code);
// The value type a gen matches its patterns with.
int matching_type(int type, bool short_branch);

// Whether a procedure's frame is entered through the stack probe.
struct ProbeQuery {
    bool option_probe = false;     // the option block's probe switch
    bool procedure_probe = false;  // the procedure's probe flag
    std::int32_t frame_offset = 0; // the unit's frame offset (negative)
    std::uint8_t* kept = nullptr;  // the procedure's answer: 0 unknown, 1 probe, 2 none
};
bool needs_stack_probe(const ProbeQuery& query, bool ask_only);

}  // namespace rzq::back
