#include "front/scan/declared_sizes.h"

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/literals.h"
#include "front/const/convert.h"
#include "front/const/fold.h"
#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "front/scan/lexer.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

const driver::OptionBlock* options_of(const scan::ScopeContext& c) {
    if (c.unit_options) return c.unit_options;
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

void size_message(scan::ScopeContext& c, int number, const il::Spl* name, const scan::StatementNode* at) {
    if (c.pass_sink) c.pass_sink->unit_pass_message(number, name, nullptr, at ? at : c.check.statement);
    else if (c.check.sink) c.check.sink->symbol_message(number, name, false);
}

scan::SizeNote* pending_note(scan::ScopeContext& c, const il::Var* v, int mode) {
    for (auto* n = c.info ? static_cast<scan::SizeNote*>(c.info->size_list_head) : nullptr; n; n = n->next) {
        if (n->symbol != v || n->mode != mode || n->resolved) continue;
        if (mode == scan::kSizeNoteLength && n->head && (v->flags3 & scan::kVar3ExplicitType)) continue;
        return n;
    }
    return nullptr;
}

bool single_constant(const scan::Dex* d) {
    return d && !d->next && d->form == 0 && scan::record_kind(d->operand) == il::kind::kCnt;
}

// The bound's constant after a trial: 0 folded into *out, 1 not yet
// constant, 2 not an integer constant, 3 not convertible.
int fold_bound(scan::Dex* e, const scan::StatementNode* at, int type, const void** out) {
    void* result = nullptr;
    if (evaluate_constant(e, &result, nullptr) != 0) return 1;
    detach_expression_references(e);
    evaluate_constant(e, &result, at);
    std::int64_t v = 0;
    if (!integer_constant_value(result, &v)) return 2;
    const void* c = static_cast<il::Cnt*>(result)->type == type ? result : convert_integer(result, type);
    if (!c) return 3;
    *out = c;
    return 0;
}

void clear_length_marks(il::Var& v, scan::SizeNote* note) {
    scan::Attributes* d = scan::attributes_of(v);
    d->size_flags &= ~scan::kSizeLengthNotConstant;
    if (v.flags2 & scan::kVar2LengthNotConstant) {
        d->size_flags &= ~scan::kSizeLengthFromImplicit;
        if (!(d->size_flags & scan::kSizeBoundsPending)) v.flags2 &= ~scan::kVar2LengthNotConstant;
    }
    if (note) note->resolved = 1;
}

void clear_bounds_marks(il::Var& v, scan::SizeNote* note) {
    scan::Attributes* d = scan::attributes_of(v);
    if (v.flags2 & scan::kVar2LengthNotConstant) {
        d->size_flags &= ~(scan::kSizeBoundsPending | scan::kSizeBoundsNotConstant);
        if (!(d->size_flags & scan::kSizeLengthFromImplicit)) v.flags2 &= ~scan::kVar2LengthNotConstant;
    } else {
        d->size_flags &= ~scan::kSizeBoundsNotConstant;
    }
    if (note) note->resolved = 1;
}

il::Ted** type_slot(void* object) {
    switch (scan::record_kind(object)) {
    case il::kind::kVar: return &static_cast<il::Var*>(object)->descriptor;
    case scan::kReferenceNodeKind: return &static_cast<scan::ReferenceNode*>(object)->type;
    default: return nullptr;
    }
}

void fold_length(scan::ScopeContext& c, void* object, il::Var* v, scan::SizeNote* note,
                 const scan::StatementNode* at) {
    il::Ted** slot = type_slot(object);
    if (!slot || !*slot || scan::record_kind((*slot)->size) != scan::kExpressionKind) return;
    auto* e = reinterpret_cast<scan::Dex*>((*slot)->size);
    void* result = nullptr;
    if (evaluate_constant(e, &result, nullptr) != 0) return;
    detach_expression_references(e);
    evaluate_constant(e, &result, at);
    const int code = (*slot)->type;
    const int type = default_integer_type(options_of(c));
    std::int64_t value = 0;
    const void* length = nullptr;
    if (integer_constant_value(result, &value) && value >= INT32_MIN && value <= INT32_MAX) {
        length = static_cast<il::Cnt*>(result)->type == type ? result : convert_integer(result, type);
        if (length && code == front::kNational) {
            il::Cnt* twice = nullptr;
            length = fold_integers(&twice, length, make_integer_constant(type, 2), front::kOpMultiply) == 0 ? twice
                                                                                                        : nullptr;
        }
        if (length && value < 0) {
            size_message(c, 1315, nullptr, at);
            length = make_integer_constant(type, 0);
        }
    }
    if (!length) {
        size_message(c, 1326, nullptr, at);
        length = make_integer_constant(type, 0);
    }
    *slot = scan::make_type_record(*c.types, *c.permanent, code, length);
    if (v) clear_length_marks(*v, note);
}

void fold_bounds(scan::ScopeContext& c, il::Var& v, scan::SizeNote* note, const scan::StatementNode* at) {
    scan::Attributes* d = scan::attributes_of(v);
    auto* spec = static_cast<ArraySpec*>(const_cast<void*>(d->dimension));
    if (!spec || !spec->bounds) return;
    const int type = default_integer_type(options_of(c));
    bool pending = false;
    BoundsArray& b = *spec->bounds;
    for (std::uint32_t i = 0; i < 2 * b.rank; ++i) {
        scan::Dex* e = b.bounds[i];
        if (!e || single_constant(e)) continue;
        const void* constant = nullptr;
        const int r = fold_bound(e, at, type, &constant);
        if (r == 1) {
            pending = true;
            continue;
        }
        if (r != 0) {
            size_message(c, r == 2 ? 1175 : 1176, v.name.spelling, at);
            d->dimension = nullptr;
            v.shape_flags &= ~scan::kShapeArray;
            if (note) note->resolved = 1;
            return;
        }
        // The bound becomes one node holding the constant.
        e->next = nullptr;
        e->form = 0;
        e->op = scan::opc::kEnd;
        e->operand = const_cast<void*>(constant);
    }
    if (!pending) clear_bounds_marks(v, note);
}

}  // namespace

