// The FE2 check of I/O statements: the control specifiers checked and
// arranged into a control table, the unit-level rules, the run-time entry
// noted for the unit, and the I/O list checked item by item and grouped
// into transfers (the statement's own and item-transfer statements).
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/convert.h"
#include "front/const/diagnostic_api.h"
#include "front/scan/declared_sizes.h"
#include "front/const/services.h"
#include "front/scan/specification_items.h"
#include "front/sema/control_statements.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/loop_records.h"
#include "front/sema/procedure_references.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

constexpr std::uint8_t kEndCode = 48, kSeparator = 21;
constexpr int kSpecifierSlots = 77;

const char* const kSpecifierNames[72] = {
    "",           "UNIT",        "UNIT",      "UNIT",      "IOSTAT",   "ERR",      "END",      "REC",
    "FMT",        "NML",         "NUM",       "ADVANCE",   "SIZE",     "EOR",      "KEY",      "KEYGE",
    "KEYGT",      "KEYID",       "UNDEFKEY",  "DUPKEY",    "CONTKEY",  "KEYACCESS", "BACK",    "STATUS",
    "DIRECT",     "RECL",        "BLANK",     "FILE",      "ACCESS",   "FORM",     "ACTION",   "POSITION",
    "DELIM",      "PAD",         "TOTALREC",  "KEYFIELD",  "FORMATTED", "UNFORMATTED", "OPENED", "NUMBER",
    "NAMED",      "NAME",        "SEQUENTIAL", "EXIST",    "NEXTREC",  "KEYED",    "WRITE",    "READ",
    "READWRITE",  "KEYLENGTH",   "KEYSTART",  "KEYEND",    "LASTKEY",  "LASTRECL", "NEXTKEY",  "NEWPAGE",
    "PASSWORD",   "ID",          "PRESENTATION", "TITLE",  "FOCUS",    "BLOCKSIZE", "CARRIAGECONTROL", "MODE",
    "",           "",            "",          "",          "",         "BINARY",   "FLEN",     "CONVERT",
};

const char* specifier_name(int code) { return code >= 0 && code <= 71 ? kSpecifierNames[code] : ""; }

bool branch_code(int c) { return c == 5 || c == 6 || c == 13 || c == 18 || c == 19 || (c >= 64 && c <= 68); }

// The type class of a specifier's value (check_operand_type_class), or 0.
int value_class(int c) {
    switch (c) {
    case 7: case 25: case 34: return 1;
    case 14: case 15: case 16: case 21: case 22: case 23: case 24: case 26: case 27: case 28: case 29:
    case 30: case 31: case 32: case 33: case 36: case 37: case 41: case 42: case 45: case 46: case 47:
    case 48: case 55: case 56: case 58: case 59: case 62: case 63: case 69: case 71:
        return 7;
    case 11: return 15;
    case 4: case 10: case 12: case 39: case 44: case 49: case 50: case 51: case 53: case 61: case 70:
        return 18;
    case 1: case 17: case 57: return 19;
    case 52: case 54: return 20;
    case 20: case 38: case 40: case 43: case 60: return 21;
    default: return 0;
    }
}

bool input_form(int code) {
    switch (code) {
    case 53: case 150: case 152: case 154: case 156: case 158: case 160: case 162: case 164: case 166:
    case 168:
        return true;
    default: return false;
    }
}

bool read_form(int code) {
    switch (code) {
    case 150: case 152: case 154: case 158: case 160: case 162: case 164: case 166: return true;
    default: return false;
    }
}

// Statement codes whose further transfers are item-transfer statements.
bool makes_transfer_statements(int code) {
    return code == 48 || code == 52 || code == 53 || code == 54 || (code >= 150 && code <= 167) ||
           (code >= 170 && code <= 177);
}

int entry_code(int code) {
    switch (code) {
    case 43: return 5;
    case 45: return 9;
    case 46: case 47: return 11;
    case 48: return 12;
    case 49: case 50: case 51: return 13;
    case 52: case 53: return 10;
    case 54: case 183: return 15;
    case 150: case 151: case 154: case 155: case 170: case 172: case 175: return 1;
    case 152: case 153: case 156: case 157: case 171: return 2;
    case 158: case 159: return 3;
    case 160: case 161: return 4;
    case 162: case 163: case 173: case 176: return 7;
    case 164: case 165: return 8;
    case 166: case 167: case 174: case 177: return 6;
    case 168: case 169: case 181: case 182: return 14;
    case 178: case 179: return 51;
    case 180: return 52;
    default: return 0;
    }
}

bool no_list_code(int code) {
    switch (code) {
    case 43: case 46: case 47: case 49: case 50: case 51: case 178: case 179: case 180: return true;
    default: return false;
    }
}

const scan::StatementNode* statement_position() {
    const scan::StatementItem* s = fe2_statement_state().current_statement;
    return s ? s->statement : nullptr;
}

void report_named(int number, const char* insert) {
    if (const scan::StatementNode* p = statement_position()) front::issue_diagnostic_at(number, insert, &p->position);
}

