// GS pre-passes on machine-level gens before scheduling.
#include <algorithm>
#include <deque>
#include <initializer_list>
#include <vector>

#include "back/block_flow.h"

#include "back/gs_dag.h"
#include "back/gs_phase.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"

namespace rzq::back {

namespace {

using il::Gen;
using il::Record;

constexpr int kMachineLoad = 513, kMachineStore = 514, kMachineFence = 606;

bool is_reference(const Record* r) { return r && r->kind >= il::kind::kBxd && r->kind <= 105; }

// The record itself, or a CTD with it as a part.
bool names(const Record* operand, const Record* r) {
    if (!operand || !r) return false;
    if (operand == r) return true;
    if (operand->kind != il::kind::kCtd) return false;
    const auto* c = static_cast<const il::Ctd*>(operand);
    return c->first == r || c->second == r;
}

// Whether an operand from `first` on names the value, a CTD or a
// reference's parts included.
bool names_from(Gen* g, const Record* r, int first) {
    for (int k = first; k <= il::operand_count(g->opcode); ++k) {
        const Record* o = g->operand(k);
        if (names(o, r)) return true;
        if (is_reference(o)) {
            auto* l = static_cast<il::Lgs*>(const_cast<Record*>(o));
            if (names(l->base(), r) || names(l->first, r) || names(l->second, r) || names(l->third, r)) return true;
        }
    }
    return false;
}

bool reads(Gen* g, const Record* r) { return names_from(g, r, 2); }

// True when the gen writes a value the reference's address is made of.
bool moves_address(Gen* g, il::Lgs* reference) {
    if (il::operand_count(g->opcode) < 1) return false;
    const Record* d = g->operand(1);
    if (!d || is_reference(d)) return false;
    for (const Record* part : {static_cast<const Record*>(reference->base()), static_cast<const Record*>(reference->first),
                               static_cast<const Record*>(reference->second), static_cast<const Record*>(reference->third)})
        if (part && (part->kind == il::kind::kPrg || part->kind == il::kind::kStd || part->kind == il::kind::kVar ||
                     part->kind == il::kind::kCtd) &&
            (names(d, part) || (part->kind == il::kind::kCtd && names(part, d))))
            return true;
    return false;
}

bool is_end_marker_or_control(const il::Gen* g) {
    return il::is_end_marker(g->opcode) ||
           (il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kControl);
}

bool single_use_std(const Record* r) {
    return r && r->kind == il::kind::kStd && static_cast<const il::Std*>(r)->use_count == 1;
}

bool sse2_switch() {
    const auto* cud = il::current_compile_unit();
    const auto* b = cud ? static_cast<const driver::OptionBlock*>(cud->backend_options) : nullptr;
    return b && b->sse2;
}

// Folds one load into the arithmetic that first uses it; answers whether it did.
bool fold(Gen* load) {
    Record* q = load->operand(1);
    auto* reference = static_cast<il::Lgs*>(load->operand(2));
    if (!q || !is_reference(reference)) return false;
    if (!(q->kind == il::kind::kPrg || single_use_std(q))) return false;
    int examined = 0;
    for (Record* r = load->link; r && r->kind == il::kind::kGen && examined < 4; r = r->link) {
        Gen* g = static_cast<Gen*>(r);
        ++examined;
        const auto& property = il::opcode_property_table[static_cast<std::size_t>(g->opcode)];
        if (is_end_marker_or_control(g)) return false;
        if (il::operand_count(g->opcode) == 0 || (property.flags & il::opflag::kMarker)) continue;
        if (g->opcode == 514 || g->opcode == 606 || g->opcode == 608) return false;
        if (property.flags & (il::opflag::kCall | il::opflag::kBarrier)) return false;
        if (moves_address(g, reference)) return false;
        if (g->opcode >= 521 && g->opcode <= 524) {
            if (is_reference(g->operand(1))) return false;
            Record* a = g->operand(2);
            Record* b = g->operand(3);
            const bool sse2_type = g->type == il::type::kR4 || g->type == il::type::kR8;
            if (a && a != b && (!sse2_switch() || !sse2_type)) {
                bool folds = a == q && (q->kind == il::kind::kStd || g->operand(1) == q);
                if (!folds && b == q && (g->opcode == 521 || g->opcode == 523) && single_use_std(a) &&
                    single_use_std(q)) {
                    g->operand(2) = b;
                    g->operand(3) = a;
                    folds = true;
                }
                if (folds) {
                    g->operand(2) = il::copy_lgs(reference);
                    il::unlink_gen(load);
                    return true;
                }
            }
            if (reads(g, q) || names(g->operand(1), q)) return false;
            continue;
        }
        if (g->opcode == 641 || is_reference(g->operand(1))) return false;
        if (reads(g, q) || names(g->operand(1), q)) return false;
    }
    return false;
}

}  // namespace

void gs_fusion_prepass(il::Oud* b) {
    if (!b || !b->begin || !b->end) return;
    for (Record* r = b->begin->link; r && r != b->end;) {
        Gen* g = static_cast<Gen*>(r);
        r = r->link;
        if (g->opcode == 513 && (g->type == il::type::kR4 || g->type == il::type::kR8 || g->type == il::type::kR16))
            fold(g);
    }
}

namespace {

bool has_bit(const Record* vector, const il::Prg* q) {
    const auto* v = static_cast<const opt::Bvd*>(vector);
    return v && v->kind == opt::kind::kBvd && q->coordinate_id >= 0 && q->coordinate_id < v->words() * 32 &&
           opt::bv_test(v, q->coordinate_id);
}

bool pseudo(const Gen* g) { return il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kMarker; }

// The gen before this one in its block (its link word is the gen itself).
Gen* previous_gen(Gen* g) { return g->previous ? static_cast<Gen*>(reinterpret_cast<Record*>(g->previous)) : nullptr; }

bool floating_prg(const Record* r) {
    return r && r->kind == il::kind::kPrg && (r->type == il::type::kR4 || r->type == il::type::kR8 || r->type == il::type::kR16);
}

bool region_has_fence(const il::Scr* region) {
    for (const il::Oud* b = region->first_member; b; b = b->next_in_region)
        for (const Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link)
            if (static_cast<const Gen*>(r)->opcode == kMachineFence) return true;
    return false;
}

// Whether the gen names the value in any operand.
bool mentions(Gen* g, const Record* q) { return names_from(g, q, 1); }

bool writes(Gen* g, const Record* q) {
    if (il::operand_count(g->opcode) < 1 || il::reads_slot_one(g->opcode)) return false;
    return names(g->operand(1), q);
}

struct KnownCopy {
    il::Prg* value;
    Gen* load;
    il::Oud* entry;
    bool used;
    bool removed;  // the load found has left the entry block
};

struct LoadPrepass {
    il::Pud* unit;
    BlockFlow flow;
    std::deque<KnownCopy> copies;  // stable addresses: uses hold them
    std::vector<il::Prg*> rejected;

