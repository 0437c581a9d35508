#include "il/operand_rebuild.h"

#include <cstdio>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "il/variables.h"

namespace rzq::il {

namespace {

bool esd_kept_by_phase() {
    switch (backend_env().module_id) {
        case 0x84: case 0x46: case 0x81: case 0x8e: case 0x88:
            return true;
        default:
            return false;
    }
}

Record* rebuild_esd(Esd* chain, Pud* context_unit, CopyMap* map) {
    if (esd_kept_by_phase()) return chain;
    Esd* first = nullptr;
    Esd* previous = nullptr;
    for (Esd* e = chain; e; e = static_cast<Esd*>(e->link)) {
        int n = e->argument_count;
        Esd* c = new_perm_record<Esd>(kind::kEsd, sizeof(EsdEntry) * n);
        c->nesting_level = context_unit ? context_unit->nesting_level : 0;
        c->argument_count = e->argument_count;
        for (int i = 0; i < 3; ++i) c->bytes[i] = e->bytes[i];
        c->flags = e->flags & 0x08;
        // The list's kind says how it is laid out (a chain in its head's block).
        c->flags2 = e->flags2;
        c->list_kind = e->list_kind;
        for (int i = 0; i < n; ++i) {
            const EsdEntry& from = e->entries()[i];
            EsdEntry& to = c->entries()[i];
            to.kind = from.kind;
            to.bytes[0] = from.bytes[0];
            to.bytes[1] = from.bytes[1];
            to.flags = from.flags & (0x01 | 0x04);
            to.operand = from.kind == 3 ? from.operand
                                        : rzqy_cat_rebuild(from.operand, context_unit, map);
        }
        if (previous)
            previous->link = c;
        else
            first = c;
        previous = c;
        if (!(e->flags & 0x08)) break;
    }
    // The unit's ESD list runs through the last record of each chain.
    if (context_unit && previous) {
        previous->link = context_unit->esd_list;
        if (!context_unit->esd_list) context_unit->esd_tail = previous;
        context_unit->esd_list = first;
    }
    return first;
}

// The copy of one argument item of an AAD being rebuilt.
Aae* rebuild_aae_item(Aae* item, Pud* context_unit, CopyMap* map) {
    if (!item) return nullptr;
    Aae* c = new_perm_record<Aae>(kind::kAae);
    c->type = item->type;
    c->value = rzqy_cat_rebuild(item->value, context_unit, map);
    c->use = item->use;
    c->flags = item->flags;
    c->position = item->position;
    return c;
}

Record* rebuild_aad(Aad* a, Pud* context_unit, CopyMap* map) {
    Aad* c = new_perm_record<Aad>(kind::kAad);
    c->type = a->type;
    c->field = a->field;
    for (int i = 0; i < 3; ++i) c->bytes[i] = a->bytes[i];
    c->count = a->count;
    c->argument_bytes = a->argument_bytes;
    c->offset_count = a->offset_count;
    c->words[2] = rzqy_cat_rebuild(a->words[2], context_unit, map);
    c->words[3] = rzqy_cat_rebuild(a->words[3], context_unit, map);
    Record** tail = &c->words[0];
    for (Record* item = a->words[0]; item; item = item->link) {
        *tail = rebuild_aae_item(static_cast<Aae*>(item), context_unit, map);
        tail = &(*tail)->link;
    }
    tail = &c->words[1];
    for (Record* g = a->words[1]; g; g = g->link) {
        *tail = rzqy_cat_rebuild(g, context_unit, map);
        tail = &(*tail)->link;
    }
    if (context_unit) {
        c->link = context_unit->aads;
        context_unit->aads = c;
    }
    return c;
}

}  // namespace

Record* rzqy_cat_rebuild(Record* record, Pud* context_unit, CopyMap* map) {
    if (!record) return nullptr;
    switch (record->kind) {
        case kind::kPud: case kind::kErd: case kind::kInd: case kind::kLbd:
        case kind::kVar: case kind::kCnt: case kind::kPrg: case kind::kTed:
        case kind::kOud: case kind::kAde: case kind::kSpl: case kind::kSib:
        case kind::kBtl: case kind::kSed: case kind::kFnd: case kind::kQlf:
            return record;
        case kind::kStd: {
            if (!map) return record;
            auto* old_value = static_cast<Std*>(record);
            auto* s = static_cast<Std*>(find_mapped_std(map, record));
            s->attribute = old_value->attribute;
            s->flags1 |= old_value->flags1 & 0x01;
            s->flags2 |= old_value->flags2 & (0x80 | 0x40 | 0x10);
            ++s->use_count;
            return s;
        }
        case kind::kCtd: {
            if (Record* done = find_mapped(map, record)) return done;
            auto* c = static_cast<Ctd*>(record);
            return new_ctd(c->type, rzqy_cat_rebuild(c->first, nullptr, map),
                           rzqy_cat_rebuild(c->second, nullptr, map));
        }
        case kind::kGpl: {
            Record* element = *record_word(record, 3);
            Record* copy = new_perm_record<Record>(kind::kGpl, sizeof(Record*));
            if (element && element->kind == kind::kPrg)
                *record_word(copy, 3) = element;
            else if (element && element->kind == kind::kStd)
                *record_word(copy, 3) = rzqy_cat_rebuild(element, context_unit, map);
            else
                report_internal_error(kIeNoConversionRule);
            return copy;
        }
        case kind::kSst:
            return clone_sst_chain(static_cast<Sst*>(record), context_unit);
        case kind::kBxd: case kind::kAxd: case kind::kExd: {
            auto* l = static_cast<Lgs*>(record);
            Record* second = rzqy_cat_rebuild(l->second, context_unit, map);
            Record* first = rzqy_cat_rebuild(l->first, context_unit, map);
            Record* fourth = (l->flags & lgs_flag::kFourthOperand)
                                 ? rzqy_cat_rebuild(l->fourth.operand, context_unit, map)
                                 : l->fourth.operand;
            Record* third = rzqy_cat_rebuild(l->third, context_unit, map);
            return make_lgs(l->kind, l->type, l->displacement, l->link, l->mode, first, second,
                            fourth, third, l);
        }
        case kind::kLpe: {
            Record* copy = new_perm_record<Record>(kind::kLpe, 2 * sizeof(Record*));
            copy->link = record->link;
            copy->type = record->type;
            *record_word(copy, 4) = *record_word(record, 4);
            Record* operand = *record_word(record, 3);
            if (operand && (operand->kind == kind::kEsd || operand->kind == kind::kVid))
                *record_word(copy, 3) = rzqy_cat_rebuild(operand, context_unit, map);
            else
                report_internal_error(kIeNoConversionRule);
            return copy;
        }
        case kind::kAdc: {
            auto* a = static_cast<Adc*>(record);
            return make_adc(a->type, a->displacement, a->link);
        }
        case kind::kAad:
            return rebuild_aad(static_cast<Aad*>(record), context_unit, map);
        case kind::kEsd:
            return rebuild_esd(static_cast<Esd*>(record), context_unit, map);
        case kind::kVid: {
            Record* copy = new_perm_record<Record>(kind::kVid, 6 * sizeof(Record*));
            for (int w = 3; w <= 8; ++w) *record_word(copy, w) = *record_word(record, w);
            copy->type = record->type;
            for (int w = 3; w <= 5; ++w)
                if (w < 5 || *record_word(record, w))
                    *record_word(copy, w) = rzqy_cat_rebuild(*record_word(record, w), context_unit, map);
            if (context_unit) {
                copy->link = context_unit->vid_list;
                context_unit->vid_list = copy;
            }
            return copy;
        }
        default:
            break;
    }
    std::fprintf(error_stream(), "%s(%d):not support BO(0x%x=%s)\n", "rzqy_cat", 164,
                 record->kind, record_kind_name(record->kind));
    report_internal_error(kIeNoConversionRule);
}

}  // namespace rzq::il
