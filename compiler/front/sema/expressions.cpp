// Expression analysis: the token prescan and the operator-precedence pass
// over FE1's token lists, which types every operand and reduces every
// operator through the operation analyses. The stacks are fixed arrays of
// the statement state, shared by nested analyses.
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/diagnostic_api.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/loop_records.h"
#include "front/sema/calls.h"
#include "front/sema/procedure_references.h"

namespace rzq::sema {

namespace {

Fe2StatementState g_state{};

constexpr std::uint8_t kBottomMark = 46;
constexpr std::uint8_t kLeftParenthesis = 32;
constexpr std::uint8_t kEndCode = 48;
constexpr std::uint8_t kParenthesisGroup = 30;
constexpr std::uint8_t kDefinedUnaryCode = 58, kDefinedBinaryCode = 50;
constexpr std::uint8_t kMainProgramUnit = 1;  // a unit record's kind of a main program
constexpr int kMainProgramOperand = 2542;   // a main program's name as an operand
constexpr int kProcedureOperand = 1764;     // another procedure's name as one
constexpr int kTypeNameOperand = 1730;      // a derived type's name as one
constexpr int kNamelistOperand = 1722;      // a namelist group's name as one
constexpr int kNoType = 2018;               // a variable without a type

// The class of an operator code both tables share.
int operator_class(int c) {
    switch (c) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: return 3;
    case 7: return 4;
    case 8: case 9: case 10: case 11: case 12: case 13: return 5;
    case 14: return 6;
    case 15: case 19: case 34: return 7;
    case 16: return 8;
    case 17: case 18: return 9;
    case 20: return 10;
    default: return 0;
    }
}

int row_class(int c) {
    switch (c) {
    case 32: return 11;
    case 46: return 12;
    case 58: return 13;
    case 50: return 14;
    default: return operator_class(c);
    }
}

int column_class(int c) {
    switch (c) {
    case 21: case 41: case 64: case 66: return 16;
    case 22: case 38: return 17;
    case 28: case 29: case 30: case 31: case 39: case 40: case 60: case 63: case 65: return 11;
    case 32: return 12;
    case 37: return 13;
    case 48: return 15;
    case 50: return 19;
    case 58: return 18;
    default: return operator_class(c);
    }
}

int syntax_message(int c) {
    if ((c >= 1 && c <= 7) || c == 50 || c == 58) return 2100;
    if (c >= 8 && c <= 13) return 2101;
    if ((c >= 14 && c <= 19) || c == 34) return 2301;
    if (c == 20) return 2103;
    return 1035;
}

constexpr std::uint8_t kActions[15][20] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 2, 1, 1, 2, 0, 2, 2, 2, 2, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 0, 3, 1, 1, 2, 0, 2, 2, 2, 2, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 0, 2, 3, 1, 2, 0, 2, 2, 2, 2, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 0, 2, 2, 1, 2, 0, 2, 2, 2, 2, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 4, 1, 1, 1, 2, 0, 2, 2, 2, 1, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 4, 1, 1, 1, 1, 5, 2, 2, 2, 1, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 4, 1, 1, 1, 1, 1, 3, 1, 2, 1, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 4, 1, 1, 1, 1, 1, 2, 3, 2, 1, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 4, 1, 1, 1, 1, 1, 1, 1, 3, 1, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 1, 1, 1, 1, 2, 1, 2, 2, 2, 3, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 8, 12, 0, 2, 0, 0, 4, 1},
    {0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 8, 7, 0, 9, 9, 9, 4, 1},
    {0, 0, 2, 2, 2, 2, 0, 2, 2, 2, 2, 6, 8, 2, 0, 2, 2, 2, 4, 2},
    {0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 8, 2, 0, 2, 2, 2, 4, 3},
};

bool push_operand(const void* value) {
    if (g_state.operand_top + 1 >= kOperandSlots) {
        fe2_diagnose_entity(2335, nullptr);
        return false;
    }
    g_state.operands[++g_state.operand_top] = value;
    return true;
}

bool push_operator(std::uint8_t code, front::Dex* token) {
    if (g_state.operator_top + 1 >= kOperatorSlots) {
        fe2_diagnose_entity(2335, nullptr);
        return false;
    }
    ++g_state.operator_top;
    g_state.operators[g_state.operator_top] = code;
    g_state.operator_tokens[g_state.operator_top] = token;
    g_state.defined_operators[g_state.operator_top] =
        (code == kDefinedBinaryCode || code == kDefinedUnaryCode) && token ? token->defined_operator : nullptr;
    return true;
}