void evaluate_declared_sizes(scan::ScopeContext& c, void* object, const scan::StatementNode* position, int mode) {
    if (scan::record_kind(object) != il::kind::kVar) {
        if (mode == scan::kSizeNoteLength) fold_length(c, object, nullptr, nullptr, position);
        return;
    }
    auto* v = static_cast<il::Var*>(object);
    if (!v->attributes || (c.scope && v->nesting_level != c.scope->nesting_level)) return;
    scan::SizeNote* note = pending_note(c, v, mode);
    if (!note) driver::report_fatal_error(101, 1999);
    const scan::StatementNode* at = note->statement ? note->statement : position;
    if (mode == scan::kSizeNoteLength) fold_length(c, v, v, note, at);
    else fold_bounds(c, *v, note, at);
}

void finish_declared_sizes(scan::ScopeContext& c) {
    if (!c.scope) return;
    for (auto* v = static_cast<il::Var*>(c.scope->variables); v; v = static_cast<il::Var*>(v->link)) {
        if ((v->flags3 & scan::kVar3Erroneous) || (v->flags1 & scan::kVar1Excluded) || !v->attributes) continue;
        const std::uint32_t p = scan::attributes_of(v)->size_flags;
        if ((p & scan::kSizeLengthNotConstant) && (p & scan::kSizeLengthFromImplicit) &&
            pending_note(c, v, scan::kSizeNoteLength))
            evaluate_declared_sizes(c, v, nullptr, scan::kSizeNoteLength);
        if ((p & scan::kSizeBoundsNotConstant) && (p & scan::kSizeBoundsPending) &&
            (v->shape_flags & scan::kShapeArray) && pending_note(c, v, scan::kSizeNoteBounds))
            evaluate_declared_sizes(c, v, nullptr, scan::kSizeNoteBounds);
        if (v->nesting_level == c.scope->nesting_level) pad_first_dimension(c, v);
    }
}

