// Optimization-control lines in FE2: each item checked against the scope
// it applies in and its operands checked, making the OCL records (with
// their OCO operands) the optimizer reads.
#include <cstring>
#include <initializer_list>

#include "front/const/constant_nodes.h"
#include "front/const/services.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/sema/ocl.h"
#include "front/sema/value_descriptors.h"

namespace rzq::sema {

namespace {

// Phase flag: inside a statement region.
inline constexpr std::uint32_t kPhaseOclRegion = 1u << 16;

struct OclState {
    scan::Ocl* first;
    scan::Ocl* last;
    scan::Ocl* region;           // the statement region's record
    scan::PendingOcl* region_line;   // the line that opened the region
    OclKeptList* kept;
};
OclState g_ocl;

// The scopes a specifier is allowed in: bit 0 unit, 1 loop, 2 statement, 3 array statement.
struct ScopeRule {
    std::uint8_t scopes;
    std::initializer_list<std::pair<int, int>> codes;   // ranges
};

const ScopeRule kRules[] = {
    {0xB, {{1, 6}, {11, 30}, {32, 33}, {35, 35}, {39, 39}, {41, 41}, {43, 43}, {46, 51}, {67, 67}, {69, 70},
           {74, 81}, {84, 84}, {92, 94}, {97, 99}, {104, 113}, {119, 121}, {128, 140}, {143, 160}, {163, 169},
           {171, 180}, {183, 184}, {190, 191}, {195, 203}}},
    {0x1, {{38, 38}, {59, 64}, {71, 73}, {88, 88}, {91, 91}, {214, 214}}},
    {0x3, {{7, 8}, {31, 31}, {40, 40}, {42, 42}, {44, 45}, {82, 83}, {189, 189}, {193, 194}}},
    {0x6, {{52, 56}, {58, 58}, {65, 66}, {216, 216}}},
    {0xF, {{103, 103}, {114, 118}, {161, 162}}},
    {0xE, {{36, 37}, {185, 188}, {209, 209}}},
    {0xC, {{10, 10}, {34, 34}, {90, 90}, {95, 96}}},
    {0x2, {{57, 57}, {68, 68}, {192, 192}}},
    {0xA, {{89, 89}, {181, 182}}},
    {0x4, {{9, 9}}},
    {0x8, {{213, 213}}},
};

bool exempt_from_scope(int code) { return code == 240 || code == 241 || code == 242 || code == 245; }

bool is_var(const void* x) { return scan::record_kind(x) == il::kind::kVar; }

bool integer_constant(const void* x) {
    return scan::record_kind(x) == il::kind::kCnt && static_cast<const il::Cnt*>(x)->type >= front::kInteger1 &&
           static_cast<const il::Cnt*>(x)->type <= front::kInteger8;
}

// A scalar named constant's value; the operand itself otherwise.
const void* operand_value(const void* x) {
    if (!is_var(x)) return x;
    const auto* v = static_cast<const il::Var*>(x);
    if (!(v->flags2 & scan::kVar2NamedConstant) || is_array_entity(v)) return nullptr;
    const scan::Attributes* d = scan::attributes_of(v);
    return d && d->value ? d->value->value : nullptr;
}

// The allowed ranges of the integer-valued specifiers; false outside.
bool value_in_range(int code, int position, std::int64_t v) {
    switch (code) {
    case 2: return v >= 0;
    case 3: case 22: case 191: return v >= 1 && v <= 255;
    case 9: case 95: case 96: case 10: return v >= 0 && v <= 100;
    case 29: case 111:
        if (v < 0) return false;
        if (position == 2) return v <= 32767;
        if (position == 3) return v < 256;
        return true;
    case 108: return v >= 0 && v <= 256;
    case 174: case 183: case 184: case 194: case 195: return v >= 1;
    case 196: return v >= 1 && v <= 3;
    case 197: case 198: return v >= 1 && v <= 100;
    default: return true;
    }
}

bool integer_valued(int code) {
    switch (code) {
    case 2: case 3: case 9: case 10: case 22: case 29: case 95: case 96: case 108: case 111: case 174: case 183:
    case 184: case 191: case 194: case 195: case 196: case 197: case 198:
        return true;
    default: return false;
    }
}

bool entity_list(int code) {
    switch (code) {
    case 1: case 7: case 67: case 83: case 84: case 94: case 171: case 180: return true;
    default: return false;
    }
}

// "FULL", or "F", with the letters folded.
bool full_text(const void* x) {
    if (scan::record_kind(x) != il::kind::kCnt || static_cast<const il::Cnt*>(x)->type != front::kCharacter) return false;
    const auto* c = static_cast<const il::Cnt*>(x);
    char text[5] = {};
    const std::uint32_t n = c->char_length();
    if (n != 1 && n != 4) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        const char ch = c->char_text()[i];
        text[i] = (ch == 'f' || ch == 'l' || ch == 'u') ? static_cast<char>(ch - 32) : ch;
    }
    return std::strcmp(text, n == 1 ? "F" : "FULL") == 0;
}

il::Cnt* as_integer4(const void* x) {
    const auto* c = static_cast<const il::Cnt*>(x);
    const std::int64_t v = front::integer_value(c);
    if (v < INT32_MIN || v > INT32_MAX) return nullptr;
    if (c->type == front::kInteger4) return const_cast<il::Cnt*>(c);
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(v), 0};
    return front::make_constant(front::kInteger4, 0, w);
}

