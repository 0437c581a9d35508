// EQUIVALENCE sets: their checks and member offsets; the merge of linked
// sets into classes, the classes' offsets and sizes, and the COMMON blocks
// they extend; the storage-association step of a unit.
#include <utility>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/unit_entry.h"
#include "driver/base/diagnostics.h"
#include "front/const/data_designators.h"
#include "front/const/temporaries.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/module_files.h"
#include "front/const/declaration_records.h"
#include "front/scan/specification_items.h"
#include "front/sema/derived_types.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/equivalence.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

using decl::EquivalenceObject;
using decl::EquivalenceSet;

namespace {

constexpr int kCharacterType = 17, kDerivedType = 18, kNationalType = 19;

bool address64() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0; }

const driver::OptionBlock* unit_options(const il::Pud& u) {
    if (u.option_block) return static_cast<const driver::OptionBlock*>(u.option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

bool in_common(const il::Var* v) { return (v->flags2 & scan::kVar2CommonMember) != 0; }

// A module's block, or the storage of a module's own variables.
bool is_module_block(const void* b) {
    const auto* block = static_cast<const scan::CommonBlock*>(b);
    if (!block) return false;
    if (block->flags & kCommonModuleBlock) return true;
    const scan::Attributes* d = block->members ? scan::attributes_of(block->members->symbol) : nullptr;
    return d && (d->size_flags & scan::kSizeModuleCommon);
}

scan::CommonBlock* block_of(const il::Pud& u, const il::Var* v) {
    scan::CommonBlock* b = nullptr;
    find_common_member(u, v, &b);
    return b;
}

int overflow_message() { return address64() ? 2419 : 2425; }

bool fits(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The member's offset: block-relative for an entity in COMMON unless asked
// for the entity-relative one; 1 on an overflow.
int member_offset(const il::Pud& u, const EquivalenceObject* m, bool block_relative, std::int32_t* out) {
    std::int32_t offset = 0;
    std::uint16_t length = 0;
    if (front::designator_offset(m, &offset, &length, block_relative ? 0 : 1, 0)) return 1;
    std::int64_t at = offset;
    if (block_relative && in_common(m->variable))
        if (const scan::CommonMember* c = find_common_member(u, m->variable, nullptr)) at += c->offset;
    if (!fits(at)) return 1;
    *out = static_cast<std::int32_t>(at);
    return 0;
}

void lose_marks(il::Var* v) { v->flags2 &= ~(kVar2Equivalenced | kVar2CommonByEquivalence); }

void mark_set(EquivalenceSet& s, std::uint16_t flag) { s.flags |= flag; }

// Marks of the set from a derived type's components; 1 after a message.
int check_type_components(EquivalenceSet& s, const scan::DerivedTypeDef* t, const il::Var* entity, int depth) {
    if (!t || depth > 64) return 0;
    for (const il::Var* c = t->first_component; c; c = static_cast<const il::Var*>(c->link)) {
        if (scan::record_kind(c) != il::kind::kVar) continue;
        if (c->flags2 & scan::kVar2Pointer) {
            fe2_diagnose_entity(2436, entity);
            return 1;
        }
        if (c->type == kCharacterType) mark_set(s, decl::kSetCharacter);
        else if (c->type == kNationalType) mark_set(s, decl::kSetNational);
        else if (c->type == kDerivedType) {
            const scan::Attributes* d = scan::attributes_of(c);
            if (check_type_components(s, d ? static_cast<const scan::DerivedTypeDef*>(d->derived_type) : nullptr,
                                      entity, depth + 1))
                return 1;
        } else mark_set(s, decl::kSetOtherType);
    }
    return 0;
}

}  // namespace

int check_equivalenced_derived_type(il::Var& v, EquivalenceSet& s) {
    if (!s.statement) return 0;
    const scan::Attributes* d = scan::attributes_of(v);
    const auto* t = d ? static_cast<const scan::DerivedTypeDef*>(d->derived_type) : nullptr;
    if (!t) return 0;
    if (!(t->type_flags & scan::kTypeFlagSequence)) {
        fe2_diagnose_entity(2434, &v);
        return 1;
    }
    if (t->type_flags & scan::kTypeFlagAllocatableComponent) {
        fe2_diagnose_entity(2158, &v);
        return 1;
    }
    return check_type_components(s, t, &v, 0);
}

// ---- the sets ----------------------------------------------------------------------

namespace {

int count_members(const EquivalenceSet& s) {
    int n = 0;
    for (const EquivalenceObject* m = s.first; m; m = m->next) ++n;
    return n;
}

// Members without a usable designator leave; sets of fewer than two leave.
void drop_unusable_members(EquivalenceSet*& sets) {
    for (EquivalenceSet** p = &sets; *p;) {
        EquivalenceSet& s = **p;
        for (EquivalenceObject** q = &s.first; *q;) {
            EquivalenceObject& m = **q;
            if ((m.form & decl::kEquivalenceSubstring) && !(m.form & decl::kEquivalenceStartOmitted) &&
                !m.substring_start) {
                m.variable->flags2 &= ~kVar2Equivalenced;
                m.variable->flags1 |= kVar1DefinedIndirectly;
                *q = m.next;
            } else {
                q = &m.next;
            }
        }
        if (count_members(s) < 2) {
            if (s.first) {
                s.first->variable->flags2 &= ~kVar2Equivalenced;
                s.first->variable->flags1 |= kVar1DefinedIndirectly;
            }
            *p = s.next;
            continue;
        }
        p = &s.next;
    }
}

void note_member_type(EquivalenceSet& s, il::Var& v) {
    switch (v.type) {
    case kCharacterType: mark_set(s, decl::kSetCharacter); break;
    case kNationalType: mark_set(s, decl::kSetNational); break;
    case kDerivedType:
        if (!(s.flags & decl::kSetResultAssociation) && check_equivalenced_derived_type(v, s))
            mark_set(s, decl::kSetErroneous);
        break;
    default: mark_set(s, decl::kSetOtherType); break;
    }
}

// A static member of a set that reaches a block cannot be saved by itself.
void check_static_member(const il::Pud& u, const EquivalenceSet& s, il::Var& v) {
    if (v.storage_class != il::storage_class::kStatic || (v.flags2 & scan::kVar2NamedConstant) ||
        (v.flags1 & scan::kVar1Initialised) || in_common(&v) || !s.statement || !s.common_block ||
        is_module_block(s.common_block))
        return;
    const driver::OptionBlock* o = unit_options(u);
    const bool unsaved = !(u.flags & scan::kUnitAllSaved) && !(o && o->save);
    const bool f95 = o && o->language_level == '9';
    if ((f95 && (v.flags3 & scan::kVar3Saved)) || unsaved) fe2_diagnose_entity(1794, &v);
}

// Designators, blocks and marks of the set's members; true when one is
// of a derived type.
bool check_members(const il::Pud& u, EquivalenceSet& s) {
    bool block_reported = false, derived = false;
    for (EquivalenceObject* m = s.first; m; m = m->next) {
        il::Var& v = *m->variable;
        if (front::check_designator(m, s.statement, 0)) mark_set(s, decl::kSetErroneous);
        if (in_common(&v)) {
            scan::CommonBlock* b = block_of(u, &v);
            // A THREADPRIVATE block's member cannot be equivalenced.
            if (b && (b->marks & scan::kCommonOmpThreadprivate)) {
                fe2_diagnose_entity(1807, &v);
                mark_set(s, decl::kSetErroneous);
            }
            if (!s.common_block) {
                if (!b) mark_set(s, decl::kSetErroneous);
                else {
                    s.common_block = b;
                    b->flags |= kCommonExtended;
                }
            } else if (b != s.common_block) {
                // Two blocks in one set: reported once, at the set.
                if (!block_reported && s.statement) fe2_diagnose_entity(2433, nullptr);
                block_reported = true;
                mark_set(s, decl::kSetErroneous);
            }
        }
        note_member_type(s, v);
        derived |= v.type == kDerivedType;
        if (v.flags1 & scan::kVar1Initialised) mark_set(s, decl::kSetInitialised);
        if (v.storage_class == il::storage_class::kStatic && !(v.flags2 & scan::kVar2NamedConstant) &&
            !(v.flags1 & scan::kVar1Initialised))
            mark_set(s, decl::kSetStatic);
    }
    for (EquivalenceObject* m = s.first; m; m = m->next) check_static_member(u, s, *m->variable);
    return derived;
}

// Member offsets and duplicates; the number of distinct members.
int settle_offsets(const il::Pud& u, EquivalenceSet& s) {
    const bool block_relative = s.common_block && !is_module_block(s.common_block);
    int distinct = 0;
    for (EquivalenceObject* m = s.first; m && !(s.flags & decl::kSetErroneous); m = m->next) {
        il::Var* v = m->variable;
        if (member_offset(u, m, block_relative, &m->offset)) {
            fe2_diagnose_entity(2421, v);
            mark_set(s, decl::kSetErroneous);
            break;
        }
        for (EquivalenceObject* n = m->next; n && !(s.flags & decl::kSetErroneous); n = n->next) {
            bool same = false;
            // A module's storage is laid out around its classes: its members are entities of their own.
            if (!in_common(v) || is_module_block(s.common_block)) {
                same = n->variable == v;
            } else if (in_common(n->variable)) {
                if (block_of(u, n->variable) != s.common_block) {
                    mark_set(s, decl::kSetErroneous);
                    break;
                }
                same = true;
            }
            if (!same) continue;
            std::int32_t other = 0;
            if (member_offset(u, n, block_relative, &other)) {
                fe2_diagnose_entity(2421, v);
                mark_set(s, decl::kSetErroneous);
            } else if (other == m->offset) {
                m->form |= decl::kEquivalenceDuplicate;
            } else {
                fe2_diagnose_entity(2421, v);
                mark_set(s, decl::kSetErroneous);
            }
        }
        if (!(m->form & decl::kEquivalenceDuplicate)) ++distinct;
    }
    return distinct;
}

// ---- storage kinds -------------------------------------------------------------

constexpr int kKindNumeric = 1, kKindCharacter = 2, kKindMixed = 3, kKindUnusable = 9;
constexpr int kClassDefaultNumeric = 1000, kClassCharacter = 1001;

bool default_numeric(int type) { return type == 3 || type == 9 || type == 10 || type == 12 || type == 16; }

// The storage-kind class of a type code: every other code a class of its own.
int storage_kind_class(int type) {
    if (default_numeric(type)) return kClassDefaultNumeric;
    if (type == kCharacterType) return kClassCharacter;
    return type;
}

int type_storage_kind(const scan::DerivedTypeDef* t, int depth) {
    if (!t || !(t->type_flags & scan::kTypeFlagSequence) || depth > 64) return kKindUnusable;
    bool numeric = false, character = false, mixed = false;
    for (const il::Var* c = t->first_component; c; c = static_cast<const il::Var*>(c->link)) {
        if (scan::record_kind(c) != il::kind::kVar) continue;
        if (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) return kKindUnusable;
        if (c->type == kCharacterType) character = true;
        else if (c->type == kDerivedType) {
            const int k = type_storage_kind(entity_derived_type(c), depth + 1);
            if (k == kKindUnusable) return k;
            numeric |= k == kKindNumeric;
            character |= k == kKindCharacter;
            mixed |= k == kKindMixed;
        } else if (c->type == kNationalType || !default_numeric(c->type)) mixed = true;
        else numeric = true;
    }
    if (mixed || (numeric && character)) return kKindMixed;
    return character ? kKindCharacter : kKindNumeric;
}

// Two members of a set share their storage kind (the standard's rule).
bool kinds_agree(const il::Var& v, const il::Var& w) {
    const bool vd = v.type == kDerivedType, wd = w.type == kDerivedType;
    if (vd && wd) {
        const int a = type_storage_kind(entity_derived_type(&v), 0), b = type_storage_kind(entity_derived_type(&w), 0);
        if (a == kKindMixed && b == kKindMixed) {
            int message = 0;
            return derived_types_match(entity_derived_type(&v), entity_derived_type(&w), kNamedComparison,
                                       &message) == 0;
        }
        return a == b && (a == kKindNumeric || a == kKindCharacter);
    }
    auto class_of = [](const il::Var& x) {
        if (x.type != kDerivedType) return storage_kind_class(x.type);
        const int k = type_storage_kind(entity_derived_type(&x), 0);
        return k == kKindNumeric ? kClassDefaultNumeric : k == kKindCharacter ? kClassCharacter : -1;
    };
    if (v.type == w.type) return true;
    const int a = class_of(v), b = class_of(w);
    return a >= 0 && a == b;
}

bool pointer_or_allocatable(const il::Var& v) { return (v.flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0; }

void check_equivalence_storage_kinds(const EquivalenceSet* sets) {
    for (const EquivalenceSet* s = sets; s; s = s->next) {
        if (!s->statement || (s->flags & decl::kSetResultAssociation) || !s->first) continue;
        const il::Var& v = *s->first->variable;
        if (pointer_or_allocatable(v)) continue;
        if (v.type == kDerivedType && type_storage_kind(entity_derived_type(&v), 0) == kKindUnusable) continue;
        fe2_set_current_statement(s->statement);
        for (EquivalenceObject* w = s->first->next; w; w = w->next) {
            if (pointer_or_allocatable(*w->variable)) break;
            if (!kinds_agree(v, *w->variable)) fe2_diagnose_entity(3204, nullptr);
        }
    }
}

// ---- compiler-made associations of function and ENTRY results ------------------

void report_result_nonstandard(const il::Var& v) {
    const scan::Attributes* d = scan::attributes_of(v);
    const void* saved = fe2_unit_state().fe2_position;
    fe2_set_current_statement(d && d->declared_at ? d->declared_at : saved);
    fe2_diagnose_entity(3207, &v);
    fe2_set_current_statement(saved);
}

// A CHARACTER length: 1 assumed, 2 constant (through *length), 3 not constant.
int length_state(const il::Var& v, std::int64_t* length) {
    const void* size = v.descriptor ? v.descriptor->size : nullptr;
    if (!size) return 1;
    return decl::integer_constant_value(size, length) ? 2 : 3;
}

bool same_bounds(const il::Var& a, const il::Var& b) {
    const int rank = entity_rank(&a);
    for (int i = 0; i < rank; ++i)
        for (bool upper : {false, true}) {
            std::int64_t x = 0, y = 0;
            const void* p = declared_bound(&a, i, upper);
            const void* q = declared_bound(&b, i, upper);
            if (!decl::integer_constant_value(p, &x) || !decl::integer_constant_value(q, &y)) return true;
            if (x != y) return false;
        }
    return true;
}

std::uint8_t shape_marks(const il::Var& v) {
    const scan::Attributes* d = scan::attributes_of(v);
    const auto* spec = d ? static_cast<const decl::ArraySpec*>(d->dimension) : nullptr;
    return spec ? static_cast<std::uint8_t>((spec->shape & decl::kShapeAssumedShape) | (spec->shape2 & decl::kShapeDeferred) << 4)
                : 0;
}

// The rule the pair breaks: false after 2443.
bool results_pair(const il::Var& r1, const il::Var& r2, bool conformance) {
    if ((r1.flags2 & scan::kVar2Pointer) != (r2.flags2 & scan::kVar2Pointer) ||
        (r1.flags2 & scan::kVar2Allocatable) != (r2.flags2 & scan::kVar2Allocatable) ||
        ((r1.flags2 & scan::kVar2Pointer) && r1.type != r2.type))
        return false;
    bool length_difference = false;
    const bool c1 = r1.type == kCharacterType, c2 = r2.type == kCharacterType;
    std::int64_t l1 = 0, l2 = 0;
    const int s1 = c1 ? length_state(r1, &l1) : 0, s2 = c2 ? length_state(r2, &l2) : 0;
    if (c1 && c2) {
        if ((s1 == 1) != (s2 == 1)) return false;
        if (s1 != 1 && (s1 == 2) != (s2 == 2)) return false;
        if (s1 == 2 && s2 == 2 && l1 != l2) {
            length_difference = true;
            if (conformance) report_result_nonstandard(r2);
        }
    } else if (c1 != c2) {
        if ((c1 ? s1 : s2) == 3) return false;
    }
    const bool a1 = is_array_entity(&r1), a2 = is_array_entity(&r2);
    if (a1 != a2) return false;
    if (a1 && (r1.type != r2.type || length_difference || entity_rank(&r1) != entity_rank(&r2) ||
               shape_marks(r1) != shape_marks(r2) || !same_bounds(r1, r2)))
        return false;
    return true;
}

// The first result against each later one: 2443 at the unit's position
// for the first pair that cannot share storage.
void check_result_pairs(const il::Pud& u, const std::vector<const il::Var*>& results, bool conformance) {
    if (results.empty()) return;
    const il::Var& r1 = *results.front();
    const int k1 = storage_kind_class(r1.type);
    if (conformance && k1 != kClassDefaultNumeric && k1 != kClassCharacter) report_result_nonstandard(r1);
    const void* saved = fe2_unit_state().fe2_position;
    fe2_set_current_statement(u.first_statement);
    for (std::size_t k = 1; k < results.size(); ++k) {
        const il::Var& r2 = *results[k];
        if ((r1.flags3 | r2.flags3) & scan::kVar3Erroneous) continue;
        const int k2 = storage_kind_class(r2.type);
        if (conformance && (k2 != k1 || (r1.type == r2.type && k2 != kClassDefaultNumeric && k2 != kClassCharacter)))
            report_result_nonstandard(r2);
        if (!results_pair(r1, r2, conformance)) {
            fe2_diagnose_entity(2443, nullptr);
            break;
        }
    }
    fe2_set_current_statement(saved);
}

void check_result_association(const il::Pud& u, const EquivalenceSet& s, bool conformance) {
    std::vector<const il::Var*> results;
    for (const EquivalenceObject* m = s.first; m; m = m->next) results.push_back(m->variable);
    check_result_pairs(u, results, conformance);
}

// POINTER and ALLOCATABLE members in COMMON stand for their descriptors.
void settle_descriptor_members(const il::Pud& u, EquivalenceSet* sets) {
    for (EquivalenceSet* s = sets; s; s = s->next) {
        for (EquivalenceObject* m = s->first; m; m = m->next) {
            il::Var& v = *m->variable;
            if (!pointer_or_allocatable(v) || (v.flags3 & scan::kVar3Erroneous)) break;
            const bool companion_in_common = v.companion && in_common(v.companion);
            if (!in_common(&v) && !companion_in_common) continue;
            if (in_common(&v)) {
                v.flags2 &= ~scan::kVar2CommonMember;
                m->state = decl::kObjectCommonMarkTaken;
            }
            if (v.companion) s->common_block = block_of(u, v.companion);
            const scan::Attributes* d = scan::attributes_of(v);
            for (EquivalenceObject* o = s->first; o; o = o->next) {
                o->variable->companion = v.companion;
                if (scan::Attributes* od = scan::attributes_of(o->variable); od && d) od->dimension = d->dimension;
            }
            break;
        }
    }
}

}  // namespace

void check_entry_results(const il::Pud& u) {
    if (!u.result || !u.entries) return;
    std::vector<const il::Var*> results{u.result};
    for (const il::Sed* e = u.entries; e; e = static_cast<const il::Sed*>(e->link))
        if (e->result && e->result != u.result) results.push_back(e->result);
    const driver::OptionBlock* o = unit_options(u);
    check_result_pairs(u, results, o && o->f95_standard_level != 0);
}

void associate_entry_results(il::Pud& u) {
    if (!u.result || !u.entries) return;
    std::vector<il::Var*> results{u.result};
    for (const il::Sed* e = u.entries; e; e = static_cast<const il::Sed*>(e->link))
        if (e->result && e->result != u.result) results.push_back(e->result);
    bool descriptors = false;
    for (const il::Var* v : results) descriptors = descriptors || pointer_or_allocatable(*v);
    // External and module functions: one compiler-made set, checked and
    // laid out with the unit's own sets. Results held by descriptors stay
    // apart.
    if (results.size() < 2 || (u.unit_kind != 6 && u.unit_kind != 9) || descriptors) {
        check_entry_results(u);
        return;
    }
    auto* set = fe2_arena().make<EquivalenceSet>(decl::kEquivalenceSetKind);
    set->flags = decl::kSetResultAssociation;
    EquivalenceObject** tail = &set->first;
    for (il::Var* v : results) {
        auto* o = fe2_arena().make<EquivalenceObject>(decl::kEquivalenceObjectKind);
        o->variable = v;
        v->flags2 |= scan::kVar2Equivalenced;
        *tail = o;
        tail = &o->next;
    }
    EquivalenceSet** at = &unit_equivalence_sets(u);
    while (*at) at = &(*at)->next;
    *at = set;
}

void check_equivalence_sets(il::Pud& u) {
    EquivalenceSet*& sets = unit_equivalence_sets(u);
    if (!sets) return;
    const driver::OptionBlock* o = unit_options(u);
    const bool suppressed = o && (o->common_layout_suppressed & 0x1);
    const bool conformance = o && o->f95_standard_level != 0;
    const void* saved = fe2_unit_state().fe2_position;
    drop_unusable_members(sets);
    settle_descriptor_members(u, sets);
    for (EquivalenceSet** p = &sets; *p;) {
        EquivalenceSet& s = **p;
        if (s.flags & decl::kSetResultAssociation) check_result_association(u, s, conformance);
        fe2_set_current_statement(s.statement);
        const bool derived = check_members(u, s);
        int distinct = 2;
        if (!(s.flags & decl::kSetErroneous) && !suppressed) distinct = settle_offsets(u, s);
        if (s.common_block && (s.flags & decl::kSetInitialised))
            static_cast<scan::CommonBlock*>(s.common_block)->flags |= kCommonHoldsInitialised;
        const bool c = s.flags & decl::kSetCharacter, n = s.flags & decl::kSetNational,
                   other = s.flags & decl::kSetOtherType;
        if (!s.statement) {
            const void* saved_position = fe2_unit_state().fe2_position;
            fe2_set_current_statement(u.first_statement);
            if (c && n) fe2_diagnose_entity(2363, nullptr);
            else if ((other && c) || (other && n)) fe2_diagnose_entity(2431, nullptr);
            else if (derived && (c + n + other) == 1) fe2_diagnose_entity(2442, nullptr);
            fe2_set_current_statement(saved_position);
        } else if (!conformance) {
            if ((c && n) || (other && n)) fe2_diagnose_entity(2432, nullptr);
            else if (other && c) fe2_diagnose_entity(2429, nullptr);
        }
        if (!(s.flags & decl::kSetErroneous) && distinct < 2) {
            if (s.statement) {
                fe2_diagnose_entity(2420, nullptr);
                mark_set(s, decl::kSetErroneous);
            } else {
                if (s.first) s.first->variable->flags2 &= ~kVar2Equivalenced;
                *p = s.next;
                continue;
            }
        }
        p = &s.next;
    }
    if (conformance) check_equivalence_storage_kinds(sets);
    fe2_set_current_statement(saved);
}

// ---- links and classes -------------------------------------------------------------

EquivalenceLink* link_equivalence_sets(const il::Pud& u, int any_block) {
    EquivalenceLink* head = nullptr;
    EquivalenceLink** tail = &head;
    for (EquivalenceSet* s = unit_equivalence_sets(u); s; s = s->next) {
        if (s->flags & decl::kSetErroneous) continue;
        const bool by_block = s->common_block && (any_block || !is_module_block(s->common_block));
        for (EquivalenceObject* a = s->first; a; a = a->next) {
            if (a->form & decl::kEquivalenceLinked) continue;
            const bool common_member = by_block && in_common(a->variable);
            for (EquivalenceSet* t = s->next; t; t = t->next) {
                if (t->flags & decl::kSetErroneous) continue;
                if (common_member && t->common_block != s->common_block) continue;
                EquivalenceObject* found = nullptr;
                for (EquivalenceObject* b = t->first; b && !found; b = b->next) {
                    if (b->form & decl::kEquivalenceLinked) continue;
                    if (common_member ? in_common(b->variable) : b->variable == a->variable) found = b;
                }
                if (!found) continue;
                found->form |= decl::kEquivalenceLinked;
                auto* link = fe2_arena().make<EquivalenceLink>(kEquivalenceLinkKind);
                link->a = s;
                link->a_member = a;
                link->b = t;
                link->b_member = found;
                *tail = link;
                tail = &link->next;
            }
        }
    }
    return head;
}

namespace {

EquivalenceSet* head_of(EquivalenceSet* s) { return s->class_head ? s->class_head : s; }

// Shifts an offset by d: 1 after the overflow message.
int shift(std::int32_t* offset, std::int64_t d, const void* position) {
    const std::int64_t at = static_cast<std::int64_t>(*offset) + d;
    if (!fits(at)) {
        fe2_set_current_statement(position);
        fe2_diagnose_entity(overflow_message(), nullptr);
        return 1;
    }
    *offset = static_cast<std::int32_t>(at);
    return 0;
}

// Merges the class of m into the class of t: the linking members' offsets
// are t_offset and m_offset. 1 when the unit's storage work must stop.
int merge_equivalence_set_into(EquivalenceSet* t, EquivalenceSet* m, std::int32_t t_offset, std::int32_t m_offset) {
    EquivalenceSet* th = head_of(t);
    EquivalenceSet* mh = head_of(m);
    const std::int64_t d = static_cast<std::int64_t>(t_offset) - m_offset;
    if (!fits(d)) {
        fe2_set_current_statement(th->statement);
        fe2_diagnose_entity(overflow_message(), nullptr);
        return 1;
    }
    void* tb = th->common_block;
    void* mb = mh->common_block;
    if (((th->flags & decl::kSetInitialised) && mb && !tb) || ((mh->flags & decl::kSetInitialised) && tb && !mb)) {
        void* b = tb ? tb : mb;
        static_cast<scan::CommonBlock*>(b)->flags |= kCommonHoldsInitialised;
    }
    th->flags |= mh->flags & (decl::kSetTargetCopy | decl::kSetHeaderMark | decl::kSetInitialised);
    if (tb && mb && tb != mb && !is_module_block(tb) && !is_module_block(mb) && th->statement) {
        fe2_set_current_statement(th->statement);
        fe2_diagnose_entity(2433, nullptr);
        return 1;
    }
    if (!tb || (mb && !is_module_block(mb))) th->common_block = mb ? mb : tb;
    EquivalenceSet* last = nullptr;
    for (EquivalenceSet* s = mh; s; s = s->class_link) {
        s->class_head = th;
        for (EquivalenceObject* o = s->first; o; o = o->next)
            if (shift(&o->offset, d, th->statement)) return 1;
        last = s;
    }
    last->class_link = t->class_link;
    t->class_link = mh;
    return 0;
}

// A link whose members disagree: 2421 at the set responsible, the class erroneous.
void report_contradicting_link(const EquivalenceLink& l) {
    EquivalenceSet* head = head_of(l.a);
    EquivalenceSet* responsible = l.a;
    for (EquivalenceSet* s = head; s; s = s->class_link)
        if (s == l.a || s == l.b) {
            responsible = s;
            break;
        }
    fe2_set_current_statement(responsible->statement);
    fe2_diagnose_entity(2421, l.a_member->variable);
    for (EquivalenceSet* s = head; s; s = s->class_link) s->flags |= decl::kSetErroneous;
}

// Every set of a class of several sets takes the class's marks and block;
// the sets that reach the block only through their class are listed.
void settle_class_common_block(EquivalenceSet* head, std::vector<EquivalenceSet*>& newly_placed) {
    std::uint16_t marks = 0;
    void* block = nullptr;
    for (EquivalenceSet* s = head; s; s = s->class_link) {
        marks |= s->flags & (decl::kSetInitialised | decl::kSetStatic);
        if (s->common_block && (!block || is_module_block(block))) block = s->common_block;
    }
    for (EquivalenceSet* s = head; s; s = s->class_link) {
        s->flags |= marks;
        if (block && !s->common_block) newly_placed.push_back(s);
        s->common_block = block;
    }
}

std::int64_t member_size(const il::Var& v);

// Whether a member of the module's laid-out storage holds no value until a
// unit sets one: neither it nor a member that shares its bytes has an
// initial value.
bool member_starts_undefined(const scan::CommonBlock& b, const scan::CommonMember& m) {
    const il::Var* v = m.symbol;
    if (!v || (v->flags1 & scan::kVar1Initialised) || (v->flags2 & scan::kVar2NamedConstant)) return false;
    const std::int64_t start = m.offset;
    const std::int64_t end = start + member_size(*v);
    for (const scan::CommonMember* c = b.members; c; c = c->next) {
        if (c == &m || !c->symbol || !(c->symbol->flags1 & scan::kVar1Initialised)) continue;
        const std::int64_t other = c->offset;
        if (other < end && start < other + member_size(*c->symbol)) return false;
    }
    return true;
}

// The module's file, written before its storage was laid out, gains
// where each member of the storage lies and the storage's extent, and
// which of its variables start undefined (EQUIVALENCE members too, when
// no member with an initial value shares their bytes).
void place_storage_in_module_file(const scan::CommonBlock& b) {
    const driver::UnitEntry* unit = driver::g_context ? driver::ctx().current_unit : nullptr;
    // A module with serious errors has no file (or one that goes).
    if (!unit || !unit->module_file_name || driver::ctx().unit_level >= driver::kLevelSerious) return;
    const std::string path = unit->module_file_name;
    modfile::ReadResult read = modfile::read_file(path);
    if (read.error != modfile::ReadError::kNone) {
        driver::report_file_error(path.c_str());
        return;
    }
    modfile::Placement p = scan::storage_placement(b, read.image.storage_name);
    auto& all = read.image.placements;
    std::erase_if(all, [&](const modfile::Placement& x) { return x.storage == p.storage; });
    all.push_back(std::move(p));
    std::vector<const scan::CommonMember*> members;
    for (const scan::CommonMember* c = b.members; c; c = c->next) members.push_back(c);
    for (modfile::Entity& e : read.image.entities) {
        if (e.kind != modfile::RecordKind::kVariable || !e.home.empty() || e.storage_index < 0 ||
            static_cast<std::size_t>(e.storage_index) >= members.size())
            continue;
        if (member_starts_undefined(b, *members[static_cast<std::size_t>(e.storage_index)]))
            e.object.flags |= modfile::entity_flag::kStartsUndefined;
        else
            e.object.flags &= ~modfile::entity_flag::kStartsUndefined;
    }
    if (!modfile::write_file(path, read.image)) driver::report_file_error(path.c_str());
}

// Bytes of a member: an array object made by the constant folder keeps
// its size in its own dimension record.
std::int64_t member_size(const il::Var& v) {
    const scan::Attributes* d = scan::attributes_of(v);
    const front::Ard* a = front::array_of(&v);
    if ((!d || !d->dimension) && a && scan::record_kind(a->total_size) == il::kind::kCnt)
        return front::integer_value(static_cast<const front::Cnt*>(a->total_size));
    return storage_size(v);
}

bool is_eight_byte_real(int type) { return type == 10 || type == 11 || type == 13 || type == 14; }

// The class's offsets from its start, its size and the COMMON block it
// extends: 1 when the unit's storage work must stop.
int finish_class(const il::Pud& u, EquivalenceSet& h) {
    const void* position = h.statement;
    fe2_set_current_statement(position);
    EquivalenceObject* base = nullptr;
    for (EquivalenceObject* m = h.first; m; m = m->next)
        if (!base || m->offset > base->offset || (m->offset == base->offset && in_common(m->variable)))
            base = m;
    if (!base) return 0;
    const bool placed = h.common_block && !is_module_block(h.common_block);
    if (placed && !in_common(base->variable)) {
        // A class in a block whose base is not the block's member starts before it.
        fe2_diagnose_entity(2421, base->variable);
        h.flags |= decl::kSetErroneous;
        return 0;
    }
    const std::int64_t top = base->offset;
    std::int64_t size = 0;
    for (EquivalenceObject* m = h.first; m; m = m->next) {
        il::Var& v = *m->variable;
        std::int64_t at = top - m->offset;
        if (placed && in_common(&v))
            if (const scan::CommonMember* c = find_common_member(u, &v, nullptr)) at = c->offset;
        const std::int64_t end = at + member_size(v);
        if (!fits(at) || !fits(end)) {
            fe2_diagnose_entity(overflow_message(), nullptr);
            return 1;
        }
        m->offset = static_cast<std::int32_t>(at);
        if (end > size) size = end;
        const int alignment = v.alignment > 1 ? v.alignment : 1;
        if (m->offset % alignment != 0) {
            for (EquivalenceObject* o = h.first; o; o = o->next)
                o->variable->class_bytes[0] |= kClassByteMisaligned;
            if (position) {
                if (is_eight_byte_real(v.type) && m->offset % 4 == 0 && !is_module_block(h.common_block)) {
                    v.alignment = 4;
                    fe2_diagnose_entity(2440, &v);
                } else {
                    fe2_diagnose_entity(2471, &v);
                }
            }
        }
    }
    h.class_size = static_cast<std::int32_t>(size);
    if (h.common_block && (!address64() || !is_module_block(h.common_block))) {
        auto* b = static_cast<scan::CommonBlock*>(h.common_block);
        if (b->size < h.class_size) b->size = h.class_size;
    }
    return 0;
}

}  // namespace

int fe2_merge_equivalence_classes(il::Pud& u, EquivalenceLink* links) {
    EquivalenceSet*& sets = unit_equivalence_sets(u);
    const void* saved = fe2_unit_state().fe2_position;
    auto stop = [&]() {
        fe2_set_current_statement(saved);
        return 1;
    };
    // 1. The linked sets merged into classes.
    for (EquivalenceLink* l = links; l; l = l->next) {
        const bool a_headless = !l->a->class_head, b_headless = !l->b->class_head;
        if (a_headless) l->a->class_head = l->a;
        if (b_headless) l->b->class_head = l->b;
        int failed = 0;
        if (a_headless && b_headless)
            failed = merge_equivalence_set_into(l->a, l->b, l->a_member->offset, l->b_member->offset);
        else if (a_headless || head_of(l->a) != head_of(l->b))
            failed = merge_equivalence_set_into(l->b, l->a, l->b_member->offset, l->a_member->offset);
        if (failed) return stop();
    }
    // 2. Links whose members' offsets now disagree are reported.
    for (EquivalenceLink* l = links; l; l = l->next)
        if (!(head_of(l->a)->flags & decl::kSetErroneous) && l->a_member->offset != l->b_member->offset)
            report_contradicting_link(*l);
    // 3. Every set of a class of several sets takes the class's marks and block.
    std::vector<EquivalenceSet*> newly_placed;
    for (EquivalenceSet* s = sets; s; s = s->next)
        if (s->class_head == s && s->class_link) settle_class_common_block(s, newly_placed);
    // Static members of sets that reach a block only through their class.
    for (EquivalenceSet* s : newly_placed) {
        fe2_set_current_statement(s->statement);
        for (EquivalenceObject* m = s->first; m; m = m->next)
            if (!(m->form & (decl::kEquivalenceLinked | decl::kEquivalenceDuplicate)))
                check_static_member(u, *s, *m->variable);
    }
    // 4. Each class's members gathered into its head; the storage classes
    // they had before their class placed them are kept for a class dropped later.
    std::vector<std::pair<il::Var*, std::uint8_t>> placed;
    for (EquivalenceSet* s = sets; s; s = s->next) {
        if (s->flags & decl::kSetMerged) continue;
        EquivalenceSet* h = head_of(s);
        std::vector<EquivalenceObject*> kept;
        for (EquivalenceSet* c = h; c; c = c->class_link) {
            c->flags |= decl::kSetMerged;
            if (c->flags & decl::kSetInitialised) h->flags |= decl::kSetInitialised;
            for (EquivalenceObject* m = c->first; m; m = m->next)
                if (!(m->form & (decl::kEquivalenceLinked | decl::kEquivalenceDuplicate))) kept.push_back(m);
            if (c != h) c->first = nullptr;
        }
        EquivalenceObject** tail = &h->first;
        for (EquivalenceObject* m : kept) {
            *tail = m;
            tail = &m->next;
            il::Var& v = *m->variable;
            if (h->common_block && !in_common(&v)) {
                placed.emplace_back(&v, v.storage_class);
                v.flags2 |= kVar2CommonByEquivalence;
                v.storage_class = il::storage_class::kExtrCom;
                if (!static_cast<scan::CommonBlock*>(h->common_block)->name) v.flags3 |= scan::kVar3BlankCommon;
            }
            if ((h->flags & decl::kSetStatic) && v.storage_class == il::storage_class::kFortLocal)
                v.storage_class = il::storage_class::kStatic;
        }
        *tail = nullptr;
    }
    // 5. The classes' offsets and sizes; erroneous classes drop their marks and placements;
    // the list of heads.
    EquivalenceSet* kept_heads = nullptr;
    EquivalenceSet** kept_tail = &kept_heads;
    for (EquivalenceSet* s = sets; s;) {
        EquivalenceSet* next = s->next;
        if (head_of(s) == s && s->first) {
            if (!(s->flags & decl::kSetErroneous) && finish_class(u, *s)) return stop();
            if (s->flags & decl::kSetErroneous) {
                for (EquivalenceObject* m = s->first; m; m = m->next) {
                    lose_marks(m->variable);
                    for (const auto& [v, storage] : placed)
                        if (v == m->variable) {
                            v->storage_class = storage;
                            v->flags3 &= ~scan::kVar3BlankCommon;
                        }
                }
            } else {
                *kept_tail = s;
                kept_tail = &s->next;
            }
        }
        s = next;
    }
    *kept_tail = nullptr;
    sets = kept_heads;
    // The module's storage laid out again around the classes that reach it.
    for (EquivalenceSet* h = sets; h; h = h->next) {
        auto* b = static_cast<scan::CommonBlock*>(h->common_block);
        if (!is_module_block(b)) continue;
        bool done = false;
        for (EquivalenceSet* e = sets; e != h && !done; e = e->next) done = e->common_block == b;
        if (done) continue;
        if (fe2_lay_out_module_block(u, *b, sets)) return stop();
        if (u.unit_kind == 7 && b->name == u.name) place_storage_in_module_file(*b);
    }
    // 6. Each class's members sorted and marked; its COMMON block's members marked.
    for (EquivalenceSet* h = sets; h; h = h->next) {
        sort_list_desc(*h);
        for (EquivalenceObject* m = h->first; m; m = m->next) {
            if (h->flags & decl::kSetInitialised) m->variable->flags1 |= scan::kVar1Initialised;
            if (h->flags & decl::kSetTargetCopy) m->variable->flags1 |= scan::kVar1Target;
        }
        if (auto* b = static_cast<scan::CommonBlock*>(h->common_block))
            for (scan::CommonMember* c = b->members; c; c = c->next) {
                c->symbol->flags2 |= kVar2Equivalenced;
                if (b->flags & kCommonHoldsInitialised) c->symbol->flags1 |= scan::kVar1Initialised;
            }
    }
    fe2_set_current_statement(saved);
    return 0;
}

int associate_unit_storage(il::Pud& u) {
    if (fe2_lay_out_common_and_equivalence(u) == 1) return 1;
    EquivalenceSet*& sets = unit_equivalence_sets(u);
    const driver::OptionBlock* o = unit_options(u);
    if (!(o && (o->common_layout_suppressed & 0x1)) && sets)
        if (fe2_merge_equivalence_classes(u, link_equivalence_sets(u, 0))) return 1;
    for (EquivalenceSet* s = sets; s; s = s->next)
        for (EquivalenceObject* m = s->first; m; m = m->next)
            if (m->state == decl::kObjectCommonMarkTaken) {
                m->state = 0;
                m->variable->flags2 |= scan::kVar2CommonMember;
            }
    return 0;
}

}  // namespace rzq::sema
