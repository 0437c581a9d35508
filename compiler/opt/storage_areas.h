// Storage areas: the COMMON blocks and EQUIVALENCE classes of the
// compilation, each a sorted list of elements (byte ranges and the variable
// occupying each), and the alias vectors derived from them.
#pragma once

#include <cstdint>
#include <vector>

#include "opt/bit_vector.h"

namespace rzq::il {
struct Pud;
struct Var;
struct Spl;
struct Lgs;
}

namespace rzq::opt {

namespace area_flag {
inline constexpr std::uint32_t kUnknown = 0x01;       // an element of unknown extent
inline constexpr std::uint32_t kExternal = 0x02;      // the COMMON block's external flag
inline constexpr std::uint32_t kSeenAgain = 0x04;     // the block was met again in another unit
inline constexpr std::uint32_t kGlobal = 0x10;        // belongs to the whole compilation
inline constexpr std::uint32_t kComposite = 0x20;     // holds complex or derived-type members
inline constexpr std::uint32_t kEquivalence = 0x80;   // made for an EQUIVALENCE class
}  // namespace area_flag

struct AreaElement {
    il::Var* var = nullptr;
    il::Pud* unit = nullptr;   // the unit whose variable it is
    std::int64_t offset = 0;   // bytes from the area's start
    std::int64_t length = 0;   // bytes; meaningless when the extent is unknown
    bool unknown_extent = false;
    bool referenced = false;   // the unit's gens name it (it had a weight before the ids were given)
};

struct StorageArea {
    il::Pud* unit = nullptr;  // null for a COMMON block (the whole compilation)
    std::uint32_t flags = 0;
    const il::Spl* common_name = nullptr;
    bool blank = false;       // the unnamed COMMON block
    std::vector<AreaElement> elements;  // by offset, then length
};

// The areas of the last build.
const std::vector<StorageArea>& storage_areas();

// Builds every area of the compilation (BLOCK DATA units excepted) and
// decides which of their variables the data flow tracks.
void MP_build_storage_areas();
// Whether a COMMON or EQUIVALENCE variable may get a coordinate id: it is an
// element of an area whose elements in its unit all have a known extent.
bool MP_area_member_trackable(const il::Var* v);

// The element of a COMMON or EQUIVALENCE variable and the index of its
// area in storage_areas(); null when no area of the last build holds it.
const AreaElement* MP_area_element_of(const il::Var* v, int* area);

// Before the ids are given (the variables' id words hold their weights): a
// unit's members of an area are untracked together when one of them is;
// notes which members are referenced.
void MP_settle_area_groups();

// 0 disjoint, 1 partial overlap, 2 b lies entirely within a.
int MP_element_overlap(const AreaElement& a, const AreaElement& b);

// After the ids are given: a unit's members of an area lose their ids when a
// referenced one got none; then the per-id alias table of the compilation.
// `references` holds the storage references weighed, with their base.
void MP_build_alias_vectors(const std::vector<il::Lgs*>& references, int glgbit_length);
// The alias table (indexed by coordinate id) and its last index.
Bvd** MP_alias_table();
int MP_alias_table_last();
// The ids of every area member's storage references, for the sets of
// storage reachable from outside the unit.
void MP_mark_area_references(Bvd* set, const il::Pud* unit, bool common_only);

// The dump of the areas; with aliases also each member's alias vector.
void MP_area_dump(bool with_aliases);

}  // namespace rzq::opt
