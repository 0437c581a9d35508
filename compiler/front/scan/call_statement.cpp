// The CALL statement: the procedure designator, the actual-argument list
// with keywords, alternate returns and %VAL/%REF arguments.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/const/declaration_records.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/unit_statement_items.h"

namespace rzq::scan {

namespace {

// ReferenceNode flag bits of a called procedure name.
constexpr std::uint32_t kRefCalled = 0x2 | 0x8 | 0x40;
constexpr std::uint32_t kRefPassed = 0x40;
// The procedure designator's lookup class: a name called as a procedure.
constexpr int kCalledName = symclass::kCalledSubroutine;
// A module's name is no procedure nor argument (1725).
constexpr std::uint32_t kModuleNameMask = 1u << symclass::kModule;

}  // namespace

Fe1Unit::LexerMark Fe1Unit::mark_lexer() const {
    return {lexer.position(), lexer.token_start, lexer.operator_start, lexer.token_class, lexer.op};
}

void Fe1Unit::restore_lexer(const LexerMark& m) { restore_token(m.position, m.start, m.op_start, m.cls, m.op); }

// Free form under the standard check: whether a blank follows the keyword
// just read.
bool Fe1Unit::blank_missing_after_keyword() const {
    if (options_.fixed_form || options_.f95_standard_level != 4 || !current_) return false;
    const auto at = static_cast<std::size_t>(lexer.position());
    return at < current_->text.size() && current_->text[at] != ' ' && current_->text[at] != '\t';
}

void Fe1Unit::note_use(const void* object, std::uint8_t occurrence, std::uint8_t usage) {
    if (references.cross_reference && references.area && current_)
        add_reference(references, current_->node, object, occurrence, usage, nullptr);
}

void Fe1Unit::peek_token() {
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    lexer.next_token();
    lexer.suppress = quiet;
}

namespace {

// The interface body of a dummy procedure a reference node names: its
// dummies govern calls through the dummy. Null for other nodes.
void* dummy_interface_body(const ReferenceNode& node) {
    if (!node.var || !(node.var->flags1 & kVar1Dummy) || record_kind(node.procedure) != il::kind::kPud) return nullptr;
    return (static_cast<const il::Pud*>(node.procedure)->flags & kUnitInterfaceBody) ? node.procedure : nullptr;
}

}  // namespace

// The called procedure: its reference record, or null after a message.
ProcedureReference* Fe1Unit::parse_procedure_designator(Dex** chain) {
    Dex* top = make_expression_node(nullptr);
    lexer.next_token();
    place_operand(*top);
    *chain = top;
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return nullptr;
    }
    const std::string written(lexer.written, lexer.length);
    const int name_at = lexer.token_start;
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, kCalledName, kModuleNameMask, {},
                      kLookupNormal).status != 0 || !e)
        return nullptr;
    ReferenceNode* node = nullptr;
    void* callee = nullptr;
    switch (record_kind(e->object)) {
    case il::kind::kVar: {
        auto* v = static_cast<il::Var*>(e->object);
        v->flags3 |= kVar3Referenced;
        const bool object = lexer.op == opc::kPercent || (v->shape_flags & kShapeArray) ||
                            (v->flags2 & kVar2NamedConstant) || e->symbol_class == symclass::kDataEntity;
        if (object) {
            if (e->symbol_class == symclass::kUnset) e->symbol_class = symclass::kDataEntity;
            expression_message(1723, name_at, written.c_str());
            return nullptr;
        }
        // A POINTER scalar is data: there are no procedure pointers.
        if (v->flags2 & kVar2Pointer) {
            expression_message(1773, name_at, written.c_str());
            return nullptr;
        }
        v->flags2 |= kVarCalled;
        v->flags3 |= kVarCalled;
        if (v->flags1 & kVar1Dummy) v->flags2 |= kVar2DummyProcedure;   // a dummy subroutine
        make_reference_node(scopes, &node, e->name, v->descriptor, true);
        node->var = v;
        if (v->flags2 & kVar2DummyProcedure) node->flags |= 0x80u & v->flags1;
        e->object = node;
        e->symbol_class = kCalledName;
        callee = node;
        break;
    }
    case kReferenceNodeKind:
        node = static_cast<ReferenceNode*>(e->object);
        // A dummy procedure whose interface body names it is called through the dummy.
        // A generic name that is also one of its specifics' names is the generic.
        callee = node->var && (node->var->flags1 & kVar1Dummy) ? static_cast<void*>(node->var)
                 : record_kind(node->generic) == kGenericBlockKind ? node->generic
                 : node->procedure                              ? node->procedure
                 : node->procedure_record                       ? node->procedure_record
                                                                : node;
        break;
    case kTypeNameBindingKind:
    case kDerivedTypeKind:
        expression_message(1730, name_at, written.c_str());
        return nullptr;
    case 0:
        make_reference_node(scopes, &node, e->name, nullptr, true);
        e->object = node;
        callee = node;
        break;
    default:
        expression_message(1723, name_at, written.c_str());
        return nullptr;
    }
    if (e->symbol_class == symclass::kUnset || e->symbol_class == symclass::kGenericName ||
        e->symbol_class == symclass::kOptimisationName)
        e->symbol_class = kCalledName;
    // The name node lives in the scope's area: FE2 gets what outlasts it.
    if (callee == node)
        callee = record_kind(node->generic) == kGenericBlockKind              ? node->generic
                 : record_kind(node->procedure_reference) == kProcedureNameKind ? node->procedure_reference
                 : node->var                                                  ? static_cast<void*>(node->var)
                                                                              : static_cast<void*>(node->name);
    ProcedureReference* reference = procedure_reference(callee);
    if (void* body = dummy_interface_body(*node)) reference->interface = body;
    node->flags |= kRefCalled;
    top->form = kFormProcedureReference;
    top->operand = reference;
    top->op = opc::kEnd;
    if (lexer.op != opc::kLeftParen && lexer.op != opc::kEnd) {
        expression_message(1104, lexer.operator_start, nullptr);
        return nullptr;
    }
    return reference;
}

