// The checks of a unit's interface blocks: an operator or assignment
// interface whose procedure is not of the form the operation needs (2548,
// 2536), an interface of an intrinsic operator whose dummy arguments the
// intrinsic operation already takes (2532), an assignment interface whose
// dummy arguments intrinsic assignment already takes (2547), and two
// specific procedures of one generic name, operator or assignment that no
// reference can tell apart (2278), a generic name of functions and
// subroutines both (2279). The blocks a unit
// has by USE are checked with its own (but not two specifics one module's
// generic gave: its compilation checked them); a block a contained procedure has
// from its host is checked there, so only what the inner unit adds is
// checked again.
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/scan/lexer.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/fe2.h"
#include "front/sema/procedure_references.h"

namespace rzq::sema {

namespace {

namespace opc = scan::opc;

constexpr int kMaxNesting = 16;

bool is_unit(const void* p) { return scan::record_kind(p) == il::kind::kPud; }

// The generic specification kinds: an operator, the assignment, a name.
constexpr std::uint32_t kSpecFlags = scan::kGenericIntrinsicOperator | scan::kGenericAssignment | scan::kGenericName;

bool same_spec(const scan::GenericBlock& a, const scan::GenericBlock& b) {
    if ((a.flags & kSpecFlags) != (b.flags & kSpecFlags)) return false;
    if (a.flags & scan::kGenericName) return il::same_spelling(a.name, b.name);
    if (a.flags & scan::kGenericAssignment) return true;
    if (a.generic_kind != b.generic_kind) return false;
    return a.generic_kind != scan::kGenericKindDefinedOperator || il::same_spelling(a.name, b.name);
}

bool lists(const scan::GenericBlock& b, const void* member) {
    for (const scan::Der* c = b.first; c; c = c->next)
        if (c->object == member) return true;
    return false;
}

// Whether a host of the unit has a block of the same specification that
// lists all the members: it was checked in that host.
bool checked_in_host(const il::Pud& u, const scan::GenericBlock& b, std::initializer_list<const void*> members) {
    if (!is_contained_procedure(u)) return false;
    for (const il::Pud* h = u.parent; h; h = is_contained_procedure(*h) ? h->parent : nullptr)
        for (auto* g = static_cast<const scan::GenericBlock*>(h->defined_operators); g; g = g->next) {
            if (scan::record_kind(g) != scan::kGenericBlockKind || !same_spec(*g, b)) continue;
            bool all = true;
            for (const void* m : members) all = all && lists(*g, m);
            if (all) return true;
        }
    return false;
}

// The name as written.
std::string written(const il::Spl* name) {
    if (!name) return {};
    const il::Spl* shown = name->twin() ? name->twin() : name;
    return std::string(shown->text(), shown->length);
}


// The block's position, else the unit's header.
const void* block_position(const il::Pud& u, const scan::GenericBlock& b) {
    return b.statement ? static_cast<const void*>(b.statement) : static_cast<const void*>(u.first_statement);
}

// The dummies of a unit, or of the ENTRY point the unit record stands for.
std::vector<const il::Var*> dummies_of(const il::Pud& u) {
    const il::Sed* e = entry_of_descriptor(u);
    std::vector<const il::Var*> d;
    for (const scan::Der* c = e ? e->dummies : u.dummy_list; c; c = c->next)
        d.push_back(static_cast<const il::Var*>(c->object));
    return d;
}

bool elemental(const il::Pud& u) { return (u.flags & scan::kUnitElemental) != 0; }
bool array(const il::Var& v) { return (v.shape_flags & scan::kShapeArray) != 0; }
bool optional(const il::Var& v) { return (v.flags2 & scan::kVar2Optional) != 0; }

int rank_of(const il::Var& v) {
    const decl::ArraySpec* spec = array_spec(&v);
    return spec ? static_cast<int>(spec->rank) : 0;
}

bool numeric(const il::Var& v) { return v.type >= 1 && v.type <= 14; }
bool logical(const il::Var& v) { return v.type == 15 || v.type == 16 || v.type == 25 || v.type == 26; }
bool ordered(const il::Var& v) { return v.type >= 1 && v.type <= 11; }
bool character(const il::Var& v) { return v.type == 17; }

// True unless both are arrays of different ranks.
bool ranks_conform(const il::Var& a, const il::Var& b) {
    return !(array(a) && array(b) && rank_of(a) != rank_of(b));
}

// Whether the two dummies tell the specifics apart: their types, their
// derived types, array or not, their ranks. A dummy of no type yet (it
// has its own message) tells them apart.
bool dummies_differ(const il::Var& a, const il::Var& b) {
    if (a.type == 0 || b.type == 0 || a.type != b.type) return true;
    if (a.type == front::kDerived) {
        const void* x = expression_derived_type(&a);
        const void* y = expression_derived_type(&b);
        if (x != y && (!x || !y || front::trees_equal(x, y) != 0)) return true;
    }
    if (array(a) != array(b)) return true;
    return array(a) && rank_of(a) != rank_of(b);
}

// Whether one procedure has more nonoptional dummies of one type, kind and
// rank than the other has dummies of them.
bool outnumbers(const std::vector<const il::Var*>& x, const std::vector<const il::Var*>& y) {
    for (const il::Var* d : x) {
        if (!d || optional(*d)) continue;
        std::size_t mine = 0, theirs = 0;
        for (const il::Var* e : x) mine += e && !optional(*e) && !dummies_differ(*d, *e);
        for (const il::Var* e : y) theirs += e && !dummies_differ(*d, *e);
        if (mine > theirs) return true;
    }
    return false;
}

// Whether x has a nonoptional dummy whose position tells it from y, and
// (with keywords) one whose name does: y has no dummy there or of that name,
// or one that differs.
bool tells_apart(const std::vector<const il::Var*>& x, const std::vector<const il::Var*>& y, bool keywords) {
    bool by_position = false, by_name = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const il::Var* d = x[i];
        // An alternate return tells positions apart only.
        if (!d) {
            if (i >= y.size() || y[i]) by_position = true;
            continue;
        }
        if (optional(*d)) continue;
        if (i >= y.size() || !y[i] || dummies_differ(*d, *y[i])) by_position = true;
        const il::Var* named = nullptr;
        for (const il::Var* e : y)
            if (e && il::same_spelling(e->name.spelling, d->name.spelling)) named = e;
        if (!named || dummies_differ(*d, *named)) by_name = true;
    }
    return by_position && (by_name || !keywords);
}

// Operators and the assignment take no keywords: positions alone tell
// their specifics apart.
bool distinguishable(const il::Pud& a, const il::Pud& b, bool keywords) {
    if (elemental(a) != elemental(b)) return true;
    const std::vector<const il::Var*> x = dummies_of(a), y = dummies_of(b);
    // An alternate return against a dummy.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (!x[i] != !y[i]) return true;
    // A dummy of no type yet has its own message.
    for (const std::vector<const il::Var*>* list : {&x, &y})
        for (const il::Var* d : *list)
            if (d && d->type == 0) return true;
    return outnumbers(x, y) || outnumbers(y, x) || tells_apart(x, y, keywords) || tells_apart(y, x, keywords);
}

// Whether the dummies of the operator's interface are operands its
// intrinsic operation takes.
bool takes_intrinsic_operands(std::uint8_t code, const il::Pud& body) {
    const std::vector<const il::Var*> d = dummies_of(body);
    const il::Var* a = d.size() > 0 ? d[0] : nullptr;
    const il::Var* b = d.size() > 1 ? d[1] : nullptr;
    const bool one = d.size() == 1 && a;
    const bool two = d.size() == 2 && a && b && ranks_conform(*a, *b);
    switch (code) {
    case opc::kPlus: case opc::kMinus:
        return (one && numeric(*a)) || (two && numeric(*a) && numeric(*b));
    case opc::kNot: return one && logical(*a);
    case opc::kStar: case opc::kSlash: case opc::kPower: return two && numeric(*a) && numeric(*b);
    case opc::kEq: case opc::kNe:
        return two && ((numeric(*a) && numeric(*b)) || (character(*a) && character(*b)));
    case opc::kLt: case opc::kLe: case opc::kGt: case opc::kGe:
        return two && ((ordered(*a) && ordered(*b)) || (character(*a) && character(*b)));
    case opc::kOr: case opc::kAnd: case opc::kEqv: case opc::kNeqv: return two && logical(*a) && logical(*b);
    case opc::kConcat: return two && character(*a) && character(*b);
    default: return false;
    }
}

// Whether intrinsic assignment already takes the variable and value the
// assignment interface's two dummies are: both numeric, both LOGICAL or
// both CHARACTER, the value a scalar or an array of the variable's rank.
bool takes_intrinsic_assignment(const il::Pud& body) {
    const std::vector<const il::Var*> d = dummies_of(body);
    if (d.size() != 2 || !d[0] || !d[1]) return false;
    const il::Var& a = *d[0];
    const il::Var& b = *d[1];
    if (!((numeric(a) && numeric(b)) || (logical(a) && logical(b)) || (character(a) && character(b)))) return false;
    return !array(b) || (array(a) && rank_of(a) == rank_of(b));
}

void check_operator_interface(const il::Pud& u, const scan::GenericBlock& b, const il::Pud& body) {
    int number = 0;
    if ((b.flags & scan::kGenericIntrinsicOperator) && takes_intrinsic_operands(b.generic_kind, body)) number = 2532;
    else if ((b.flags & scan::kGenericAssignment) && takes_intrinsic_assignment(body)) number = 2547;
    if (!number) return;
    Fe2UnitState& s = fe2_unit_state();
    const void* saved = s.fe2_position;
    s.fe2_position = body.first_statement ? static_cast<const void*>(body.first_statement) : block_position(u, b);
    fe2_diagnose_entity(number, body.name);
    s.fe2_position = saved;
}

// A nonoptional dummy data object whose INTENT has one of the bits.
bool dummy_with_intent(const il::Var* v, std::uint32_t intents) {
    return v && scan::record_kind(v) == il::kind::kVar &&
           !(v->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)) && !optional(*v) &&
           (v->flags1 & intents) != 0;
}

