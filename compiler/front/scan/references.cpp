#include "front/scan/references.h"

namespace rzq::scan {

CrossReference* add_reference(ReferenceContext& c, const void* statement, const void* object,
                              std::uint8_t occurrence, std::uint8_t usage, CrossReference** owner_list) {
    CrossReference* r = c.area->make<CrossReference>(kCrossReferenceKind);
    return front::link_reference(r, statement, object, occurrence, usage, owner_list ? owner_list : &c.unit_references);
}

void note_reference_once(ReferenceContext& c, const void* entity, int position) {
    if (!c.cross_reference || !c.area) return;
    for (const ReferenceMemo* m = c.memos; m; m = m->next)
        if (m->position == position && m->statement == c.statement && m->segment_start == c.segment_start &&
            m->entity == entity)
            return;
    add_reference(c, c.statement, entity, kOccurrenceUse, kUsageReference, nullptr);
    ReferenceMemo* m = c.area->make<ReferenceMemo>(kReferenceMemoKind);
    m->position = position;
    m->statement = c.statement;
    m->segment_start = c.segment_start;
    m->entity = entity;
    m->next = c.memos;
    c.memos = m;
}

}  // namespace rzq::scan
