// The NAMELIST statement: groups between slashes and their objects. A
// group named again in the same scope is continued, its new objects
// numbered on from its last one.
#include "driver/base/diagnostics.h"
#include "front/const/declaration_records.h"
#include "front/const/services.h"
#include "front/scan/fe1.h"

namespace rzq::scan {

namespace {

bool bare_slash(const Lexer& lx) { return lx.token_class == tok::kNone && lx.op == opc::kSlash; }

}  // namespace

void Fe1Unit::fe1_namelist_statement() {
    lexer.read_keyword_text(8);
    // "/ /" closes one group and opens the next.
    const LexerSwitches saved = lexer.sw;
    lexer.sw.no_concatenation = true;
    lexer.next_token();
    if (!bare_slash(lexer)) expression_message(1162, lexer.token_start, nullptr);
    else while (lexer.op != opc::kEnd) fe1_namelist_group();
    lexer.sw = saved;
}

// One group from the token after its opening "/"; returns with the lexer
// on the "/" that opens the next group or at the end of the statement.
void Fe1Unit::fe1_namelist_group() {
    // Recovery: the rest of the group is passed over to the slash that
    // follows one of its items.
    auto skip_group = [&]() {
        while (lexer.op != opc::kEnd) {
            lexer.next_token();
            if (lexer.op == opc::kSlash && lexer.token_class != tok::kNone) return;
        }
    };
    lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1333, lexer.token_start, nullptr);
        if (lexer.op == opc::kSlash) skip_group();
        else while (lexer.op != opc::kSlash && lexer.op != opc::kEnd) lexer.next_token();
        return;
    }
    ScopeEntry* e = nullptr;
    // A dummy argument (1760) or function result (1782) is no group name.
    if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kNamelistGroup, 0, {0x4, 0, 0x2000},
                      kLookupNormal).status != 0 || !e) {
        skip_group();
        return;
    }
    NamelistGroup* group = record_kind(e->object) == il::kind::kNln ? static_cast<NamelistGroup*>(e->object) : nullptr;
    if (group && group->imported) {
        symbol_message(1792, e->name, true);
        skip_group();
        return;
    }
    // A procedure, type or construct of the name keeps it (an unset class
    // the lookup made a group's is unset again).
    if (!group && e->object && record_kind(e->object) != il::kind::kVar) {
        if (e->symbol_class == symclass::kNamelistGroup) e->symbol_class = symclass::kUnset;
        symbol_message(e->symbol_class != symclass::kUnset ? class_message(e->symbol_class) : 1723, e->name, true);
        skip_group();
        return;
    }
    // A typed, constant or use-associated data entity is no group name.
    if (!group && record_kind(e->object) == il::kind::kVar) {
        const auto* v = static_cast<const il::Var*>(e->object);
        const int refused = is_use_associated_variable(*v)           ? 1763
                            : (v->flags2 & kVar2NamedConstant) ? 1724
                            : (v->flags3 & kVar3ExplicitType)  ? 1723
                                                               : 0;
        if (refused) {
            symbol_message(refused, e->name, true);
            skip_group();
            return;
        }
    }
    if (!group) {
        group = permanent_.make<NamelistGroup>(il::kind::kNln);
        group->name = e->name;
        group->level = scopes.scope->nesting_level;
        // A name used before as an entity passes on its access.
        if (record_kind(e->object) == il::kind::kVar &&
            (static_cast<il::Var*>(e->object)->flags2 & kVar2Private))
            group->flags |= kNamelistPrivate;
        e->object = group;
        e->symbol_class = symclass::kNamelistGroup;
        if (UnitInfo* info = scopes.scope->info) {
            auto* tail = static_cast<NamelistGroup*>(scopes.state.namelist_tail);
            if (tail) tail->next = group;
            else info->namelist_groups = group;
            scopes.state.namelist_tail = group;
        }
    }
    if (lexer.op != opc::kSlash) {
        expression_message(1162, lexer.operator_start, nullptr);
        skip_group();
        return;
    }
    cross_reference(group, kOccurrenceDeclaration, front::xref_usage::kNamelist);
    int count = group->last_member ? group->last_member->index : 0;
    bool first = true;
    for (;;) {
        lexer.next_token();
        if (bare_slash(lexer)) {
            // The slash that opens the next group; an empty group before it.
            if (first) expression_message(1333, lexer.token_start, nullptr);
            return;
        }
        if (lexer.token_class != tok::kName) {
            expression_message(1333, lexer.token_start, nullptr);
            skip_group();
            return;
        }
        first = false;
        NamelistMember* m = fe1_namelist_member();
        if (!m) {
            skip_group();
            return;
        }
        m->group = group;
        m->index = ++count;
        if (group->last_member) group->last_member->next = m;
        else group->members = m;
        group->last_member = m;
        if (lexer.op == opc::kSlash || lexer.op == opc::kEnd) return;
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            skip_group();
            return;
        }
    }
}

// The object named by the current token, found in this scope or its hosts
// or made with its implicit type; null when the lookup refused it.
NamelistMember* Fe1Unit::fe1_namelist_member() {
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, symclass::kDataEntity, 0, {}, kLookupNormal)
                .status != 0 || !e)
        return nullptr;
    make_variable_of(*e);
    if (record_kind(e->object) != il::kind::kVar) {
        symbol_message(1779, e->name, true);
        return nullptr;
    }
    auto* v = static_cast<il::Var*>(e->object);
    if (v->flags2 & kVar2NamedConstant) {
        symbol_message(1724, e->name, true);
        return nullptr;
    }
    v->flags2 |= kVar2NamelistMember;
    cross_reference(v, kOccurrenceDeclaration, 1);
    auto* m = permanent_.make<NamelistMember>(kNamelistMemberKind);
    m->item = front::get_namelist_item(scopes.scope, v);
    m->statement = current_ ? current_->node : nullptr;
    m->name = e->name;
    return m;
}

}  // namespace rzq::scan
