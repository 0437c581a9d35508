// The FE2 statement walk: every statement item of a unit in order, made
// current and dispatched by its statement code to the check of its kind;
// then the unit's FORMAT expressions and its debug record.
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_items.h"
#include "front/sema/calls.h"
#include "front/sema/control_statements.h"
#include "front/sema/procedure_references.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/loop_records.h"
#include "front/sema/ocl.h"
#include "front/sema/omp_directives.h"

namespace rzq::sema {

namespace {

// The dispatch cases.
enum : std::int16_t {
    kCaseNone = 0, kCaseAssignment = 1, kCaseAssign = 2, kCaseGoto = 3, kCaseComputedGoto = 4,
    kCaseAssignedGoto = 5, kCaseArithmeticIf = 6, kCaseIf = 7, kCaseDo = 8, kCaseDoWhile = 9, kCaseEndDo = 10,
    kCaseCycleExit = 11, kCaseSelectCase = 12, kCaseAllocate = 13, kCaseDeallocate = 14, kCaseCall = 15,
    kCaseReturn = 16, kCaseIo = 17, kCaseDisplay = 18, kCaseRefused = 19, kCaseStop = 20, kCaseUnused = 21,
    kCaseWhere = 22, kCaseForall = 23, kCaseOpenMp = 24, kCaseOcl = 25, kCaseTry = 26, kCaseThrow = 27,
};

struct DispatchTable {
    std::int16_t cases[kDispatchCodes];
};

constexpr DispatchTable make_table() {
    DispatchTable t{};
    auto set = [&t](int code, std::int16_t c) { t.cases[code] = c; };
    set(1, kCaseAssignment);
    set(37, kCaseAssignment);
    set(2, kCaseAssign);
    set(3, kCaseGoto);
    set(4, kCaseComputedGoto);
    set(5, kCaseAssignedGoto);
    set(6, kCaseArithmeticIf);
    for (int c = 7; c <= 11; ++c) set(c, kCaseIf);
    set(12, kCaseDo);
    set(13, kCaseDoWhile);
    set(14, kCaseDoWhile);
    set(15, kCaseEndDo);
    set(16, kCaseEndDo);
    set(17, kCaseCycleExit);
    set(18, kCaseCycleExit);
    for (int c = 19; c <= 22; ++c) set(c, kCaseSelectCase);
    set(26, kCaseAllocate);
    set(27, kCaseDeallocate);
    set(133, kCaseDeallocate);
    set(28, kCaseCall);
    set(29, kCaseReturn);
    for (int c = 40; c <= 55; ++c) set(c, kCaseIo);
    for (int c = 150; c <= 183; ++c) set(c, kCaseIo);
    set(116, kCaseDisplay);
    set(36, kCaseRefused);
    set(31, kCaseStop);
    set(32, kCaseStop);
    for (int c = 23; c <= 25; ++c) set(c, kCaseWhere);
    set(38, kCaseForall);
    set(39, kCaseForall);
    set(144, kCaseOpenMp);
    set(140, kCaseOcl);
    for (int c = 124; c <= 127; ++c) set(c, kCaseTry);
    set(185, kCaseThrow);
    return t;
}

constexpr DispatchTable kTable = make_table();

scan::UnitInfo* unit_info() {
    il::Pud* u = fe2_statement_state().unit;
    return u ? u->info : nullptr;
}

// The token list's terminator: a designator ends at its '=' or '=>'.
void terminate_designator(front::Dex* first) {
    front::Dex* last = first;
    while (last && last->next) last = last->next;
    if (last && (last->op == 27 || last->op == 55)) last->op = 48;
}

void dispatch(int c) {
    switch (c) {
    case kCaseNone: return;
    case kCaseAssignment: fe2_assignment_statement(); return;
    case kCaseIo: fe2_io_statement(); return;
    case kCaseDo: fe2_do_statement(); return;
    case kCaseDoWhile: fe2_do_while_statement(); return;
    case kCaseEndDo: fe2_end_do_statement(); return;
    case kCaseCycleExit: fe2_cycle_exit_statement(); return;
    case kCaseAssign: fe2_assign_statement(); return;
    case kCaseGoto: fe2_goto_statement(); return;
    case kCaseComputedGoto: fe2_computed_goto_statement(); return;
    case kCaseAssignedGoto: fe2_assigned_goto_statement(); return;
    case kCaseArithmeticIf: fe2_arithmetic_if_statement(); return;
    case kCaseIf: fe2_if_statement(); return;
    case kCaseReturn: fe2_return_statement(); return;
    case kCaseStop: fe2_stop_statement(); return;
    case kCaseDisplay: fe2_display_statement(); return;
    case kCaseSelectCase: fe2_select_case_statement(); return;
    case kCaseAllocate: fe2_allocate_statement(); return;
    case kCaseDeallocate: fe2_deallocate_statement(); return;
    case kCaseWhere: fe2_where_statement(); return;
    case kCaseCall: fe2_call_statement(); return;
    case kCaseForall: fe2_forall_statement(); return;
    case kCaseOpenMp: fe2_omp_directive(); return;
    case kCaseOcl: fe2_ocl_statement(); return;
    case kCaseRefused:
    case kCaseUnused: driver::report_fatal_error(101, kErrorNoCheck); return;
    default:
        // The checks of the other statement kinds accept their statements
        // unchanged until they exist.
        if (c > kCaseThrow || c < 0) driver::report_fatal_error(101, kErrorNoCheck);
        return;
    }
}

// The optimization-control container the statement item took, if any.
scan::OclContainer* container_taken_by(const scan::StatementItem* item) {
    const il::Pud* u = fe2_statement_state().unit;
    for (auto* c = static_cast<scan::OclContainer*>(u ? u->ocl_containers : nullptr); c; c = c->next)
        if (c->statement_item == item) return c;
    return nullptr;
}

}  // namespace

int fe2_dispatch_case(int code) { if (code < 0 || code >= kDispatchCodes) return kCaseRefused;
    return kTable.cases[code]; }

void replace_current_statement(scan::StatementItem* r) {
    Fe2StatementState& s = fe2_statement_state();
    scan::StatementItem* old = s.current_statement;
    s.forall_walk_item = nullptr;
    r->next = old->next;
    if (s.previous_statement && s.previous_statement->next == old) s.previous_statement->next = r;
    else if (scan::UnitInfo* info = unit_info(); info && info->first_item == old) info->first_item = r;
    if (s.last_item == old) {
        s.last_item = r;
        if (scan::UnitInfo* info = unit_info()) info->last_item = r;
    }
    s.current_statement = r;
}

void insert_after_current_statement(scan::StatementItem* n) {
    Fe2StatementState& s = fe2_statement_state();
    scan::StatementItem* cur = s.current_statement;
    s.forall_walk_item = nullptr;
    n->next = cur->next;
    cur->next = n;
    if (s.last_item == cur) {
        s.last_item = n;
        if (scan::UnitInfo* info = unit_info()) info->last_item = n;
    }
    s.current_statement = n;
}

void fe2_walk_block() {
    Fe2StatementState& s = fe2_statement_state();
    Fe2UnitState& u = fe2_unit_state();
    scan::StatementItem* item = s.current_statement;
    while (item) {
        s.function_expansion_depth = 0;
        s.current_statement = item;
        fe2_set_current_statement(item->statement);
        s.open_do_record = nullptr;
        u.fe2_mode_flags &= ~mode::kArrayStatement;
        ++s.statement_counter;
        s.analysis_deferred = false;
        const int c = fe2_dispatch_case(item->code);
        scan::OclContainer* lines = container_taken_by(item);
        const int code = item->code;
        dispatch(c);
        if (lines) fe2_ocl_check_container(*lines, code);
        scan::StatementItem* now = s.current_statement;
        if (c != kCaseOpenMp) {
            u.fe2_mode_flags &= ~mode::kAfterAtomic;
            s.pending_omp_word = 0;
        }
        if (c != kCaseDo && c != kCaseDoWhile) s.open_do_record = nullptr;
        s.previous_statement = now;
        if (now == s.last_item) break;
        item = now->next;
    }
}

// FE1 keeps no debug records yet: the end-of-unit check finds nothing to check.
void fe2_check_debug_record() {}

void fe2_walk_unit(il::Pud& u) {
    clear_fe2_statement_state();
    Fe2StatementState& s = fe2_statement_state();
    s.unit = &u;
    open_root_loop_descriptor();
    const void* saved_position = fe2_unit_state().fe2_position;
    if (u.info && u.info->first_item) {
        s.current_statement = u.info->first_item;
        s.last_item = u.info->last_item;
        fe2_walk_block();
        if (u.info->flags & scan::kInfoHasOpenMp) check_omp_branches(u.info->first_item, u.info->last_item);
    }
    fe2_check_item_expressions();
    fe2_check_debug_record();
    fe2_set_current_statement(saved_position);
    // Analyses outside the walk (the declarations') see no statement.
    s.current_statement = s.previous_statement = s.last_item = nullptr;
    s.unit = nullptr;
}

// The variable a designator's tokens begin with.
const il::Var* designator_base(const front::Dex* t) {
    for (int depth = 0; t && t->form != front::dex_form::kOperand && depth < 64; ++depth)
        t = static_cast<const front::Dex*>(t->operand);
    return t && scan::record_kind(t->operand) == il::kind::kVar ? static_cast<const il::Var*>(t->operand) : nullptr;
}

// Whether a PURE unit may define the variable: not one of a COMMON block,
// a module or a host (the unit's own variables and dummies). Other units
// may define any.
bool defined_in_pure(const il::Pud& unit, const il::Var& v) {
    if (!(unit.unit_attributes & il::pud_attr::kPure)) return true;
    if (v.flags2 & scan::kVar2CommonMember) return false;
    for (const il::Var* own = unit.variables; own; own = static_cast<const il::Var*>(own->link))
        if (own == &v) return true;
    for (const front::Der* c = unit.dummy_list; c; c = c->next)
        if (c->object == &v) return true;
    return &v == unit.result;
}

void fe2_assignment_statement() {
    Fe2StatementState& s = fe2_statement_state();
    scan::StatementItem* item = s.current_statement;
    front::Dex* target = nullptr;
    front::Dex* expression = nullptr;
    if (item->code == scan::code::kAssignment) {
        auto* a = static_cast<scan::AssignmentItem*>(item);
        target = a->target;
        expression = a->expression;
    } else {
        auto* a = static_cast<scan::PointerAssignmentItem*>(item);
        target = a->pointer;
        expression = a->target;
    }
    if (!target || !expression) return;
    auto* r = fe2_arena().make<AnalysedAssignment>(scan::kStatementItemKind);
    r->code = item->code;
    r->statement = item->statement;
    r->target_tokens = target;
    r->expression_tokens = expression;
    replace_current_statement(r);
    // A name with a list read as a function reference cannot be assigned
    // to: no array of that name is known.
    if (item->code == scan::code::kAssignment && target->form == front::dex_form::kProcedure) {
        const auto* head = static_cast<const front::Dex*>(target->operand);
        const il::Spl* name = nullptr;
        if (head && scan::record_kind(head->operand) == scan::kProcedureReferenceKind)
            name = function_reference_name(*static_cast<const scan::ProcedureReference*>(head->operand));
        fe2_diagnose_entity_at(503, name, target->operand_line, target->operand_column);
        return;
    }
    if (const il::Var* base = designator_base(target); base && (base->flags2 & scan::kVar2NamedConstant)) {
        fe2_diagnose_entity_at(1503, base, target->operand_line, target->operand_column);
        return;
    }
    if (const il::Var* base = designator_base(target); base && s.unit && !defined_in_pure(*s.unit, *base)) {
        fe2_diagnose_entity_at(2543, base, target->operand_line, target->operand_column);
        return;
    }
    // Nor is it a pointer assignment's target, nor a dummy of a PURE
    // function or an INTENT(IN) dummy of a PURE subroutine.
    if (item->code == scan::code::kPointerAssignment && s.unit) {
        const il::Var* base = designator_base(expression);
        const il::Pud& u = *s.unit;
        const bool function = u.unit_kind == 3 || u.unit_kind == 6 || u.unit_kind == 9;
        if (base && (u.unit_attributes & il::pud_attr::kPure) &&
            (!defined_in_pure(u, *base) ||
             ((base->flags1 & scan::kVar1Dummy) && (function || (base->flags1 & scan::kVar1IntentIn))))) {
            fe2_diagnose_entity_at(2543, base, expression->operand_line, expression->operand_column);
            return;
        }
    }
    terminate_designator(target);
    mark_defined_actual(target, item->code == scan::code::kPointerAssignment);
    Fe2UnitState& u = fe2_unit_state();
    u.fe2_message_gate |= phase::kArrayContext;
    const int failed = analyse_token_list(target, &r->variable, &r->variable_descriptor);
    u.fe2_message_gate &= ~phase::kArrayContext;
    if (failed) return;
    const std::uint32_t saved_mode = u.fe2_mode_flags;
    if (item->code == scan::code::kPointerAssignment) u.fe2_mode_flags |= mode::kPointerValue | mode::kAllowNull;
    const int bad = analyse_token_list(expression, &r->expression, &r->expression_descriptor);
    u.fe2_mode_flags = (u.fe2_mode_flags & ~(mode::kPointerValue | mode::kAllowNull)) |
                       (saved_mode & (mode::kPointerValue | mode::kAllowNull));
    if (bad || !r->expression_descriptor) return;
    if (references_recorded()) {
        fe2_record_references(r->variable, 3);
        fe2_record_references(r->expression, 1);
    }
    check_intrinsic_assignment(*r);
}

}  // namespace rzq::sema
