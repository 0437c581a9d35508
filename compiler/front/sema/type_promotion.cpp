// Automatic type promotion: which types a unit's AUTODBL digits promote,
// the promotion of one entity (its type, element size and byte strides),
// and the units' entities, actual arguments, COMMON members and EQUIVALENCE
// sets promoted before their storage is laid out.
#include "front/sema/type_promotion.h"

#include <cctype>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/init_expression.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/lexer.h"
#include "front/scan/specification_items.h"
#include "front/scan/type_records.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/fe2.h"
#include "front/sema/procedure_references.h"

namespace rzq::sema {

namespace {

bool address64() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0; }

// The promotion byte of a type code (3: none) and the bits that promote it.
int byte_index(int code) {
    switch (code) {
    case 1: case 2: case 3: case 5: case 6: case 7: return 1;
    case 9: case 10: case 11: case 12: case 13: case 14: return 2;
    case 15: case 16: return 0;
    default: return 3;
    }
}
std::uint8_t byte_mask(int code) {
    switch (code) {
    case 2: case 15: return 0x50;
    case 3: case 16: return 0x30;
    case 9: case 12: return 0x55;
    case 10: case 13: return 0x33;
    case 11: case 14: return 0x0F;
    default: return 0;
    }
}

struct Target {
    int size;
    int alignment;
};
Target target_of(int code) {
    std::uint32_t size = 0;
    std::int16_t alignment = 0;
    if (!scan::standard_type_layout(code, address64(), &size, &alignment)) return {0, 0};
    return {static_cast<int>(size), alignment};
}

const decl::ArraySpec* spec_of(const il::Var& v) {
    const scan::Attributes* d = scan::attributes_of(v);
    return d && d->dimension ? static_cast<const decl::ArraySpec*>(d->dimension) : nullptr;
}

// A constant entry doubled (INTEGER(8) under 64-bit addressing, else of
// its own type, INTEGER(8) when the double does not fit it); any other
// entry is kept. *overflow tells of the widening.
const void* doubled(const void* entry, bool* overflow) {
    std::int64_t n = 0;
    if (!entry || !decl::integer_constant_value(entry, &n)) return entry;
    const int type = address64() ? 4 : static_cast<const il::Record*>(entry)->type;
    if (il::Cnt* c = decl::make_integer_constant(type, 2 * n)) return c;
    *overflow = true;
    il::Cnt* c = decl::make_integer_constant(4, 2 * n);
    return c ? c : entry;
}

il::Ted* promoted_record(const il::Ted* from, int code) {
    auto* t = fe2_arena().make<il::Ted>(il::kind::kTed);
    if (from) *t = *from;
    t->link = nullptr;
    t->kind = il::kind::kTed;
    const Target g = target_of(code);
    t->type = static_cast<std::uint8_t>(code);
    t->alignment = static_cast<std::int16_t>(g.alignment);
    t->size_bytes = static_cast<std::uint32_t>(g.size);
    if (il::Cnt* c = decl::make_integer_constant(address64() ? 4 : 3, g.size)) t->size = c;
    return t;
}

const driver::OptionBlock* unit_options(const il::Pud& u) {
    if (u.option_block) return static_cast<const driver::OptionBlock*>(u.option_block);
    if (driver::g_context) return driver::ctx().current_options;
    return nullptr;
}

bool excluded(const il::Var& v) { return (v.flags2 & scan::kVar2Promoted) != 0; }

// The word of the unit being promoted.
std::uint32_t g_word = 0;
std::uint32_t current_word() {
    if (g_word) return g_word;
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    return o ? o->autodbl_mask : 0;
}

// Promotes the entity; a dummy only when `dummy_allowed` (the entity
// promotion of dummies; an actual or a set member never promotes one).
int promote(il::Var& v, bool dummy_allowed) {
    if (v.flags2 & kVar2AutoPromoted) return 1;
    if ((v.flags3 & scan::kVar3Erroneous) || v.type == 18 || excluded(v)) return 0;
    if (v.storage_class == scan::kStorageDummy && !dummy_allowed) return 0;
    // Named constants, procedures and function results keep their types:
    // their values and interfaces are fixed elsewhere.
    if (v.flags2 & (scan::kVar2NamedConstant | scan::kVar2DummyProcedure | scan::kVar2FunctionResult |
                    scan::kVar2DummyFunction))
        return 0;
    if (const scan::Attributes* d = scan::attributes_of(v))
        if (d->kind == scan::kAttributesKind && (d->attributes & scan::kAttrFunction)) return 0;
    if (!type_promotable(v.type)) return 0;
    const std::uint32_t word = current_word();
    if ((v.flags2 & scan::kVar2Equivalenced) && (word & kPromoteEquivalenced) && (word & kPromoteNoReal)) return 0;
    const int code = promoted_type_code(v.type);
    v.flags2 |= kVar2AutoPromoted;
    il::Ted* t = promoted_record(v.descriptor, code);
    if (auto* spec = const_cast<decl::ArraySpec*>((v.shape_flags & scan::kShapeArray) ? spec_of(v) : nullptr)) {
        bool overflow = false;
        if (!(v.flags2 & scan::kVar2Allocatable)) spec->total_size = doubled(spec->total_size, &overflow);
        if (spec->strides)
            for (std::uint32_t i = 0; i < spec->strides->rank && i < decl::kMaxRank; ++i)
                spec->strides->strides[i] = doubled(spec->strides->strides[i], &overflow);
        spec->element_type = t;
        // COMMON and EQUIVALENCE storage reports its own size overflow.
        if (overflow && !(v.flags2 & (scan::kVar2CommonMember | scan::kVar2Equivalenced))) fe2_diagnose_entity(2017, &v);
    }
    v.descriptor = t;
    v.type = static_cast<std::uint8_t>(code);
    v.alignment = static_cast<std::uint8_t>(t->alignment);
    return 1;
}

void promote_members(decl::EquivalenceSet& s) {
    s.flags |= kSetPromoted;
    for (decl::EquivalenceObject* m = s.first; m; m = m->next)
        if (m->variable && !excluded(*m->variable)) promote(*m->variable, false);
}

bool set_promoted(const decl::EquivalenceSet* s) { return (s->flags & kSetPromoted) != 0; }

// The links between sets that share a member entity (FE2's own links are
// made later, on the checked sets).
EquivalenceLink* shared_member_links(const il::Pud& u) {
    EquivalenceLink* head = nullptr;
    EquivalenceLink** tail = &head;
    for (decl::EquivalenceSet* s = unit_equivalence_sets(u); s; s = s->next)
        for (decl::EquivalenceSet* t = s->next; t; t = t->next) {
            decl::EquivalenceObject* found_a = nullptr;
            decl::EquivalenceObject* found_b = nullptr;
            for (decl::EquivalenceObject* a = s->first; a && !found_a; a = a->next)
                for (decl::EquivalenceObject* b = t->first; b && !found_a; b = b->next)
                    if (a->variable && a->variable == b->variable) found_a = a, found_b = b;
            if (!found_a) continue;
            auto* l = fe2_arena().make<EquivalenceLink>(kEquivalenceLinkKind);
            l->a = s;
            l->a_member = found_a;
            l->b = t;
            l->b_member = found_b;
            *tail = l;
            tail = &l->next;
        }
    return head;
}

bool in_common(const decl::EquivalenceSet& s) {
    if (s.common_block) return true;
    for (const decl::EquivalenceObject* m = s.first; m; m = m->next)
        if (m->variable && (m->variable->flags2 & (scan::kVar2CommonMember | kVar2CommonByEquivalence))) return true;
    return false;
}

}  // namespace

