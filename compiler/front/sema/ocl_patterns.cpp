// Optimization-control operand patterns: each name with a wildcard ("*"
// one or more characters, "?" exactly one) becomes the names of the
// entities or procedures it matches in the units the item can reach.
#include <cstring>
#include <vector>

#include "front/const/expression_copy.h"
#include "front/const/symbols.h"
#include "il/front_records.h"
#include "front/sema/fe2.h"
#include "front/sema/ocl.h"

namespace rzq::sema {

namespace {

constexpr int kNoMatch = 1202;

// What a code's operands name.
enum class Names : std::uint8_t { kNone, kProcedures, kVariables, kCommonVariables };

Names names_of(int code) {
    switch (code) {
    case 19: case 92: return Names::kProcedures;
    case 1: case 7: case 67: case 84: case 94: case 171: case 180: return Names::kVariables;
    case 245: return Names::kCommonVariables;
    default: return Names::kNone;
    }
}

bool internal_procedure(const il::Pud& u) { return u.unit_kind == 3 || u.unit_kind == 4; }
bool module_procedure(const il::Pud& u) { return u.unit_kind == 8 || u.unit_kind == 9; }

// The units whose names an item of `holder` may name; unit_list: the item
// stands on the unit's own list (not a loop's).
std::vector<const il::Pud*> search_units(const il::Pud& holder, Names names, bool unit_list) {
    std::vector<const il::Pud*> units{&holder};
    auto children = [&](const il::Pud& p, bool grandchildren) {
        for (auto* c = p.first_child; c; c = static_cast<il::Pud*>(c->link)) {
            units.push_back(c);
            if (grandchildren)
                for (auto* g = c->first_child; g; g = static_cast<il::Pud*>(g->link)) units.push_back(g);
        }
    };
    const bool common_only = names == Names::kCommonVariables;
    if (holder.unit_kind == 7) {
        if (!common_only) children(holder, true);
    } else if (internal_procedure(holder)) {
        if (names != Names::kProcedures && holder.parent) {
            units.push_back(holder.parent);
            if (module_procedure(*holder.parent) && holder.parent->parent) units.push_back(holder.parent->parent);
        }
    } else if (module_procedure(holder)) {
        if (unit_list && !common_only) children(holder, false);
        if (names != Names::kProcedures && holder.parent) units.push_back(holder.parent);
    } else if (unit_list && !common_only) {
        children(holder, false);
    }
    return units;
}

struct Pattern {
    const char* text;
    int before, after;
    bool one_or_more;