    // The load of a constant into the value at the end of the region's
    // entry block, which leads only into the region; null when there is
    // none. A later write of the value, a load from other storage included,
    // ends the search: the loop sees that value, not the constant.
    Gen* constant_load(il::Scr* region, il::Prg* q) {
        il::Oud* entry = region->back_target;
        if (!entry || !entry->begin || !entry->end || !has_bit(entry->def, q) || !leads_only_into(entry, region))
            return nullptr;
        for (Gen* g = previous_gen(entry->end); g && g != entry->begin; g = previous_gen(g)) {
            if (pseudo(g)) continue;
            if (!writes(g, q)) continue;
            if (g->opcode != kMachineLoad || g->operand(1) != q || !is_reference(g->operand(2))) return nullptr;
            auto* l = static_cast<il::Lgs*>(g->operand(2));
            if (!l->base() || l->base()->kind != il::kind::kCnt) return nullptr;
            for (const Record* part : {static_cast<const Record*>(l->first), static_cast<const Record*>(l->second),
                                       static_cast<const Record*>(l->third)})
                if (part && part->kind == il::kind::kStd) return nullptr;
            return g;
        }
        return nullptr;
    }

    bool leads_only_into(il::Oud* entry, il::Scr* region) {
        const std::vector<il::Oud*>& next = flow.successors[entry];
        return next.size() == 1 && il::scr_has_block(region, next.front());
    }

    // Whether the unit writes the value in this gen alone.
    bool only_definition(il::Prg* q, Gen* load) {
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link)
                if (r != load && writes(static_cast<Gen*>(r), q)) return false;
        return true;
    }