std::uint32_t promotion_word(const il::Pud& u) {
    const driver::OptionBlock* o = unit_options(u);
    return o ? o->autodbl_mask : 0;
}

void build_promotion_bytes(std::uint32_t word, std::uint8_t bytes[4]) {
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
    for (int i = 0; i < 4; ++i) {
        if (word & (1u << (11 + i))) bytes[0] |= static_cast<std::uint8_t>(0x80 >> i);
        if (word & (1u << (15 + i))) bytes[1] |= static_cast<std::uint8_t>(0x80 >> i);
    }
    for (int i = 0; i < 8; ++i)
        if (word & (1u << (19 + i))) bytes[2] |= static_cast<std::uint8_t>(0x80 >> i);
}

int promoted_type_code(int code) {
    switch (code) {
    case 2: return 3;
    case 3: return 4;
    case 9: return 10;
    case 10: return 11;
    case 12: return 13;
    case 13: return 14;
    case 15: return 25;
    case 16: return 26;
    default: return 0;   // REAL(16) and COMPLEX(32) have no wider type here
    }
}

bool type_promotable(int code) {
    if (!promoted_type_code(code)) return false;
    return (byte_mask(code) & fe2_unit_state().promotion[byte_index(code)]) != 0;
}

int promote_entity(void* record) {
    if (!record) return 0;
    const std::uint8_t kind = scan::record_kind(record);
    if (kind == il::kind::kCnt || kind == il::kind::kTed)
        return type_promotable(static_cast<const il::Record*>(record)->type) ? 1 : 0;
    if (kind != il::kind::kVar) return 0;
    return promote(*static_cast<il::Var*>(record), false);
}