// At the item's line, and column when it has one.
void report(const scan::OclItem* item) {
    if (item->line && !item->column) fe2_diagnose_at_line(1202, item->line);
    else fe2_diagnose_entity_at(1202, nullptr, item->line, item->column);
}

// The source number of a label of the user's program: the label of the
// statement it starts; 0 for a label no source statement carries.
std::uint32_t source_label_number(const il::Oud* label) {
    if (!label || !label->first_statement) return 0;
    const auto* first = static_cast<const scan::StatementItem*>(label->first_statement);
    return first->statement ? first->statement->label : 0;
}

// The statement's branch labels for codes 9 (logical IF) and 10 (arithmetic IF).
int branch_labels(int code, il::Oud* labels[3]) {
    const scan::StatementItem* s = fe2_statement_state().current_statement;
    if (!s) return 0;
    if (code == 9 && s->code == scan::code::kLogicalIf) {
        labels[0] = static_cast<const scan::LogicalIfItem*>(s)->true_target;
        return 1;
    }
    if (code == 10 && s->code == scan::code::kArithmeticIf) {
        for (int i = 0; i < 3; ++i) labels[i] = static_cast<const scan::ArithmeticIfItem*>(s)->targets[i];
        return 3;
    }
    return 0;
}

}  // namespace

void note_ocl_operand_list(int scope, scan::Ocl* record, std::uint32_t context, int region_mode,
                           const scan::LineRecord* line, int column) {
    auto* k = fe2_arena().make<OclKeptList>(kOclKeptListKind);
    k->scope_flags = scope == 0 ? kKeptUnitScope : scope == 1 ? kKeptLoopScope : kKeptOtherScope;
    if (region_mode == 1) k->scope_flags |= kKeptRegionMode;
    k->record = record;
    k->unit = fe2_statement_state().unit;
    k->open_do = fe2_statement_state().open_do_record;
    k->context = context;
    k->line = line;
    k->column = static_cast<std::uint16_t>(column);
    k->next = g_ocl.kept;
    g_ocl.kept = k;
}

OclKeptList* ocl_kept_lists() { return g_ocl.kept; }

bool ocl_allowed_in_scope(int code, int scope) {
    if (scope < 0 || scope > 3) return false;
    for (const ScopeRule& r : kRules)
        for (const auto& [low, high] : r.codes)
            if (code >= low && code <= high) return (r.scopes >> scope) & 1;
    return false;
}