const driver::OptionBlock* options() { return fe2_options(); }
bool standard_check() {
    const driver::OptionBlock* o = options();
    return o && o->f95_standard_level == 4;
}
bool is_var(const void* x) { return scan::record_kind(x) == il::kind::kVar; }
const il::Var* var_of(const void* x) {
    if (is_var(x)) return static_cast<const il::Var*>(x);
    if (scan::record_kind(x) == kDsbKind) return static_cast<const Dsb*>(x)->entity;
    if (scan::record_kind(x) == kDseKind) return static_cast<const Dse*>(x)->component;
    return nullptr;
}
bool assumed_or_deferred(const il::Var* v) {
    const decl::ArraySpec* s = array_spec(v);
    return s && ((s->shape & decl::kShapeAssumedShape) || (s->shape2 & decl::kShapeDeferred));
}
using scan::is_dummy;
bool is_pointer(const il::Var* v) { return v && (v->flags2 & scan::kVar2Pointer); }

// A PURE unit defines only its own variables and dummies: 2543 for the
// variable the tokens begin with when it is another.
void check_pure_definition(const front::Dex* tokens) {
    const Fe2StatementState& s = fe2_statement_state();
    const il::Var* base = designator_base(tokens);
    if (base && s.unit && !defined_in_pure(*s.unit, *base))
        fe2_diagnose_entity_at(2543, base, tokens->operand_line, tokens->operand_column);
}

// The analysis of one specifier's token list.
int analyse_value(IoSpecifier& s) {
    auto* tokens = static_cast<front::Dex*>(const_cast<void*>(s.value));
    if (!tokens) return 1;
    const void* value = nullptr;
    Dco* d = nullptr;
    if (analyse_token_list(tokens, &value, &d)) return 1;
    s.value = value;
    s.descriptor = d;
    return 0;
}

bool constant_value(const void* x, std::int64_t* v) {
    return scan::record_kind(x) == il::kind::kCnt && decl::integer_constant_value(x, v);
}

int check_unit(IoStatement& st, IoSpecifier& s) {
    if (s.state == kUnitStateDefault) return 0;
    auto* tokens = static_cast<front::Dex*>(const_cast<void*>(s.value));
    if (analyse_value(s)) return 1;
    const int t = s.descriptor ? s.descriptor->type : operand_type(s.value);
    std::uint32_t& phase_flags = fe2_unit_state().fe2_message_gate;
    if (t != 17 && t != 19) {
        // An external unit is a scalar INTEGER.
        if (t < 1 || t > 4 || (s.descriptor && s.descriptor->shape)) {
            report_named(2319, "UNIT");
            return 1;
        }
        std::int64_t n = 0;
        if (constant_value(s.value, &n)) {
            s.state = kUnitStateNumber;
            if (t == 4) {
                il::Cnt* c = front::convert_constant(static_cast<const il::Cnt*>(s.value), 3, 0, constant_area(), nullptr, 0);
                if (!c) {
                    fe2_diagnose_entity(2327, nullptr);
                    return 1;
                }
                s.value = c;
            }
            if (n < 0 || n > 0x7fffffff) {
                fe2_diagnose_entity(2327, nullptr);
                return 1;
            }
        }
        return 0;
    }
    // An internal file.
    const int code = st.code;
    const bool write = code == 151 || code == 167;
    const bool read = code == 150 || code == 166;
    const il::Var* v = var_of(s.value);
    if (!v) {
        if (write) {
            report_named(2319, "UNIT");
            return 1;
        }
        if (read && standard_check()) fe2_diagnose_entity(3100, nullptr);
    } else if ((is_array_entity(v) && (v->flags2 & scan::kVar2NamedConstant)) || vector_subscripted(s.value)) {
        // A constant array or a vector-subscripted section is read only.
        if (write) {
            report_named(2319, "UNIT");
            return 1;
        }
        if (read && standard_check()) fe2_diagnose_entity(3100, nullptr);
    }
    if (t == 19 && is_array_entity(v)) {
        report_named(2319, "UNIT");
        return 1;
    }
    phase_flags |= phase::kInternalFile;
    s.state = kUnitStateInternal;
    if (references_recorded()) fe2_record_references(s.value, write || code == 163 ? 3 : 1);
    if (code == 162 || code == 163) {
        if (standard_check()) fe2_diagnose_entity(3201, nullptr);
        st.code = code == 162 ? 164 : 165;
    } else if (read) {
        st.code = 164;
    } else if (write) {
        st.code = 165;
    } else {
        report_named(2319, "UNIT");
        return 1;
    }
    // The WRITE defines its internal file.
    if (st.code == 165) {
        mark_defined_actual(tokens);
        check_pure_definition(tokens);
    }
    // An array of such an entity (an element or its substring is a scalar file).
    if (is_array_entity(v) && (is_pointer(v) || assumed_or_deferred(v)) && s.descriptor && s.descriptor->shape) {
        auto* d = fe2_arena().make<Ddo>(kDdoKind);
        d->descriptor = s.descriptor;
        d->form = is_pointer(v) ? kDdoPointer : kDdoAssumedShape;
        d->rank = static_cast<std::int16_t>(s.descriptor && s.descriptor->shape ? s.descriptor->shape->rank : 0);
        d->count = 1;
        d->item = is_var(s.value) ? make_entity_section_reference(const_cast<il::Var*>(v)) : s.value;
        s.value = d;
    }
    return 0;
}

