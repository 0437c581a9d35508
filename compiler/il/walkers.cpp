#include "il/walkers.h"

#include "il/frame_size.h"

#include <cstdio>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::il {

namespace {

template <class T, class Links>
T* deepest_first(T* node, Links links) {
    while (links.child(node)) node = links.child(node);
    return node;
}

template <class T, class Links>
T* next_in_tree(int mode, T* node, Links links) {
    if (mode == 1) {
        if (links.sibling(node)) return deepest_first(links.sibling(node), links);
        return links.parent(node);
    }
    if (links.child(node)) return links.child(node);
    for (T* n = node; n; n = links.parent(n))
        if (links.sibling(n)) return links.sibling(n);
    return nullptr;
}

struct PudLinks {
    Pud* sibling(Pud* p) const { return static_cast<Pud*>(p->link); }
    Pud* parent(Pud* p) const { return p->parent; }
    Pud* child(Pud* p) const { return p->first_child; }
};
struct ScrLinks {
    Scr* sibling(Scr* s) const { return static_cast<Scr*>(s->link); }
    Scr* parent(Scr* s) const { return s->parent; }
    Scr* child(Scr* s) const { return s->first_child; }
};
struct RangeLinks {
    Record* sibling(Record* r) const { return r->link; }
    Record* parent(Record* r) const { return *record_word(r, 3); }
    Record* child(Record* r) const { return *record_word(r, 4); }
};

[[noreturn]] void not_supported(const Record* r) {
    std::fprintf(error_stream(), "%s(%d):not support BO(0x%x=%s)\n", "rzqy_cat", 329, r->kind,
                 record_kind_name(r->kind));
    report_internal_error(kIeNoConversionRule);
}

}  // namespace

Pud* next_pud(int mode, Pud* unit) {
    if (!unit) {
        Cud* cud = current_compile_unit();
        if (!cud->first_unit) return nullptr;
        return mode == 1 ? deepest_first(cud->first_unit, PudLinks{}) : cud->first_unit;
    }
    return next_in_tree(mode, unit, PudLinks{});
}

Scr* next_scr_node(int mode, Scr* region) {
    if (!region) return nullptr;
    if (mode == 1 && !region->parent) return deepest_first(region, ScrLinks{});
    return next_in_tree(mode, region, ScrLinks{});
}

Record* next_region_node(int mode, Record* node) {
    if (!node) return nullptr;
    RangeLinks links;
    if (mode == 1 && !links.parent(node)) return deepest_first(node, links);
    return next_in_tree(mode, node, links);
}

Scr* new_scr() { return new_perm_record<Scr>(kind::kScr); }

std::int32_t pud_frame_size(const Pud* unit) {
    // The frame slots grow down from 0: their bytes are minus the lowest offset.
    std::int64_t bytes = static_cast<std::int64_t>(unit->frame_extent) - unit->frame_offset;
    return static_cast<std::int32_t>((bytes + 3) / 4 * 4);
}

namespace {

// By type code: 1 when a value of the type moves in one machine access.
constexpr std::uint8_t kSingleAccess32[type::kCount] = {
    0, 1, 1, 1, 0,  // none i1 i2 i4 i8
    1, 1, 1, 0,     // u1 u2 u4 u8
    1, 1, 0,        // r4 r8 r16
    0, 0, 0,        // c8 c16 c32
    1, 1, 0,        // l1 l4 char
    0, 0, 0, 0, 0, 0, 0,  // struct nchar bin octal hexa union cc
    1, 0, 0,        // l2 l8 ccr
    1, 1, 0,        // r10 p4 p8
};
constexpr std::uint8_t kSingleAccess64[type::kCount] = {
    0, 1, 1, 1, 1,
    1, 1, 1, 1,
    1, 1, 0,
    0, 0, 0,
    1, 1, 0,
    0, 0, 0, 0, 0, 0, 0,
    1, 1, 0,
    1, 1, 1,
};

int operand_alignment(const Record* r) {
    switch (r->kind) {
        case kind::kVar: return static_cast<const Var*>(r)->alignment;
        case kind::kBxd: case kind::kAxd: case kind::kExd: return static_cast<const Lgs*>(r)->alignment;
        case kind::kAdc: return static_cast<const Adc*>(r)->alignment;
        default: return -1;
    }
}

}  // namespace

bool address_mode_type_ok(const Pud* unit, int index, const Record* operand) {
    MpaOptionReader reader = backend_env().option_reader;
    const bool wide = reader && reader(unit).address_mode == 1;
    if (index >= 0 && index < type::kCount && (wide ? kSingleAccess64 : kSingleAccess32)[index] == 1) return true;
    if (!operand || !is_type_code(operand->type)) return false;
    return operand_alignment(operand) == type_property_table[operand->type].alignment;
}