    bool matches(const il::Spl* name) const {
        if (!name) return false;
        const int n = name->length;
        if (one_or_more ? n <= before + after : n != before + after + 1) return false;
        return std::memcmp(name->text(), text, static_cast<std::size_t>(before)) == 0 &&
               std::memcmp(name->text() + n - after, text + before, static_cast<std::size_t>(after)) == 0;
    }
};

bool candidate_variable(const il::Var& v, Names names) {
    if (v.flags2 & scan::kVar2NamedConstant) return false;
    if (v.flags1 & scan::kVar1Excluded) return false;
    if (v.flags3 & scan::kVar3Erroneous) return false;
    if ((v.flags2 & (scan::kVar2DummyProcedure | scan::kVar2FunctionResult)) && names == Names::kCommonVariables)
        return false;
    const il::Spl* s = v.name.spelling;
    if (!s || s->length == 0) return false;
    const char c = s->text()[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;   // compiler-made
    if (names == Names::kCommonVariables)
        return (v.flags2 & scan::kVar2CommonMember) || (v.flags1 & scan::kVar1InCommon) || v.common_block;
    return true;
}

const il::Spl* callee_name(const void* callee) {
    switch (scan::record_kind(callee)) {
    case il::kind::kPud: return static_cast<const il::Pud*>(callee)->name;
    case il::kind::kErd: return static_cast<const il::ExternalReference*>(callee)->name;
    case il::kind::kSed: return static_cast<const il::Sed*>(callee)->name;
    default: return nullptr;
    }
}

// The matches of one pattern, as operand nodes in list order.
scan::OclOperandNode* matches_of(const Pattern& p, const std::vector<const il::Pud*>& units, Names names,
                                 int* count) {
    scan::OclOperandNode* head = nullptr;
    scan::OclOperandNode** tail = &head;
    std::vector<const void*> taken;
    auto add = [&](const void* value) {
        for (const void* t : taken) {
            if (t == value) return;
            if (names == Names::kProcedures) {
                const auto* a = static_cast<const il::Spl*>(t);
                const auto* b = static_cast<const il::Spl*>(value);
                if (a->length == b->length && std::memcmp(a->text(), b->text(), a->length) == 0) return;
            }
        }
        taken.push_back(value);
        auto* n = fe2_arena().make<scan::OclOperandNode>(scan::kOclOperandNodeKind);
        n->value = value;
        *tail = n;
        tail = &n->next;
        ++*count;
    };
    for (const il::Pud* u : units) {
        if (names == Names::kProcedures) {
            // The unit's calls of procedures (units, external references and entries), by name.
            for (const scan::ProcedureReference* r = front_end_state().procedure_references; r; r = r->next) {
                if (r->calling_unit != u || r->procedure_class == 1 || r->procedure_class == 3) continue;
                const il::Spl* name = callee_name(r->callee);
                if (name && p.matches(name)) add(name);
            }
            continue;
        }
        for (const il::Var* v = u->variables; v; v = static_cast<const il::Var*>(v->link))
            if (candidate_variable(*v, names) && p.matches(v->name.spelling)) add(v);
    }
    return head;
}

// Expands the item's patterns; false when its list still starts with one.
bool expand_item(scan::OclItem& item, const il::Pud& holder, bool unit_list) {
    const Names names = names_of(item.code);
    if (names == Names::kNone) return true;
    scan::OclOperandNode** at = &item.operands;
    bool first = true;
    while (scan::OclOperandNode* n = *at) {
        if (n->pattern == scan::kOclNoPattern) {
            at = &n->next;
            first = false;
            continue;
        }
        const auto* s = static_cast<const il::Spl*>(n->value);
        const Pattern p{s->text(), n->before, n->after, n->pattern == scan::kOclPatternStar};
        int count = 0;
        scan::OclOperandNode* found = matches_of(p, search_units(holder, names, unit_list), names, &count);
        if (!found) {
            if (first) return false;   // an unmatched leading pattern keeps its place
            *at = n->next;
            --item.operand_count;
            continue;
        }
        scan::OclOperandNode* last = found;
        while (last->next) last = last->next;
        last->next = n->next;
        *at = found;
        item.operand_count = static_cast<std::uint16_t>(item.operand_count - 1 + count);
        at = &last->next;
        first = false;
    }
    return true;
}

// Expands a list's items, unlinking those left with a leading pattern
// (1202); the list's last item when it keeps one.
scan::OclItem* expand_list(scan::OclItem** head, const il::Pud& holder, bool unit_list) {
    scan::OclItem* last = nullptr;
    for (scan::OclItem** at = head; *at;) {
        scan::OclItem* item = *at;
        if (expand_item(*item, holder, unit_list)) {
            last = item;
            at = &item->next;
            continue;
        }
        fe2_diagnose_entity_at(kNoMatch, nullptr, item->line, item->column ? item->column : 1);   // at the line
        *at = item->next;
    }
    return last;
}

}  // namespace

void expand_directive_patterns(il::Pud& unit) {
    expand_list(reinterpret_cast<scan::OclItem**>(&unit.ocl_items), unit, true);
    for (auto* c = static_cast<scan::OclContainer*>(unit.ocl_containers); c; c = c->next)
        c->last = expand_list(&c->first, unit, false);
}

}  // namespace rzq::sema
