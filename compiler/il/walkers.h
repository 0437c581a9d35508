// Tree walkers over program units, structured control regions and gen-range
// trees, the region record, and the operand walker that visits and replaces
// the leaves below an operand slot.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {

struct Pud;
struct Oud;
struct Iod;

// A structured control region: a loop or a block region (link: next sibling).
struct Scr : Record {
    std::uint16_t cleared_field;
    std::uint16_t kept_field;
    Scr* parent;
    Scr* first_child;
    Oud* first_member;
    Oud* back_target;
    Record* exits;       // EOL list
    Record* inductions;  // LNV list
    std::uint32_t word;
    Record* ref;
    Record* def;
    Record* box;
    // Words of the parallelizer and the vector phases.
    std::int16_t loop_number;  // number of the outermost loop of the nest
    std::uint8_t prl_flags;    // scr_prl bits
    Record* vk_link;           // per-loop data of the vector-kernel phases
    Iod* loop;
    std::uint32_t word2;
    std::uint16_t flags;
    std::uint32_t optimizer_words[8];
    // Filled by the optimizer's region builder.
    std::uint16_t scr_id;
    std::uint16_t level;
    Oud* last_member;
    Record* oct;  // the loop's optimization-control table
    std::uint16_t call_flags;
};

namespace scr_prl {
inline constexpr std::uint8_t kExcluded = 0x01;  // not to be parallelized or vectorized
}  // namespace scr_prl

// Record word n (1-based, the header being words 1 and 2) as a slot.
inline Record** record_word(Record* r, int n) {
    if (n == 1) return &r->link;
    return reinterpret_cast<Record**>(reinterpret_cast<unsigned char*>(r) + sizeof(Record)) +
           (n - 3);
}

// Walks: mode 1 visits children before their parent, mode 0 parents first.
// All answer null at the end.
Pud* next_pud(int mode, Pud* unit);
Scr* next_scr_node(int mode, Scr* region);
// Gen-range trees: next sibling, parent and first child in words 1, 3 and 4.
Record* next_region_node(int mode, Record* node);

// A dummy-argument list of the managed target (kind ADD): its items (ADE),
// each naming the operand of one argument in its third word.
struct Ade : Record {
    Record* operand;
    std::uint32_t words[3];
};
struct Add : Record {
    Ade* items;
    std::uint32_t words[3];
};

// Whether a value of type code `index` moves in one machine access under the
// unit's address mode (a table per mode), or the operand (a variable, a
// storage reference or an address constant) has its type's alignment.
bool address_mode_type_ok(const Pud* unit, int index, const Record* operand);

Scr* new_scr();
bool scr_has_block(const Scr* region, const Oud* block);

// The leaf function of rzqy_cat_walk: answers the record to store in the slot.
using OperandWalkFunction = Record* (*)(Record* leaf, void* context);
void rzqy_cat_walk(Record** slot, void* context, OperandWalkFunction function);

}  // namespace rzq::il