// Whether the body fits the block as the language asks of a defined
// operation (a function of one or two INTENT(IN) operands, as many as the
// operator takes) or a defined assignment (a subroutine of an INTENT(OUT)
// or INTENT(INOUT) variable and an INTENT(IN) value).
bool fits_operation(const scan::GenericBlock& b, const il::Pud& body) {
    const std::vector<const il::Var*> d = dummies_of(body);
    if (b.flags & scan::kGenericAssignment)
        return subroutine_unit(body.unit_kind) && d.size() == 2 &&
               dummy_with_intent(d[0], scan::kVar1IntentOut | scan::kVar1IntentInout) &&
               dummy_with_intent(d[1], scan::kVar1IntentIn);
    const bool unary = b.generic_kind == scan::kGenericKindDefinedOperator || b.generic_kind == opc::kPlus ||
                       b.generic_kind == opc::kMinus || b.generic_kind == opc::kNot;
    const bool binary = b.generic_kind != opc::kNot;
    if (!function_unit(body.unit_kind) || !((d.size() == 1 && unary) || (d.size() == 2 && binary))) return false;
    for (const il::Var* v : d)
        if (!dummy_with_intent(v, scan::kVar1IntentIn)) return false;
    return true;
}

void check_operation_interface(const il::Pud& u, const scan::GenericBlock& b, const il::Pud& body) {
    if (!(b.flags & (scan::kGenericIntrinsicOperator | scan::kGenericAssignment)) &&
        b.generic_kind != scan::kGenericKindDefinedOperator)
        return;
    if (fits_operation(b, body)) return;
    Fe2UnitState& s = fe2_unit_state();
    const void* saved = s.fe2_position;
    s.fe2_position = body.first_statement ? static_cast<const void*>(body.first_statement) : block_position(u, b);
    fe2_diagnose_entity((b.flags & scan::kGenericAssignment) ? 2536 : 2548, body.name);
    s.fe2_position = saved;
}

