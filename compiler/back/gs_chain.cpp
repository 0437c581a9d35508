// GS's pruning of a unit's block chain: blocks that no branch names and
// that hold nothing leave the chain.
#include <unordered_set>

#include "back/gs_phase.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"

namespace rzq::back {

namespace {

using il::Gen;
using il::Record;

constexpr int kCont = 693;

void note_named(const Record* r, std::unordered_set<const il::Oud*>& named) {
    if (!r) return;
    if (r->kind == il::kind::kOud) {
        named.insert(static_cast<const il::Oud*>(r));
    } else if (r->kind == il::kind::kBtl) {
        auto* t = static_cast<il::Btl*>(const_cast<Record*>(r));
        named.insert(t->default_target);
        for (int k = 0; k < t->count; ++k) named.insert(t->targets()[k]);
    } else if (il::is_lgs_kind(r->kind)) {
        // A label's address taken through a storage reference.
        auto* l = static_cast<il::Lgs*>(const_cast<Record*>(r));
        for (const Record* part : {static_cast<const Record*>(l->base()), static_cast<const Record*>(l->first),
                                   static_cast<const Record*>(l->second), static_cast<const Record*>(l->third)})
            if (part && (part->kind == il::kind::kOud || part->kind == il::kind::kBtl)) note_named(part, named);
    }
}

// The blocks that any gen of the chain names: branch targets, the targets
// of tables and labels whose address is taken.
std::unordered_set<const il::Oud*> named_blocks(const il::Pud* unit) {
    std::unordered_set<const il::Oud*> named;
    for (const il::Oud* b = unit->first_block; b; b = static_cast<const il::Oud*>(b->link))
        for (Record* r = b->begin; r; r = r->link) {
            Gen* g = static_cast<Gen*>(r);
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) note_named(g->operand(k), named);
            if (r == b->end) break;
        }
    return named;
}

}  // namespace

bool gs_block_keeps_its_place(const il::Pud* unit, const il::Oud* b) {
    if (b == unit->first_block || (b->flags & il::kOudAlternateEntry)) return true;
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
        if (e->block == b) return true;
    // A statement line the block begins would be lost with it.
    const Gen* begin = b->begin_marker();
    if (!begin || !b->end || (il::operand_count(begin->opcode) >= 1 && const_cast<Gen*>(begin)->operand(1)))
        return true;
    for (const Record* r = begin->link; r && r != b->end; r = r->link)
        if (r->kind != il::kind::kGen || static_cast<const Gen*>(r)->opcode != kCont) return true;
    return false;
}

int gs_prune_chain(il::Pud* unit) {
    const std::unordered_set<const il::Oud*> named = named_blocks(unit);
    int unlinked = 0;
    for (il::Oud* b = unit->first_block; b;) {
        auto* next = static_cast<il::Oud*>(b->link);
        if (!named.count(b) && !gs_block_keeps_its_place(unit, b)) {
            il::Oud* before = b->previous;
            if (before) before->link = next;
            if (next) next->previous = before;
            if (unit->last_block == b) unit->last_block = before;
            b->link = nullptr;
            b->previous = nullptr;
            ++unlinked;
        }
        b = next;
    }
    return unlinked;
}

}  // namespace rzq::back