int check_format(IoSpecifier& s) {
    if (s.form == kFormatListDirected) {
        fe2_unit_state().fe2_message_gate |= phase::kListDirected;
        return 0;
    }
    if (s.form != kFormatExpression) return 0;
    if (analyse_value(s)) return 1;
    const void* x = s.value;
    const int t = s.descriptor ? s.descriptor->type : operand_type(x);
    const il::Var* v = is_var(x) ? static_cast<const il::Var*>(x) : nullptr;
    if (v && t == 17) return 0;
    if (v && is_array_entity(v)) {
        // A derived-type array holds no format the run time can read.
        if (is_pointer(v) || assumed_or_deferred(v) || t == 18) {
            report_named(2319, "FMT");
            return 1;
        }
        s.form = kFormatArray;
        fe2_diagnose_entity(1040, nullptr);
        return 0;
    }
    if (v) {
        s.form = kFormatLabelVariable;
        if (t != 3 && t != 4) {
            report_named(2319, "FMT");
            return 1;
        }
        return 0;
    }
    if (t != 17 || (s.descriptor && s.descriptor->shape)) {
        report_named(2319, "FMT");
        return 1;
    }
    return 0;
}

// The specifiers whose variables the statement defines.
bool defining_specifier(const IoStatement& st, int c) {
    if (c == 4 || c == 10 || c == 12 || c == 20) return true;
    if (c == 2 && st.code == 52) return true;
    return st.code == 48 && c != 27 && c != 56 && c != 3 && !branch_code(c);
}

int check_specifier_value(IoStatement& st, IoSpecifier& s);

int check_specifier(IoStatement& st, IoSpecifier& s) {
    const int r = check_specifier_value(st, s);
    // A variable the statement stores into may change in the unit.
    if (r == 0 && defining_specifier(st, s.code) && is_var(s.value))
        static_cast<il::Var*>(const_cast<void*>(s.value))->flags1 |= kVar1DefinedIndirectly;
    if (r == 0 && references_recorded() && s.code != 3 && s.code != 9 && !branch_code(s.code) && s.value &&
        s.descriptor)
        fe2_record_references(s.value, defining_specifier(st, s.code) ? 3 : 1);
    return r;
}

int check_specifier_value(IoStatement& st, IoSpecifier& s) {
    std::uint32_t& phase_flags = fe2_unit_state().fe2_message_gate;
    const int c = s.code;
    if (branch_code(c)) {
        phase_flags |= phase::kBranchSpecifier;
        return 0;
    }
    switch (c) {
    case 3: return check_unit(st, s);
    case 8: return check_format(s);
    case 9:
        // A namelist READ defines every object of its group.
        if ((st.code == 162 || st.code == 164) && s.value && scan::record_kind(s.value) == il::kind::kNln) {
            for (const scan::NamelistMember* m = static_cast<const scan::NamelistGroup*>(s.value)->members; m;
                 m = m->next) {
                il::Var* v = m->item ? m->item->entity : nullptr;
                if (!v) continue;
                if (is_dummy(v) && (v->flags1 & scan::kVar1IntentIn)) fe2_diagnose_entity(2042, v);
                else v->flags1 |= kVar1Defined;
            }
        }
        if (references_recorded() && s.value) fe2_record_references(s.value, 1);
        return 0;
    case 35: return 0;
    default: break;
    }
    if (defining_specifier(st, c)) {
        // A named constant cannot take the value the statement stores.
        const auto* d = static_cast<const front::Dex*>(s.value);
        if (d && d->form == front::dex_form::kOperand && is_var(d->operand) &&
            (static_cast<const il::Var*>(d->operand)->flags2 & scan::kVar2NamedConstant)) {
            fe2_diagnose_entity_at(1503, d->operand, d->operand_line, d->operand_column);
            return 1;
        }
        mark_defined_actual(d);
    }
    if (c == 4 || c == 12) check_pure_definition(static_cast<const front::Dex*>(s.value));
    if (analyse_value(s)) return 1;
    const char* name = (s.flags & kSpecifierCond) ? "COND" : specifier_name(c);
    // An ENCODE or DECODE buffer may be an array.
    if (c == 2) {
        const int t = s.descriptor ? s.descriptor->type : 0;
        if (!var_of(s.value) || t == 1 || t == 18 || t == 19 || (t >= 20 && t <= 22)) {
            fe2_diagnose_entity(2329, nullptr);
            return 1;
        }
        return 0;
    }
    if (s.descriptor && s.descriptor->shape) {
        report_named(2319, name);
        return 1;
    }
    if (c == 11 && (st.code == 164 || st.code == 165)) fe2_diagnose_entity(1553, nullptr);
    int cls = value_class(c);
    if (c == 25 && st.code == 48) cls = 18;
    if (c == 60 && st.code == 46) cls = 2;
    if (c == 61 && st.code == 46) cls = 1;
    const int t = s.descriptor ? s.descriptor->type : 0;
    if (((c >= 14 && c <= 16) && st.code == 156) || (c == 14 && st.code == 45)) {
        if (!((t >= 1 && t <= 4) || t == 17)) {
            report_named(2319, name);
            return 1;
        }
    } else if (c == 1) {
        if (check_operand_type_class(s.descriptor, 19, 0, nullptr, 0)) {
            fe2_diagnose_entity(2328, nullptr);
            return 1;
        }
    } else if (cls && check_operand_type_class(s.descriptor, cls, 0, nullptr, 0)) {
        report_named(2319, name);
        return 1;
    }
    std::int64_t n = 0;
    if ((c == 7 || c == 25 || c == 34) && constant_value(s.value, &n) && n <= 0) {
        report_named(2319, name);
        return 1;
    }
    if (standard_check() && t == 4 &&
        (c == 4 || c == 10 || c == 12 || c == 17 || c == 35 || c == 39 || c == 44 || (c >= 49 && c <= 54) ||
         c == 57 || (c == 25 && st.code == 48)))
        report_named(3211, specifier_name(c));
    return 0;
}

