// PROGRAM, SUBROUTINE and BLOCK DATA headers, and the unit-start
// processing that enters a scope's procedures once its header part is over.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/scan/decl_standins.h"
#include "front/scan/declaration_handlers.h"
#include "front/scan/directive_handlers.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"

namespace rzq::scan {

namespace {

// Cross-reference usage kind of a block-data name.
constexpr std::uint8_t kUsageBlockData = 28;

// ReferenceNode flag: the internal subroutine's own SUBROUTINE statement was seen.
constexpr std::uint32_t kRefInternalDefined = 0x100;

// The text of a name record as a name token of the lexer.
void put_name_token(Lexer& lx, const il::Spl& name) {
    const il::Spl* written = name.twin() ? name.twin() : &name;
    const std::uint32_t n = name.length < static_cast<std::uint32_t>(Lexer::kTokenLimit)
                                ? name.length
                                : static_cast<std::uint32_t>(Lexer::kTokenLimit);
    std::memcpy(lx.token, name.text(), n);
    lx.token[n] = '\0';
    std::memcpy(lx.written, written->text(), n);
    lx.written[n] = '\0';
    lx.length = n;
    lx.token_class = tok::kName;
    lx.name_blank = false;
}

}  // namespace

// ---- PROGRAM, SUBROUTINE, BLOCK DATA ---------------------------------------------------

void Fe1Unit::name_unit(il::Pud& u, ScopeEntry& e) {
    ReferenceNode* node = nullptr;
    make_reference_node(scopes, &node, e.name, nullptr, true);
    node->procedure = &u;
    e.object = node;
    u.name = e.name;
    if (u.info) u.info->name = e.name;
    check_unit_name();
}

void Fe1Unit::fe1_program_statement() {
    il::Pud* u = scopes.scope;
    lexer.read_keyword_text(7);
    const bool joined = blank_missing_after_keyword();
    lexer.next_token();
    if (lexer.token_class == tok::kName) {
        if (joined) expression_message(3137, lexer.token_start, nullptr);
        ScopeEntry* e = nullptr;
        if (lookup_symbol(scopes, &e, kLookupLocal, u, symclass::kProgram, 0, {}, kLookupNormal).status == 0 && e) {
            name_unit(*u, *e);
            if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
        }
    } else {
        expression_message(1333, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    }
    u->first_statement = current_->node;
    u->flags |= kUnitProgram;
}

void Fe1Unit::fe1_block_data_statement() {
    il::Pud* u = scopes.scope;
    lexer.read_keyword_text(5);
    lexer.read_keyword_text(4);
    const bool joined = blank_missing_after_keyword();
    u->unit_kind = 2;
    lexer.next_token();
    if (lexer.token_class == tok::kName) {
        if (joined) expression_message(3137, lexer.token_start, nullptr);
        ScopeEntry* e = nullptr;
        if (lookup_symbol(scopes, &e, kLookupLocal, u, symclass::kBlockData, 0, {}, kLookupNormal).status == 0 && e) {
            name_unit(*u, *e);
            note_use(u, kOccurrenceDeclaration, kUsageBlockData);
            if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
        }
    } else if (lexer.token_class == tok::kNone) {
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    } else {
        expression_message(1333, lexer.token_start, nullptr);
    }
    u->entry_label = nullptr;
    u->exit_label = nullptr;
    u->first_statement = current_->node;
}

void Fe1Unit::fe1_subroutine_statement() {
    il::Pud* u = scopes.scope;
    if (u->first_statement && u->first_statement != current_->node) {
        lexer.next_token();
        expression_message(1130, lexer.token_start, "SUBROUTINE");
        return;
    }
    bool recursive = false, pure = false, elemental = false;
    bool after_word = false;
    for (;;) {
        const bool joined = after_word && blank_missing_after_keyword();
        const LexerMark at = mark_lexer();
        peek_token();
        if (joined && lexer.token_class == tok::kName) expression_message(3137, lexer.token_start, nullptr);
        if (lexer.token_class != tok::kName) {
            expression_message(1091, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
            return;
        }
        char folded[11] = {};
        for (int i = 0; i < 10 && i < static_cast<int>(lexer.length); ++i)
            folded[i] = lexer.token[i] >= 'a' && lexer.token[i] <= 'z' ? static_cast<char>(lexer.token[i] - 32)
                                                                          : lexer.token[i];
        restore_lexer(at);
        struct Word {
            const char* text;
            int length;
            bool* seen;
        } const words[] = {{"SUBROUTINE", 10, nullptr}, {"RECURSIVE", 9, &recursive}, {"PURE", 4, &pure},
                           {"ELEMENTAL", 9, &elemental}};
        const Word* w = nullptr;
        for (const Word& c : words)
            if (std::strncmp(folded, c.text, static_cast<std::size_t>(c.length)) == 0) {
                w = &c;
                break;
            }
        lexer.read_keyword_text(w ? w->length : 0);
        if (!w || (w->seen && *w->seen)) {
            if (!w) lexer.next_token();
            expression_message(1091, lexer.token_start, nullptr);
            return;
        }
        after_word = true;
        if (!w->seen) break;
        *w->seen = true;
        if ((w->seen == &recursive && elemental) || (w->seen == &elemental && recursive))
            expression_message(1655, lexer.token_start, nullptr);
        if ((w->seen == &pure || w->seen == &elemental) && options_.f95_extension_check)
            expression_message(3601, lexer.token_start, nullptr);
    }
    const bool joined_name = blank_missing_after_keyword();
    lexer.next_token();
    if (joined_name && lexer.token_class == tok::kName) expression_message(3137, lexer.token_start, nullptr);
    if (lexer.token_class != tok::kName) {
        expression_message(unit_state == kUnitStart ? 1333 : 1110,
                           lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        u->first_statement = current_->node;
        return;
    }
    const std::string written(lexer.written, lexer.length);
    il::Pud* lookup_scope = u;
    int cls = symclass::kSubroutine;
    if (unit_state == kInModuleProcedure) cls = symclass::kModuleSubroutine;
    else if (unit_state == kInInternalProcedure) cls = symclass::kInternalSubroutine;
    if (unit_state == kUnitStart) {
        u->unit_kind = 5;
    } else if (unit_state == kInInterfaceBody) {
        u->unit_kind = 5;
        if (u->interface_host) lookup_scope = u->interface_host;
    } else if (u->parent) {
        lookup_scope = u->parent;
    }
    u->first_statement = current_->node;
    ScopeEntry* e = nullptr;
    const int name_at = lexer.token_start;
    const std::uint8_t follows = lexer.op;
    const int follows_at = lexer.operator_start;
    const bool body = lookup_scope != u && unit_state == kInInterfaceBody;
    void* host_generic = nullptr;
    if (lookup_symbol(scopes, &e, kLookupLocal, lookup_scope, cls, body ? kInterfaceBodyHostMask : 0,
                      body ? kInterfaceBodyHostRequest : LookupRequest{}, kLookupNormal).status != 0 ||
        !e)
        return;
    if (lookup_scope != u) {
        // The host's entry stands for this procedure (an earlier interface
        // body, or another procedure, is reported); the name goes into its
        // own scope as well.
        auto* node = record_kind(e->object) == kReferenceNodeKind ? static_cast<ReferenceNode*>(e->object) : nullptr;
        if (unit_state == kInInterfaceBody) {
            if (e->flags & kEntryInterfaceBody) {
                expression_message(1711, name_at, written.c_str());
                u->name = nullptr;
                if (u->info) u->info->name = nullptr;
                return;
            }
            e->flags |= kEntryInterfaceBody;
        } else if (const int clash = names_host_entry_result(e->object, lookup_scope) ? 1 : contained_name_clash(node, u);
                   clash == 1 || clash < 0) {
            if (clash == 1) expression_message(unit_state == kInInternalProcedure ? 1716 : 1726, name_at, written.c_str());
            return;
        } else {
            // A name the host declared EXTERNAL is reported, and the subroutine defined.
            if (clash) expression_message(clash, name_at, written.c_str());
            if (node && unit_state == kInInternalProcedure) node->flags |= kRefInternalDefined;
        }
        // A generic of the host named as this procedure: the name stays generic inside.
        if (node && unit_state != kInInterfaceBody && record_kind(node->generic) == kGenericBlockKind)
            host_generic = node->generic;
        if (lookup_symbol(scopes, &e, kLookupLocal, u, cls, 0, {}, kLookupQuiet).status != 0 || !e)
            driver::report_fatal_error(101, 1999);
    }
    name_unit(*u, *e);
    if (host_generic) static_cast<ReferenceNode*>(e->object)->generic = host_generic;
    static_cast<ReferenceNode*>(e->object)->flags |= kRefSubroutine2 | kRefSubroutine4;
    if (recursive || (!elemental && options_.recursive)) u->frame_flags |= il::pud_frame::kRecursive;
    if (pure || elemental) u->unit_attributes |= il::pud_attr::kPure;
    if (elemental) u->flags |= kUnitElemental;
    const il::Pud* host = u->parent;
    if (host && (host->unit_attributes & il::pud_attr::kPure) && !(u->unit_attributes & il::pud_attr::kPure))
        expression_message(1087, name_at, written.c_str());
    lexer.op = follows;
    lexer.operator_start = follows_at;
    if (follows == opc::kLeftParen) {
        Der* dummies = nullptr;
        if (read_dummy_argument_list(&dummies) != 0) return;
        u->dummy_list = dummies;
        lexer.next_token();
        if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd)
            expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    } else if (follows != opc::kEnd) {
        expression_message(1121, follows_at, nullptr);
    }
}

// ---- Unit-start processing ------------------------------------------------------------

// Steps of the statement loop once a scope's header part is over.
void Fe1Unit::unit_start_processing(const StatementNode& node) {
    const std::uint8_t c = node.code;
    const bool header = c == code::kBlockData || c == code::kFunction || c == code::kModule ||
                        c == code::kProgram || c == code::kSubroutine || c == code::kUse ||
                        (c >= code::kEject && c <= code::kListoff);
    if ((header && !node.executable) || (scopes.state.flags & frame::kUnitStartDone) || !scopes.scope) return;
    set_state_flag(frame::kUnitStartDone, true);
    const std::uint8_t kind = scopes.scope->unit_kind;
    declare_interface_bodies();
    if (kind == 7) {
        declare_contained_procedures();
        declare_module_procedures();
    } else if (kind == 5 || kind == 6 || kind == 8 || kind == 9) {
        declare_unit_entries();
    }
    if (kind == 1 || kind == 5 || kind == 6 || kind == 8 || kind == 9) declare_contained_procedures();
}

UnitScopeNode* Fe1Unit::current_scope_node() const {
    return scope_nodes_.empty() ? nullptr : scope_nodes_.back();
}

// The name of a nesting node looked up quietly in the scope; null when
// rejected.
ScopeEntry* Fe1Unit::quiet_lookup(const il::Spl& name, il::Pud* scope, int cls) {
    put_name_token(lexer, name);
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupLocal, scope, cls, 0, {}, kLookupQuiet).status != 0) return nullptr;
    return e;
}

void Fe1Unit::declare_contained_procedures() {
    UnitScopeNode* scope = current_scope_node();
    if (!scope) return;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    for (UnitScopeNode* n = scope->contained; n; n = n->next) {
        int cls;
        switch (n->kind) {
        case 3: cls = symclass::kInternalFunction; break;
        case 4: cls = symclass::kInternalSubroutine; break;
        case 8: cls = symclass::kModuleSubroutine; break;
        case 9: cls = symclass::kModuleFunction; break;
        default: driver::report_fatal_error(101, 1999);
        }
        ScopeEntry* e = n->name ? quiet_lookup(*n->name, scopes.scope, cls) : nullptr;
        if (!e) {
            if (!n->descriptor) make_unit_descriptor(scopes, *n, nullptr);
            continue;
        }
        if (!e->object) {
            // A name that begins with no letter (an underscore) has no
            // implicit type; the procedure's own heading reports it.
            if (!e->name || !e->name->length || implicit_letter(e->name->text()[0]) < 0) continue;
            il::Pud* u = static_cast<il::Pud*>(n->descriptor);
            if (!u) u = make_unit_descriptor(scopes, *n, e->name);
            ReferenceNode* node = nullptr;
            make_reference_node(scopes, &node, e->name, nullptr, true);
            node->procedure = u;
            e->object = node;
        } else if (e->symbol_class == symclass::kGenericInterface && record_kind(e->object) == kReferenceNodeKind) {
            auto* node = static_cast<ReferenceNode*>(e->object);
            if (auto* g = static_cast<GenericBlock*>(node->generic)) g->flags |= 0x20;
            node->procedure = n->descriptor ? n->descriptor : make_unit_descriptor(scopes, *n, e->name);
        } else if ((record_kind(e->object) == il::kind::kVar &&
                    ((static_cast<il::Var*>(e->object)->flags1 & kVar1Dummy) ||
                     (static_cast<il::Var*>(e->object)->flags2 & kVar2FunctionResult))) ||
                   (scopes.scope && il::same_spelling(scopes.scope->name, e->name)) ||
                   (record_kind(e->object) == kReferenceNodeKind &&
                    static_cast<ReferenceNode*>(e->object)->procedure)) {
            // A dummy argument of the name, an ENTRY's result, the host's own
            // name or another contained procedure's: END reports the clash.
            if (!n->descriptor) make_unit_descriptor(scopes, *n, e->name);
        } else if (record_kind(e->object) == kReferenceNodeKind &&
                   (static_cast<ReferenceNode*>(e->object)->flags & kRefConventionGiven) &&
                   record_kind(static_cast<ReferenceNode*>(e->object)->procedure_reference) == kProcedureNameKind) {
            // A $PRAGMA before the procedure was declared: the procedure
            // takes the node and the convention the line gave, and the
            // line's external procedure record is dropped.
            auto* node = static_cast<ReferenceNode*>(e->object);
            auto* don = static_cast<ProcedureName*>(node->procedure_reference);
            il::Pud* u = static_cast<il::Pud*>(n->descriptor);
            if (!u) u = make_unit_descriptor(scopes, *n, e->name);
            node->procedure = u;
            u->convention = don->calling_convention;
            if (UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr)
                for (ProcedureName** p = &info->procedure_references; *p; p = &(*p)->next)
                    if (*p == don) {
                        *p = don->next;
                        break;
                    }
            node->procedure_reference = nullptr;
        } else {
            driver::report_fatal_error(101, 1999);
        }
    }
    lexer.suppress = quiet;
}

// The PUD and SED of a node of an entry list.
il::Sed* Fe1Unit::entry_procedure(UnitScopeNode& n, il::Spl* name) {
    auto* u = static_cast<il::Pud*>(n.descriptor);
    if (u && u->info && u->info->procedure_record) return static_cast<il::Sed*>(u->info->procedure_record);
    if (u) {
        auto* p = permanent_.make<il::Sed>(il::kind::kSed);
        p->name = name;
        p->unit = scopes.scope;
        if (u->info) u->info->procedure_record = p;
        return p;
    }
    return make_procedure_record(scopes, n, name);
}

void Fe1Unit::declare_unit_entries() {
    UnitScopeNode* scope = current_scope_node();
    if (!scope) return;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    for (UnitScopeNode* n = scope->entries; n; n = n->next) {
        if (!n->name) continue;
        const bool external = n->kind == 5 || n->kind == 6;
        if (!external && !((n->kind == 8 || n->kind == 9) && n->descriptor)) continue;
        int cls = n->kind == 5 ? symclass::kSubroutine : n->kind == 6 ? symclass::kFunction
                : n->kind == 8 ? symclass::kModuleSubroutine : symclass::kModuleFunction;
        if (n->kind == 6 && (n->flags & kScopeNoResult)) cls = symclass::kUnset;
        if (n->kind == 9 && (n->flags & kScopeNoResult)) cls = symclass::kUnset;
        ScopeEntry* e = quiet_lookup(*n->name, scopes.scope, cls);
        if (!e) continue;
        il::Sed* sed = entry_procedure(*n, e->name);
        auto* u = static_cast<il::Pud*>(n->descriptor);
        if (e->object) {
            if (e->symbol_class == symclass::kUnset || e->symbol_class == symclass::kDataEntity) {
                if (record_kind(e->object) != il::kind::kVar) driver::report_fatal_error(101, 1999);
                tie_result_variable(*e, static_cast<il::Var*>(e->object), u, sed);
            } else if (e->symbol_class == symclass::kGenericInterface &&
                       record_kind(e->object) == kReferenceNodeKind) {
                auto* node = static_cast<ReferenceNode*>(e->object);
                if (auto* g = static_cast<GenericBlock*>(node->generic)) g->flags |= 0x20;
                node->procedure = u;
                node->procedure_record = sed;
            }
            // Another procedure's name: the ENTRY statement reports it.
            continue;
        }
        if (cls != symclass::kUnset) {
            ReferenceNode* node = nullptr;
            make_reference_node(scopes, &node, e->name, nullptr, true);
            node->procedure = u;
            node->procedure_record = sed;
            e->object = node;
        } else {
            il::Var* v = nullptr;
            make_symbol_entry(scopes, &v, e->name, false);
            tie_result_variable(*e, v, u, sed);
        }
    }
    lexer.suppress = quiet;
}

void Fe1Unit::tie_result_variable(ScopeEntry& e, il::Var* v, il::Pud* u, il::Sed* sed) {
    e.object = v;
    e.symbol_class = symclass::kDataEntity;
    v->flags2 |= kVar2FunctionResult;
    if (Attributes* d = attributes_of(v)) d->linked = nullptr;
    if (u) u->result = v;
    if (sed) sed->result = v;
}

void Fe1Unit::declare_module_procedures() {
    UnitScopeNode* scope = current_scope_node();
    if (!scope) return;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    for (UnitScopeNode* c = scope->contained; c; c = c->next) {
        for (UnitScopeNode* n = c->entries; n; n = n->next) {
            if (!n->name || n == c) continue;
            int cls;
            if (n->kind == 8) cls = symclass::kModuleSubroutine;
            else if (n->kind == 9) cls = symclass::kModuleFunction;
            else driver::report_fatal_error(101, 1999);
            ScopeEntry* e = quiet_lookup(*n->name, scopes.scope, cls);
            if (!e) continue;
            il::Sed* sed = entry_procedure(*n, e->name);
            if (!e->object) {
                ReferenceNode* node = nullptr;
                make_reference_node(scopes, &node, e->name, nullptr, true);
                node->procedure = n->descriptor;
                node->procedure_record = sed;
                e->object = node;
            } else if (e->symbol_class == symclass::kGenericInterface &&
                       record_kind(e->object) == kReferenceNodeKind) {
                auto* node = static_cast<ReferenceNode*>(e->object);
                if (auto* g = static_cast<GenericBlock*>(node->generic)) g->flags |= 0x20;
                node->procedure = n->descriptor;
                node->procedure_record = sed;
            } else if (record_kind(e->object) != kReferenceNodeKind) {
                driver::report_fatal_error(101, 1999);
            }
            // Another procedure's name: the ENTRY statement reports it.
        }
    }
    lexer.suppress = quiet;
}

void Fe1Unit::declare_interface_bodies() {
    UnitScopeNode* scope = current_scope_node();
    if (!scope) return;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    for (UnitScopeNode* n = scope->interface_bodies; n; n = n->next) {
        auto* made = static_cast<il::Pud*>(n->descriptor);
        if (!n->name) {
            if (!made) make_unit_descriptor(scopes, *n, nullptr);
            continue;
        }
        int cls;
        if (n->kind == 5) cls = symclass::kSubroutine;
        else if (n->kind == 6) cls = symclass::kFunction;
        else driver::report_fatal_error(101, 1999);
        ScopeEntry* e = quiet_lookup(*n->name, scopes.scope, symclass::kUnset);
        if (!e) {
            if (!made) make_unit_descriptor(scopes, *n, nullptr);
            continue;
        }
        il::Pud* u = made ? made : make_unit_descriptor(scopes, *n, e->name);
        auto* node = record_kind(e->object) == kReferenceNodeKind ? static_cast<ReferenceNode*>(e->object) : nullptr;
        switch (e->symbol_class) {
        case symclass::kUnset:
            if (!e->object) {
                make_reference_node(scopes, &node, e->name, nullptr, true);
                e->object = node;
                e->symbol_class = static_cast<std::uint8_t>(cls);
                break;
            }
            if (record_kind(e->object) != il::kind::kVar ||
                !(static_cast<il::Var*>(e->object)->flags1 & kVar1Dummy))
                driver::report_fatal_error(101, 1999);
            {
                auto* dummy = static_cast<il::Var*>(e->object);
                make_reference_node(scopes, &node, e->name, dummy->descriptor, true);
                node->var = dummy;
                e->object = node;
                dummy->flags2 |= kVar2DummyProcedure;
                if (n->kind == 6) dummy->flags2 |= kVar2DummyFunction;
                e->symbol_class = static_cast<std::uint8_t>(cls);
            }
            break;
        case symclass::kSubroutine:
        case symclass::kFunction:
            if (!e->object) {
                make_reference_node(scopes, &node, e->name, nullptr, true);
                e->object = node;
                break;
            }
            // The host's own name: the body's header reports it.
            if (node && node->procedure == scopes.scope) continue;
            u->name = nullptr;
            if (u->info) u->info->name = nullptr;
            continue;
        case symclass::kGenericInterface:
            if (node)
                if (auto* g = static_cast<GenericBlock*>(node->generic)) g->flags |= 0x20;
            if (!node || node->procedure) {
                u->name = nullptr;
                if (u->info) u->info->name = nullptr;
                continue;
            }
            break;
        default:
            // A name of another class (the function's result): the body's
            // header reports it.
            continue;
        }
        if (node) node->procedure = u;
    }
    lexer.suppress = quiet;
}

}  // namespace rzq::scan

namespace rzq::scan {

bool Fe1Unit::dispatch_unit_statement(std::uint8_t c) {
    if (!scopes.scope) return false;
    switch (c) {
    case code::kSelectCase: fe1_select_case_statement(); return true;
    case code::kCase: fe1_case_statement(); return true;
    case code::kEndSelect: fe1_end_select_statement(); return true;
    case code::kWhere: fe1_where_statement(); return true;
    case code::kElseWhere: fe1_elsewhere_statement(false); return true;
    case code::kEndWhere: fe1_elsewhere_statement(true); return true;
    case code::kCall: fe1_call_statement(); return true;
    case code::kProgram: fe1_program_statement(); return true;
    case code::kSubroutine: fe1_subroutine_statement(); return true;
    case code::kBlockData: fe1_block_data_statement(); return true;
    case code::kTypeDefinition: declaration_handlers().type_definition(*this); return true;
    case code::kEndType: fe1_end_type_statement(); return true;
    case code::kTypeDeclaration:
    case code::kClass: declaration_handlers().type_declaration(*this); return true;
    case code::kStatementFunction: fe1_statement_function(); return true;
    default: return false;
    }
}

}  // namespace rzq::scan