// %VAL(expression) or %REF(expression) after the '%' just read.
bool Fe1Unit::parse_val_ref_argument(ActualArgument& argument) {
    const int percent = lexer.operator_start;
    lexer.next_token();
    char folded[4] = {};
    for (int i = 0; i < 3 && i < static_cast<int>(lexer.length); ++i)
        folded[i] = lexer.token[i] >= 'a' && lexer.token[i] <= 'z' ? static_cast<char>(lexer.token[i] - 32)
                                                                      : lexer.token[i];
    const bool by_value = std::strcmp(folded, "VAL") == 0;
    if (lexer.token_class != tok::kName || lexer.length != 3 || lexer.op != opc::kLeftParen ||
        (!by_value && std::strcmp(folded, "REF") != 0)) {
        expression_message(1035, percent, nullptr);
        return false;
    }
    Dex* node = make_expression_node(nullptr);
    node->op = opc::kEnd;
    node->form = by_value ? kFormValArgument : kFormRefArgument;
    node->flags = by_value ? kNodeByValue : kNodeByReference;
    if (current_ && percent >= 0) {
        const TokenPlace p = token_position(*current_, percent);
        node->operand_line = p.line;
        node->operand_column = static_cast<std::uint16_t>(p.column);
    }
    if (by_value) argument.flags |= kArgumentByValue;
    argument.value = node;
    Dex* inner = parse_expression(nullptr);
    if (!inner) return false;
    node->operand = inner;
    if (lexer.op != opc::kRightParen) {
        expression_message(1035, percent, nullptr);
        return false;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || (lexer.op != opc::kComma && lexer.op != opc::kRightParen)) {
        expression_message(1035, percent, nullptr);
        return false;
    }
    return true;
}

