// Stand-ins of the storage-association and DATA inputs.
#include "front/sema/storage_standin.h"

#include <algorithm>
#include <vector>

#include "driver/base/diagnostics.h"

namespace rzq::sema {

decl::EquivalenceSet*& unit_equivalence_sets(const il::Pud& u) {
    // A unit without a DPL has no sets; its slot stays empty.
    static decl::EquivalenceSet* none;
    none = nullptr;
    return u.info ? u.info->equivalence_sets : none;
}

scan::CommonMember* find_common_member(const il::Pud& u, const il::Var* v, scan::CommonBlock** block) {
    for (scan::CommonBlock* b = u.common_blocks; b; b = b->next)
        for (scan::CommonMember* m = b->members; m; m = m->next)
            if (m->symbol == v) {
                if (block) *block = b;
                return m;
            }
    if (block) *block = nullptr;
    return nullptr;
}

void sort_list_desc(decl::EquivalenceSet& h) {
    std::vector<decl::EquivalenceObject*> members;
    for (decl::EquivalenceObject* m = h.first; m; m = m->next) members.push_back(m);
    std::stable_sort(members.begin(), members.end(),
                     [](const decl::EquivalenceObject* a, const decl::EquivalenceObject* b) { return a->offset > b->offset; });
    decl::EquivalenceObject** tail = &h.first;
    for (decl::EquivalenceObject* m : members) {
        *tail = m;
        tail = &m->next;
    }
    *tail = nullptr;
}

void check_managed_initializations(decl::DataItem* item) {
    (void)item;
    driver::report_fatal_error(101, 2904);
}

}  // namespace rzq::sema
