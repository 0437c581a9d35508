// Statement-function definitions: name(dummy, ...) = expression in the
// specification part, recorded with their result type and dummy nodes.
#include <string>
#include <vector>

#include "front/const/declaration_records.h"
#include "front/scan/fe1.h"

namespace rzq::scan {

namespace {

// Second and third flag words: the entity became another kind of name.
constexpr std::uint32_t kVarTurnedIntoOther = 0x400000;
// Cross-reference usage kinds.
constexpr std::uint8_t kUsageEntity = 1, kUsageStatementFunction = 16;
// DPD attribute flag: used as a statement-function dummy.
constexpr std::uint32_t kAttrStatementFunctionDummy = 0x40000;
// A dummy argument (1760), a function result (1782), a common block member
// (1778), an initialised (1786), equivalenced or namelist variable, an
// EXTERNAL or INTRINSIC name or the unit's own name is not defined as a
// statement function; nor are the names of units, of internal procedures,
// of namelist groups, of statement functions already defined, of module
// procedures by USE, of generic interfaces or of derived types.
constexpr LookupRequest kStatementFunctionRequest{0x4, kRequestOwnUnit | 0x10 | 0x20,
                                                  0x2000 | 0x200 | 0x20000 | 0x100 | 0x400};
constexpr std::uint32_t kStatementFunctionClassMask =
    1u << symclass::kProgram | 1u << symclass::kSubroutine | 1u << symclass::kFunction |
    1u << symclass::kBlockData | 1u << symclass::kInternalSubroutine | 1u << symclass::kInternalFunction |
    1u << symclass::kStatementFunction | 1u << symclass::kNamelistGroup |
    1u << symclass::kModuleSubroutine | 1u << symclass::kModuleFunction | 1u << symclass::kGenericInterface |
    1u << symclass::kDerivedType;

void replace_dummy_references(decl::StatementDummy* dummies, Dex* expression) {
    for (Dex* x = expression; x; x = x->next) {
        if (x->form == 0) {
            for (decl::StatementDummy* d = dummies; d; d = d->next)
                if (x->operand && x->operand == d->symbol) x->operand = d;
        } else if (record_kind(x->operand) == kExpressionKind) {
            replace_dummy_references(dummies, static_cast<Dex*>(x->operand));
        }
    }
}

// Whether the expression chain names entity, at any depth.
bool mentions(const Dex* expression, const void* entity) {
    for (const Dex* x = expression; x; x = x->next) {
        if (x->operand == entity) return true;
        if (x->form != 0 && record_kind(x->operand) == kExpressionKind &&
            mentions(static_cast<const Dex*>(x->operand), entity))
            return true;
    }
    return false;
}

// Whether a statement function defined already references entity.
bool referenced_by_statement_function(const UnitInfo* info, const void* entity) {
    for (auto* f = info ? static_cast<const decl::StatementFunction*>(info->statement_functions) : nullptr; f;
         f = f->next)
        if (mentions(static_cast<const Dex*>(f->expression), entity)) return true;
    return false;
}

}  // namespace

void Fe1Unit::fe1_statement_function() {
    lexer.next_token();
    const int name_at = lexer.token_start;
    il::Pud* scope = scopes.scope;
    const std::uint8_t kind = scope ? scope->unit_kind : 0;
    if (kind == 2 || kind == 7 || unit_state == kInInterfaceBody) {
        expression_message(kind == 2 ? 1306 : kind == 7 ? 1372 : 1371, name_at, nullptr);
        return;
    }
    UnitInfo* info = scope ? scope->info : nullptr;
    if (info) info->has_statement_functions = true;
    if (options_.f95_obsolescent_check) expression_message(3900, name_at, nullptr);
    if (lexer.token_class != tok::kName) {
        expression_message(1110, name_at >= 0 ? name_at : lexer.operator_start, nullptr);
        return;
    }
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupLocal, scope, symclass::kStatementFunction, kStatementFunctionClassMask,
                      kStatementFunctionRequest,
                      kLookupNormal).status != 0 || !e)
        return;
    // A typed name keeps its data-entity class when it becomes a statement
    // function, so the class test lets a second definition through.
    if (record_kind(e->object) == decl::kStatementFunctionKind) {
        symbol_message(1720, e->name, true);
        return;
    }
    // Nor is a named constant (1724) or a name an earlier statement function
    // references (1300).
    if (record_kind(e->object) == il::kind::kVar) {
        const auto* v = static_cast<const il::Var*>(e->object);
        const int refused = (v->flags2 & kVar2NamedConstant)                                      ? 1724
                            : called_as_function(*v) || referenced_by_statement_function(info, v) ? 1300
                                                                                                  : 0;
        if (refused) {
            symbol_message(refused, e->name, true);
            return;
        }
    }
    auto* f = permanent_.make<decl::StatementFunction>(decl::kStatementFunctionKind);
    f->flags = decl::kStatementFunctionBeingDefined;
    f->name = e->name;
    f->statement = current_->node;
    note_use(f, kOccurrenceDeclaration, kUsageStatementFunction);
    if (record_kind(e->object) == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(e->object);
        f->type = v->descriptor;
        if (const Attributes* d = attributes_of(v)) f->type_data = d->derived_type;
        if (v->flags2 & kVar2Promoted) f->flags |= decl::kStatementFunctionPromoted;
        if (v->flags3 & kVar3ExplicitType) f->flags |= decl::kStatementFunctionTyped;
        v->flags2 |= kVarTurnedIntoOther;
        v->flags3 |= kVarTurnedIntoOther;
    } else {
        const int letter = e->name && e->name->length ? implicit_letter(e->name->text()[0]) : -1;
        if (letter >= 0 && scopes.implicit) {
            const ImplicitLetter& l = scopes.implicit->letters[letter];
            f->type = l.type;
            f->type_data = l.type && l.type->type == 18 ? l.derived_type : l.length;
        }
        // The promotion options, as for implicitly typed entities.
        const int code = f->type ? f->type->type : 0;
        const bool single = scopes.options.promote_single && (code == 9 || code == 12);
        const bool wide = scopes.options.promote_double && (code == 10 || code == 13);
        if ((single || wide) && types.get(code + 1)) {
            f->type = types.get(code + 1);
            f->flags |= decl::kStatementFunctionPromoted;
        }
    }
    e->object = f;
    std::vector<il::Var*> dummies;
    auto finish = [&](bool failed) {
        for (il::Var* v : dummies)
            if (Attributes* d = attributes_of(v)) d->attributes &= ~0x10u;
        if (failed) {
            f->flags |= decl::kStatementFunctionDefective;
            f->flags &= ~decl::kStatementFunctionBeingDefined;
        }
    };
    if (lexer.op != opc::kLeftParen) {
        expression_message(1117, lexer.operator_start, nullptr);
        return finish(true);
    }
    decl::StatementDummy* head = nullptr;
    decl::StatementDummy* tail = nullptr;
    lexer.next_token();
    if (!(lexer.token_class == tok::kNone && lexer.op == opc::kRightParen)) {
        for (;;) {
            if (lexer.token_class != tok::kName) {
                expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
                return finish(true);
            }
            const std::string written(lexer.written, lexer.length);
            ScopeEntry* d = nullptr;
            if (lookup_symbol(scopes, &d, kLookupLocal, scope, symclass::kDataEntity, 0, {}, kLookupNormal)
                        .status != 0 || !d)
                return finish(true);
            auto* v = record_kind(d->object) == il::kind::kVar ? static_cast<il::Var*>(d->object) : nullptr;
            if (v) {
                for (il::Var* seen : dummies)
                    if (seen == v) {
                        expression_message(1330, lexer.token_start, written.c_str());
                        return finish(true);
                    }
                if (v->shape_flags & kShapeArray) expression_message(1350, lexer.token_start, written.c_str());
            } else {
                make_symbol_entry(scopes, &v, d->name, false);
                d->object = v;
                if (d->symbol_class == symclass::kUnset) d->symbol_class = symclass::kDataEntity;
            }
            if (v->flags2 & kVar2LengthNotConstant) {
                expression_message(2213, lexer.token_start, written.c_str());
                return finish(true);
            }
            if (Attributes* a = attributes_of(v)) a->attributes |= kAttrStatementFunctionDummy | 0x10u;
            note_use(v, kOccurrenceUse, kUsageEntity);
            dummies.push_back(v);
            auto* n = permanent_.make<decl::StatementDummy>(decl::kStatementDummyKind);
            n->symbol = v;
            n->position = static_cast<std::int32_t>(dummies.size());
            if (tail) tail->next = n;
            else head = n;
            tail = n;
            if (lexer.op == opc::kRightParen) break;
            if (lexer.op != opc::kComma) {
                expression_message(1116, lexer.operator_start, nullptr);
                return finish(true);
            }
            lexer.next_token();
        }
    }
    if (head) {
        auto* list = permanent_.make<decl::StatementDummyList>(decl::kStatementDummyListKind);
        list->count = static_cast<std::int32_t>(dummies.size());
        list->head = head;
        f->dummies = list;
    }
    if (info) {
        f->next = static_cast<decl::StatementFunction*>(info->statement_functions);
        info->statement_functions = f;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kAssign) {
        expression_message(1125, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return finish(true);
    }
    // Its own name inside the expression is 1038.
    defined_statement_function = f;
    Dex* x = parse_expression(nullptr);
    defined_statement_function = nullptr;
    if (!x) return finish(true);
    if (level_without_operand_ || lexer.op != opc::kEnd) {
        expression_message(1352, lexer.operator_start, nullptr);
        return finish(true);
    }
    if (head) replace_dummy_references(head, x);
    f->expression = x;
    f->flags &= ~decl::kStatementFunctionBeingDefined;
    finish(false);
}

}  // namespace rzq::scan