IoSpecifier* copy_specifier(const scan::ControlSpecifier& f) {
    auto* s = fe2_arena().make<IoSpecifier>(kIoSpecifierKind);
    s->code = f.code;
    s->flags = f.flags;
    s->value = f.value;
    if (f.code == 3) s->state = f.asterisk ? kUnitStateDefault : kUnitStateNumber;
    if (f.code == 8) {
        switch (f.format_form) {
        case scan::kFormatFormList: s->form = kFormatListDirected; break;
        case scan::kFormatFormVariable: s->form = kFormatExpression; break;
        default: s->form = kFormatLabel; break;
        }
    }
    return s;
}

// ---- the list -----------------------------------------------------------------------------

bool may_alias(const il::Var* v) { return may_alias_variable(v); }

// The plain variables of the tokens from first up to and including last,
// with whether each stands in a defining position.
struct TokenVariable {
    const il::Var* var;
    bool defining;
};
void collect_variables(const front::Dex* first, const front::Dex* last, std::vector<TokenVariable>& out,
                       bool* code_refused, bool nested) {
    for (const front::Dex* t = first; t; t = t->next) {
        if (t->form == 0 && scan::record_kind(t->operand) == scan::kImpliedDoControlKind) {
            // An implied DO defines its variable and uses its parameters.
            const auto* c = static_cast<const scan::ImpliedDoControl*>(t->operand);
            if (c->do_variable)
                if (const il::Var* v = var_of(c->do_variable->object)) out.push_back({v, true});
            for (const front::Dex* p : {c->start, c->end, c->step})
                if (p) collect_variables(p, nullptr, out, code_refused, true);
        } else if (t->form == 0) {
            if (const il::Var* v = var_of(t->operand))
                out.push_back({v, !nested && t->op == kSeparator});
        } else {
            const auto* head = static_cast<const front::Dex*>(t->operand);
            if (head && (head->op == 28 || head->op == 60)) *code_refused = true;
            // The first variable of a designator is the object itself.
            const bool defining = t->form == 1 || t->form == 2 || t->form == 4;
            const std::size_t before = out.size();
            collect_variables(head, nullptr, out, code_refused, true);
            if (defining && out.size() > before) out[before].defining = true;
        }
        if (t == last) break;
    }
}

bool items_independent(const IoStatement& st, const front::Dex* group_start, const front::Dex* item_first,
                       const front::Dex* item_last) {
    const int code = st.code;
    if (code == 54 || code == 168 || code == 169 || code == 181 || code == 182 || !makes_transfer_statements(code))
        return true;
    std::vector<TokenVariable> item;
    bool refused = false;
    collect_variables(item_first, item_last, item, &refused, false);
    if (item_first == group_start) {
        std::uint32_t& phase_flags = fe2_unit_state().fe2_message_gate;
        if (phase_flags & phase::kBranchSpecifier) {
            phase_flags &= ~phase::kBranchSpecifier;
            return false;
        }
        if (read_form(code)) {
            for (const TokenVariable& v : item)
                if (may_alias(v.var)) return false;
        }
        return true;
    }
    if (managed_target() || run_time_checks_on(options())) return false;
    if (!read_form(code)) {
        // The variable of an implied DO of the group, set after the call,
        // must not be used by the new item.
        for (const front::Dex* t = group_start; t && t != item_first; t = t->next) {
            if (t->form != 0 || scan::record_kind(t->operand) != scan::kImpliedDoControlKind) continue;
            const auto* c = static_cast<const scan::ImpliedDoControl*>(t->operand);
            const il::Var* v = c->do_variable ? var_of(c->do_variable->object) : nullptr;
            for (const TokenVariable& x : item)
                if (x.var == v || may_alias(x.var)) return false;
        }
        return true;
    }
    if (refused) return false;
    std::vector<TokenVariable> group;
    bool group_refused = false;
    for (const front::Dex* t = group_start; t && t != item_first; t = t->next)
        collect_variables(t, t, group, &group_refused, false);
    for (const TokenVariable& v : item) {
        if (may_alias(v.var)) return false;
        for (const TokenVariable& g : group)
            if (g.var == v.var && (g.defining || v.defining)) return false;
    }
    for (const TokenVariable& g : group)
        if (may_alias(g.var)) return false;
    return true;
}

struct Grouping {
    int state = 3;                      // 1 a DIO, 2 an empty transfer statement, 3 the statement's own, 4 a DDO,
                                        // 5 after an implied DO's DO or END node
    il::Record* last = nullptr;
    IoStatement* tail = nullptr;        // the last transfer statement (the I/O statement itself at first)
    const front::Dex* group_start = nullptr;
    bool started = false;
    std::vector<il::Oud*> pending_labels;   // labels that begin before the next inserted statement
};

// Inserts a statement of the rewritten list after the current one; the
// labels waiting for the next statement begin before it.
void insert_statement(Grouping& g, scan::StatementItem* n) {
    insert_after_current_statement(n);
    for (il::Oud* l : g.pending_labels)
        if (!l->first_statement) l->first_statement = n;
    g.pending_labels.clear();
}

void link_record(Grouping& g, IoStatement& st, il::Record* r) {
    switch (g.state) {
    case 1: static_cast<Dio*>(static_cast<void*>(g.last))->next = r; break;
    case 2: g.tail->first_item = r; break;
    case 3: st.control->first_item = r; break;
    case 4: static_cast<Ddo*>(static_cast<void*>(g.last))->next = r; break;
    default: break;
    }
}

