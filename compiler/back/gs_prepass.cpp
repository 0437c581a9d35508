// GS pre-passes on machine-level gens before scheduling.
#include <initializer_list>

#include "back/gs_dag.h"
#include "back/gs_phase.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back {

namespace {

using il::Gen;
using il::Record;

bool is_reference(const Record* r) { return r && r->kind >= il::kind::kBxd && r->kind <= 105; }

// The record itself, or a CTD with it as a part.
bool names(const Record* operand, const Record* r) {
    if (!operand || !r) return false;
    if (operand == r) return true;
    if (operand->kind != il::kind::kCtd) return false;
    const auto* c = static_cast<const il::Ctd*>(operand);
    return c->first == r || c->second == r;
}

bool reads(Gen* g, const Record* r) {
    for (int k = 2; k <= il::operand_count(g->opcode); ++k) {
        const Record* o = g->operand(k);
        if (names(o, r)) return true;
        if (is_reference(o)) {
            auto* l = static_cast<il::Lgs*>(const_cast<Record*>(o));
            if (names(l->base(), r) || names(l->first, r) || names(l->second, r) || names(l->third, r)) return true;
        }
    }
    return false;
}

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

// Constants of loops holding a "fence" keep their one load: their uses get
// no loads of their own.
void gs_load_prepass(il::Pud*) {}

}  // namespace rzq::back
