#include "front/const/omp_marks.h"

#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/const/temporaries.h"

namespace rzq::front {

namespace {

struct ListBits {
    std::uint32_t entity;     // the attribute record's clause word
    std::uint32_t common;     // the COMMON block's marks
};

constexpr ListBits kPrivate{scan::kSizeOmpPrivate, scan::kCommonOmpPrivate};
constexpr ListBits kShared{scan::kSizeOmpShared, scan::kCommonOmpShared};
constexpr ListBits kFirstprivate{scan::kSizeOmpFirstprivate, scan::kCommonOmpFirstprivate};
constexpr ListBits kLastprivate{scan::kSizeOmpLastprivate, scan::kCommonOmpLastprivate};
constexpr ListBits kCopyin{scan::kSizeOmpCopyin, scan::kCommonOmpCopyin};
constexpr ListBits kReduction{scan::kSizeOmpReduction, 0};

template <class T>
void set_bits(T& word, T bits, int mark) {
    word = mark ? static_cast<T>(word | bits) : static_cast<T>(word & ~bits);
}

void mark_entity_word(il::Var* v, std::uint32_t bits, bool copyprivate, int mark) {
    scan::Attributes* dpd = scan::attributes_of(v);
    if (!dpd) return;
    if (copyprivate) set_bits(dpd->attributes, scan::kAttrCopyprivate, mark);
    else set_bits(dpd->size_flags, bits, mark);
}

void mark_list(const Der* list, const ListBits& bits, bool copyprivate, int mark, int propagate) {
    for (const Der* cell = list; cell; cell = cell->next) {
        const void* item = cell->object;
        switch (scan::record_kind(item)) {
            case il::kind::kVar:
                mark_entity_word(static_cast<il::Var*>(const_cast<void*>(item)), bits.entity, copyprivate, mark);
                break;
            case il::kind::kCom: {
                // A block in REDUCTION has no mark of its own; its members
                // take the entity bit.
                auto* block = static_cast<scan::CommonBlock*>(const_cast<void*>(item));
                set_bits(block->marks, copyprivate ? scan::kCommonOmpCopyprivate : bits.common, mark);
                if (!propagate) break;
                for (scan::CommonMember* m = block->members; m; m = m->next)
                    if (m->symbol) mark_entity_word(m->symbol, bits.entity, copyprivate, mark);
                if (copyprivate)
                    if (scan::CommonBlock* own = common_block_record(block))
                        set_bits(own->marks, scan::kCommonOmpCopyprivate, mark);
                break;
            }
            default: driver::report_fatal_error(101, 999);
        }
    }
}

bool same_name(const il::Spl* a, const il::Spl* b) { return a == b || il::same_spelling(a, b); }

}  // namespace

scan::CommonBlock* common_block_record(const scan::CommonBlock* block) {
    il::Pud* unit = current_unit();
    if (!unit || !block) return nullptr;
    for (scan::CommonBlock* b = unit->common_blocks; b; b = b->next)
        if (same_name(b->name, block->name)) return b;
    return nullptr;
}

const scan::OmpConstruct* mark_omp_clause_variables(const scan::OmpConstruct* first, int mark, int chain_mode,
                                                    int propagate) {
    const scan::OmpConstruct* last = nullptr;
    for (const scan::OmpConstruct* c = first; c; c = chain_mode == 1 ? c->next : nullptr) {
        last = c;
        const int k = c->directive;
        if (k == scan::omp_kind::kEndSingle)
            mark_list(c->private_list, kPrivate, true, mark, propagate);
        else if (k != scan::omp_kind::kCritical && k != scan::omp_kind::kEndCritical && k != scan::omp_kind::kAtomic &&
                 k != scan::omp_kind::kFlush)
            mark_list(c->private_list, kPrivate, false, mark, propagate);
        mark_list(c->firstprivate, kFirstprivate, false, mark, propagate);
        mark_list(c->lastprivate, kLastprivate, false, mark, propagate);
        mark_list(c->copyin, kCopyin, false, mark, propagate);
        mark_list(c->shared, kShared, false, mark, propagate);
        for (const scan::OmpReduction* r = c->reductions; r; r = r->next)
            mark_list(r->items, kReduction, false, mark, propagate);
        if (chain_mode != 1) break;
    }
    return last;
}

}  // namespace rzq::front