bool is_simple_operand(const void* o) {
    const std::uint8_t k = scan::record_kind(o);
    return k == il::kind::kVar || k == il::kind::kCnt || k == 40;
}

// The simple operands whose type and shape the analysis reads; others
// (argument entries, names still unresolved) wait for their analyses.
bool readable_operand(const void* o) {
    switch (scan::record_kind(o)) {
    case il::kind::kVar: case il::kind::kCnt: case il::kind::kPud: case il::kind::kErd: case kDsbKind: case kDseKind:
    case kDdyKind: case scan::kProcedureReferenceKind: case kDtsKind:
        return true;
    default: return false;
    }
}

// The operand of a simple token as it goes on the operand stack.
const void* stacked_operand(void* operand) {
    if (scan::record_kind(operand) != il::kind::kVar) return operand;
    auto* v = static_cast<il::Var*>(operand);
    if (v->storage_class == scan::kStorageDummy && !(v->flags2 & scan::kVar2Pointer))
        return make_entity_section_reference(v);
    if (is_held_entity(v)) return redirect_entity_reference(v);
    return v;
}

// The name of the main program an operand names (it is no data object), or null.
const il::Spl* main_program_name(const void* operand) {
    if (scan::record_kind(operand) != scan::kReferenceNodeKind) return nullptr;
    const auto* n = static_cast<const scan::ReferenceNode*>(operand);
    const auto* unit = static_cast<const il::Pud*>(n->procedure);
    return scan::record_kind(unit) == il::kind::kPud && unit->unit_kind == kMainProgramUnit ? n->name : nullptr;
}

// A parenthesized sub-list: a pass of its own over the same stacks and the
// same operation chain; the result fills the slot pushed for the group.
int analyse_parenthesized(front::Dex* head) {
    Fe2StatementState& s = g_state;
    const int operand_entry = s.operand_top, operator_entry = s.operator_top;
    front::Dex* first = head->next;
    if (!first) {
        fe2_diagnose_entity(1035, nullptr);
        return 1;
    }
    if (!push_operand(nullptr) || !push_operator(kBottomMark, nullptr)) {
        s.operand_top = operand_entry;
        s.operator_top = operator_entry;
        return 1;
    }
    s.current_token = first;
    if (operator_precedence_pass()) {
        s.operand_top = operand_entry;
        s.operator_top = operator_entry;
        return 1;
    }
    const void* r = s.operands[s.operand_top];
    if (scan::record_kind(r) == kDdyKind) const_cast<Ddy*>(static_cast<const Ddy*>(r))->flags |= kDdyParenthesized;
    s.operand_top = operand_entry;
    s.operator_top = operator_entry;
    s.operands[s.operand_top] = r;
    return 0;
}

// The analysis of a complex operand whose sub-list starts at head.
int analyse_complex_operand(front::Dex* token) {
    auto* head = static_cast<front::Dex*>(token->operand);
    if (!head) {
        fe2_diagnose_entity(1035, nullptr);
        return 1;
    }
    if (token->form == front::dex_form::kProcedure) return analyse_function_reference(token);
    if (token->form == front::dex_form::kStatementFunction) return analyse_statement_function_reference(token);
    if (token->form == front::dex_form::kStructureConstructor) return analyse_structure_constructor(token);
    if (token->form == front::dex_form::kComponents) return analyse_component_reference(token);
    if (head->op == 28) driver::report_fatal_error(101, kErrorOperandCode28);
    if (head->op == kParenthesisGroup && token->form == front::dex_form::kParenthesised && !head->operand)
        return analyse_parenthesized(head);
    if (const int r = analyse_designator_operand(token); r >= 0) return r;
    // Function, statement-function
    // and structure-constructor references, substrings of elements,
    // array constructors, components:
    // their analyses do not exist yet, so the expression is left unanalysed.
    g_state.analysis_deferred = true;
    return 1;
}

// 2110 for a whole assumed-size array outside an assignment, a CALL and
// an actual argument (the procedure's checks judge it there).
bool assumed_size_refused(il::Var& v, bool actual) {
    if (!(v.shape_flags & scan::kShapeArray)) return false;
    const scan::StatementItem* st = g_state.current_statement;
    if (assumed_size_array(&v) && !actual && st && st->code != scan::code::kAssignment &&
        st->code != scan::code::kCall) {
        fe2_diagnose_entity(2110, &v);
        return true;
    }
    v.flags3 |= kVar3WholeArrayUse;
    return false;
}

}  // namespace