// The procedure-name record of a reference node, made on first use; FE2
// reads it (the node itself dies with FE1's scope area).
ProcedureName* Fe1Unit::procedure_name_record(ReferenceNode& node) {
    if (auto* don = static_cast<ProcedureName*>(node.procedure_reference)) return don;
    auto* don = permanent_.make<ProcedureName>(kProcedureNameKind);
    don->level = scopes.scope ? scopes.scope->nesting_level : 0;
    don->calling_convention = scopes.default_calling_convention;
    don->name = don->external_name = node.name;
    don->type = node.type;
    don->derived_type = node.derived_type;
    don->var = node.var;
    don->node = &node;
    if (node.flags & kRefPromoted) don->flags |= kDonPromoted;
    if (UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr) {
        don->next = info->procedure_references;
        info->procedure_references = don;
    }
    node.procedure_reference = don;
    return don;
}

// Procedure references whose callee is still a reference node get what the
// node stands for: the unit, the ENTRY or generic record, the variable, or
// the procedure-name record.
void Fe1Unit::resolve_reference_callees() {
    auto resolved = [this](void* callee) -> void* {
        if (record_kind(callee) != kReferenceNodeKind) return callee;
        auto& node = *static_cast<ReferenceNode*>(callee);
        // A dummy procedure whose interface body names it: the dummy, with
        // the body's result type.
        if (node.var && (node.var->flags1 & kVar1Dummy)) {
            if (record_kind(node.procedure) == il::kind::kPud)
                if (const il::Var* result = static_cast<il::Pud*>(node.procedure)->result) {
                    node.var->type = result->type;
                    node.var->descriptor = result->descriptor;
                }
            return node.var;
        }
        // A generic name that is also one of its specifics' names is the generic.
        if (record_kind(node.generic) == kGenericBlockKind) return node.generic;
        if (node.procedure) return node.procedure;
        if (node.procedure_record) return node.procedure_record;
        if (node.generic) return node.generic;
        if (node.var) return node.var;
        return procedure_name_record(node);
    };
    for (ProcedureReference* r = procedure_references; r; r = r->next) {
        if (record_kind(r->callee) == kReferenceNodeKind)
            if (void* body = dummy_interface_body(*static_cast<const ReferenceNode*>(r->callee))) r->interface = body;
        r->callee = resolved(r->callee);
        r->entity = resolved(r->entity);
    }
}

// A name passed as an actual argument: a name node, or the procedure it names.
bool Fe1Unit::name_argument(ActualArgument& argument) {
    lexer.next_token();
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, symclass::kUnset, kModuleNameMask, {},
                      kLookupNormal).status != 0 || !e)
        return false;
    // A statement function is no procedure to pass.
    if (record_kind(e->object) == decl::kStatementFunctionKind) {
        expression_message(1720, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
        return false;
    }
    Dex* name = make_expression_node(nullptr);
    name->op = opc::kEnd;
    place_operand(*name);
    if (record_kind(e->object) == kReferenceNodeKind) {
        auto* node = static_cast<ReferenceNode*>(e->object);
        // A dummy procedure whose interface body names it is passed on as the dummy.
        if (node->var && (node->var->flags1 & kVar1Dummy)) {
            node->var->flags3 |= kVar3Referenced;
            name->operand = node->var;
            argument.value = name;
            return true;
        }
        node->flags |= kRefPassed;
        name->operand = node;
        argument.name_node = name;
        if (node->procedure || node->procedure_record) {
            argument.value = node->procedure ? node->procedure : node->procedure_record;
            return true;
        }
        ProcedureName* don = procedure_name_record(*node);
        don->var = node->var;
        argument.value = don;
        return true;
    }
    make_variable_of(*e);
    if (auto* v = record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr)
        v->flags3 |= kVar3Referenced;
    if (e->symbol_class == symclass::kUnset) e->symbol_class = symclass::kDataEntity;
    name->operand = e->object;
    argument.value = name;
    return true;
}

