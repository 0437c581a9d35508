// The marks END gives a unit's entities before the unit goes to FE2: the
// THREADPRIVATE COMMON blocks, COMMON blocks shared with the chained units,
// the INTENT rules of PURE procedures and the pass-by-value dummies.
#include <cstring>
#include <string>

#include "front/const/literals.h"
#include "front/decl/service_helpers.h"
#include "front/decl/threadprivate_standin.h"

namespace rzq::decl {

using namespace detail;

namespace {

bool same_name(const il::Spl* a, const il::Spl* b) { return a == b || il::same_spelling(a, b); }

const il::Pud* next_sibling(const il::Pud* c) { return static_cast<const il::Pud*>(static_cast<const void*>(c->link)); }

std::string spelling(const il::Spl* s) { return std::string(s->text(), static_cast<std::size_t>(s->length)); }

// Whether a contained procedure of host before unit has unit's name. The
// names read for the previous check are kept; when unit is not found after
// them, the whole list is read again.
bool earlier_sibling_named(scan::ScopeContext::SiblingNames& k, const il::Pud* host, const il::Pud* unit) {
    if (k.host != host) {
        k.host = host;
        k.upto = nullptr;
        k.names.clear();
    }
    const il::Pud* c = k.upto ? next_sibling(k.upto) : host->first_child;
    for (; c && c != unit; c = next_sibling(c)) {
        if (c->name) k.names.insert(spelling(c->name));
        k.upto = c;
    }
    if (c == unit) return k.names.count(spelling(unit->name)) != 0;
    k.host = nullptr;
    for (c = host->first_child; c && c != unit; c = next_sibling(c))
        if (c->name && same_name(c->name, unit->name)) return true;
    return false;
}

bool members_marked(const scan::CommonBlock& b) {
    for (const scan::CommonMember* m = b.members; m; m = m->next) {
        const scan::Attributes* d = m->symbol ? scan::attributes_of(m->symbol) : nullptr;
        if (d && (d->size_flags & scan::kSizeSharedCommon)) return true;
    }
    return false;
}

void mark_members(scan::CommonBlock& b) {
    for (scan::CommonMember* m = b.members; m; m = m->next)
        if (scan::Attributes* d = m->symbol ? scan::attributes_of(m->symbol) : nullptr)
            d->size_flags |= scan::kSizeSharedCommon;
}

bool by_value_type(int type, bool wide) {
    switch (type) {
    case front::kInteger1: case front::kInteger2: case front::kInteger4: case front::kReal4: case front::kReal8:
    case front::kLogical1: case front::kLogical2: case front::kLogical4: return true;
    case front::kInteger8: case front::kLogical8: return wide;
    default: return false;
    }
}

// Calls f on the dummies of the unit and of each of its ENTRY points.
template <typename F>
void for_each_dummy(const il::Pud& unit, F f) {
    for (const scan::Der* d = unit.dummy_list; d; d = d->next)
        if (d->object) f(*static_cast<il::Var*>(d->object));
    for (const il::Sed* e = unit.entries; e; e = static_cast<const il::Sed*>(e->link))
        for (const scan::Der* d = e->dummies; d; d = d->next)
            if (d->object) f(*static_cast<il::Var*>(d->object));
}

}  // namespace

void finish_threadprivate_list(scan::Fe1Unit& u) {
    il::Pud* unit = u.scopes.scope;
    auto* record = unit ? static_cast<ThreadprivateRecord*>(unit->threadprivate) : nullptr;
    if (!record) return;
    for (OmpCommonNode* n = record->nodes; n; n = n->next) {
        if (n->block) n->block->marks |= scan::kCommonOmpThreadprivate;
        for (OmpCommonNode** later = &n->next; *later;) {
            if ((*later)->block == n->block) {
                *later = (*later)->next;
                if (record->count) --record->count;
            } else {
                later = &(*later)->next;
            }
        }
    }
}

void mark_shared_common_blocks(scan::Fe1Unit& u) {
    il::Pud* unit = u.scopes.scope;
    if (!unit) return;
    for (scan::CommonBlock* b = unit->common_blocks; b; b = b->next) {
        bool found = false;
        for (il::Pud* p = static_cast<il::Pud*>(unit->link); p; p = static_cast<il::Pud*>(p->link)) {
            if (scan::record_kind(p) != il::kind::kPud) break;
            for (scan::CommonBlock* other = p->common_blocks; other; other = other->next) {
                if (!same_name(b->name, other->name)) continue;
                found = true;
                if (!members_marked(*other)) mark_members(*other);
            }
        }
        if (found) mark_members(*b);
    }
}

void check_pure_dummy_intents(scan::Fe1Unit& u) {
    il::Pud* unit = u.scopes.scope;
    if (!unit) return;
    const std::uint8_t kind = unit->unit_kind;
    const bool function = kind == 3 || kind == 6 || kind == 9;
    if (!function && kind != 4 && kind != 5 && kind != 8) return;
    for_each_dummy(*unit, [&](il::Var& v) {
        if (v.flags2 & (scan::kVar2Pointer | scan::kVar2DummyProcedure)) return;
        if (function ? (v.flags1 & scan::kVar1IntentIn) : (v.flags1 & scan::kVar1Intent)) return;
        u.pass_messages().unit_pass_message(function ? 1090 : 1089, v.name.spelling, nullptr,
                                            unit->first_statement);
    });
}

void check_dummy_internal_name_clash(scan::Fe1Unit& u) {
    il::Pud* unit = u.scopes.scope;
    const il::Pud* host = unit ? unit->parent : nullptr;
    if (!host || !unit->name) return;
    for_each_dummy(*host, [&](il::Var& v) {
        if (&v == unit->result || !same_name(v.name.spelling, unit->name)) return;
        u.pass_messages().unit_pass_message(1279, v.name.spelling, nullptr, unit->first_statement);
    });
    // Inside its host a procedure's name is the host's own (its result).
    if (host->name && same_name(host->name, unit->name))
        u.pass_messages().unit_pass_message(1280, unit->name, nullptr, unit->first_statement);
    // An earlier contained procedure of the host has the name.
    if (earlier_sibling_named(u.scopes.sibling_names, host, unit))
        u.pass_messages().unit_pass_message(1270, unit->name, nullptr, unit->first_statement);
}

void mark_value_dummy_arguments(scan::Fe1Unit& u) {
    il::Pud* unit = u.scopes.scope;
    if (!unit) return;
    const bool managed = u.options().managed_target != 0;
    const bool wide = u.scopes.address_mode == 2;
    for_each_dummy(*unit, [&](il::Var& v) {
        if ((v.shape_flags & scan::kShapeArray) ||
            (v.flags1 & (scan::kVar1IntentOut | scan::kVar1IntentInout | scan::kVar1ByAddress)) ||
            (v.flags2 & (scan::kVar2DummyProcedure | scan::kVar2Optional | scan::kVar2Pointer)))
            return;
        if (!managed && !by_value_type(v.type, wide)) return;
        v.flags2 |= scan::kVar2Value;
        v.flags1 |= scan::kVar1IntentIn;
    });
}

}  // namespace rzq::decl