void check_generic_ambiguity(const il::Pud& u, const scan::GenericBlock& b, const scan::Der* a_cell) {
    const auto* a = static_cast<const il::Pud*>(a_cell->object);
    for (const scan::Der* c = a_cell->next; c; c = c->next) {
        const auto* other = static_cast<const il::Pud*>(c->object);
        // Two that one module's generic gave were checked in that module.
        if (a_cell->group && a_cell->group == c->group) continue;
        if (!is_unit(other) || other == a || checked_in_host(u, b, {a, other}) || distinguishable(*a, *other, (b.flags & scan::kGenericName) != 0))
            continue;
        const void* at = block_position(u, b);
        if (!at) continue;
        const std::string first = written(a->name), second = written(other->name), generic = generic_written(b);
        issue_diagnostic_at_statement(2278, first.c_str(), second.c_str(), generic.c_str(), at, 3);
    }
}

// A generic name whose specific procedures are functions and subroutines
// both (2279).
void check_generic_procedure_kinds(const il::Pud& u, const scan::GenericBlock& b) {
    if (!(b.flags & scan::kGenericName)) return;
    const il::Pud* function = nullptr;
    const il::Pud* subroutine = nullptr;
    std::uint32_t function_group = 0, subroutine_group = 0;
    for (const scan::Der* c = b.first; c; c = c->next) {
        const auto* body = static_cast<const il::Pud*>(c->object);
        if (!is_unit(body)) continue;
        if (!function && function_unit(body->unit_kind)) function = body, function_group = c->group;
        if (!subroutine && subroutine_unit(body->unit_kind)) subroutine = body, subroutine_group = c->group;
    }
    if (!function || !subroutine || checked_in_host(u, b, {function, subroutine})) return;
    if (function_group && function_group == subroutine_group) return;
    const void* at = block_position(u, b);
    if (!at) return;
    const std::string generic = generic_written(b), first = written(function->name),
                      second = written(subroutine->name);
    issue_diagnostic_at_statement(2279, generic.c_str(), first.c_str(), second.c_str(), at, 3);
}