int check_ocl_items(scan::OclItem* item, int scope, std::uint32_t context, int region_mode) {
    if (!exempt_from_scope(item->code) && region_mode != 1 && !ocl_allowed_in_scope(item->code, scope)) {
        report(item);
        return 1;
    }
    auto* r = fe2_arena().make<scan::Ocl>(scan::kOclKind);
    r->code = item->code;
    r->second_code = item->second_code;
    if (item->flags & scan::kOclItemCopied) r->flags |= scan::kOclFromCopied;
    if (item->flags & scan::kOclItemCopiedToo) r->flags |= scan::kOclFromCopiedToo;
    if (item->code == 92 || (item->code == 19 && item->operands)) {
        r->operands = item->operands;
        note_ocl_operand_list(scope, r, context, region_mode, item->line, item->column);
    } else {
        scan::Oco* tail = nullptr;
        std::int64_t sum = 0;
        int position = 0;
        for (scan::OclOperandNode* n = item->operands; n; n = n->next) {
            ++position;
            const void* value = n->value;
            if (entity_list(item->code) && is_var(value)) {
                auto* v = static_cast<il::Var*>(const_cast<void*>(value));
                v->flags1 |= kVar1Used;
                if (v->flags3 & scan::kVar3Erroneous) return report(item), 1;
            } else if (integer_valued(item->code)) {
                if (item->code == 29 && (item->flags & scan::kOclItemFullAllowed) && full_text(value)) {
                    r->code = 76;
                    r->operands = nullptr;
                    tail = nullptr;
                    break;
                }
                if (is_var(value)) static_cast<il::Var*>(const_cast<void*>(value))->flags1 |= kVar1Used;
                value = operand_value(value);
                if (!value || !integer_constant(value)) return report(item), 1;
                const std::int64_t v = front::integer_value(static_cast<const il::Cnt*>(value));
                if (!value_in_range(item->code, position, v)) return report(item), 1;
                if (item->code == 10) {
                    sum += v;
                    if (position == 3 && sum != 100) return report(item), 1;
                }
                const bool wide = fe2_unit_state().fe2_mode_flags & kModeAddress64;
                const bool keep_wide = wide && (item->code == 2 || item->code == 29);
                il::Cnt* four = as_integer4(value);
                if (!four && !keep_wide) return report(item), 1;
                if (four) value = four;
            }
            if (n->flags & scan::kOclKeepList) {
                r->operands = item->operands;
                note_ocl_operand_list(scope, r, context, region_mode, item->line, item->column);
                break;
            }
            auto* o = fe2_arena().make<scan::Oco>(scan::kOclOperandKind);
            o->value = value;
            if (item->code == 2 || item->code == 10 || item->code == 21 || item->code == 43 || item->code == 193)
                o->extra = n->extra[0];
            if (tail) tail->next = o;
            else r->operands = o;
            tail = o;
        }
        il::Oud* labels[3] = {};
        const int count = branch_labels(item->code, labels);
        int i = 0;
        for (auto* o = static_cast<scan::Oco*>(r->operands); o && i < count && r->operands != item->operands;
             o = o->next) {
            o->label = labels[i++];
            if (const std::uint32_t number = source_label_number(o->label)) o->extra = number;
        }
    }
    if (region_mode == 1 && !g_ocl.region) g_ocl.region = r;
    if (g_ocl.last) g_ocl.last->next = r;
    else g_ocl.first = r;
    g_ocl.last = r;
    return 0;
}

namespace {

// The scope a line applies in after the statement of the code: 1 for a
// loop, 3 for a statement whose analysis met an array operation, else 2.
int statement_scope(int code) {
    if (code == scan::code::kDo || code == scan::code::kDoWhile || code == scan::code::kDoUntil ||
        code == scan::code::kForall)
        return 1;
    return (fe2_unit_state().fe2_mode_flags & mode::kArrayStatement) ? 3 : 2;
}

}  // namespace

void fe2_ocl_check_container(scan::OclContainer& container, int statement_code) {
    const int scope = statement_scope(statement_code);
    if (scope == 3 || statement_code == scan::code::kForall) container.flags |= scan::kContainerStatementLoops;
    for (scan::OclItem* item = container.first; item; item = item->next) {
        if (item->flags & scan::kOclItemInError) continue;
        if (item->code == 241 && scope == 2) item->code = 242;
        if (exempt_from_scope(item->code)) continue;
        const bool placed = (item->flags & scan::kOclItemOwnScope) || item->scope == scope;
        if (placed && ocl_allowed_in_scope(item->code, scope)) continue;
        report(item);
        item->flags |= scan::kOclItemInError;
    }
}

scan::Ocl* fe2_ocl_apply_pending(scan::PendingOcl* pending) {
    const scan::StatementItem* s = fe2_statement_state().current_statement;
    const int scope = statement_scope(s ? s->code : 0);
    if (pending->flags & scan::kPendingEndsRegion) g_ocl.region = nullptr;
    g_ocl.first = g_ocl.last = nullptr;
    const int region_mode = (pending->flags & scan::kPendingOpensRegion) ? 1 : 0;
    for (scan::OclItem* item = pending->items; item; item = item->next) {
        if (item->code == 241 && scope == 2) item->code = 242;
        if (item->code == 241 || item->code == 242) item->scope = static_cast<std::uint8_t>(scope);
        if (item->flags & scan::kOclItemInError) {
            report(item);
            while (item->next && item->next->code == 58) item = item->next;
            continue;
        }
        if ((item->flags & scan::kOclItemOwnScope) || item->scope == scope)
            check_ocl_items(item, scope, pending->context, region_mode);
        else
            report(item);
    }
    scan::Ocl* made = g_ocl.first;
    bool region_made_here = false;
    for (const scan::Ocl* r = made; r; r = r->next) region_made_here |= r == g_ocl.region;
    if (made && g_ocl.region && !region_made_here) g_ocl.last->next = g_ocl.region;
    g_ocl.first = g_ocl.last = nullptr;
    return made;
}