bool unit_operand_refused(const front::Dex* t) {
    // An intrinsic procedure's name under IMPLICIT NONE has no type as a variable.
    if (scan::record_kind(t->operand) == il::kind::kVar) {
        const auto* v = static_cast<const il::Var*>(t->operand);
        if (v->type != 0 || (v->flags2 & scan::kVar2DummyProcedure)) return false;
        fe2_diagnose_entity_at(kNoType, v, t->operand_line, t->operand_column);
        return true;
    }
    if (const il::Spl* name = main_program_name(t->operand)) {
        fe2_diagnose_entity_at(kMainProgramOperand, name, t->operand_line, t->operand_column);
        return true;
    }
    if (scan::record_kind(t->operand) == il::kind::kNln) {
        fe2_diagnose_entity_at(kNamelistOperand, static_cast<const decl::NamelistGroup*>(t->operand)->name,
                               t->operand_line, t->operand_column);
        return true;
    }
    if (scan::record_kind(t->operand) == scan::kTypeNameBindingKind) {
        fe2_diagnose_entity_at(kTypeNameOperand, static_cast<const scan::TypeNameBinding*>(t->operand)->name,
                               t->operand_line, t->operand_column);
        return true;
    }
    const il::Spl* name = nullptr;
    if (scan::record_kind(t->operand) == scan::kReferenceNodeKind)
        name = static_cast<const scan::ReferenceNode*>(t->operand)->name;
    else if (scan::record_kind(t->operand) == scan::kProcedureNameKind)
        name = static_cast<const scan::ProcedureName*>(t->operand)->name;
    if (name) fe2_diagnose_entity_at(kProcedureOperand, name, t->operand_line, t->operand_column);
    return name != nullptr;
}

Fe2StatementState& fe2_statement_state() { return g_state; }

void clear_fe2_statement_state() {
    g_state = Fe2StatementState{};
    g_state.operand_top = -1;
    g_state.operator_top = -1;
    g_state.implied_do_depth = 1;
}