IoStatement* new_transfer_statement(const IoStatement& st) {
    auto* t = fe2_arena().make<IoStatement>(scan::kStatementItemKind);
    t->code = st.code;
    t->statement = st.statement;
    t->routine = st.routine;
    return t;
}

void append_item_record(Grouping& g, IoStatement& st, il::Record* r, int new_state, const front::Dex* item_first,
                        const front::Dex* item_last) {
    const bool first_of_list = !g.started;
    g.started = true;
    if (first_of_list) g.group_start = item_first;
    if (g.state == 5) {
        // The first item after an implied DO's DO or END node.
        IoStatement* t = new_transfer_statement(st);
        insert_statement(g, t);
        g.tail = t;
        g.state = 2;
        g.group_start = item_first;
    }
    if (g.state == 2 || items_independent(st, g.group_start, item_first, item_last)) {
        link_record(g, st, r);
    } else {
        IoStatement* t = new_transfer_statement(st);
        insert_statement(g, t);
        g.tail = t;
        t->first_item = r;
        g.group_start = item_first;
    }
    g.state = new_state;
    g.last = r;
}

void set_last_flag(il::Record* r, int state) {
    if (!r) return;
    if (state == 4) static_cast<Ddo*>(static_cast<void*>(r))->flags |= kItemLast;
    else static_cast<Dio*>(static_cast<void*>(r))->flags |= kItemLast;
}

// The items before an implied DO's DO or END node end their transfer
// statement; the next item starts a new one.
void end_transfer_group(Grouping& g) {
    g.last = nullptr;
    g.state = 5;
}

// An implied DO opened as a loop: its DO node, which its head label
// begins; its body begins at the next statement.
void open_implied_do_loop(Grouping& g, AnalysedDo* a) {
    end_transfer_group(g);
    insert_statement(g, a);
    a->control->loop_top->first_statement = a;
    g.pending_labels.push_back(a->control->body);
}

// Closes the innermost open implied DO with its END node, where its
// continue label begins; its exit label begins at the next statement.
// False when none is open.
bool close_implied_do(Grouping& g, std::vector<AnalysedDo*>& loops) {
    if (loops.empty()) return false;
    end_transfer_group(g);
    scan::DoControl* c = loops.back()->control;
    scan::LoopItem* end = close_io_implied_do(*loops.back());
    insert_statement(g, end);
    c->continue_target->first_statement = end;
    g.pending_labels.push_back(c->exit_target);
    loops.pop_back();
    return true;
}

// A list that ends with an implied DO's loop ends with an empty item
// record of the last-item flag, in a transfer statement of its own.
void end_of_statement_transfer(Grouping& g, IoStatement& st) {
    if (!makes_transfer_statements(st.code)) return;
    auto* io = fe2_arena().make<Dio>(kDioKind);
    io->flags = kItemLast;
    IoStatement* t = new_transfer_statement(st);
    t->first_item = reinterpret_cast<il::Record*>(io);
    insert_statement(g, t);
    g.tail = t;
    g.last = t->first_item;
    g.state = 1;
}

int check_list_item(IoStatement& st, Grouping& g, front::Dex* token);
int array_transfer_item(IoStatement& st, Grouping& g, front::Dex* open, const ArrayTransferNest& nest);

bool has_pointer_component(const scan::DerivedTypeDef* t, int depth) {
    if (!t || depth > 32) return false;
    for (const il::Var* c = t->first_component; c; c = static_cast<const il::Var*>(static_cast<const void*>(c->link))) {
        if (scan::record_kind(c) != il::kind::kVar) continue;
        if (c->flags2 & scan::kVar2Pointer) {
            if (c->type != 18) return true;
            continue;
        }
        if (c->type == 18) {
            const scan::Attributes* a = scan::attributes_of(c);
            if (a && has_pointer_component(static_cast<const scan::DerivedTypeDef*>(a->derived_type), depth + 1))
                return true;
        }
    }
    return false;
}

// A typeless constant cannot be transferred (1601).
int check_item_constant(const void* value, const Dco* d) {
    const int t = d ? d->type : operand_type(value);
    if (scan::record_kind(value) == il::kind::kCnt && t >= 20 && t <= 22) {
        fe2_diagnose_entity(1601, nullptr);
        return 1;
    }
    return 0;
}

// 1 when the item's check stops the list.
int check_item(IoStatement& st, const front::Dex* token, const void* value, Dco* d) {
    const int t = d ? d->type : operand_type(value);
    if (managed_target()) {
        const il::Var* v = var_of(value);
        if (t == 18) report_named(9999, "Struct type of input/output list");
        else if (d && d->shape && (!is_var(value) || is_pointer(v))) report_named(9999, "Array of input/output list");
        else if (v && may_alias(v) && !is_dummy(v))
            report_named(9999, "COMMON or EQUIVALENCE variable in input/output list");
    }
    if (t == 18) {
        const auto* type = static_cast<const scan::DerivedTypeDef*>(expression_derived_type(value));
        const scan::LineRecord* line = token->operand_line;
        if (type && (type->type_flags & scan::kTypeFlagPointerComponent)) {
            fe2_diagnose_entity_at(2396, nullptr, line, token->operand_column);
            return 1;
        }
        if (type && (type->type_flags & scan::kTypeFlagAllocatableComponent)) {
            fe2_diagnose_entity_at(2160, nullptr, line, token->operand_column);
            return 1;
        }
        if (has_pointer_component(type, 0)) {
            fe2_diagnose_entity_at(2399, nullptr, line, token->operand_column);
            return 1;
        }
    }
    if (t == 19 && (fe2_unit_state().fe2_message_gate & phase::kListDirected)) {
        fe2_diagnose_entity(2326, nullptr);
        return 1;
    }
    (void)st;
    return 0;
}

