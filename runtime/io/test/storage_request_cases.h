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

} // namespace storage_cases

#endif