const driver::OptionBlock* fe2_options() {
    if (const il::Pud* u = front_end_state().current_unit; u && u->option_block)
        return static_cast<const driver::OptionBlock*>(u->option_block);
    if (const void* o = front_end_state().current_options) return static_cast<const driver::OptionBlock*>(o);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

driver::WorkArea* constant_area() {
    return driver::g_context ? driver::ctx().areas[front::kGeneralArea] : nullptr;
}

void diagnose_at_expression(int number, const void* entity) { fe2_diagnose_entity(number, entity); }

void prescan_expression_tokens(front::Dex* first) {
    std::uint32_t& phase_flags = fe2_unit_state().fe2_message_gate;
    for (front::Dex* t = first; t; t = t->next) {
        if (t->form == 0) {
            if (scan::record_kind(t->operand) == il::kind::kVar) static_cast<il::Var*>(t->operand)->flags1 |= kVar1Used;
        } else if (t->form == front::dex_form::kArrayConstructor ||
                   t->form == front::dex_form::kStructureConstructor) {
            phase_flags |= phase::kArrayOperand;
            prescan_expression_tokens(static_cast<front::Dex*>(t->operand));
        } else if (t->form == front::dex_form::kProcedure) {
            // Searched for constructors only; its entities stay unmarked.
            if (!(phase_flags & phase::kArrayOperand)) {
                std::vector<front::Dex*> pending{static_cast<front::Dex*>(t->operand)};
                while (!pending.empty() && !(phase_flags & phase::kArrayOperand)) {
                    front::Dex* d = pending.back();
                    pending.pop_back();
                    for (; d; d = d->next) {
                        if (d->form == front::dex_form::kArrayConstructor ||
                            d->form == front::dex_form::kStructureConstructor) {
                            phase_flags |= phase::kArrayOperand;
                            break;
                        }
                        if (d->form != 0) pending.push_back(static_cast<front::Dex*>(d->operand));
                        if (d->op == kEndCode) break;
                    }
                }
            }
        } else {
            prescan_expression_tokens(static_cast<front::Dex*>(t->operand));
        }
        if (t->op == kEndCode) break;
    }
}

int operator_precedence_pass() {
    Fe2StatementState& s = g_state;
    int depth = 0;
    bool consumed = false, sub_done = false;
    const int entry = s.operand_top;
    auto push_simple = [&](front::Dex* t) {
        if (t->form != 0 || !t->operand || consumed) return true;
        if (unit_operand_refused(t)) return false;
        if (!readable_operand(t->operand)) {
            s.analysis_deferred = true;
            return false;
        }
        return push_operand(stacked_operand(t->operand));
    };
    auto shift = [&](front::Dex* t) {
        if (!push_operator(t->op, t)) return false;
        s.current_token = t->next;
        consumed = sub_done = false;
        return true;
    };
    auto reduce = [&]() {
        const std::uint8_t code = s.operators[s.operator_top];
        int r;
        if (code == op::kUnaryPlus || code == op::kUnaryMinus || code == op::kNot || code == kDefinedUnaryCode) {
            r = analyse_unary_operation(code, s.operands[s.operand_top]);
        } else {
            const void* right = s.operands[s.operand_top--];
            r = analyse_binary_operation(code, s.operands[s.operand_top], right);
        }
        --s.operator_top;
        return r == 0;
    };
    auto finish = [&]() {
        if (s.operand_top > entry && s.operand_top >= 1 && s.operands[s.operand_top - 1] == nullptr &&
            s.operand_top - 1 == entry)
            return 0;
        fe2_diagnose_entity(1035, nullptr);
        return 1;
    };
    for (;;) {
        front::Dex* t = s.current_token;
        if (!t) return finish();
        if (t->form != 0 && !consumed && !sub_done) {
            if (!push_operand(nullptr)) return 1;
            if (analyse_complex_operand(t)) return 1;
            // A substring group taken with its element goes with it.
            s.current_token = designator_last_token(t);
            sub_done = true;
            continue;
        }
        const std::uint8_t top = s.operators[s.operator_top];
        const int action = kActions[row_class(top)][column_class(t->op)];
        switch (action) {
        case 1:
            if (!push_simple(t) || !shift(t)) return 1;
            break;
        case 4:
            if (!shift(t)) return 1;
            break;
        case 2:
            if (!push_simple(t) || !reduce()) return 1;
            consumed = true;
            break;
        case 3:
            if (!push_simple(t) || !reduce() || !shift(t)) return 1;
            break;
        case 5:
            --s.operator_top;
            s.current_token = t->next;
            consumed = sub_done = false;
            break;
        case 6:
            // A complex operand right after an operand (`m%v(/1)`): no
            // operator joins them.
            if (t->form != 0) {
                fe2_diagnose_entity(1035, nullptr);
                return 1;
            }
            driver::report_fatal_error(101, kErrorPrecedence);
            return 1;
        case 8:
            ++depth;
            if (!shift(t)) return 1;
            break;
        case 12: {
            --depth;
            --s.operator_top;
            if (!push_simple(t)) return 1;
            const void* r = s.operands[s.operand_top];
            if (scan::record_kind(r) == kDdyKind)
                const_cast<Ddy*>(static_cast<const Ddy*>(r))->flags |= kDdyParenthesized;
            s.current_token = t->next;
            consumed = sub_done = false;
            break;
        }
        case 7:
            if (depth != 0) {
                --depth;
                s.current_token = t->next;
                consumed = sub_done = false;
                break;
            }
            if (s.operand_top == entry && !push_simple(t)) return 1;
            return finish();
        case 9:
            // A last operand: a simple one, or an analysed one a
            // statement-function expansion put in place of a dummy.
            if (t->form == 0 && !consumed && (is_simple_operand(t->operand) || readable_operand(t->operand) ||
                                              scan::record_kind(t->operand) == scan::kTypeNameBindingKind) &&
                s.operand_top == entry && !push_simple(t))
                return 1;
            if (t->op == 21 && depth != 0) {
                fe2_diagnose_entity(syntax_message(top), nullptr);
                return finish();
            }
            return finish();
        default:
            fe2_diagnose_entity(syntax_message(top), nullptr);
            return 1;
        }
    }
}

int analyse_expression(const void** value, const void** stack_result, Dco** descriptor) {
    Fe2StatementState& s = g_state;
    Fe2UnitState& u = fe2_unit_state();
    const bool actual = s.actual_argument;
    s.actual_argument = false;
    const int operand_entry = s.operand_top, operator_entry = s.operator_top;
    if (!push_operand(nullptr)) return 1;
    if (!push_operator(kBottomMark, nullptr)) {
        s.operand_top = operand_entry;
        return 1;
    }
    const std::uint16_t saved_flags = s.expression_flags;
    Ddy* const saved_head = s.chain_head;
    Ddy* const saved_tail = s.chain_tail;
    constexpr std::uint32_t kAllowBits = mode::kAllowNull | mode::kAllowVal | mode::kAllowCarg;
    const std::uint32_t saved_mode = u.fe2_mode_flags & kAllowBits;
    u.fe2_mode_flags &= ~kAllowBits;
    s.expression_flags = 0;
    s.chain_head = s.chain_tail = nullptr;
    auto fail = [&]() {
        s.operand_top = operand_entry;
        s.operator_top = operator_entry;
        s.expression_flags = saved_flags;
        s.chain_head = saved_head;
        s.chain_tail = saved_tail;
        return 1;
    };
    const int r = operator_precedence_pass();
    u.fe2_mode_flags = (u.fe2_mode_flags & ~kAllowBits) | saved_mode;
    if (r) return fail();
    const void* result = s.operands[s.operand_top];
    const void* out_value = result;
    Dco* d = nullptr;
    switch (scan::record_kind(result)) {
    case il::kind::kVar: {
        auto* v = const_cast<il::Var*>(static_cast<const il::Var*>(result));
        if (is_named_constant_operand(v)) {
            result = named_constant_value(*v);
            s.operands[s.operand_top] = result;
            out_value = result;
            d = make_value_descriptor(result);
            break;
        }
        if (assumed_size_refused(*v, actual)) return fail();
        d = make_value_descriptor(v);
        break;
    }
    case il::kind::kCnt: d = make_value_descriptor(result); break;
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(result);
        if (b->associated && !b->subscripts && !b->substring && b->entity &&
            assumed_size_refused(*b->entity, actual))
            return fail();
        d = b->descriptor;
        break;
    }
    case kDseKind: d = static_cast<const Dse*>(result)->descriptor; break;
    case scan::kProcedureReferenceKind: {
        // NULL() as a value where no pointer is taken.
        const auto* f = static_cast<const scan::ProcedureReference*>(result);
        if (f->procedure_class == 1 && (f->flags & kDfrNullMark) && !actual && !(saved_mode & mode::kAllowNull) &&
            s.current_statement && s.current_statement->code != scan::code::kPointerAssignment &&
            s.current_statement->code != scan::code::kCall) {
            fe2_diagnose_entity(2551, nullptr);
            return fail();
        }
        break;
    }
    case kDdyKind:
        d = static_cast<const Ddy*>(result)->descriptor;
        out_value = s.chain_head ? s.chain_head : result;
        break;
    default: break;
    }
    if (d) d->flags = static_cast<std::uint16_t>((s.expression_flags & ~kDcoPrecision) | (d->flags & kDcoPrecision));
    if (d || scan::record_kind(result) == kDdyKind) {
        if (value) *value = out_value;
        if (descriptor) *descriptor = d;
    }
    if (stack_result) *stack_result = result;
    s.expression_flags = saved_flags;
    s.chain_head = saved_head;
    s.chain_tail = saved_tail;
    s.operand_top = operand_entry;
    s.operator_top = operator_entry;
    return 0;
}