void mark_io_list_variables(const IoStatement& st, const front::Dex* first) {
    const bool input = input_form(st.code);
    for (const front::Dex* t = first; t; t = t->next) {
        il::Var* v = nullptr;
        if (t->form == 0 && is_var(t->operand)) v = static_cast<il::Var*>(t->operand);
        else if (t->form != 0) {
            const auto* head = static_cast<const front::Dex*>(t->operand);
            const front::Dex* inner = head ? head->next : nullptr;
            if (head && is_var(head->operand)) v = static_cast<il::Var*>(head->operand);
            else if (inner && inner->form == 0 && is_var(inner->operand)) v = nullptr;
        }
        if (v) {
            v->flags1 |= kVar1Used;
            if (input) v->flags1 |= kVar1DefinedIndirectly;
            if (input && (v->flags1 & scan::kVar1IntentIn) && is_dummy(v) && !defined_through_pointer(t, false))
                fe2_diagnose_entity_at(2042, v, t->operand_line, t->operand_column);
            if (input && (v->flags2 & scan::kVar2NamedConstant))
                fe2_diagnose_entity_at(1503, v, t->operand_line, t->operand_column);
            if (st.code == 164 && !defined_through_pointer(t, false)) check_pure_definition(t);
        }
        if (t->op == kEndCode) break;
    }
}

}  // namespace

int fe2_arrange_io_specifiers(IoStatement& st, const scan::ControlRecord* control) {
    std::uint32_t& phase_flags = fe2_unit_state().fe2_message_gate;
    phase_flags &= ~(phase::kBranchSpecifier | phase::kListDirected);
    IoSpecifier* slots[kSpecifierSlots] = {};
    auto* dct = fe2_arena().make<Dct>(kDctKind);
    if (!control) {
        st.control = dct;
        dct->flags |= no_list_code(st.code) ? kDctNoList : 0;
        return 0;
    }
    IoSpecifier* unit = control->unit ? copy_specifier(*control->unit) : nullptr;
    IoSpecifier* format = control->format ? copy_specifier(*control->format) : nullptr;
    // A READ whose one control item is a CHARACTER value is a formatted READ.
    if (st.code == 152 && control->count == 1 && unit && unit->state != kUnitStateDefault && !st.list &&
        unit->value) {
        phase_flags |= phase::kTrialAnalysis;
        const void* value = nullptr;
        Dco* d = nullptr;
        const int failed = analyse_token_list(static_cast<front::Dex*>(const_cast<void*>(unit->value)), &value, &d);
        phase_flags &= ~phase::kTrialAnalysis;
        if (failed) return 1;
        if (d && d->type == 17) {
            format = unit;
            unit = nullptr;
            format->code = 8;
            format->form = kFormatExpression;
            format->state = 0;
            st.code = 150;
        }
    }
    const scan::ControlSpecifier* fixed[3] = {control->err, control->end, control->iostat};
    for (IoSpecifier* s : {unit, format}) {
        if (!s) continue;
        slots[5 + s->code] = s;
        check_specifier(st, *s);
    }
    for (const scan::ControlSpecifier* f : fixed) {
        if (!f) continue;
        IoSpecifier* s = copy_specifier(*f);
        slots[5 + s->code] = s;
        if (s->code == 5 || s->code == 6) dct->flags |= kDctBranch;
        check_specifier(st, *s);
    }
    for (const scan::ControlSpecifier* f = control->others; f; f = f->next) {
        IoSpecifier* s = copy_specifier(*f);
        if (s->code > 71) continue;
        slots[5 + s->code] = s;
        if (s->code == 13 || s->code == 18 || s->code == 19) dct->flags |= kDctBranch;
        if (s->code >= 14 && s->code <= 21) dct->flags |= kDctKeyed;
        check_specifier(st, *s);
    }
    const int highest = control->others ? 71 : 8;
    IoSpecifier* last = nullptr;
    int top = highest;
    for (; top >= 1; --top)
        if (slots[5 + top]) break;
    if (top >= 1) {
        last = slots[5 + top];
        int lower = top - 1;
        while (lower >= 1 && !slots[5 + lower]) --lower;
        if (lower >= 1) {
            const int c = st.code;
            if ((c == 46 || c == 48) && top == 56 && lower >= 35) last = slots[5 + lower];
            else if (c >= 154 && c <= 157 && top == 14 && lower == 10) last = slots[5 + lower];
            else if (!(c == 46 || c == 48) && !(c >= 154 && c <= 157) && top == 57 && lower > 6)
                last = slots[5 + lower];
        }
    }
    IoSpecifier* chain_tail = nullptr;
    for (int c = 1; c <= top; ++c) {
        IoSpecifier* s = slots[5 + c];
        if (!s) continue;
        if (chain_tail) chain_tail->next = s;
        else dct->first_specifier = s;
        chain_tail = s;
    }
    if (chain_tail) chain_tail->next = nullptr;
    if (no_list_code(st.code)) dct->flags |= kDctNoList;
    dct->last_significant = last;
    dct->positional_count = static_cast<std::int16_t>(control->count);
    if (st.code == 181 || st.code == 182) dct->flags2 |= kDctIdForm;
    st.control = dct;
    return 0;
}