namespace {

// A local entity of the unit whose size is not constant (not a function
// or ENTRY result, nor a Cray pointee).
bool has_automatic_object(const il::Pud& u) {
    for (const il::Var* v = u.variables; v; v = static_cast<const il::Var*>(v->link))
        if (scan::record_kind(v) == il::kind::kVar && (v->flags2 & scan::kVar2LengthNotConstant) &&
            !(v->flags2 & scan::kVar2FunctionResult) && !(v->flags3 & scan::kVar3EntryResult) &&
            !scan::cray_pointer_of(v))
            return true;
    return false;
}

}  // namespace

bool entity_promotion_refused(const il::Pud& u) {
    return (u.info && (u.info->flags & scan::kInfoUsesModules)) || u.unit_kind == 7 || u.first_child ||
           scan::pure_scope(&u) || (u.flags & scan::kUnitElemental) || has_automatic_object(u);
}

void promote_unit_entities(il::Pud& u) {
    const std::uint32_t word = current_word();
    if (!(word & (kPromoteAll | kPromoteDummies))) return;
    for (il::Var* v = u.variables; v; v = static_cast<il::Var*>(v->link)) {
        if (scan::record_kind(v) != il::kind::kVar) continue;
        const bool dummy = scan::is_dummy(v) && !scan::cray_pointer_of(v);
        if (word & kPromoteAll) promote(*v, dummy);
        else if (dummy && (word & kPromoteDummies)) promote(*v, true);
    }
}

bool set_has_excluded(const decl::EquivalenceObject* a, const decl::EquivalenceObject* b) {
    for (; a; a = a->next)
        if (a->variable && excluded(*a->variable)) return true;
    for (; b; b = b->next)
        if (b->variable && excluded(*b->variable)) return true;
    return false;
}

void spread_promotion(EquivalenceLink* links) {
    bool first = true;
    for (bool changed = true; changed; first = false) {
        changed = false;
        for (EquivalenceLink* l = links; l; l = l->next) {
            const bool a = set_promoted(l->a), b = set_promoted(l->b);
            if (a != b) {
                promote_members(a ? *l->b : *l->a);
                changed = true;
            } else if (first && !a && set_has_excluded(l->a->first, l->b->first)) {
                promote_members(*l->a);
                promote_members(*l->b);
                changed = true;
            }
        }
    }
}