int analyse_token_list(front::Dex* first, const void** value, Dco** descriptor) {
    Fe2StatementState& s = g_state;
    s.current_token = first;
    prescan_expression_tokens(first);
    s.chain_head = s.chain_tail = nullptr;
    s.expression_flags = 0;
    const void* stack_result = nullptr;
    const void* v = nullptr;
    Dco* d = nullptr;
    if (analyse_expression(&v, &stack_result, &d)) return 1;
    if (value) *value = stack_result;
    if (descriptor) *descriptor = d ? d : descriptor_of(stack_result);
    return 0;
}

// The declaration side's form: one token list, its value, type and rank.
int analyse_expression(const front::Dex* first, AnalysedValue* out) {
    if (!first) driver::report_fatal_error(101, 999);
    if (!first->next && first->form == 0) {
        const void* o = first->operand;
        // A namelist group or type name alone is no value either.
        if ((scan::record_kind(o) == il::kind::kNln || scan::record_kind(o) == scan::kTypeNameBindingKind) &&
            unit_operand_refused(first))
            return 1;
        if (scan::record_kind(o) == kWrappedValueKind) o = static_cast<const WrappedValue*>(o)->operand;
        out->value = o;
        out->type = o ? static_cast<const il::Record*>(o)->type : 0;
        out->array = scan::record_kind(o) == il::kind::kVar &&
                     (static_cast<const il::Var*>(o)->shape_flags & scan::kShapeArray);
        return 0;
    }
    Fe2StatementState& s = g_state;
    front::Dex* const saved_token = s.current_token;
    const void* v = nullptr;
    Dco* d = nullptr;
    const int r = analyse_token_list(const_cast<front::Dex*>(first), &v, &d);
    s.current_token = saved_token;
    if (r) return 1;
    out->value = v;
    out->type = d ? d->type : static_cast<std::uint8_t>(operand_type(v));
    out->array = d && d->shape;
    return 0;
}

}  // namespace rzq::sema