bool scr_has_block(const Scr* region, const Oud* block) {
    for (const Oud* b = region->first_member; b; b = b->next_in_region)
        if (b == block) return true;
    return false;
}

void rzqy_cat_walk(Record** slot, void* context, OperandWalkFunction function) {
    Record* r = slot ? *slot : nullptr;
    if (!r) return;
    switch (r->kind) {
        case kind::kPud: case kind::kErd: case kind::kInd: case kind::kLbd:
        case kind::kTed: case kind::kSpl: case kind::kSib: case kind::kBtl:
        case kind::kSed: case kind::kCom: case kind::kFnd: case kind::kQlf:
            return;
        case kind::kVar: case kind::kCnt: case kind::kPrg: case kind::kStd:
        case kind::kVtd: case kind::kOud:
            *slot = function(r, context);
            return;
        case kind::kBxd: case kind::kAxd: case kind::kExd: {
            auto* l = static_cast<Lgs*>(r);
            rzqy_cat_walk(&l->link, context, function);
            rzqy_cat_walk(&l->second, context, function);
            rzqy_cat_walk(&l->first, context, function);
            if (l->flags & lgs_flag::kFourthOperand)
                rzqy_cat_walk(&l->fourth.operand, context, function);
            // The rebuild copies the third slot too, so renames must reach it.
            rzqy_cat_walk(&l->third, context, function);
            *slot = function(r, context);
            return;
        }
        case kind::kAdc:
            rzqy_cat_walk(&r->link, context, function);
            *slot = function(r, context);
            return;
        case kind::kGpl:
            for (Record* g = r; g; g = g->link) rzqy_cat_walk(record_word(g, 3), context, function);
            return;
        case kind::kCtd: {
            auto* c = static_cast<Ctd*>(r);
            rzqy_cat_walk(&c->first, context, function);
            rzqy_cat_walk(&c->second, context, function);
            return;
        }
        case kind::kVct:
            rzqy_cat_walk(record_word(r, 1), context, function);
            rzqy_cat_walk(record_word(r, 4), context, function);
            return;
        case kind::kSzd: {
            auto count = *reinterpret_cast<std::uint16_t*>(record_word(r, 3));
            for (int i = 0; i < count; ++i) rzqy_cat_walk(record_word(r, 4 + i), context, function);
            return;
        }
        case kind::kSfd: {
            auto count = *reinterpret_cast<std::uint32_t*>(record_word(r, 1));
            for (std::uint32_t i = 0; i < count; ++i)
                rzqy_cat_walk(record_word(r, 3 + static_cast<int>(i)), context, function);
            return;
        }
        case kind::kAdd:
            for (Ade* item = static_cast<Add*>(r)->items; item; item = static_cast<Ade*>(item->link))
                rzqy_cat_walk(&item->operand, context, function);
            return;
        case kind::kAde: case kind::kAae: case kind::kLpe: case kind::kVsr:
            rzqy_cat_walk(record_word(r, 3), context, function);
            return;
        case kind::kVsf:
            rzqy_cat_walk(record_word(r, 3), context, function);
            rzqy_cat_walk(record_word(r, 4), context, function);
            return;
        case kind::kEsd:
            for (Esd* e = static_cast<Esd*>(r); e; e = static_cast<Esd*>(e->link)) {
                function(e, context);
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != esd_entry::kImmediate)
                        rzqy_cat_walk(&e->entries()[i].operand, context, function);
                if (!(e->flags & 0x08)) break;
            }
            return;
        case kind::kAad: {
            auto* a = static_cast<Aad*>(r);
            for (Record* item = a->words[0]; item; item = item->link)
                rzqy_cat_walk(&static_cast<Aae*>(item)->value, context, function);
            for (Record* g = a->words[1]; g; g = g->link) rzqy_cat_walk(record_word(g, 3), context, function);
            rzqy_cat_walk(&a->words[2], context, function);
            rzqy_cat_walk(&a->words[3], context, function);
            return;
        }
        case kind::kNln:
            // The group's members (its fourth word), each naming its item in its fourth word.
            for (Record* m = *record_word(r, 4); m; m = m->link) rzqy_cat_walk(record_word(m, 4), context, function);
            return;
        case kind::kVid:
            rzqy_cat_walk(record_word(r, 3), context, function);
            rzqy_cat_walk(record_word(r, 4), context, function);
            if (*record_word(r, 5)) rzqy_cat_walk(record_word(r, 5), context, function);
            return;
        default:
            break;
    }
    not_supported(r);
}

}  // namespace rzq::il
