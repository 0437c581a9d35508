// WHERE, ELSE WHERE and END WHERE: each mask a LOGICAL array that conforms
// with the mask of the enclosing WHERE construct.
#include <limits>

#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/const/literals.h"
#include "front/sema/unit_temporaries.h"
#include "front/sema/control_statements.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

constexpr int kErrorWhereCode = 2995;

bool logical_type(int t) {
    return t == front::kLogical1 || t == front::kLogical4 || t == front::kLogical2 || t == front::kLogical8;
}

// The parts of the construct that name old name its replacement.
void repoint_where_parts(scan::WhereItem* old_item, AnalysedWhere* r) {
    auto fix = [&](scan::WhereItem*& field) {
        if (field == old_item) field = r;
    };
    if (r->head == old_item) r->head = r;
    if (r->previous && r->previous->next_part == old_item) r->previous->next_part = r;
    const scan::StatementItem* last = fe2_statement_state().last_item;
    for (scan::StatementItem* i = r->next; i; i = i->next) {
        if (i->code >= scan::code::kWhere && i->code <= scan::code::kEndWhere) {
            auto* w = static_cast<scan::WhereItem*>(i);
            fix(w->head);
            fix(w->enclosing);
            fix(w->previous);
        }
        if (i == last) break;
    }
}

// The mask of the construct a part belongs to (null when it has none).
const void* construct_mask(const scan::WhereItem* part) {
    if (!part || !part->head || part->head->code != scan::code::kWhere) return nullptr;
    return static_cast<const AnalysedWhere*>(part->head)->mask_value;
}

// 0 when the mask is a LOGICAL array conforming with the construct's.
int check_mask(AnalysedWhere* r) {
    Fe2StatementState& s = fe2_statement_state();
    if (analyse_token_list(r->mask, &r->mask_value, &r->mask_descriptor) || !r->mask_descriptor) return 1;
    if (references_recorded()) fe2_record_references(r->mask_value, 1);
    // The statement form's mask governs its one assignment until its END WHERE.
    const bool construct = r->code == scan::code::kWhere;
    const void* enclosing = s.where_mask;
    if (construct) s.where_mask = r->mask_value;
    if (!logical_type(r->mask_descriptor->type) || !operand_shape(nullptr, r->mask_value)) {
        fe2_diagnose_entity_at(2392, nullptr, r->mask->operand_line, r->mask->operand_column);
        r->mask_value = nullptr;
        if (construct || r->code == scan::code::kElseWhere) s.where_mask = nullptr;
        return 1;
    }
    const void* against = nullptr;
    if (r->code == scan::code::kElseWhere) against = construct_mask(r);
    else if (r->flags & scan::kWhereStatementForm) against = enclosing;
    if (against) {
        Dys* d = conform_operand_shapes(nullptr, against, r->mask_value, 1);
        if (d && (d->flags & kShapeMismatch)) {
            fe2_diagnose_entity(2393, nullptr);
            return 1;
        }
    }
    fe2_unit_state().fe2_message_gate |= phase::kArrayOperand;
    return 0;
}

}  // namespace

void fe2_where_statement() {
    Fe2StatementState& s = fe2_statement_state();
    auto* item = static_cast<scan::WhereItem*>(s.current_statement);
    switch (item->code) {
    case scan::code::kWhere:
    case scan::code::kElseWhere: {
        if (!item->mask) return;
        auto* r = fe2_arena().make<AnalysedWhere>(scan::kStatementItemKind);
        static_cast<scan::WhereItem&>(*r) = *item;
        replace_current_statement(r);
        repoint_where_parts(item, r);
        check_mask(r);
        return;
    }
    case scan::code::kEndWhere:
        // The enclosing construct's mask is in force again.
        if (item->head) s.where_mask = construct_mask(item->enclosing);
        return;
    default: driver::report_fatal_error(101, kErrorWhereCode);
    }
}

}  // namespace rzq::sema