EquivalenceLink* drop_failed_links(EquivalenceLink* links) {
    EquivalenceLink** p = &links;
    while (*p) {
        EquivalenceLink* l = *p;
        l->a->flags &= ~kSetPromoted;
        l->b->flags &= ~kSetPromoted;
        if ((l->a->flags & decl::kSetErroneous) || (l->b->flags & decl::kSetErroneous)) *p = l->next;
        else p = &l->next;
    }
    return links;
}

bool set_reaches_common(const il::Pud& u, const decl::EquivalenceSet* set) {
    std::vector<const decl::EquivalenceSet*> chain{set};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (in_common(*chain[i])) return true;
        for (const decl::EquivalenceSet* t = unit_equivalence_sets(u); t; t = t->next) {
            bool known = false;
            for (const auto* c : chain) known = known || c == t;
            if (known) continue;
            bool shares = false;
            for (const decl::EquivalenceObject* a = chain[i]->first; a && !shares; a = a->next)
                for (const decl::EquivalenceObject* b = t->first; b && !shares; b = b->next)
                    shares = a->variable && a->variable == b->variable;
            if (shares) chain.push_back(t);
        }
    }
    return false;
}

namespace {

// A sign before the operand that follows (the node has no operand).
bool is_sign(const scan::Dex& d) {
    return !d.operand && d.form == front::dex_form::kOperand && (d.op == front::kOpUnaryPlus || d.op == front::kOpUnaryMinus);
}

// The array of an element or section node (its group's first node), at
// its place; null for another base.
void** element_base(scan::Dex& d) {
    auto* base = static_cast<scan::Dex*>(d.operand);
    if (scan::record_kind(base) != scan::kExpressionKind || base->form != front::dex_form::kOperand ||
        scan::record_kind(base->operand) != il::kind::kVar)
        return nullptr;
    return &base->operand;
}

// The one operand an actual argument is (an entity, an element or section
// of one, or a constant), with the place that holds the entity or
// constant; null for an expression.
void** lone_operand(scan::ActualArgument& a) {
    if (!a.value) return nullptr;
    const std::uint8_t kind = scan::record_kind(a.value);
    if (kind == il::kind::kVar || kind == il::kind::kCnt) return &a.value;
    if (kind != scan::kExpressionKind) return nullptr;
    auto* d = static_cast<scan::Dex*>(a.value);
    // A signed constant (-7) is a constant here too.
    if (is_sign(*d) && d->next && !d->next->next && d->next->form == front::dex_form::kOperand &&
        scan::record_kind(d->next->operand) == il::kind::kCnt)
        return &d->next->operand;
    if (d->next || !d->operand) return nullptr;
    if (d->form == front::dex_form::kElement) return element_base(*d);
    if (d->form != front::dex_form::kOperand) return nullptr;
    const std::uint8_t inner = scan::record_kind(d->operand);
    return inner == il::kind::kVar || inner == il::kind::kCnt ? &d->operand : nullptr;
}

const il::Spl* callee_name(const void* callee) {
    switch (scan::record_kind(callee)) {
    case il::kind::kVar: return static_cast<const il::Var*>(callee)->name.spelling;
    case scan::kReferenceNodeKind: return static_cast<const scan::ReferenceNode*>(callee)->name;
    case scan::kProcedureNameKind: return static_cast<const scan::ProcedureName*>(callee)->name;
    case il::kind::kSpl: return static_cast<const il::Spl*>(callee);
    default: return nullptr;
    }
}

// The name is an intrinsic subroutine's (subroutine) or function's.
bool intrinsic_named(const il::Spl* name, bool subroutine) {
    if (!name || name->length >= sizeof(front::IntrinsicRow::name)) return false;
    const front::IntrinsicRow* rows = front::intrinsic_table();
    for (std::size_t i = 0; i < front::intrinsic_table_size(); ++i) {
        if (((rows[i].marks & front::intrinsic_mark::kSubroutine) != 0) != subroutine) continue;
        bool same = rows[i].name[name->length] == '\0';
        for (std::uint16_t k = 0; same && k < name->length; ++k)
            same = std::toupper(static_cast<unsigned char>(name->text()[k])) == rows[i].name[k];
        if (same) return true;
    }
    return false;
}

// A CALL of an intrinsic subroutine keeps its arguments: their kinds are
// the intrinsic's.
bool calls_intrinsic(const scan::ProcedureReference* r) {
    if (!r) return false;
    if (scan::record_kind(r->callee) == scan::kProcedureNameKind &&
        (static_cast<const scan::ProcedureName*>(r->callee)->flags & scan::kDonIntrinsic))
        return true;
    if (scan::record_kind(r->callee) == il::kind::kVar &&
        (static_cast<const il::Var*>(r->callee)->flags1 & scan::kVar1Dummy))
        return false;
    return intrinsic_named(callee_name(r->callee), true);
}

// A function reference that passes its actuals to a procedure's dummies
// (which widen as a CALL's do): not an intrinsic's nor a statement
// function's.
bool references_procedure(const scan::ProcedureReference& r) {
    switch (scan::record_kind(r.callee)) {
    case il::kind::kPud: return true;
    case scan::kProcedureNameKind: {
        const std::uint32_t flags = static_cast<const scan::ProcedureName*>(r.callee)->flags;
        if (flags & scan::kDonIntrinsic) return false;
        return (flags & scan::kDonExternal) || !intrinsic_named(callee_name(r.callee), false);
    }
    case il::kind::kVar:
        if (static_cast<const il::Var*>(r.callee)->flags1 & scan::kVar1Dummy) return true;
        return !intrinsic_named(callee_name(r.callee), false);
    default: return false;
    }
}

// A constant actual of a promoted type, passed as the wider type; one whose
// kind an option already raised (0.1 made REAL(8) by DOUBLE) keeps it, as
// the entities that option raised do.
void promote_constant(void** place) {
    const auto* c = static_cast<const il::Cnt*>(*place);
    if ((c->flags & front::fe_cnt_flag::kMarked) || !type_promotable(c->type)) return;
    if (il::Cnt* wide = front::convert_constant(c, promoted_type_code(c->type), 0, constant_area(), nullptr, 0))
        *place = wide;
}

// A literal of the range [first, last] (of its parenthesised parts too)
// is marked.
bool has_marked_literal(const scan::Dex* first, const scan::Dex* last) {
    for (const scan::Dex* d = first; d; d = d->next) {
        const bool group = d->form == front::dex_form::kOperand || d->form == front::dex_form::kParenthesised;
        if (group && d->operand) {
            const std::uint8_t kind = scan::record_kind(d->operand);
            if (kind == il::kind::kCnt && (static_cast<const il::Cnt*>(d->operand)->flags & front::fe_cnt_flag::kMarked))
                return true;
            if (kind == il::kind::kVar &&
                (static_cast<const il::Var*>(d->operand)->flags2 & (scan::kVar2NamedConstant | scan::kVar2Promoted)) ==
                    (scan::kVar2NamedConstant | scan::kVar2Promoted))
                return true;
            if (kind == scan::kExpressionKind && has_marked_literal(static_cast<const scan::Dex*>(d->operand), nullptr))
                return true;
        }
        if (d == last) break;
    }
    return false;
}

// The folded constant marked when a literal of the range [first, last] is:
// a value folded from literals an option raised keeps their kind too.
void* marked_like(void* value, const scan::Dex* first, const scan::Dex* last) {
    auto* c = static_cast<il::Cnt*>(value);
    if ((c->flags & front::fe_cnt_flag::kMarked) || !has_marked_literal(first, last)) return value;
    unsigned char bytes[32] = {};
    if (const il::Cnt* re = c->real_part()) {
        const std::uint32_t n = front::type_byte_size(re->type);
        if (n > 16) return value;
        std::memcpy(bytes, re->value(), n);
        if (const il::Cnt* im = c->imaginary_part()) std::memcpy(bytes + n, im->value(), n);
    } else {
        const std::uint32_t n = front::type_byte_size(c->type);
        if (n > sizeof bytes) return value;
        std::memcpy(bytes, c->value(), n < 4 ? 4 : n);
    }
    return front::make_constant(c->type, 1, bytes);
}

// A constant expression actual ((7), 2*3) is a constant: folded at its
// own type, then passed as the wider type.
void promote_constant_expression(scan::ActualArgument& a) {
    if (!a.value || scan::record_kind(a.value) != scan::kExpressionKind) return;
    auto* d = static_cast<scan::Dex*>(a.value);
    void* value = nullptr;
    if (scan::evaluate_constant(d, &value, nullptr) != 0 || scan::record_kind(value) != il::kind::kCnt ||
        !type_promotable(static_cast<const il::Cnt*>(value)->type))
        return;
    scan::detach_expression_references(d);
    a.value = marked_like(value, d, nullptr);
    promote_constant(&a.value);
}

// The argument of a function reference's chain that starts at the node,
// when it is a constant expression of a promoted type: one node of the
// folded constant in its place.
void fold_constant_argument(scan::Dex& d) {
    const bool lone = d.form == front::dex_form::kOperand && d.operand &&
                      (d.op == scan::opc::kComma || d.op == scan::opc::kRightParen);
    if (lone) return;
    scan::Dex* after = nullptr;
    void* value = nullptr;
    if (front::evaluate_constant_expression(&d, &after, &value, nullptr) != 0 || !value ||
        scan::record_kind(value) != il::kind::kCnt || !type_promotable(static_cast<const il::Cnt*>(value)->type))
        return;
    scan::Dex* end = &d;
    while (end->next && end->next != after) end = end->next;
    if (end->op != scan::opc::kComma && end->op != scan::opc::kRightParen) return;
    value = marked_like(value, &d, end);
    d.op = end->op;
    d.next = end->next;
    d.form = front::dex_form::kOperand;
    d.operand = value;
    d.item_count = 0;
    d.defined_operator = nullptr;
}

// The procedures a reference may reach: the callee, or each specific of a
// generic block.
std::vector<const void*> callee_procedures(const void* callee) {
    if (scan::record_kind(callee) != scan::kGenericBlockKind) return {callee};
    std::vector<const void*> specifics;
    for (const front::Der* d = static_cast<const scan::GenericBlock*>(callee)->first; d; d = d->next)
        specifics.push_back(d->object);
    return specifics;
}

}  // namespace