namespace {

// A region mark item (code 36 or 37) put ahead of the line's items.
void prepend_mark(scan::PendingOcl* pending, int code) {
    auto* mark = fe2_arena().make<scan::OclItem>(scan::kOclItemKind);
    mark->code = static_cast<std::uint8_t>(code);
    mark->scope = 1;
    mark->flags = scan::kOclItemOwnScope;
    if (pending->items) {
        mark->line = pending->items->line;
        mark->column = pending->items->column;
    }
    mark->next = pending->items;
    pending->items = mark;
}

// A scalar array element: a subscripted reference without a substring.
bool scalar_element(const void* value, const Dco* d) {
    if (!d || d->shape || scan::record_kind(value) != kDsbKind) return false;
    const auto* b = static_cast<const Dsb*>(value);
    return b->subscripts && !b->substring;
}

scan::ActualArgument* argument(scan::ArgumentList* list, const void* value, Dco* descriptor, int position) {
    auto* e = fe2_arena().make<scan::ActualArgument>(il::kind::kAae);
    e->value = const_cast<void*>(value);
    e->owner = list;
    e->position = static_cast<std::uint16_t>(position);
    e->descriptor = descriptor;
    return e;
}

}  // namespace

void fe2_ocl_region_marks(scan::PendingOcl* pending) {
    Fe2UnitState& u = fe2_unit_state();
    if (pending->flags & scan::kPendingBeginMark) {
        prepend_mark(pending, 36);
        u.fe2_message_gate |= kPhaseOclRegion;
        g_ocl.first = g_ocl.last = nullptr;
        g_ocl.region_line = pending;
    }
    if (pending->flags & scan::kPendingEndMark) {
        u.fe2_message_gate &= ~kPhaseOclRegion;
        prepend_mark(pending, 37);
    }
}

void fe2_ocl_statement() {
    auto* s = static_cast<scan::OclLineItem*>(fe2_statement_state().current_statement);
    if (s->flags & scan::kOclLineDone) return;
    auto* items = static_cast<scan::OclItem*>(s->items);
    if (scan::record_kind(items) != scan::kOclItemKind) return;
    if (items->code >= 185 && items->code <= 188) {
        fe2_ocl_variable_line();
        return;
    }
    g_ocl.first = g_ocl.last = nullptr;
    for (scan::OclItem* i = items; i; i = i->next) check_ocl_items(i, 2, 0, 0);
    s->items = g_ocl.first;
    g_ocl.first = g_ocl.last = nullptr;
}

void fe2_ocl_variable_line() {
    Fe2StatementState& st = fe2_statement_state();
    auto* s = static_cast<scan::OclLineItem*>(st.current_statement);
    if (s->flags & scan::kOclLineDone) return;
    auto* item = static_cast<scan::OclItem*>(s->items);
    auto fail = [&] {
        report(item);
        s->flags |= scan::kOclLineDone;
    };
    const scan::OclOperandNode* first = item->operands;
    if (!first || !first->next || scan::record_kind(first->value) != front::kExpressionKind) return fail();
    // The element is analysed without messages: a wrong one is this line's 1202.
    Fe2UnitState& u = fe2_unit_state();
    const std::uint32_t gate = u.fe2_message_gate;
    u.fe2_message_gate |= kGateSilent;
    const void* element = nullptr;
    Dco* element_descriptor = nullptr;
    const int failed = analyse_token_list(static_cast<front::Dex*>(const_cast<void*>(first->value)), &element,
                                          &element_descriptor);
    u.fe2_message_gate = gate;
    if (failed || !scalar_element(element, element_descriptor)) return fail();
    const void* second = first->next->value;
    if (is_var(second) && (static_cast<const il::Var*>(second)->type < front::kInteger1 ||
                          static_cast<const il::Var*>(second)->type > front::kInteger8))
        return fail();
    const void* value = operand_value(second);
    if (!value || !integer_constant(value)) return fail();
    il::Cnt* four = as_integer4(value);
    if (!four || (front::integer_value(four) != 1 && front::integer_value(four) != 2)) return fail();

    auto* list = fe2_arena().make<scan::ArgumentList>(il::kind::kAad);
    list->first = argument(list, element, element_descriptor, 1);
    list->first->next = argument(list, four, make_value_descriptor(four), 2);
    list->count = 2;
    auto* r = fe2_arena().make<scan::ProcedureReference>(scan::kProcedureReferenceKind);
    r->callee = front::note_service_routine(item->code == 186 ? kOclElementRoutine : kOclVariableRoutine, 4);
    r->reference_form = scan::kDfrCallIntrinsic;
    r->form |= scan::kDfrFormSubroutine;
    r->procedure_class = 1;
    r->statement = s->statement;
    r->arguments = list;
    auto* call = fe2_arena().make<scan::CallItem>(scan::kStatementItemKind);
    call->code = scan::code::kCall;
    call->statement = s->statement;
    call->reference = r;
    call->arguments = list;
    replace_current_statement(call);
}

}  // namespace rzq::sema
