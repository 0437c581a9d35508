// Stand-ins of the storage-association and DATA inputs.
#include "front/sema/storage_standin.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "driver/diagnostics.h"
#include "front/decl/declaration_statements.h"

namespace rzq::sema {

namespace {
std::unordered_map<const il::Pud*, UnitStorageLists>& lists() {
    static std::unordered_map<const il::Pud*, UnitStorageLists> table;
    return table;
}
}  // namespace

UnitStorageLists& unit_storage_lists(const il::Pud& u) { return lists()[&u]; }

// The EQUIVALENCE sets come from FE1's scope records when the table has none.
const UnitStorageLists* find_unit_storage_lists(const il::Pud& u) {
    const auto found = lists().find(&u);
    if (found != lists().end()) {
        if (!found->second.equivalence_sets) found->second.equivalence_sets = decl::equivalence_sets(u);
        return &found->second;
    }
    decl::EquivalenceSet* sets = decl::equivalence_sets(u);
    if (!sets) return nullptr;
    UnitStorageLists& l = lists()[&u];
    l.equivalence_sets = sets;
    return &l;
}

void clear_unit_storage_lists() { lists().clear(); }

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

int interfaces_match(const void* first, const void* second, int mode, int* message) {
    (void)mode;
    if (message) *message = 0;
    return first == second ? 0 : 1;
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