void promote_arguments(il::Pud& u) {
    const std::uint32_t word = current_word();
    if (!(word & kPromoteAny) || !u.info) return;
    std::unordered_set<const il::Var*> own;
    for (il::Var* v = u.variables; v; v = static_cast<il::Var*>(v->link)) own.insert(v);
    // The entity or constant one actual is, at its place.
    auto promote_actual = [&](void** place) {
        if (scan::record_kind(*place) == il::kind::kCnt) {
            if (word & kPromoteCommonAndActuals) promote_constant(place);
            return;
        }
        auto* v = static_cast<il::Var*>(*place);
        // A scalar named constant passes its value, widened as a literal
        // is unless an option raised its kind.
        if (v->flags2 & scan::kVar2NamedConstant) {
            if (!(word & kPromoteCommonAndActuals) || (v->flags2 & scan::kVar2Promoted) || is_array_entity(v))
                return;
            void* value = front::named_constant_value(v);
            if (value && scan::record_kind(value) == il::kind::kCnt &&
                type_promotable(static_cast<const il::Cnt*>(value)->type)) {
                *place = value;
                promote_constant(place);
            }
            return;
        }
        if (!own.count(v)) return;
        const bool equivalenced = (v->flags2 & scan::kVar2Equivalenced) != 0;
        const bool common = (v->flags2 & (scan::kVar2CommonMember | kVar2CommonByEquivalence)) != 0;
        if ((word & kPromoteCommonAndActuals) || ((word & kPromoteEquivalenced) && equivalenced) ||
            ((word & kPromoteOutsideCommon) && equivalenced && !common))
            promote(*v, false);
    };
    // The unit's interface bodies; those of procedures the entity digit
    // does not promote keep their dummies narrow, so what the unit passes
    // them is not widened.
    std::unordered_set<const void*> bodies, narrow;
    for (auto* body = static_cast<const il::Pud*>(u.info->interface_bodies); body;
         body = static_cast<const il::Pud*>(static_cast<const void*>(body->link)))
        if (body != &u) (entity_promotion_refused(*body) ? narrow : bodies).insert(body);
    // A generic is narrow when its specifics among the bodies all are.
    auto narrow_callee = [&](const void* callee) {
        bool found = false;
        for (const void* p : callee_procedures(callee)) {
            if (bodies.count(p)) return false;
            found = found || narrow.count(p);
        }
        return found;
    };
    auto to_narrow = [&](const scan::ProcedureReference* r) {
        return r && (narrow_callee(r->callee) || (r->interface && narrow.count(r->interface)));
    };
    for (scan::StatementItem* i = u.info->first_item; i; i = i->next) {
        if (i->code == scan::code::kCall) {
            auto* call = static_cast<scan::CallItem*>(i);
            scan::ArgumentList* list = call->arguments ? call->arguments
                                                       : call->reference ? call->reference->arguments : nullptr;
            if (list && !calls_intrinsic(call->reference) && !to_narrow(call->reference))
                for (scan::ActualArgument* a = list->first; a; a = a->next) {
                    if (void** place = lone_operand(*a)) promote_actual(place);
                    else if (word & kPromoteCommonAndActuals) promote_constant_expression(*a);
                }
        }
        if (i == u.info->last_item) break;
    }
    // Function references of the unit pass their actuals as CALLs do: to a
    // procedure (a unit's interface body, a generic with such a specific, a
    // dummy procedure such a body gives, or any procedure that is not
    // intrinsic), whose dummies widen as their definitions' do; each actual
    // that is one entity, an element or section of one, or a (signed)
    // constant widens.
    auto to_body = [&bodies](const void* callee) {
        for (const void* p : callee_procedures(callee))
            if (bodies.count(p)) return true;
        return false;
    };
    std::unordered_set<const void*> statements;
    for (scan::StatementItem* i = u.info->first_item; i; i = i->next) {
        statements.insert(i->statement);
        if (i == u.info->last_item) break;
    }
    const scan::PhaseRecord* phase = u.info->phase_record;
    for (scan::ProcedureReference* r = phase ? phase->procedure_references : nullptr; r; r = r->next) {
        const auto* head = static_cast<const scan::Dex*>(r->group);
        if (!head || !statements.count(r->statement) || to_narrow(r)) continue;
        if (!(to_body(r->callee) || (r->interface && bodies.count(r->interface)) || references_procedure(*r)))
            continue;
        bool alone = true, signed_operand = false;
        for (scan::Dex* d = head->item_count ? head->next : nullptr; d; d = d->next) {
            // A keyword leaves its value alone in the argument.
            if (alone && d->form == front::dex_form::kOperand && d->op == kKeywordArgumentCode) continue;
            if (alone && (word & kPromoteCommonAndActuals)) fold_constant_argument(*d);
            if (alone && !signed_operand && is_sign(*d)) {
                signed_operand = true;
                continue;
            }
            const bool last = d->op == scan::opc::kComma || d->op == scan::opc::kRightParen;
            const std::uint8_t kind = d->form == front::dex_form::kOperand ? scan::record_kind(d->operand) : 0;
            if (alone && last && (kind == il::kind::kCnt || (kind == il::kind::kVar && !signed_operand)))
                promote_actual(&d->operand);
            else if (alone && last && !signed_operand && d->form == front::dex_form::kElement)
                if (void** place = element_base(*d)) promote_actual(place);
            alone = last;
            signed_operand = false;
            if (d->op == scan::opc::kRightParen) break;
        }
    }
}