bool fe2_check_io_list(IoStatement& st) {
    Fe2StatementState& s = fe2_statement_state();
    std::uint32_t& phase_flags = fe2_unit_state().fe2_message_gate;
    phase_flags |= phase::kInIoList;
    mark_io_list_variables(st, st.list);
    Grouping g;
    g.tail = &st;
    // Under run-time checks every item goes to item-transfer statements: the
    // first item (or the first after an implied DO's node) makes one.
    if ((managed_target() || run_time_checks_on(options())) && makes_transfer_statements(st.code) && st.code != 54)
        g.state = 5;
    // The implied DOs open as loops; those a failed check leaves open are
    // closed without END nodes.
    std::vector<AnalysedDo*> loops;
    struct CloseOpen {
        std::vector<AnalysedDo*>& loops;
        ~CloseOpen() {
            if (!loops.empty()) close_io_implied_do(*loops.front());
        }
    } close_open{loops};
    front::Dex* token = st.list;
    while (token) {
        if (token->op == kSeparator && token->form == 0 && !token->operand) {
            token = token->next;
            continue;
        }
        if (token->form == front::dex_form::kImpliedDo) {
            s.analysis_deferred = true;
            return false;
        }
        if (token->op == scan::kIoImpliedDoOpen && token->form == 0 &&
            scan::record_kind(token->operand) == scan::kImpliedDoControlKind) {
            if (loops.empty() && check_io_implied_do_variables(token)) return false;
            ArrayTransferNest nest;
            if (implied_do_as_array_transfer(st.code, token, nest)) {
                if (array_transfer_item(st, g, token, nest)) return false;
                token = nest.last->next;
                continue;
            }
            AnalysedDo* a = open_io_implied_do(*static_cast<const scan::ImpliedDoControl*>(token->operand));
            if (!a) return false;
            open_implied_do_loop(g, a);
            loops.push_back(a);
            token = token->next;
            continue;
        }
        if (token->form == 0 && !token->operand && (token->op == scan::kIoImpliedDoClose || token->op == kEndCode)) {
            // A closing node: its operator is what follows the implied DO.
            if (token->op == kEndCode) break;
            if (!close_implied_do(g, loops)) return false;
            token = token->next;
            continue;
        }
        // An item closing an implied DO ends at the closing mark.
        front::Dex* closing = nullptr;
        for (front::Dex* t = token; t; t = t->next) {
            if (t->op == scan::kIoImpliedDoClose) closing = t;
            if (t->op == scan::kIoImpliedDoClose || t->op == kSeparator || t->op == kEndCode) break;
        }
        if (closing) closing->op = kEndCode;
        const int item_result = check_list_item(st, g, token);
        if (closing) closing->op = scan::kIoImpliedDoClose;
        if (item_result < 0) return false;
        front::Dex* end = s.current_token;
        if (closing && end == closing) {
            if (!close_implied_do(g, loops)) return false;
            token = end->next;
            continue;
        }
        if (item_result == 0 || !end || end->op != kSeparator || !end->next) break;
        token = end->next;
    }
    if (g.state == 5 && g.started) end_of_statement_transfer(g, st);
    if (g.last && g.state != 5) set_last_flag(g.last, g.state);
    // Labels still waiting begin at the statement that followed the I/O statement.
    for (il::Oud* l : g.pending_labels)
        if (!l->first_statement) l->first_statement = s.current_statement->next;
    return true;
}