void check_blocks(il::Pud& u, int depth) {
    if (depth > kMaxNesting) return;
    for (auto* b = static_cast<const scan::GenericBlock*>(u.defined_operators); b; b = b->next) {
        if (scan::record_kind(b) != scan::kGenericBlockKind || !(b->flags & kSpecFlags)) continue;
        check_generic_procedure_kinds(u, *b);
        for (const scan::Der* c = b->first; c; c = c->next) {
            const auto* body = static_cast<const il::Pud*>(c->object);
            if (!is_unit(body)) continue;
            if (!checked_in_host(u, *b, {body})) {
                check_operation_interface(u, *b, *body);
                check_operator_interface(u, *b, *body);
            }
            check_generic_ambiguity(u, *b, c);
        }
    }
    // The interface blocks of the unit's interface bodies.
    for (auto* body = u.info ? static_cast<il::Pud*>(u.info->interface_bodies) : nullptr; body;
         body = static_cast<il::Pud*>(static_cast<void*>(body->link)))
        if (body != &u && body->defined_operators) check_blocks(*body, depth + 1);
}

}  // namespace

std::string generic_written(const scan::GenericBlock& b) {
    if (b.flags & scan::kGenericName) return written(b.name);
    if (b.flags & scan::kGenericAssignment) return "ASSIGNMENT(=)";
    if (b.generic_kind == scan::kGenericKindDefinedOperator) {
        std::string name = written(b.name);
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return "OPERATOR(." + name + ".)";
    }
    static const char* const kSpelled[] = {"+",  "-",   "*",     "/",     "**",     "==",     "/=",
                                           "<",  "<=",  ">",     ">=",    ".NOT.",  ".OR.",   ".AND.",
                                           ".EQV.", ".NEQV.", ".XOR.", "//"};
    if (b.generic_kind >= opc::kPlus && b.generic_kind <= opc::kConcat)
        return std::string("OPERATOR(") + kSpelled[b.generic_kind - opc::kPlus] + ")";
    if (b.generic_kind == opc::kEor) return "OPERATOR(.EOR.)";
    return {};
}

void check_unit_interfaces(il::Pud& u) { check_blocks(u, 0); }

}  // namespace rzq::sema