namespace {

// The COMMON members and the EQUIVALENCE sets of the unit promoted.
void promote_storage_members(il::Pud& u) {
    const std::uint32_t word = current_word();
    if (!(word & kPromoteStorage) || !(word & kPromoteAny)) return;
    if (word & kPromoteCommonAndActuals)
        for (scan::CommonBlock* b = u.common_blocks; b; b = b->next)
            for (scan::CommonMember* m = b->members; m; m = m->next)
                if (m->symbol && !excluded(*m->symbol)) promote(*m->symbol, false);
    decl::EquivalenceSet* sets = unit_equivalence_sets(u);
    if (!sets) return;
    const bool spreads = (word & (kPromoteEquivalenced | kPromoteSpread)) && !(word & kPromoteNoReal);
    EquivalenceLink* links = shared_member_links(u);
    // A set with a member promoted already (in COMMON, passed, a dummy) is
    // promoted whole: its storage association must survive.
    for (decl::EquivalenceSet* s = sets; s; s = s->next)
        for (decl::EquivalenceObject* m = s->first; m; m = m->next)
            if (m->variable && (m->variable->flags2 & kVar2AutoPromoted)) s->flags |= kSetPromoted;
    if (spreads) spread_promotion(links);
    for (decl::EquivalenceSet* s = sets; s; s = s->next) {
        if (s->flags & decl::kSetErroneous) continue;
        bool promote_set = !set_promoted(s) && spreads && set_has_excluded(s->first, nullptr);
        if (!set_promoted(s)) {
            if ((word & kPromoteOutsideCommon) && set_reaches_common(u, s)) continue;
            if ((word & kPromoteDummies) && set_reaches_common(u, s)) promote_set = true;
        }
        if (promote_set || set_promoted(s) || (word & kPromoteAllSets)) promote_members(*s);
    }
    // Members a later set promoted: their earlier sets follow.
    if (spreads) {
        for (decl::EquivalenceSet* s = sets; s; s = s->next)
            for (decl::EquivalenceObject* m = s->first; m; m = m->next)
                if (m->variable && (m->variable->flags2 & kVar2AutoPromoted)) s->flags |= kSetPromoted;
        spread_promotion(links);
    }
    drop_failed_links(links);
    for (decl::EquivalenceSet* s = sets; s; s = s->next) s->flags &= static_cast<std::uint16_t>(~kSetPromoted);
}

// Makes the unit's word the one promote() reads, and its bytes current.
struct WordScope {
    explicit WordScope(const il::Pud& u) {
        saved = g_word;
        g_word = promotion_word(u);
        build_promotion_bytes(g_word, fe2_unit_state().promotion);
    }
    ~WordScope() { g_word = saved; }
    std::uint32_t saved;
};

}  // namespace

int relayout_promoted_storage(il::Pud& u) {
    {
        WordScope scope(u);
        promote_storage_members(u);
    }
    return associate_unit_storage(u);
}

void promote_interface_common(const il::Pud& u, scan::CommonBlock& b) {
    WordScope scope(u);
    if (!(g_word & kPromoteStorage) || !(g_word & kPromoteCommonAndActuals)) return;
    for (scan::CommonMember* m = b.members; m; m = m->next)
        if (m->symbol && !excluded(*m->symbol)) promote(*m->symbol, false);
}

void promote_unit(il::Pud& u) {
    WordScope scope(u);
    const std::uint32_t word = g_word;
    if (!(word & kPromoteStorage) || !(word & kPromoteAny)) return;
    promote_arguments(u);
    promote_unit_entities(u);
    // The unit's interface bodies widen as their definitions do, so an
    // entity passed on keeps the type of the dummy it reaches.
    for (auto* body = u.info ? static_cast<il::Pud*>(u.info->interface_bodies) : nullptr; body;
         body = static_cast<il::Pud*>(static_cast<void*>(body->link)))
        if (body != &u && !entity_promotion_refused(*body)) promote_unit_entities(*body);
}

}  // namespace rzq::sema
