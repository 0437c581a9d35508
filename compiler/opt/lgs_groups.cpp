#include "opt/lgs_groups.h"

#include <cstdint>
#include <cstdio>

#include "il/backend_env.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::opt {

using il::Gen;
using il::Lgs;
using il::Oud;
using il::Record;

namespace {

Lgs* as_lgs(Record* r) { return r && il::is_lgs_kind(r->kind) ? static_cast<Lgs*>(r) : nullptr; }
unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

std::uint8_t& lgs_group_byte(Lgs* l) { return l->carried_bytes[1]; }
std::uint8_t& lgs_alternate_group_byte(Lgs* l) { return l->carried_bytes[0]; }

int lgs_coordinate_id(const Lgs* l) {
    if (const int own = static_cast<std::int16_t>(l->field16)) return own;
    if (l->link && l->link->kind == il::kind::kVar) return static_cast<const il::Var*>(l->link)->coordinate_id;
    return 0;
}

bool lgs_groupable(const Lgs* l) {
    if (l->flags & il::lgs_flag::kFourthOperand) return false;
    const Record* base = l->link;
    if (!base || base->kind == il::kind::kTed) return false;
    if (base->kind == il::kind::kVar &&
        (static_cast<const il::Var*>(base)->flags & (il::var_flag::kA | il::var_flag::kT)))
        return false;
    return true;
}

std::uint8_t lgs_displacement_group(std::int32_t displacement) {
    const auto v = static_cast<std::uint8_t>(displacement % 256);
    return v == 0 ? 2 : v == 1 ? 3 : v;
}

void MP_scr_clear_lgs_flags(il::Scr* region) {
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (Record* r = b->begin; r; r = r == b->end ? nullptr : r->link) {
            if (r->kind != il::kind::kGen) continue;
            auto* g = static_cast<Gen*>(r);
            const int n = il::operand_count(g->opcode);
            for (int i = 1; i <= n; ++i) {
                Record* o = g->operand(i);
                if (Lgs* l = as_lgs(o)) lgs_group_byte(l) = 0;
                if (o && o->kind == il::kind::kAad)
                    for (Record* e = static_cast<il::Aad*>(o)->words[0]; e; e = e->link)
                        if (Lgs* l = as_lgs(static_cast<il::Aae*>(e)->value)) lgs_group_byte(l) = 0;
            }
        }
}

void lgs_group_dump_unit(Oud* block) {
    std::FILE* out = il::error_stream();
    for (Oud* b = block; b; b = static_cast<Oud*>(b->link)) {
        std::fprintf(out, "\nOUD( %8x )\n", address(b));
        for (Record* r = b->begin; r; r = r == b->end ? nullptr : r->link) {
            if (r->kind != il::kind::kGen) continue;
            auto* g = static_cast<Gen*>(r);
            std::fprintf(out, "%8x:%2x ", address(g), static_cast<unsigned>(g->opcode));
            const int n = il::operand_count(g->opcode);
            for (int i = 1; i <= n; ++i) {
                Record* o = g->operand(i);
                if (!o) {
                    std::fprintf(out, "%d:(        ) ", i);
                    continue;
                }
                std::fprintf(out, " %d:(%8x)", i, address(o));
                if (Lgs* l = as_lgs(o)) std::fprintf(out, "LGS(id:%d,fg:%d) ", lgs_coordinate_id(l), lgs_group_byte(l));
            }
            std::fprintf(out, "\n");
        }
    }
}

}  // namespace rzq::opt
