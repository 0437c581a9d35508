// The DIMENSION statement: an array specification for each named entity.
#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"
#include "front/scan/specification_items.h"
#include "front/scan/type_records.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

constexpr std::uint32_t kDimensionClassMask = 0x7ff7fbe;
constexpr scan::LookupRequest kDimensionRequest{162, 511, 0x221c802};

// One declarator from the current token; the current token is left at ","
// or the end of the statement.
void read_dimension_declarator(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    WorkArea& w = work_area(u);
    auto recover = [&] {
        w.not_constant = false;
        if (lx.op != opc::kComma && lx.op != opc::kEnd) lx.skip_to_delimiter(3);
    };
    const scan::TokenPlace at = current_place(u);
    if (lx.token_class != tok::kName) return report(u, 1110, at), recover();
    scan::ScopeEntry* e = nullptr;
    bool existed = false;
    il::Var* v = variable_entity(u, &e, kDimensionClassMask, kDimensionRequest, &existed);
    if (!v) {
        if (e && e->object) report(u, 1733, at, e->name);
        return recover();
    }
    const il::Spl* name = v->name.spelling;
    scan::Attributes* d = scan::attributes_of(v);
    if (existed) {
        if (d && (d->size_flags & scan::kSizeCrayPointer)) return report(u, 1791, at, name), recover();
        if (v->shape_flags & scan::kShapeArray) return report(u, 1036, at, name), recover();
        // A named constant's shape is its definition's.
        if (v->flags3 & (scan::kVar3NoConstant | scan::kVar3DeclaredElsewhere) ||
            (v->flags2 & scan::kVar2NamedConstant) || u.called_as_function(*v))
            return report(u, 1733, at, name), recover();
    }
    if (u.references.cross_reference && u.current())
        scan::add_reference(u.references, u.current()->node, v, 2, 0, nullptr);
    if (lx.op != opc::kLeftParen) {
        report(u, 1176, at, name);
        w.not_constant = false;
        if (lx.op != opc::kComma && lx.op != opc::kEnd) lx.skip_to_delimiter(1);
        return;
    }
    const scan::TokenPlace paren = delimiter_place(u);
    ArraySpec* spec = read_array_spec(u, v, paren.line, paren.column);
    if (!spec) {
        lx.next_token();
        return recover();
    }
    lx.next_token();
    if ((v->flags2 & scan::kVar2CommonMember) && !(spec->shape2 & kShapeExplicit))
        return report(u, 1176, at, name), recover();
    if ((v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) && (spec->shape2 & kShapeExplicit))
        return report(u, 1345, at, name), recover();
    give_array_spec(u, *v, *spec);
    if (lx.token_class != tok::kNone || (lx.op != opc::kComma && lx.op != opc::kEnd))
        return report(u, 1116, current_place(u)), recover();
}

}  // namespace

void give_array_spec(scan::Fe1Unit& u, il::Var& v, ArraySpec& spec) {
    WorkArea& w = work_area(u);
    scan::Attributes* d = scan::attributes_of(&v);
    v.shape_flags |= scan::kShapeArray;
    if (d) {
        d->dimension = &spec;
        d->declared_at = u.current() ? u.current()->node : nullptr;
    }
    pad_first_dimension(u.scopes, &v);
    const bool pending = w.not_constant || (spec.shape & (kShapeAssumedSize | kShapeAssumedShape)) ||
                         (spec.shape2 & kShapeDeferred);
    if (pending && u.scopes.scope && u.scopes.scope->info)
        scan::note_nonconstant_size(declaration_area(u), *u.scopes.scope->info, v, scan::kSizeNoteBounds, false,
                                    u.current() ? u.current()->node : nullptr);
    if (w.not_constant && !(v.flags1 & scan::kVar1Dummy)) {
        v.flags2 |= scan::kVar2LengthNotConstant;
        if (d) d->size_flags |= scan::kSizeBoundsPending;
    }
    w.not_constant = false;
}

void fe1_dimension_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(9);
    const int keyword_end = lx.operator_start;
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kDoubleColon) lx.next_token();
    else if (lx.token_class == tok::kName && lx.token_start == keyword_end && free_form_check(u))
        report(u, 3137, current_place(u));
    for (;;) {
        read_dimension_declarator(u);
        if (lx.op == opc::kEnd) return;
        lx.next_token();
    }
}

}  // namespace rzq::decl
