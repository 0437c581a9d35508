#include "il/storage_refs.h"

#include <cstdio>
#include <cstring>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::il {

namespace {

std::uint8_t reference_alignment(ValueTypeCode type, const Record* base) {
    std::uint8_t a = type < type::kCount ? type_property_table[type].alignment : 0;
    if (a == 0 && base) {
        if (base->kind == kind::kVar) return static_cast<const Var*>(base)->alignment;
        if (base->kind == kind::kTed)
            return static_cast<std::uint8_t>(static_cast<const Ted*>(base)->alignment);
    }
    return a;
}

bool valid_substance(int k) {
    switch (k) {
        case kind::kPud: case kind::kErd: case kind::kInd: case kind::kLbd:
        case kind::kVar: case kind::kCnt: case kind::kOud: case kind::kBtl:
        case kind::kSed: case kind::kEsd: case kind::kCom: case kind::kNln:
        case kind::kVid: case kind::kFnd:
            return true;
        default:
            return false;
    }
}

// Two index operands computed alike: the same operand, a copy of one
// computed alike, or values whose defining gens (still defining them)
// apply one operation to operands computed alike. A pass that shares one computation between references
// keeps their subscript forms; one that changes an index does not.
bool same_computation(const Record* a, const Record* b, int depth) {
    if (a == b) return true;
    if (!a || !b || a->kind != kind::kStd || b->kind != kind::kStd || depth > 6) return false;
    const Gen* ga = static_cast<const Std*>(a)->definition();
    const Gen* gb = static_cast<const Std*>(b)->definition();
    if (!ga || !gb || ga->kind != kind::kGen || gb->kind != kind::kGen) return false;
    // A copy of a value is computed as the value is.
    constexpr int kMove = 8;
    if (ga->opcode == kMove && ga->operands()[0] == a) return same_computation(ga->operands()[1], b, depth + 1);
    if (gb->opcode == kMove && gb->operands()[0] == b) return same_computation(a, gb->operands()[1], depth + 1);
    if (ga->opcode != gb->opcode ||
        ga->type != gb->type || ga->opcode < 0 || ga->opcode >= 512)
        return false;
    const int count = operand_count(ga->opcode);
    if (count < 2 || ga->operands()[0] != a || gb->operands()[0] != b) return false;
    for (int p = 1; p < count; ++p)
        if (!same_computation(ga->operands()[p], gb->operands()[p], depth + 1)) return false;
    return true;
}

Adc* duplicate_adc(const Adc* original) {
    Adc* d = new_perm_record<Adc>(kind::kAdc);
    *d = *original;
    for (std::uint32_t& w : d->more_words) w = 0;
    return d;
}

}  // namespace

Sst* subscript_forms_of(const Lgs* reference) {
    const SubscriptForms* f = reference ? reference->forms : nullptr;
    if (!f || f->displacement != reference->displacement || !same_computation(f->index, reference->first, 0))
        return nullptr;
    return f->list;
}

void attach_subscript_forms(Lgs* reference, Sst* list) {
    if (!list) {
        reference->forms = nullptr;
        return;
    }
    auto* f = static_cast<SubscriptForms*>(alloc_perm(sizeof(SubscriptForms)));
    *f = SubscriptForms{list, reference->first, reference->displacement};
    reference->forms = f;
}

Lgs* make_lgs(std::uint8_t lgs_kind, ValueTypeCode type, std::int32_t displacement, Record* base,
              std::uint8_t mode, Record* first, Record* second, Record* fourth, Record* third,
              const Lgs* templ) {
    Lgs* r = new_perm_record<Lgs>(lgs_kind);
    if (!base && lgs_kind == kind::kBxd) base = type_descriptor(type);
    r->link = base;
    r->type = type;
    r->displacement = displacement;
    r->mode = mode & 0x03;
    r->first = first;
    r->second = second;
    r->fourth.operand = fourth;
    r->third = third;
    r->alignment = reference_alignment(type, base);
    if (templ) {
        r->flag_byte = static_cast<std::uint8_t>((r->flag_byte & ~0x03) | (templ->flag_byte & 0x03));
        r->flags = templ->flags;
        r->field16 = templ->field16;
        r->alignment = templ->alignment;
        r->byte_before_flags = templ->byte_before_flags;
        r->carried_word = templ->carried_word;
        r->mode = static_cast<std::uint8_t>(r->mode | (templ->mode & 0x40));
        std::memcpy(r->carried_bytes, templ->carried_bytes, sizeof r->carried_bytes);
        if (templ->flags & lgs_flag::kFourthData) {
            r->fourth.operand = nullptr;
            std::memcpy(r->fourth.data, templ->fourth.data, sizeof r->fourth.data);
        }
    }
    return r;
}

Lgs* copy_lgs(Lgs* reference) {
    Lgs* copy = new_perm_record<Lgs>(reference->kind);
    *copy = *reference;
    Record** slots[] = {&reference->first, &reference->second};
    for (Record** slot : slots) {
        Record* r = *slot;
        if (!r) continue;
        if (r->kind == kind::kStd)
            ++static_cast<Std*>(r)->use_count;
        else if (r->kind == kind::kAdc)
            *slot = duplicate_adc(static_cast<Adc*>(r));  // the copy keeps the old one
    }
    return copy;
}

Adc* make_adc(ValueTypeCode type, std::int32_t displacement, Record* substance) {
    if (!substance) report_internal_error(kIeNoConversionRule);
    if (!valid_substance(substance->kind)) {
        std::fprintf(error_stream(), "%s(%d):invalid substance(0x%x=%s)\n", "rzqy_adc", 72,
                     substance->kind, record_kind_name(substance->kind));
        report_internal_error(kIeUnsupportedType);
    }
    Adc* a = new_perm_record<Adc>(kind::kAdc);
    a->link = substance;
    a->type = type;
    a->displacement = displacement;
    a->alignment = type < type::kCount ? type_property_table[type].alignment : 0;
    return a;
}

Sst* clone_sst_chain(Sst* chain, const Pud* unit) {
    Sst* first = nullptr;
    Sst* previous = nullptr;
    for (Sst* s = chain; s; s = static_cast<Sst*>(s->link)) {
        bool extended = (s->flags & 0x08) != 0;
        int n = s->count;
        if (extended && unit && (unit->fe_flags & 0x01)) n += 2;
        Sst* c = new_perm_record<Sst>(kind::kSst, sizeof(SstEntry) * n);
        c->flags = s->flags;
        c->count = s->count;
        for (int i = 0; i < n; ++i) {
            const SstEntry& e = s->entries()[i];
            SstEntry& d = c->entries()[i];
            d.kind = e.kind;
            Record* op = e.operand;
            if (op && op->kind == kind::kSst && !(extended && (e.kind == 0 || e.kind == 26)))
                d.operand = clone_sst_chain(static_cast<Sst*>(op), unit);
            else
                d.operand = op;
        }
        if (previous)
            previous->link = c;
        else
            first = c;
        previous = c;
    }
    return first;
}

}  // namespace rzq::il
