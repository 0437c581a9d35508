// The fusion records of a chain of neighbouring regions: one fusion region
// (ZIR) with an entry (ZIX) per region or scalar gen, the fusion states of
// every ordered pair of entries (ZIT blocks) and the dependence edges
// between entries (ZID).
#pragma once

#include <cstdint>

#include "opt/mpv/mpv.h"

namespace rzq::opt {

namespace kind {
inline constexpr std::uint8_t kZir = 19, kZix = 20, kZit = 21, kZid = 22;
}

// Fusion states, OR-ed per pair of entries.
namespace fs {
inline constexpr std::uint8_t kAll = 0, kTwin = 3, kForward = 63, kReverse = 207, kMissing = 247, kSharp = 251,
                              kUnknown = 255;
}
const char* MPV_fs_name(int value);

namespace zix_attr {
inline constexpr std::uint8_t kIn = 1, kOut = 2, kSidexist = 4, kNotinclude = 8, kVcrbranch = 16;
}
namespace zid_attr {
inline constexpr std::uint8_t kAccessSequence = 1, kReverse = 2, kDirection = 4, kUncertain = 8;
}

struct Zix;
struct Zid : il::Record {
    std::uint8_t attr;
    Zid* next;
    Zix* ip;  // the other entry, when it comes earlier (or the edge is uncertain)
    Zix* is;  // the other entry, when it comes later (or the edge is uncertain)
};
struct Zix : il::Record {
    std::uint8_t attr;
    std::int16_t index_no;
    Zix* next;
    Zix* back;
    std::int16_t forward_is_num;
    std::int16_t fusion_id;
    std::int32_t oud_id;
    Vcr* vcr;  // null for a scalar gen
    il::Oud* oud;
    il::Gen* lgh;
    Ydr* ydr;
    Zid* zidbase;
};
inline constexpr int kZitBytes = 3916;  // matrix bytes per block
struct Zit : il::Record {
    std::int16_t table_id;
    Zit* next;
    Zit* back;
    std::int32_t element_num;
    std::int32_t index_maxno;
    std::uint8_t sfg_value[kZitBytes + 1];  // from 1
};
struct Zir : il::Record {
    std::int16_t zix_num;
    Zir* next;
    il::Oud* first_oud;
    il::Gen* first_lgh;
    il::Oud* last_oud;
    il::Gen* last_lgh;
    Zix* zixbase;
    Zit* zitbase;
    il::Record* loop;
};

// The ZIR of the gens from `first` (a region's VSHAPE) through the last
// region's CVCR, in one block; the matrix holds FS_TWIN for neighbours.
Zir* MPV_build_fusion_region(il::Oud* block, il::Gen* first, Vcr* last, il::Record* loop);
// The state byte of entries a and b (from 1, either order), or null.
std::uint8_t* MPV_zit_byte(Zir* zir, int a, int b);
// The entry of a region, or null.
Zix* MPV_zix_of_vcr(Zir* zir, const Vcr* region);
// The edges of every entry from the matrix.
void MPV_build_zid_edges(Zir* zir);
// Marks notinclude every scalar entry whose result is a temporary read
// after the next region's end (or elsewhere in the unit): run in each
// iteration of the fused loop, it would give that reader its last value.
void MPV_mark_escaping_scalars(Zir* zir);
// A matrix of `count` entries in blocks of kZitBytes, all FS_ALL.
Zit* MPV_new_zit_blocks(int count);

void MPV_dump_zir_list(Zir* first);
void MPV_dump_bits(const char* title, std::uint8_t flags);

}  // namespace rzq::opt
