#include "il/operand_rebuild.h"

#include <cstdio>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/variables.h"

namespace rzq::il {

Record* rzqy_cat_rebuild(Record* record, Pud* context_unit, CopyMap* map) {
    if (!record) return nullptr;
    switch (record->kind) {
        case kind::kPud: case kind::kErd: case kind::kInd: case kind::kLbd:
        case kind::kVar: case kind::kCnt: case kind::kPrg: case kind::kTed:
        case kind::kOud: case kind::kAde: case kind::kSpl: case kind::kSib:
        case kind::kBtl: case kind::kSed: case kind::kFnd:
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
        default:
            break;
    }
    (void)context_unit;
    std::fprintf(error_stream(), "%s(%d):not support BO(0x%x=%s)\n", "rzqy_cat", 164,
                 record->kind, record_kind_name(record->kind));
    report_internal_error(kIeNoConversionRule);
}

}  // namespace rzq::il