// ---- FORALL ----------------------------------------------------------------------------

namespace rzq::sema {

il::Var* make_unit_temporary(int type, il::Cnt* length) {
    const front::CurrentUnitScope scope(front_end_state().current_unit);
    return front::make_temporary(nullptr, type, 0, 1, length, static_cast<int>(front::kVarRecordSize), 0);
}

namespace {

using front::Dex;

bool integer_type(int t) { return t >= front::kInteger1 && t <= front::kInteger8; }

// The first token of the list, of a list inside or of an implied DO's
// bounds for which hit answers true; null when none.
template <class F>
Dex* find_token(Dex* first, F& hit) {
    for (Dex* t = first; t; t = t->next) {
        if (hit(t)) return t;
        if (t->form == front::dex_form::kOperand && scan::record_kind(t->operand) == scan::kImpliedDoControlKind) {
            const auto* c = static_cast<const scan::ImpliedDoControl*>(t->operand);
            for (Dex* bound : {c->start, c->end, c->step})
                if (Dex* found = find_token(bound, hit)) return found;
        } else if (t->operand && scan::record_kind(t->operand) == front::kExpressionKind) {
            if (Dex* found = find_token(static_cast<Dex*>(t->operand), hit)) return found;
        }
        if (t->op == 48) break;
    }
    return nullptr;
}

// The first token that names v.
const Dex* token_naming(const Dex* first, const il::Var* v) {
    auto names = [v](const Dex* t) { return t->form == front::dex_form::kOperand && t->operand == v; };
    return find_token(const_cast<Dex*>(first), names);
}

// Every simple operand that is index becomes temporary; true when one did.
bool replace_in_tokens(Dex* first, il::Var* temporary, const il::Var* index) {
    bool replaced = false;
    auto replace = [&](Dex* t) {
        if (t->form == front::dex_form::kOperand && t->operand == index) {
            t->operand = temporary;
            replaced = true;
            if (references_recorded()) fe2_record_references(temporary, 1);
        }
        return false;
    };
    find_token(first, replace);
    return replaced;
}

// The implied DO whose DO variable is index (its control's token), or null.
const Dex* implied_do_of(Dex* first, const il::Var* index) {
    auto reuses = [index](const Dex* t) {
        return t->form == front::dex_form::kOperand && scan::record_kind(t->operand) == scan::kImpliedDoControlKind &&
               scan::implied_do_variable(static_cast<const scan::ImpliedDoControl*>(t->operand)) == index;
    };
    return find_token(first, reuses);
}

// 0 when none of the specification's bounds names v (2537 otherwise).
int check_index_not_used(const scan::ForallIndex* p, const il::Var* v) {
    for (const Dex* list : {p->lower, p->upper, p->stride}) {
        if (const Dex* t = token_naming(list, v)) {
            fe2_diagnose_entity_at(2537, v, t->operand_line, t->operand_column);
            return 1;
        }
    }
    return 0;
}

void repoint_forall_parts(scan::ForallItem* old_item, AnalysedForall* r) {
    const scan::StatementItem* last = fe2_statement_state().last_item;
    for (scan::StatementItem* i = r->next; i; i = i->next) {
        if (i->code == scan::code::kForall && static_cast<scan::ForallItem*>(i)->enclosing == old_item)
            static_cast<scan::ForallItem*>(i)->enclosing = r;
        if (i->code == scan::code::kEndForall && static_cast<scan::EndForallItem*>(i)->forall == old_item)
            static_cast<scan::EndForallItem*>(i)->forall = r;
        if (i == r->end || i == last) break;
    }
}

// Each token list of the body up to the END FORALL (the statements' and
// the nested FORALL headers'), until f answers true; true when it did.
template <class F>
bool each_body_list(AnalysedForall* r, F&& f) {
    const scan::StatementItem* last = fe2_statement_state().last_item;
    for (scan::StatementItem* i = r->next; i; i = i->next) {
        switch (i->code) {
        case scan::code::kAssignment: {
            auto* a = static_cast<scan::AssignmentItem*>(i);
            if (f(a->target) || f(a->expression)) return true;
            break;
        }
        case scan::code::kPointerAssignment: {
            auto* a = static_cast<scan::PointerAssignmentItem*>(i);
            if (f(a->pointer) || f(a->target)) return true;
            break;
        }
        case scan::code::kWhere:
        case scan::code::kElseWhere:
            if (f(static_cast<scan::WhereItem*>(i)->mask)) return true;
            break;
        case scan::code::kForall: {
            scan::ForallHeader* h = static_cast<scan::ForallItem*>(i)->header;
            if (!h) break;
            if (f(h->mask)) return true;
            for (scan::ForallIndex* q = h->indexes; q; q = q->next)
                for (Dex* list : {q->lower, q->upper, q->stride})
                    if (f(list)) return true;
            break;
        }
        default: break;
        }
        if (i == r->end || i == last) break;
    }
    return false;
}

// 0 when no statement entity inside the FORALL takes the name of its index
// (2535 otherwise): neither a nested FORALL's index nor an implied DO's
// variable in the mask or the body.
int check_index_not_reused(AnalysedForall* r, const il::Var* index) {
    const Dex* hit = nullptr;
    auto in_list = [&](Dex* list) { return (hit = implied_do_of(list, index)) != nullptr; };
    if (in_list(r->header->mask) || each_body_list(r, in_list)) {
        fe2_diagnose_entity_at(2535, index, hit->operand_line, hit->operand_column);
        return 1;
    }
    const scan::StatementItem* last = fe2_statement_state().last_item;
    for (scan::StatementItem* i = r->next; i; i = i->next) {
        if (i->code == scan::code::kForall)
            if (const scan::ForallHeader* h = static_cast<scan::ForallItem*>(i)->header)
                for (const scan::ForallIndex* q = h->indexes; q; q = q->next)
                    if (q->variable == index) {
                        fe2_diagnose_entity_at(2535, index, q->line, q->column);
                        return 1;
                    }
        if (i == r->end || i == last) break;
    }
    return 0;
}

// The index replaced by its temporary in the body.
void replace_in_body(AnalysedForall* r, il::Var* temporary, const il::Var* index) {
    each_body_list(r, [&](Dex* list) {
        replace_in_tokens(list, temporary, index);
        return false;
    });
}

// 0 for a scalar INTEGER bound (2538 otherwise).
int analyse_forall_bound(Dex* tokens, const void** value) {
    if (!tokens) return 0;
    Dco* d = nullptr;
    if (analyse_token_list(tokens, value, &d) || !d) return 1;
    if (references_recorded()) fe2_record_references(*value, 1);
    if (d->shape || !integer_type(d->type)) {
        fe2_diagnose_entity_at(2538, nullptr, tokens->operand_line, tokens->operand_column);
        return 1;
    }
    return 0;
}

il::Cnt* as_constant(const void* x) {
    return scan::record_kind(x) == il::kind::kCnt ? static_cast<il::Cnt*>(const_cast<void*>(x)) : nullptr;
}

// The constant (upper - lower + stride) / stride; 2126 and 0 when it is not positive.
il::Cnt* forall_trip_count(const ForallTriplet& t) {
    il::Cnt* lower = as_constant(t.lower);
    il::Cnt* upper = as_constant(t.upper);
    il::Cnt* stride = t.stride ? as_constant(t.stride) : nullptr;
    if (!lower || !upper || (t.stride && !stride)) return nullptr;
    const std::int64_t l = front::integer_value(lower), u = front::integer_value(upper);
    const std::int64_t s = stride ? front::integer_value(stride) : 1;
    std::int64_t count = 0, span = 0;
    if (s != 0) {
        // A count beyond 64 bits is out of range (540), as a section's extent.
        if (__builtin_sub_overflow(u, l, &span) || __builtin_add_overflow(span, s, &span) ||
            (s == -1 && span == std::numeric_limits<std::int64_t>::min())) {
            fe2_diagnose_entity(540, nullptr);
            return nullptr;
        }
        count = span / s;
    }
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(count > 0 ? count : 0), 0};
    if (count <= 0 || count > std::numeric_limits<std::int32_t>::max()) {
        if (count <= 0) fe2_diagnose_entity(2126, nullptr);
        if (count <= 0) return front::make_constant(front::kInteger4, 0, words);
        const auto wide = static_cast<std::uint64_t>(count);
        const std::uint32_t w8[2] = {static_cast<std::uint32_t>(wide), static_cast<std::uint32_t>(wide >> 32)};
        return front::make_constant(front::kInteger8, 0, w8);
    }
    return front::make_constant(front::kInteger4, 0, words);
}

}  // namespace

