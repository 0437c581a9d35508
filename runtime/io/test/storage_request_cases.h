// The golden allocation control blocks that the compiler's block builder
// must write and rzv_xalc and rzv_xdal must read: per case the packed
// block (32-bit addressing), the words filled in with an object
// descriptor's address before the call, and the descriptors' state after
// it. Descriptor names: "D" the descriptor of a statement temporary of 10
// bytes, "D1" and "D2" two descriptors released together (D1 allocated
// before the call, D2 not).
#ifndef RZV_TEST_STORAGE_REQUEST_CASES_H
#define RZV_TEST_STORAGE_REQUEST_CASES_H

#include <cstdint>
#include <vector>

namespace storage_cases {

struct Fixup {
    std::uint32_t offset;
    const char *descriptor;
};

enum class Entry { xalc, xdal };

struct Case {
    const char *name;
    std::vector<std::uint8_t> bytes;
    std::vector<Fixup> fixups;
    Entry entry;
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        // A statement temporary allocated without checks ('I', plain list),
        // one object, source position 12.
        {"allocate_temporary",
         {0x49, 0, 0x20, 0, 12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{16, "D"}},
         Entry::xalc},
        // Two temporaries released without checks ('F', plain list).
        {"release_temporaries",
         {0x46, 0, 0x20, 0, 12, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{16, "D1"}, {20, "D2"}},
         Entry::xdal},
    };
    return table;
}

// The golden blocks of rzv_xars, run in this order: "X" an INTEGER(2)
// scalar opens a level; "M" a 2 x 3 section of an INTEGER(2) array is
// appended, its byte strides in "S0" and "S1", its extents in "E0" and
// "E1"; the level is closed into the result pair "R" with the element
// count in "N"; R's storage is freed. Fixups name these objects.
struct CollectCase {
    const char *name;
    std::vector<std::uint8_t> bytes;
    std::vector<Fixup> fixups;
};

inline const std::vector<CollectCase> &collect_cases()
{
    static const std::vector<CollectCase> table = {
        {"open_add_scalar", {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{8, "X"}}},
        {"add_section",
         {2, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{8, "M"}, {20, "S0"}, {24, "E0"}, {28, "S1"}, {32, "E1"}}},
        {"finish", {32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{12, "N"}, {16, "R"}}},
        {"free", {48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{16, "R"}}},
    };
    return table;
}

} // namespace storage_cases

#endif