    // A copy found for another loop serves again only when nothing else
    // writes the value: between the loops it might change.
    KnownCopy* copy_for(il::Scr* region, il::Prg* q) {
        for (KnownCopy& c : copies)
            if (c.value == q) return c.entry == region->back_target || only_definition(q, c.load) ? &c : nullptr;
        if (std::find(rejected.begin(), rejected.end(), q) != rejected.end()) return nullptr;
        Gen* load = constant_load(region, q);
        if (!load) {
            rejected.push_back(q);
            return nullptr;
        }
        copies.push_back({q, load, region->back_target, false, false});
        return &copies.back();
    }

    // A load of its own for one use, just before the using gen.
    static il::Std* own_load(const KnownCopy& c, Gen* user) {
        il::Lgs* address = il::copy_lgs(static_cast<il::Lgs*>(c.load->operand(2)));
        address->carried_bytes[0] = 1;
        il::Std* s = il::new_std(static_cast<il::ValueTypeCode>(c.value->type));
        s->use_count = 1;
        Gen* g = il::new_gen(kMachineLoad, static_cast<il::ValueTypeCode>(c.load->type),
                             il::ListPosition(user->previous), s, address);
        g->flags = c.load->flags;
        g->vector_length = c.load->vector_length;
        g->id = c.load->id;
        g->execution_counts = nullptr;
        il::copy_extra_operands(g->extra, c.load, c.load->extra);
        s->link = g;
        return s;
    }

    void run_region(il::Scr* region) {
        std::vector<KnownCopy*> used_here;
        for (il::Oud* b = region->first_member; b; b = b->next_in_region)
            for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link) {
                Gen* g = static_cast<Gen*>(r);
                if (pseudo(g) || g->type == il::type::kR10) continue;
                for (int k = g->opcode == kMachineStore ? 1 : 2; k <= il::operand_count(g->opcode); ++k) {
                    Record*& o = g->operand(k);
                    if (!floating_prg(o)) continue;
                    auto* q = static_cast<il::Prg*>(o);
                    if (!has_bit(region->ref, q) || has_bit(region->def, q)) continue;
                    KnownCopy* c = copy_for(region, q);
                    if (!c) continue;
                    o = own_load(*c, g);
                    c->used = true;
                    if (std::find(used_here.begin(), used_here.end(), c) == used_here.end()) used_here.push_back(c);
                }
            }
        for (KnownCopy* c : used_here)
            if (load_not_needed(region, *c)) {
                il::unlink_gen(c->load);
                c->removed = true;
            }
    }

    // The entry block's load goes when nothing else reads its value: not the
    // entry block itself, not what follows the region, and no gen of the
    // region left reading it; the entry block leads only into the region.
    bool load_not_needed(il::Scr* region, const KnownCopy& c) {
        if (c.removed || c.entry != region->back_target) return false;
        if (has_bit(c.entry->ref, c.value) || has_bit(region->box, c.value)) return false;
        if (!leads_only_into(c.entry, region)) return false;
        for (Record* r = c.load->link; r && r != c.entry->end; r = r->link)
            if (mentions(static_cast<Gen*>(r), c.value)) return false;
        for (il::Oud* b = region->first_member; b; b = b->next_in_region)
            for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link)
                if (mentions(static_cast<Gen*>(r), c.value)) return false;
        return true;
    }
};

}  // namespace

// Each use of a floating constant inside a loop holding a "fence" gets a
// load of its own, just before it, copied from the loop's entry block.
void gs_load_prepass(il::Pud* unit) {
    auto* root = static_cast<il::Scr*>(unit ? unit->region_root : nullptr);
    if (!root || root->kind != il::kind::kScr) return;
    LoadPrepass pass{unit, {}, {}, {}};
    bool flow_read = false;
    for (il::Scr* region = il::next_scr_node(1, root); region; region = il::next_scr_node(1, region)) {
        if (!region->first_child) {
            if (region_has_fence(region)) {
                // The flow is read when a loop first needs it.
                if (!flow_read) pass.flow = block_flow_of(unit), flow_read = true;
                if (!pass.flow.known) return;
                pass.run_region(region);
            } else {
                pass.copies.clear();
                pass.rejected.clear();
            }
        }
        if (region == root) break;
    }
}

}  // namespace rzq::back