void fe2_forall_statement() {
    Fe2StatementState& s = fe2_statement_state();
    scan::StatementItem* item = s.current_statement;
    if (item->code != scan::code::kForall) return;
    auto* old_item = static_cast<scan::ForallItem*>(item);
    if (!old_item->header) return;
    // The procedures the header references are those of a FORALL body (PURE).
    struct HeaderScope {
        bool& on;
        explicit HeaderScope(bool& flag) : on(flag) { on = true; }
        ~HeaderScope() { on = false; }
    } header_scope(s.forall_header);
    auto* r = fe2_arena().make<AnalysedForall>(scan::kStatementItemKind);
    static_cast<scan::ForallItem&>(*r) = *old_item;
    replace_current_statement(r);
    repoint_forall_parts(old_item, r);
    scan::ForallHeader* h = r->header;
    ForallTriplet* tail = nullptr;
    for (scan::ForallIndex* p = h->indexes; p; p = p->next) {
        il::Var* index = p->variable;
        if (!index) return;
        if (references_recorded()) fe2_record_references(index, 3);
        if (index->flags2 & scan::kVar2NamedConstant) {
            fe2_diagnose_entity_at(1503, index, p->line, p->column);
            return;
        }
        if (!integer_type(index->type)) {
            fe2_diagnose_entity_at(2541, index, p->line, p->column);
            return;
        }
        index->flags1 |= kVar1DefinedIndirectly;
        if (check_index_not_used(p, index) || check_index_not_reused(r, index)) return;
        for (scan::ForallIndex* q = p->next; q; q = q->next)
            if (check_index_not_used(q, index) || (q->variable && check_index_not_used(p, q->variable))) return;
        il::Var* temporary = make_unit_temporary(index->type);
        if (replace_in_tokens(h->mask, temporary, index)) r->flags |= kForallMaskUsesIndex;
        replace_in_body(r, temporary, index);
        auto* t = static_cast<ForallTriplet*>(fe2_arena().raw(sizeof(ForallTriplet)));
        t->specification = p;
        t->index = index;
        t->temporary = temporary;
        if (tail) tail->next = t;
        else r->triplets = t;
        tail = t;
        if (analyse_forall_bound(p->lower, &t->lower) || analyse_forall_bound(p->upper, &t->upper) ||
            analyse_forall_bound(p->stride, &t->stride))
            return;
        t->trip_count = forall_trip_count(*t);
    }
    if (h->mask) {
        if (analyse_token_list(h->mask, &r->mask_value, &r->mask_descriptor) || !r->mask_descriptor) return;
        if (references_recorded()) fe2_record_references(r->mask_value, 1);
        const int type = r->mask_descriptor->type;
        const bool logical = type == front::kLogical1 || type == front::kLogical4 || type == front::kLogical2 ||
                             type == front::kLogical8;
        if (!logical || r->mask_descriptor->shape) {
            fe2_diagnose_entity_at(2539, nullptr, h->mask->operand_line, h->mask->operand_column);
            return;
        }
    }
}

}  // namespace rzq::sema
