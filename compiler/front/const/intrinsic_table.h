// The front end's catalogue of intrinsic procedures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rzq::il {
struct Spl;
}

namespace rzq::front {

// One row: a generic name, or one specific form of the nearest named row
// above it (a continuation row's name is seven blanks).
struct IntrinsicRow {
    char name[24];                  // upper case, NUL-padded
    std::uint8_t reserved;
    std::uint8_t result_type;       // 0: decided otherwise
    std::uint8_t argument_rule;     // 1, 2 or 3
    std::uint8_t min_arguments;
    std::uint32_t max_arguments;    // 255: no limit
    std::uint32_t marks;            // intrinsic_mark
    std::uint8_t row_class;         // 1 to 9
    std::uint8_t argument_type;     // 0 on a generic row
    std::uint16_t code;
};
static_assert(sizeof(IntrinsicRow) == 40, "an intrinsic table row is 40 bytes");

namespace intrinsic_mark {
inline constexpr std::uint32_t kGenericHead = 0x80000000;
inline constexpr std::uint32_t kElemental = 0x40000000;
inline constexpr std::uint32_t kLastSpecific = 0x20000000;
inline constexpr std::uint32_t kCharacterFamily = 0x10000000;
inline constexpr std::uint32_t kIntegerHead = 0x08000000;
inline constexpr std::uint32_t kInquiry = 0x04000000;
inline constexpr std::uint32_t kRoleArguments = 0x02000000;
inline constexpr std::uint32_t kFortran90 = 0x01000000;
inline constexpr std::uint32_t kNotIntrinsic = 0x00800000;
inline constexpr std::uint32_t kTransformational = 0x00400000;
inline constexpr std::uint32_t kLexical = 0x00200000;
inline constexpr std::uint32_t kSubroutine = 0x00100000;
inline constexpr std::uint32_t kBitwise = 0x00080000;
inline constexpr std::uint32_t kFollowsArgument = 0x00040000;
inline constexpr std::uint32_t kCharacterLength = 0x00020000;
inline constexpr std::uint32_t kIntegerResult = 0x00010000;
inline constexpr std::uint32_t kShortIntegerName = 0x00008000;
}  // namespace intrinsic_mark

// Codes tested by name. MAX and its specific names are the codes from kMax
// to kMin - 1, MIN and its specific names those from kMin to kMin1.
namespace intrinsic_code {
inline constexpr std::uint16_t kMax = 51, kAmax1 = 53, kDmax1 = 54, kQmax1 = 55;
inline constexpr std::uint16_t kMin = 58, kAmin1 = 60, kDmin1 = 61, kQmin1 = 62, kMin1 = 64;
inline constexpr std::uint16_t kIand = 187, kIor = 188, kIeor = 189;
inline constexpr std::uint16_t kSum = 831;
inline constexpr std::uint16_t kMinloc = 836;
inline constexpr std::uint16_t kNull = 254;
}  // namespace intrinsic_code

// The first row; intrinsic_table_size() rows follow.
const IntrinsicRow* intrinsic_table();
std::size_t intrinsic_table_size();

// FE1's check of a function name (at most 23 characters, upper case): the
// first row of the name, or null when it is no intrinsic function. The scan
// ends at the first MINLOC row.
const IntrinsicRow* find_intrinsic_function(const char* name, std::size_t length);
// The same for a name record as written (any case).
const IntrinsicRow* find_intrinsic_function(const il::Spl* name);

// True for a continuation row.
bool is_continuation_row(const IntrinsicRow& row);

}  // namespace rzq::front
