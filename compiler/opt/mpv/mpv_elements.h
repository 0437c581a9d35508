// The element references of a fusion chain (ZEL records, one list per
// coordinate id) and the pairs of them that may touch the same storage,
// with one dependence value per dimension of the chain.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_dependence.h"

namespace rzq::opt {

namespace zel_flag {
inline constexpr std::uint8_t kUnknownExtent = 0x1, kWhole = 0x2;
}
// Pair kinds.
namespace zel_kind {
inline constexpr int kSameTemporary = 1, kMayOverlap = 2, kSameScalar = 3, kSameArray = 4, kNotComparable = 5,
                     kBased = 7, kIndependent = 8;
}

struct Zel {
    Zel* next = nullptr;  // of the same coordinate id
    il::Gen* gen = nullptr;
    Vcr* vcr = nullptr;
    il::Record* operand = nullptr;       // a VAR, PRG or storage reference
    const il::Record* factors = nullptr;  // the section factors (null: none)
    std::int16_t role = 0;               // operand position, 1 the result
    std::uint8_t flags = 0;
    int order = 0;  // program order in the chain (reads of a gen before its result)
    AddressForm address;
};

struct ZelPair {
    ZelPair* next = nullptr;
    Zel* f = nullptr;  // the earlier
    Zel* g = nullptr;
    int kind = 0;
    std::vector<std::int16_t> values;  // per dimension
};

// The references and pairs of the chain being analysed.
struct ZelTable {
    int first_id = -1;
    std::vector<Zel*> slots;  // coordinate id -1 .. : slot id + 1
    std::vector<Zel*> all;    // in program order
    ZelPair* pairs = nullptr;
    std::vector<std::unique_ptr<Zel>> records;
    std::vector<std::unique_ptr<ZelPair>> pair_records;
};

// The dumps of the element-dependence method.
void MPV_dump_zel(const ZelTable& table);
void MPV_dump_zel_pairs(const ZelTable& table);
void MPV_dump_subscripts(const ZelTable& table);
void MPV_dump_form(const LinearForm& form, int depth);

}  // namespace rzq::opt