namespace {

// One item of the list from token: analysed, checked and appended to the
// transfers; -1 when the check stops the list, 1 when more may follow.
int check_list_item(IoStatement& st, Grouping& g, front::Dex* token) {
    Fe2StatementState& s = fe2_statement_state();
    {
        front::Dex* first = token;
        s.current_token = token;
        prescan_expression_tokens(token);
        s.chain_head = s.chain_tail = nullptr;
        s.expression_flags = 0;
        const void* value = nullptr;
        const void* root = nullptr;
        Dco* d = nullptr;
        if (analyse_expression(&value, &root, &d)) return -1;
        if (!d) d = descriptor_of(root);
        front::Dex* end = s.current_token;
        if (check_item_constant(root, d)) return -1;
        if (references_recorded()) fe2_record_references(root, input_form(st.code) ? 3 : 1);
        if (check_item(st, first, root, d)) return -1;
        il::Record* record = nullptr;
        int new_state = 1;
        const il::Var* v = var_of(root);
        if (is_var(root) && is_array_entity(v) && (is_pointer(v) || assumed_or_deferred(v))) {
            auto* o = fe2_arena().make<Ddo>(kDdoKind);
            o->descriptor = d;
            o->form = is_pointer(v) ? kDdoPointer : kDdoAssumedShape;
            const decl::ArraySpec* spec = array_spec(v);
            o->rank = static_cast<std::int16_t>(spec ? spec->rank : 0);
            o->count = 1;
            o->item = make_entity_section_reference(const_cast<il::Var*>(v));
            record = reinterpret_cast<il::Record*>(o);
            new_state = 4;
        } else {
            auto* io = fe2_arena().make<Dio>(kDioKind);
            io->item = root;
            io->descriptor = d;
            record = reinterpret_cast<il::Record*>(io);
        }
        append_item_record(g, st, record, new_state, first, end);
        s.current_token = end;
        return 1;
    }
}

// An implied-DO nest as one array item (a DDO of form 1): its levels'
// parameters and its items analysed, each item with the terms of its
// subscripts; 1 when the check stops the list.
int array_transfer_item(IoStatement& st, Grouping& g, front::Dex* open, const ArrayTransferNest& nest) {
    Fe2StatementState& s = fe2_statement_state();
    auto* o = fe2_arena().make<Ddo>(kDdoKind);
    o->form = kDdoNest;
    o->rank = static_cast<std::int16_t>(nest.depth);
    o->count = static_cast<std::int16_t>(nest.count);
    o->levels = static_cast<DdoLevel*>(fe2_arena().raw(sizeof(DdoLevel) * static_cast<std::size_t>(nest.depth)));
    o->items = static_cast<const void**>(fe2_arena().raw(sizeof(void*) * static_cast<std::size_t>(nest.count)));
    o->terms = static_cast<Dsu**>(fe2_arena().raw(sizeof(Dsu*) * static_cast<std::size_t>(nest.count)));
    for (int l = 0; l < nest.depth; ++l) o->levels[l] = DdoLevel{};
    if (check_array_transfer_levels(nest, o->levels)) return 1;
    for (int k = 0; k < nest.count; ++k) {
        front::Dex* t = nest.items[k];
        const std::uint8_t op = t->op;
        t->op = kEndCode;
        s.current_token = t;
        prescan_expression_tokens(t);
        s.chain_head = s.chain_tail = nullptr;
        s.expression_flags = 0;
        const void* value = nullptr;
        const void* root = nullptr;
        Dco* d = nullptr;
        const int failed = analyse_expression(&value, &root, &d);
        t->op = op;
        if (failed) return 1;
        if (!d) d = descriptor_of(root);
        const auto* ref = static_cast<const Dsb*>(root);
        if (scan::record_kind(root) != kDsbKind || !ref->subscripts || (ref->flags_b & kDsbSection) || !d ||
            d->shape) {
            driver::report_fatal_error(101, kErrorArrayTransferItem);
            return 1;
        }
        if (references_recorded()) fe2_record_references(root, input_form(st.code) ? 3 : 1);
        if (check_item(st, t, root, d)) return 1;
        o->items[k] = root;
        o->terms[k] = linear_do_terms(t, nest);
        if (!o->terms[k]) {
            driver::report_fatal_error(101, kErrorArrayTransferItem);
            return 1;
        }
        if (k == 0) {
            o->item = root;
            o->descriptor = d;
        }
    }
    append_item_record(g, st, reinterpret_cast<il::Record*>(o), 4, open, nest.last);
    s.current_token = nest.last;
    return 0;
}

}  // namespace

void fe2_io_statement() {
    Fe2StatementState& s = fe2_statement_state();
    std::uint32_t& phase_flags = fe2_unit_state().fe2_message_gate;
    auto* item = static_cast<scan::IoItem*>(s.current_statement);
    phase_flags &= ~phase::kInternalFile;
    s.implied_do_depth = 1;
    auto* st = fe2_arena().make<IoStatement>(scan::kStatementItemKind);
    st->code = item->code;
    st->statement = item->statement;
    st->list = item->list;
    replace_current_statement(st);
    // A specifier or an item whose analysis was deferred leaves the statement
    // marked for FE3 to stop on.
    struct MarkDeferred {
        IoStatement& st;
        ~MarkDeferred() {
            if (fe2_statement_state().analysis_deferred) st.unanalysed = true;
        }
    } mark_deferred{*st};
    const int stopped = fe2_arrange_io_specifiers(*st, item->control);
    if (managed_target() && (st->code == 164 || st->code == 165))
        report_named(9999, "Internal file input/output statement");
    il::Pud* unit = s.unit;
    if (scan::pure_scope(unit) && st->code != 164 && st->code != 165) fe2_diagnose_entity(1086, nullptr);
    int entry = entry_code(st->code);
    if (phase_flags & phase::kInternalFile) entry = 8;
    if (entry == 8) {
        // The compile unit's internal-file mark is FE3's to read from the code.
    }
    if ((phase_flags & phase::kDebugBlocks) && !run_time_checks_on(options())) {
        s.noted_routine = nullptr;
    } else {
        if (unit && unit->info) unit->info->flags |= scan::kInfoHasIo;
        s.noted_routine = entry ? front::note_service_routine(entry, 3) : nullptr;
    }
    st->routine = s.noted_routine;
    // A specifier or list check that stopped marks the statement: its
    // message (if it gave one) ends the compile before FE3, which otherwise
    // stops on the mark rather than lower a statement with items missing.
    if (stopped || !st->control) {
        st->unanalysed = true;
        return;
    }
    if (st->control->flags & kDctNoList) return;
    if (!st->list) {
        st->control->flags |= kDctNoList;
        return;
    }
    Fe2UnitState& u = fe2_unit_state();
    const std::int16_t depth = u.construct_depth;
    if (!fe2_check_io_list(*st)) st->unanalysed = true;
    u.construct_depth = depth;
    phase_flags &= ~phase::kInIoList;
}

bool may_alias_variable(const il::Var* v) {
    if (!v) return false;
    return (v->flags1 & scan::kVar1InCommon) || (v->flags2 & scan::kVar2CommonMember) || v->common_block ||
           (v->fe_flag_byte & 0x1) || v->storage_class == scan::kStorageDummy || (v->flags1 & scan::kVar1Dummy);
}

}  // namespace rzq::sema
