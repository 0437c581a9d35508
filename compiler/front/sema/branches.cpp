// The IF forms, the arithmetic IF, the GO TO forms and ASSIGN: their
// conditions, expressions and label variables checked, and the branch
// tables of the multi-way branches built.
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/literals.h"
#include "front/sema/control_statements.h"

namespace rzq::sema {

namespace {

bool is_var(const void* x) { return scan::record_kind(x) == il::kind::kVar; }

using scan::is_dummy;

// The analysed item that takes FE1's item's place: FE1's fields copied.
template <class Analysed, class Item>
Analysed* replace_with_analysed(Item* item) {
    auto* r = fe2_arena().make<Analysed>(scan::kStatementItemKind);
    static_cast<Item&>(*r) = *item;
    replace_current_statement(r);
    return r;
}

// The tokens analysed, their references recorded: 0 with the outputs.
int analyse_controlling_expression(front::Dex* tokens, const void** value, Dco** descriptor) {
    if (!tokens) return 1;
    if (analyse_token_list(tokens, value, descriptor) || !*descriptor) return 1;
    if (references_recorded()) fe2_record_references(*value, 1);
    return 0;
}

// The operand a type-class check names: the entity itself, else the value.
const void* checked_operand(const void* value, Dco* descriptor) { return is_var(value) ? value : descriptor; }

// A condition: a LOGICAL scalar (2398 at the condition otherwise); 0 when it is one.
int check_condition(front::Dex* tokens, AnalysedCondition* out) {
    Fe2UnitState& u = fe2_unit_state();
    u.fe2_message_gate |= phase::kCondition;
    const int failed = analyse_controlling_expression(tokens, &out->value, &out->descriptor);
    u.fe2_message_gate &= ~phase::kCondition;
    if (failed) return 1;
    if (out->descriptor->shape || (is_var(out->value) && is_array_entity(static_cast<const il::Var*>(out->value))) ||
        check_operand_type_class(checked_operand(out->value, out->descriptor), 2, 0, nullptr, 0)) {
        fe2_diagnose_entity_at(2398, nullptr, tokens->operand_line, tokens->operand_column);
        return 1;
    }
    return 0;
}

// Later parts of an IF construct name its IF-THEN item; they follow the
// one that replaced it.
void repoint_construct_parts(scan::BlockIfItem* old_item, AnalysedBlockIf* replacement) {
    for (scan::StatementItem* i = replacement->next; i; i = i->next) {
        if (i->code == scan::code::kElseIf) {
            auto* e = static_cast<scan::ElseIfItem*>(i);
            if (e->construct == old_item) e->construct = replacement;
        } else if (i->code == scan::code::kElse || i->code == scan::code::kEndIf) {
            auto* c = static_cast<scan::ConstructItem*>(i);
            if (c->construct == old_item) {
                c->construct = replacement;
                if (i->code == scan::code::kEndIf) return;
            }
        }
        if (i == fe2_statement_state().last_item) return;
    }
}

// INTEGER(8) label variables are an extension unless INTEGER(8) is the default.
bool standard_messages_for_integer8(const il::Var* v) {
    const driver::OptionBlock* o = fe2_options();
    return o && o->f95_standard_level == 4 && o->default_integer_mapping != 1 && v->type == front::kInteger8;
}

il::Var* label_variable(scan::ScopeEntry* e) {
    if (!e || !is_var(e->object)) return nullptr;
    return static_cast<il::Var*>(e->object);
}

// A held variable becomes the reference through its holder.
const void* redirected(il::Var* v) { return is_held_entity(v) ? redirect_entity_reference(v) : v; }

}  // namespace

bool consistent_branch_pattern(std::uint8_t p) {
    switch (p) {
    case 0: case 4: case 8: case 16: case 32: case 40: case 52: case 64: case 76: case 80: case 128: case 132:
    case 152: case 224: case 252:
        return true;
    default: return false;
    }
}

std::uint8_t arithmetic_if_pattern(const il::Oud* const t[3], const il::Oud* next) {
    std::uint8_t p = 0;
    if (t[0] == t[1]) p |= kEqual12;
    if (t[1] == t[2]) p |= kEqual23;
    if (t[0] == t[2]) p |= kEqual13;
    if (next) {
        if (t[0] == next) p |= kEqual1Next;
        if (t[1] == next) p |= kEqual2Next;
        if (t[2] == next) p |= kEqual3Next;
    }
    return p;
}

il::Btl* make_branch_table(int slots) {
    if (slots + kBranchTableHeaderWords > kBranchTableWords) {
        fe2_diagnose_entity(2531, nullptr);
        return nullptr;
    }
    // The slots are host pointers: a table of many labels outgrows the
    // largest work-area record and is kept apart for the compilation.
    static scan::RecordArena large_tables;
    const std::size_t extra = sizeof(il::Oud*) * static_cast<std::size_t>(slots);
    scan::RecordArena& arena =
        sizeof(il::Btl) + extra + 8 > driver::kLargestBlockRecord ? large_tables : fe2_arena();
    auto* b = arena.make<il::Btl>(il::kind::kBtl, extra);
    b->count = static_cast<std::uint16_t>(slots);
    Fe2StatementState& s = fe2_statement_state();
    if (s.last_branch_table) s.last_branch_table->link = b;
    else s.branch_tables = b;
    s.last_branch_table = b;
    return b;
}

il::Btl* unit_branch_tables() { return static_cast<il::Btl*>(fe2_statement_state().branch_tables); }

void fe2_if_statement() {
    scan::StatementItem* item = fe2_statement_state().current_statement;
    switch (item->code) {
    case scan::code::kLogicalIf: {
        auto* r = replace_with_analysed<AnalysedLogicalIf>(static_cast<scan::LogicalIfItem*>(item));
        check_condition(r->condition, &r->analysed);
        return;
    }
    case scan::code::kBlockIf: {
        auto* old_item = static_cast<scan::BlockIfItem*>(item);
        auto* r = replace_with_analysed<AnalysedBlockIf>(old_item);
        repoint_construct_parts(old_item, r);
        check_condition(r->condition, &r->analysed);
        return;
    }
    case scan::code::kElseIf: {
        auto* r = replace_with_analysed<AnalysedElseIf>(static_cast<scan::ElseIfItem*>(item));
        check_condition(r->condition, &r->analysed);
        return;
    }
    default: return;   // ELSE and END IF need nothing
    }
}

// The block the IF falls into when it ends its own: a label of the IF
// that starts the next statement (another label there equals none of
// the IF's).
const il::Oud* following_block(const scan::ArithmeticIfItem* r) {
    if (!r->next) return nullptr;
    for (const il::Oud* t : r->targets)
        if (t && t->first_statement == r->next) return t;
    return nullptr;
}

void fe2_arithmetic_if_statement() {
    auto* r = replace_with_analysed<AnalysedArithmeticIf>(
        static_cast<scan::ArithmeticIfItem*>(fe2_statement_state().current_statement));
    if (analyse_controlling_expression(r->expression, &r->value, &r->descriptor)) return;
    const front::Dex* at = r->expression;
    if (r->descriptor->shape || check_operand_type_class(checked_operand(r->value, r->descriptor), 3, 0, nullptr, 0)) {
        fe2_diagnose_entity_at(2302, nullptr, at->operand_line, at->operand_column);
        return;
    }
    r->pattern = arithmetic_if_pattern(r->targets, following_block(r));
    const driver::OptionBlock* o = fe2_options();
    if (o && o->condinf && r->descriptor->type >= front::kReal4 && r->descriptor->type <= front::kReal16)
        fe2_diagnose_entity_at(2315, nullptr, at->operand_line, at->operand_column);
}

void fe2_computed_goto_statement() {
    auto* r = replace_with_analysed<AnalysedComputedGoto>(
        static_cast<scan::ComputedGotoItem*>(fe2_statement_state().current_statement));
    if (analyse_controlling_expression(r->index, &r->value, &r->descriptor)) return;
    const front::Dex* at = r->index;
    if (r->descriptor->shape || check_operand_type_class(checked_operand(r->value, r->descriptor), 1, 0, nullptr, 0)) {
        fe2_diagnose_entity_at(2306, nullptr, at->operand_line, at->operand_column);
        return;
    }
    il::Btl* b = make_branch_table(r->count + 1);
    if (!b) return;
    int slot = 1;
    for (scan::Der* d = r->targets; d && slot <= r->count; d = d->next) b->targets()[slot++] = static_cast<il::Oud*>(d->object);
    r->table = b;
}

void fe2_assigned_goto_statement() {
    auto* r = replace_with_analysed<AnalysedAssignedGoto>(
        static_cast<scan::AssignedGotoItem*>(fe2_statement_state().current_statement));
    il::Var* v = label_variable(r->variable);
    if (!v) return;
    if (v->flags2 & scan::kVar2NamedConstant) {
        fe2_diagnose_entity(1715, v);
        return;
    }
    v->flags1 |= kVar1Used;
    if (references_recorded()) fe2_record_references(v, 1);
    if (is_array_entity(v) || !(v->type == front::kInteger4 || v->type == front::kInteger8)) {
        fe2_diagnose_entity(2307, v);
        return;
    }
    if (standard_messages_for_integer8(v)) fe2_diagnose_entity(3210, nullptr);
    if (r->count > 0) {
        if (r->count > kBranchTableWords - kBranchTableHeaderWords) {
            fe2_diagnose_entity(2531, nullptr);
            return;
        }
        il::Btl* b = make_branch_table(r->count);
        if (!b) return;
        int slot = 0;
        for (scan::Der* d = r->targets; d && slot < r->count; d = d->next) b->targets()[slot++] = static_cast<il::Oud*>(d->object);
        r->table = b;
    }
    r->value = redirected(v);
}

void fe2_goto_statement() {
    // A GO TO whose target is a construct statement is made by FE1 with
    // that construct's end block already; nothing is left to change.
}

void fe2_assign_statement() {
    auto* item = static_cast<scan::AssignItem*>(fe2_statement_state().current_statement);
    il::Var* v = label_variable(item->variable);
    if (!v) return;
    if (v->flags2 & scan::kVar2NamedConstant) {
        fe2_diagnose_entity_at(1503, v, item->line, item->column);
        return;
    }
    if ((v->flags1 & scan::kVar1IntentIn) && is_dummy(v)) {
        fe2_diagnose_entity(2042, v);
        return;
    }
    if (references_recorded()) fe2_record_references(v, 3);
    if (is_array_entity(v) || !(v->type == front::kInteger4 || v->type == front::kInteger8)) {
        fe2_diagnose_entity(2307, v);
        return;
    }
    if (standard_messages_for_integer8(v)) fe2_diagnose_entity(3209, nullptr);
}

}  // namespace rzq::sema