void Fe1Unit::fe1_call_statement() {
    lexer.read_keyword_text(4);
    const bool joined = blank_missing_after_keyword();
    auto* item = static_cast<CallItem*>(append_statement_item(nullptr, code::kCall, sizeof(CallItem)));
    const LexerMark start = mark_lexer();
    peek_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        item->code = 0;
        return;
    }
    if (joined) expression_message(3137, lexer.token_start, nullptr);
    restore_lexer(start);
    Dex* chain = nullptr;
    ProcedureReference* reference = parse_procedure_designator(&chain);
    if (!reference) {
        item->code = 0;
        return;
    }
    item->reference = reference;
    if (lexer.op == opc::kEnd) return;
    const LexerMark open = mark_lexer();
    peek_token();
    if (lexer.token_class == tok::kNone && lexer.op == opc::kRightParen) {
        lexer.next_token();
        if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd)
            expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return;
    }
    restore_lexer(open);
    auto* list = items_.make<ArgumentList>(il::kind::kAad);
    ActualArgument* tail = nullptr;
    auto reject = [&] {
        call_arguments = false;
        item->code = 0;
    };
    for (;;) {
        LexerMark before = mark_lexer();
        peek_token();
        auto* argument = items_.make<ActualArgument>(il::kind::kAae);
        argument->owner = list;
        if (lexer.token_class == tok::kName && lexer.op == opc::kAssign) {
            restore_lexer(before);
            lexer.next_token();
            argument->keyword = make_name_from_token(lexer, permanent_, options_.a_U != 0);
            before = mark_lexer();
            peek_token();
        }
        if (lexer.token_class == tok::kNone && (lexer.op == opc::kStar || lexer.op == opc::kAmpersand)) {
            const int at = lexer.operator_start;
            restore_lexer(before);
            lexer.next_token();
            if (options_.managed_target) expression_message(4006, at, nullptr);
            if (lexer.op == opc::kAmpersand) expression_message(1040, at, nullptr);
            lexer.sw.no_kind_suffix = true;
            lexer.next_token();
            lexer.sw.no_kind_suffix = false;
            if (lexer.token_class != tok::kInteger ||
                (lexer.op != opc::kComma && lexer.op != opc::kRightParen)) {
                expression_message(1213, at, nullptr);
                return reject();
            }
            LabelItem* label = nullptr;
            if (read_label_reference(&label, true, 1) != 0 || !label) return reject();
            argument->value = label->label_record;
            may_branch = true;
            if (options_.f90_obsolescent_check || options_.f95_obsolescent_check)
                expression_message(3904, at, nullptr);
        } else if (lexer.token_class == tok::kNone && lexer.op == opc::kPercent) {
            restore_lexer(before);
            lexer.next_token();
            if (!parse_val_ref_argument(*argument)) return reject();
        } else if (lexer.token_class == tok::kName &&
                   (lexer.op == opc::kComma || lexer.op == opc::kRightParen)) {
            restore_lexer(before);
            if (!name_argument(*argument)) return reject();
        } else if (lexer.token_class == tok::kNone && (lexer.op == opc::kComma || lexer.op == opc::kRightParen)) {
            // An empty argument (`call s(1, )`, `call s(x=)`).
            expression_message(1104, lexer.operator_start, nullptr);
            return reject();
        } else {
            restore_lexer(before);
            call_arguments = true;
            Dex* last = nullptr;
            Dex* x = parse_expression(&last);
            call_arguments = false;
            if (!x) return reject();
            if (level_without_operand_) {
                expression_message(1104, lexer.operator_start, nullptr);
                return reject();
            }
            argument->value = x;
            last->op = opc::kEnd;
        }
        if (lexer.op != opc::kComma && lexer.op != opc::kRightParen) {
            expression_message(lexer.op == opc::kEnd ? 1034 : 1116, lexer.operator_start, nullptr);
            return reject();
        }
        if (tail) tail->next = argument;
        else list->first = argument;
        tail = argument;
        ++list->count;
        if (lexer.op == opc::kRightParen) break;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd)
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    list->next = argument_lists;
    argument_lists = list;
    item->arguments = list;
}

}  // namespace rzq::scan
