// DO, DO WHILE, DO UNTIL and their END DO / CONTINUE: the loop-control
// check with the constant trip count and the zero-trip label, the marks of
// the loop's variables, and the unit's tree of loop descriptors.
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/convert.h"
#include "front/const/diagnostic_api.h"
#include "front/const/temporaries.h"
#include "front/const/trip_count.h"
#include "front/const/expression_copy.h"
#include "front/scan/specification_items.h"
#include "front/sema/loop_records.h"
#include "front/sema/omp_directives.h"

namespace rzq::sema {

namespace {

inline constexpr int kLevels = kConstructStackEntries + 1;

// The DO nesting of the unit being walked: the descriptor open at each
// depth and the loop record (DRE or DGR) of each open loop.
struct DoNesting {
    int depth;
    Iod* root;
    Iod* levels[kLevels + 1];
    void* open[kLevels + 1];
    Iod* open_loops[kLevels + 1];
};
DoNesting g_nesting;

const driver::OptionBlock* options() { return fe2_options(); }
bool managed() { return options() && options()->managed_target; }
bool fortran66() { return options() && options()->language_level == '6'; }

bool logical_code(int t) { return t == 15 || t == 16 || t == 25 || t == 26; }
bool is_constant(const void* x) { return scan::record_kind(x) == il::kind::kCnt; }

const scan::LineRecord* line_of(const front::Dex* t) { return t ? t->operand_line : nullptr; }
int column_of(const front::Dex* t) { return t ? t->operand_column : 0; }

// An integer zero, or a REAL zero of either sign.
bool zero_constant(const il::Cnt* c) {
    switch (c->type) {
    case 1: case 2: case 3: return c->word(0) == 0;
    case 4: return c->word_pair() == 0;
    case 9: return (c->word(0) & 0x7FFFFFFFu) == 0;
    case 10: return (c->word_pair() & 0x7FFFFFFFFFFFFFFFull) == 0;
    case 11: return c->word(0) == 0 && c->word(1) == 0 && c->word(2) == 0 && (c->word(3) & 0x7FFFFFFFu) == 0;
    default: return false;
    }
}

const il::Cnt* integer_one() {
    const std::uint32_t one = 1;
    return front::make_constant(3, 0, &one);
}

bool positive(const il::Cnt* c) {
    if (c->type == 4) return static_cast<std::int64_t>(c->word_pair()) > 0;
    return static_cast<std::int32_t>(c->word(0)) > 0;
}

il::Var* entity_of(const void* x) {
    return scan::record_kind(x) == il::kind::kVar ? const_cast<il::Var*>(static_cast<const il::Var*>(x)) : nullptr;
}

const void* statement_position() {
    const scan::StatementItem* st = fe2_statement_state().current_statement;
    return st && st->statement ? &st->statement->position : nullptr;
}

// The conformance messages of a REAL DO variable or parameter (once per
// number for one loop control); the check goes on.
struct RealControlMessages {
    bool given[3] = {};
    void note(int type) {
        const driver::OptionBlock* o = options();
        if (!o) return;
        int number = 0, slot = 0;
        if (type == 9 || type == 10) {
            if (o->f95_deleted_check) number = 3801, slot = 0;
            else if (o->f90_obsolescent_check) number = 3901, slot = 1;
        } else if (type == 11 && o->f95_standard_level == 4) {
            number = 3212, slot = 2;
        }
        if (!number || given[slot]) return;
        given[slot] = true;
        fe2_diagnose_entity(number, nullptr);
    }
};

// One loop parameter: analysed, a scalar INTEGER or REAL (a LOGICAL one
// accepted with 511). 1 on failure.
int check_parameter(front::Dex* tokens, const void** out, RealControlMessages& real) {
    const void* value = nullptr;
    Dco* d = nullptr;
    if (analyse_token_list(tokens, &value, &d) || !d) return 1;
    if (references_recorded()) fe2_record_references(value, 1);
    if (check_operand_type_class(d, 3, 0, line_of(tokens), column_of(tokens))) {
        if (d->shape) return 1;
        if (logical_code(d->type) && !managed()) {
            fe2_diagnose_entity_at(511, nullptr, line_of(tokens), column_of(tokens));
        } else {
            fe2_diagnose_entity_at(2409, nullptr, line_of(tokens), column_of(tokens));
            return 1;
        }
    }
    real.note(d->type);
    *out = value;
    return 0;
}

// The DO variable and the start, end and step of a counted DO; constant
// parameters brought to the variable's type. 1 on failure.
int check_do_control(AnalysedDo& a, bool* all_constant) {
    scan::DoControl& c = *a.control;
    il::Var* v = c.variable;
    if (check_operand_type_class(v, 3, 2409, c.line, c.column)) return 1;
    if (v->type >= 5 && v->type <= 8) {
        if (const scan::StatementItem* st = fe2_statement_state().current_statement)
            front::issue_diagnostic_at(9999, "UINTEGER type of Do variable", &st->statement->position);
        return 1;
    }
    // The loop of an OpenMP DO directive needs an INTEGER DO variable.
    if (std::uint32_t& m = fe2_unit_state().fe2_mode_flags; m & mode::kOmpDo) {
        m &= ~mode::kOmpDo;
        if (v->type < 1 || v->type > 4) {
            fe2_diagnose_entity_at(2803, nullptr, c.line, c.column);
            return 1;
        }
    }
    RealControlMessages real;
    real.note(v->type);
    if (!c.start || !c.end) return 1;   // FE1 reported the missing parameter (1145)
    if (check_parameter(c.start, &a.start, real) || check_parameter(c.end, &a.end, real)) return 1;
    if (c.increment && check_parameter(c.increment, &a.step, real)) return 1;
    if (il::Var* e = entity_of(a.end)) e->flags3 |= scan::kVar3BareEndBound;
    if (il::Var* s = entity_of(a.step)) s->flags3 |= scan::kVar3BareIncrement;
    if (a.step && is_constant(a.step) && zero_constant(static_cast<const il::Cnt*>(a.step))) {
        fe2_diagnose_entity_at(1146, nullptr, line_of(c.increment), column_of(c.increment));
        a.step = integer_one();
    }
    *all_constant = false;
    const void* step = a.step ? a.step : integer_one();
    if (!is_constant(a.start) || !is_constant(a.end) || !is_constant(step)) return 0;
    if (logical_code(static_cast<const il::Cnt*>(a.start)->type) ||
        logical_code(static_cast<const il::Cnt*>(a.end)->type) || logical_code(static_cast<const il::Cnt*>(step)->type))
        return 0;
    const void* parameters[3] = {a.start, a.end, step};
    for (const void*& p : parameters) {
        const auto* k = static_cast<const il::Cnt*>(p);
        if (k->type == v->type) continue;
        const bool report = (v->type >= 1 && v->type <= 3) || k->type == 4;
        p = front::convert_constant(k, v->type, 0, constant_area(), report ? statement_position() : nullptr, 0);
        if (!p) return 1;
    }
    a.start = parameters[0];
    a.end = parameters[1];
    a.step = parameters[2];
    *all_constant = true;
    return 0;
}

// The trip count of constant parameters: 0 with a positive count, 1 after
// 2408 with the replacement count (1 under FORTRAN 66 rules, else 0).
int constant_trip_count(const AnalysedDo& a, const il::Cnt** out) {
    const int variable_type = a.control->variable->type;
    int type = variable_type;
    const auto* start = static_cast<const il::Cnt*>(a.start);
    const auto* end = static_cast<const il::Cnt*>(a.end);
    const auto* step = static_cast<const il::Cnt*>(a.step);
    if (type == 1 || type == 2 || type == 3) {
        // Counted in INTEGER(8): end - start + step need not fit the
        // variable's kind when the count does.
        start = front::convert_constant(start, 4, 0, constant_area(), nullptr, 0);
        end = front::convert_constant(end, 4, 0, constant_area(), nullptr, 0);
        step = front::convert_constant(step, 4, 0, constant_area(), nullptr, 0);
        type = 4;
    }
    il::Cnt* count = nullptr;
    const il::Cnt* result = nullptr;
    if (start && end && step && front::constant_do_trip_count(&count, start, end, step, type, nullptr, 0) == 0) {
        result = count;
        if (count->type != 3) {
            const il::Cnt* k = front::convert_constant(count, 3, 0, constant_area(), nullptr, 0);
            result = k ? k : (variable_type == 4 ? count : nullptr);
        }
    }
    if (result && positive(result)) {
        *out = result;
        return 0;
    }
    if (!managed()) fe2_diagnose_entity(2408, nullptr);
    const std::uint32_t replacement = fortran66() ? 1 : 0;
    *out = front::make_constant(3, 0, &replacement);
    return 1;
}

il::Oud* new_label() {
    il::Oud* label = nullptr;
    front::make_label(&label, 1);
    return label;
}

// The linear forms of start, end and step in one record.
il::Sst* control_linear_forms(const scan::DoControl& c) {
    front::Dex* parts[3] = {c.start, c.end, c.increment};
    const int count = c.increment ? 3 : 2;
    il::Sst* forms[3] = {};
    for (int i = 0; i < count; ++i) {
        forms[i] = make_subscript_linear_forms(parts[i]);
        if (!forms[i]) return nullptr;
    }
    auto* r = fe2_arena().make<il::Sst>(il::kind::kSst, static_cast<std::size_t>(count) * sizeof(il::SstEntry));
    r->count = static_cast<std::uint16_t>(count);
    for (int i = 0; i < count; ++i) r->entries()[i].operand = forms[i];
    return r;
}

// The entity a parameter's token list consists of, or null.
il::Var* bare_entity(const front::Dex* tokens) {
    if (!tokens || tokens->next || tokens->form != front::dex_form::kOperand) return nullptr;
    return entity_of(tokens->operand);
}

void open_loop(void* record, Iod* loop) {
    g_nesting.open[g_nesting.depth] = record;
    g_nesting.open_loops[g_nesting.depth] = loop;
}

}  // namespace

Iod* unit_loop_tree() { return g_nesting.root; }

bool is_enclosing_do_variable(const il::Var* v) {
    for (int d = 2; d <= g_nesting.depth && d <= kLevels; ++d)
        if (scan::record_kind(g_nesting.open[d]) == scan::kDoControlKind &&
            static_cast<const scan::DoControl*>(g_nesting.open[d])->variable == v)
            return true;
    return false;
}

void mark_do_variable_argument(const il::Var* v) {
    for (int d = g_nesting.depth; d >= 2; --d)
        if (d <= kLevels && scan::record_kind(g_nesting.open[d]) == scan::kDoControlKind &&
            static_cast<const scan::DoControl*>(g_nesting.open[d])->variable == v) {
            if (Iod* loop = g_nesting.open_loops[d]) loop->mark_word |= kIodVariableRedefined;
            return;
        }
}

int check_io_implied_do_variables(front::Dex* open) {
    std::vector<const il::Var*> nest;
    for (front::Dex* t = open; t; t = t->next) {
        if (t->op == scan::kIoImpliedDoOpen && scan::record_kind(t->operand) == scan::kImpliedDoControlKind) {
            const auto* c = static_cast<const scan::ImpliedDoControl*>(t->operand);
            const il::Var* dv = scan::implied_do_variable(c);
            const il::Var* v = dv ? entity_of(dv) : nullptr;
            if (v) {
                // The variable is defined as a DO statement's is.
                if (v->flags2 & scan::kVar2NamedConstant) {
                    fe2_diagnose_entity_at(1503, v, c->line, c->column);
                    return 1;
                }
                for (const il::Var* w : nest)
                    if (w == v) {
                        fe2_diagnose_entity_at(2320, v, c->line, c->column);
                        return 1;
                    }
                if (is_enclosing_do_variable(v)) {
                    fe2_diagnose_entity_at(2320, v, c->line, c->column);
                    return 1;
                }
            }
            nest.push_back(v);
        } else if (t->op == scan::kIoImpliedDoClose) {
            if (nest.empty()) return 0;
            nest.pop_back();
            if (nest.empty()) return 0;
        }
    }
    return 0;
}
int fe2_do_depth() { return g_nesting.depth; }

Iod* open_root_loop_descriptor() {
    g_nesting = DoNesting{};
    clear_constructor_temporaries();
    Iod* root = nullptr;
    open_do_loop_descriptor(nullptr, &root, kLoopRoot);
    return root;
}

Iod* open_do_loop_descriptor(const void* record, Iod** out, int loop_kind) {
    auto* d = fe2_arena().make<Iod>(kIodKind);
    DoNesting& n = g_nesting;
    if (!record) {
        n.depth = 1;
        d->level = 0;
        d->loop_kind = kLoopRoot;
        n.root = d;
        n.levels[1] = d;
    } else {
        const int depth = n.depth < 1 ? 1 : (n.depth > kLevels ? kLevels : n.depth);
        d->level = static_cast<std::int16_t>(depth - 1);
        d->loop_kind = static_cast<std::uint8_t>(loop_kind);
        if (scan::record_kind(record) == scan::kDoControlKind) {
            const auto* c = static_cast<const scan::DoControl*>(record);
            d->control = c;
            d->head = c->loop_top;
            d->end = c->continue_target;
            d->exit = c->exit_target;
        } else if (scan::record_kind(record) == scan::kWhileControlKind) {
            const auto* c = static_cast<const scan::WhileControl*>(record);
            d->head = c->loop_top;
            d->end = c->continue_target;
            d->exit = c->exit_target;
        }
        if (depth != 1) {
            if (Iod* previous = n.levels[depth]) {
                previous->next = d;
                for (int i = depth + 1; i <= kLevels; ++i) n.levels[i] = nullptr;
            }
            n.levels[depth] = d;
            if (Iod* parent = n.levels[depth - 1]) {
                d->parent = parent;
                if (!parent->first_inner) parent->first_inner = d;
            }
        }
    }
    fe2_statement_state().open_do_record = d;
    if (out) *out = d;
    return d;
}

namespace {

// The checks of a counted DO (or DO without control) after its depth was
// raised: the control, the trip count and zero-trip label, the variable's
// marks and the loop descriptor. 1 when the check failed (depth restored).
int open_counted_do(AnalysedDo& a) {
    Fe2StatementState& s = fe2_statement_state();
    scan::DoControl& c = *a.control;
    if (!c.variable) {
        // DO without loop control.
        a.marks |= kDoNoControl;
    } else {
        bool all_constant = false;
        if (check_do_control(a, &all_constant)) {
            c.flags |= scan::kDoControlError;
            --g_nesting.depth;
            return 1;
        }
        if (all_constant) {
            const il::Cnt* count = nullptr;
            if (constant_trip_count(a, &count)) a.marks |= kDoReported;
            a.trip_count = count;
            if (!positive(count)) a.zero_trip_label = new_label();
        } else if (!fortran66()) {
            a.zero_trip_label = new_label();
        }
        il::Var* v = c.variable;
        if (references_recorded()) fe2_record_references(v, 3);
        if (v->flags1 & scan::kVar1IntentIn) fe2_diagnose_entity_at(2042, v, c.line, c.column);
        if (v->flags2 & scan::kVar2NamedConstant) fe2_diagnose_entity_at(1503, v, c.line, c.column);
        v->flags3 |= scan::kVar3ActiveDo;
    }
    open_do_loop_descriptor(&c, &a.loop, kLoopCounted);
    a.loop->statement_count = s.statement_counter;
    if (c.variable) a.loop->linear_forms = control_linear_forms(c);
    open_loop(&c, a.loop);
    if (il::Var* step = entity_of(a.step); step && (step->flags3 & scan::kVar3BareIncrement)) {
        a.loop->step_variable = step;
        if (step == c.variable && options() && options()->source_dialect == 'F')
            a.loop->mark_word |= kIodStepIsVariable;
    }
    return 0;
}

// Closes the open loops down to the one of control; end is the closing
// statement. Nothing when control is not open.
void close_loops(const void* control, const void* end) {
    DoNesting& n = g_nesting;
    if (!control || n.depth < 2) return;
    int at = n.depth;
    while (at >= 2 && n.open[at] != control) --at;
    if (at < 2) return;  // the loop failed its check: nothing to close
    while (n.depth >= at) {
        void* record = n.open[n.depth];
        Iod* loop = n.open_loops[n.depth];
        if (loop) {
            loop->end_position = end;
            loop->statement_count = fe2_statement_state().statement_counter - loop->statement_count;
        }
        if (scan::record_kind(record) == scan::kDoControlKind) {
            auto* c = static_cast<scan::DoControl*>(record);
            il::Var* step = loop ? loop->step_variable : nullptr;
            bool shared = false;
            for (int i = 2; i < n.depth; ++i)
                if (n.open_loops[i] && n.open_loops[i]->step_variable == step) shared = true;
            if (step && !shared) step->flags3 &= ~scan::kVar3BareIncrement;
            if (il::Var* e = bare_entity(c->end)) e->flags3 &= ~scan::kVar3BareEndBound;
            if (c->variable) c->variable->flags3 &= ~scan::kVar3ActiveDo;
        }
        n.open[n.depth] = nullptr;
        n.open_loops[n.depth] = nullptr;
        --n.depth;
    }
}

}  // namespace

void fe2_do_statement() {
    Fe2StatementState& s = fe2_statement_state();
    auto* item = static_cast<scan::DoItem*>(s.current_statement);
    if (!item->control) return;
    auto* a = fe2_arena().make<AnalysedDo>(scan::kStatementItemKind);
    a->code = item->code;
    a->statement = item->statement;
    a->control = item->control;
    replace_current_statement(a);
    a->statement_counter = s.statement_counter;
    if (g_nesting.depth >= kLevels) {
        driver::report_fatal_error(101, kErrorNoCheck);
        return;
    }
    ++g_nesting.depth;
    open_counted_do(*a);
}

AnalysedDo* open_io_implied_do(const scan::ImpliedDoControl& implied) {
    Fe2StatementState& s = fe2_statement_state();
    const scan::ScopeEntry* e = implied.do_variable;
    il::Var* v = e ? entity_of(e->object) : nullptr;
    if (!v || !implied.start || !implied.end) return nullptr;
    auto* c = fe2_arena().make<scan::DoControl>(scan::kDoControlKind);
    c->column = static_cast<std::uint16_t>(implied.column);
    c->variable = v;
    c->start = implied.start;
    c->end = implied.end;
    c->increment = implied.step;
    c->line = implied.line;
    c->loop_top = new_label();
    c->body = new_label();
    c->continue_target = new_label();
    c->exit_target = new_label();
    auto* a = fe2_arena().make<AnalysedDo>(scan::kStatementItemKind);
    a->code = scan::code::kDo;
    a->statement = s.current_statement ? s.current_statement->statement : nullptr;
    a->control = c;
    a->marks = kDoImplied;
    a->statement_counter = s.statement_counter;
    if (g_nesting.depth >= kLevels) {
        driver::report_fatal_error(101, kErrorNoCheck);
        return nullptr;
    }
    ++g_nesting.depth;
    ++s.implied_do_depth;
    if (open_counted_do(*a)) {
        --s.implied_do_depth;
        return nullptr;
    }
    if (const il::Cnt* step = is_constant(a->step) ? static_cast<const il::Cnt*>(a->step) : nullptr;
        step && (step->type == 2 || step->type == 3) && front::integer_value(step) == 1)
        a->marks |= kDoUnitStep;
    if (options() && options()->source_dialect == 'F') {
        // The DO variable redefines the end or step of its own loop or of
        // an enclosing one.
        bool reported = false;
        auto redefines = [&](const scan::DoControl& loop, Iod* descriptor) {
            const bool step = bare_entity(loop.increment) == v;
            if (step && descriptor) descriptor->mark_word |= kIodStepIsVariable;
            if ((step || bare_entity(loop.end) == v) && !reported) {
                fe2_diagnose_entity_at(1031, v, c->line, c->column);
                reported = true;
            }
        };
        redefines(*c, a->loop);
        for (int d = 2; d < g_nesting.depth && d <= kLevels; ++d)
            if (scan::record_kind(g_nesting.open[d]) == scan::kDoControlKind)
                redefines(*static_cast<const scan::DoControl*>(g_nesting.open[d]), g_nesting.open_loops[d]);
    }
    return a;
}

int check_array_transfer_levels(const ArrayTransferNest& nest, DdoLevel* levels) {
    for (int l = 0; l < nest.depth; ++l) {
        const scan::ImpliedDoControl& implied = *nest.levels[l];
        il::Var* v = entity_of(implied.do_variable ? implied.do_variable->object : nullptr);
        if (!v) return 1;
        // A trial DO record: the level's control checked as a DO statement's.
        scan::DoControl c{};
        c.kind = scan::kDoControlKind;
        c.column = static_cast<std::uint16_t>(implied.column);
        c.variable = v;
        c.start = implied.start;
        c.end = implied.end;
        c.increment = implied.step;
        c.line = implied.line;
        AnalysedDo a{};
        a.control = &c;
        bool all_constant = false;
        if (check_do_control(a, &all_constant)) return 1;
        DdoLevel& out = levels[nest.depth - 1 - l];
        out.variable = v;
        out.start = a.start;
        out.end = a.end;
        out.step = a.step;
        if (all_constant) {
            const il::Cnt* count = nullptr;
            constant_trip_count(a, &count);
            out.trip_count = count;
        }
        if (references_recorded()) fe2_record_references(v, 3);
        if (options() && options()->source_dialect == 'F') {
            // The DO variable redefines the end or step of an enclosing loop.
            for (int d = 2; d <= g_nesting.depth && d <= kLevels; ++d) {
                if (scan::record_kind(g_nesting.open[d]) != scan::kDoControlKind) continue;
                const auto& loop = *static_cast<const scan::DoControl*>(g_nesting.open[d]);
                const bool step = bare_entity(loop.increment) == v;
                if (step && g_nesting.open_loops[d]) g_nesting.open_loops[d]->mark_word |= kIodStepIsVariable;
                if (step || bare_entity(loop.end) == v) {
                    fe2_diagnose_entity_at(1031, v, implied.line, implied.column);
                    break;
                }
            }
        }
    }
    return 0;
}

scan::LoopItem* close_io_implied_do(AnalysedDo& a) {
    Fe2StatementState& s = fe2_statement_state();
    auto* end = fe2_arena().make<scan::LoopItem>(scan::kStatementItemKind);
    end->code = scan::code::kContinue;
    end->statement = a.statement;
    end->control = a.control;
    a.end_position = a.statement;
    close_loops(a.control, a.statement);
    if (s.implied_do_depth > 1) --s.implied_do_depth;
    return end;
}

void fe2_do_while_statement() {
    Fe2StatementState& s = fe2_statement_state();
    auto* item = static_cast<scan::WhileItem*>(s.current_statement);
    auto* a = fe2_arena().make<AnalysedWhile>(scan::kStatementItemKind);
    a->code = item->code;
    a->statement = item->statement;
    a->condition = item->condition;
    a->control = item->control;
    replace_current_statement(a);
    const int loop_kind = item->code == scan::code::kDoWhile ? kLoopWhile : kLoopUntil;
    auto fail = [&]() {
        a->code = 0;
        if (a->control) a->control->flags |= kWhileFailed;
    };
    if (!a->condition) return fail();
    const void* value = nullptr;
    Dco* d = nullptr;
    if (analyse_token_list(a->condition, &value, &d) || !d) {
        // Without a message the statement stays, for FE3 to stop on its
        // missing condition rather than drop the loop.
        if (!s.analysis_deferred && driver::ctx().unit_level >= driver::kLevelSerious) fail();
        return;
    }
    if (references_recorded()) fe2_record_references(value, 1);
    if (check_operand_type_class(d, 2, 2301, line_of(a->condition), column_of(a->condition))) return fail();
    a->analysed_condition = value;
    a->condition_descriptor = d;
    if (g_nesting.depth >= kLevels) {
        driver::report_fatal_error(101, kErrorNoCheck);
        return;
    }
    ++g_nesting.depth;
    open_do_loop_descriptor(a->control, &a->loop, loop_kind);
    a->loop->statement_count = s.statement_counter;
    open_loop(a->control, a->loop);
}

void fe2_end_do_statement() {
    auto* item = static_cast<scan::LoopItem*>(fe2_statement_state().current_statement);
    close_loops(item->control, item->statement);
}

}  // namespace rzq::sema