int pad_first_dimension(scan::ScopeContext& c, il::Var* v) {
    if (scan::record_kind(v) != il::kind::kVar) driver::report_fatal_error(101, 1999);
    const driver::OptionBlock* o = options_of(c);
    const std::uint8_t mode = c.options.first_dimension_padding;
    const std::uint32_t padding = c.options.first_dimension_padding_value;
    scan::Attributes* d = scan::attributes_of(v);
    if (mode == 0 || !d || !(v->shape_flags & scan::kShapeArray) ||
        (d->attributes & scan::kAttrFirstDimensionPadded))
        return 0;
    auto* spec = static_cast<ArraySpec*>(const_cast<void*>(d->dimension));
    if (!spec || !spec->bounds || spec->rank == 0 || !spec->bounds->upper(0)) return 0;
    scan::Dex* lower = spec->bounds->lower(0);
    scan::Dex* upper = spec->bounds->upper(0);
    const bool constant = single_constant(lower) && single_constant(upper);
    if (padding != 0) {
        if (mode == 1 && !constant) return 0;
        const int type = default_integer_type(o);
        il::Cnt* value = make_integer_constant(type, padding);
        if (!value) driver::report_fatal_error(101, 1999);
        if (single_constant(upper)) {
            il::Cnt* sum = nullptr;
            if (fold_integers(&sum, upper->operand, value, front::kOpAdd) != 0) return 1;
            upper->operand = sum;
        } else {
            scan::Dex* last = upper;
            while (last->next) last = last->next;
            auto* added = static_cast<scan::Dex*>(c.permanent->raw(sizeof(scan::Dex)));
            *added = *last;
            added->next = nullptr;
            added->form = 0;
            added->op = scan::opc::kEnd;
            added->operand = value;
            last->op = scan::opc::kPlus;
            last->next = added;
        }
        d->attributes |= scan::kAttrFirstDimensionPadded;
        return 0;
    }
    if (!constant) return 0;
    il::Cnt* difference = nullptr;
    il::Cnt* extent = nullptr;
    if (fold_integers(&difference, upper->operand, lower->operand, front::kOpSubtract) != 0 ||
        fold_integers(&extent, difference, make_integer_constant(difference->type, 1), front::kOpAdd) != 0)
        return 1;
    std::int64_t n = 0;
    integer_constant_value(extent, &n);
    if (n >= 16 && is_power_of_two(extent)) {
        il::Cnt* next = nullptr;
        if (fold_integers(&next, upper->operand, make_integer_constant(static_cast<il::Cnt*>(upper->operand)->type, 1),
                           front::kOpAdd) != 0)
            return 1;
        upper->operand = next;
        d->attributes |= scan::kAttrFirstDimensionPadded;
    }
    return 0;
}

namespace {

// Both INTEGER constants at the wider of their kinds; false otherwise.
bool same_kind(const void* left, const void* right, const il::Cnt** a, const il::Cnt** b) {
    if (!integer_constant_value(left, nullptr) || !integer_constant_value(right, nullptr)) return false;
    *a = static_cast<const il::Cnt*>(left);
    *b = static_cast<const il::Cnt*>(right);
    if ((*a)->type < (*b)->type) *a = convert_integer(*a, (*b)->type);
    else if ((*b)->type < (*a)->type) *b = convert_integer(*b, (*a)->type);
    return *a && *b;
}

}  // namespace

int fold_integers(il::Cnt** out, const void* left, const void* right, int op) {
    const il::Cnt* a = nullptr;
    const il::Cnt* b = nullptr;
    if (!same_kind(left, right, &a, &b)) return 1;
    il::Cnt* r = nullptr;
    if (front::fold_operation(&r, a, b, op, nullptr, 0) != 0 || !r) return 1;
    *out = r;
    return 0;
}

il::Cnt* convert_integer(const void* constant, int type) {
    if (!integer_constant_value(constant, nullptr) || type < front::kInteger1 || type > front::kInteger8)
        return nullptr;
    const auto* c = static_cast<const il::Cnt*>(constant);
    if (c->type == type) return const_cast<il::Cnt*>(c);
    return front::convert_constant(c, type, 0, driver::ctx().areas[front::kGeneralArea], nullptr, 0);
}

int evaluate_constant(scan::Dex* first, void** result, const void* position) {
    void* value = nullptr;
    scan::Dex* next = nullptr;
    if (!first || front::evaluate_constant_expression(first, &next, &value, position) != 0 || !value) return 1;
    if (result) *result = value;
    return 0;
}

bool constant_relation(const void* left, const void* right, int op) {
    const il::Cnt* a = nullptr;
    const il::Cnt* b = nullptr;
    if (!same_kind(left, right, &a, &b)) return false;
    il::Cnt* r = nullptr;
    return front::compare_constants(&r, a, b, op) && r->word(0) == 1;
}

bool is_power_of_two(const void* constant) {
    std::int64_t v = 0;
    if (!integer_constant_value(constant, &v)) return false;
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t low = static_cast<std::uint32_t>(u), high = static_cast<std::uint32_t>(u >> 32);
    if (low != 0) return high == 0 && (low & (low - 1)) == 0;
    return high != 0 && (high & (high - 1)) == 0;
}

void detach_expression_references(scan::Dex* first) {
    // The parser hangs no reference records on its nodes yet: nothing to unhook.
    (void)first;
}

int default_integer_type(const driver::OptionBlock* o) {
    if (!o) return front::kInteger4;
    return o->default_integer_mapping == 1 ? front::kInteger8
           : o->default_integer_mapping == 2 ? front::kInteger2
                                             : front::kInteger4;
}

}  // namespace rzq::scan
