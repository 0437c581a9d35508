// SELECT CASE: the selector is evaluated once; INTEGER selectors branch by
// compare chains and by jump tables over dense runs of case values, LOGICAL
// selectors by one branch per CASE, CHARACTER selectors by character
// compare-and-branch chains. The CASE blocks start at their labels.
#include <limits>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/control_statements.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/statements.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

bool is_logical(int t) { return t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4 || t == il::type::kL8; }

// One case value: a single value or a range, with its target.
struct CaseTest {
    std::int64_t lower;
    std::int64_t upper;
    bool range;
    bool has_lower;
    bool has_upper;
    Oud* target;
    int group;
};

std::int64_t constant_value(const void* c) { return front::integer_value(static_cast<const Cnt*>(c)); }

// The selector held for the whole statement: INTEGER(1) to INTEGER(4) in an
// INTEGER(4) variable, INTEGER(8) and LOGICAL values in their own type.
Record* selector_variable(Record* value, int type) {
    const int held = il::is_integer_type(type) && type != il::type::kI8 ? il::type::kI4 : type;
    Var* t = nullptr;
    front::make_temporary(&t, held, 0, 1, nullptr, front::kVarRecordSize, 0);
    // A selector in storage (a dummy's) is loaded.
    emit_il_move(0, t, convert_operand(value, held, 0, 0, nullptr, nullptr, nullptr));
    return t;
}

// Runs of at least four items close enough together share a jump table.
void group_case_items(std::vector<CaseTest>& items) {
    int group = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    std::int64_t first = 0, last = 0;
    auto close = [&](std::size_t end) {
        ++group;
        for (std::size_t k = start; k < end; ++k) items[k].group = group;
        length = 0;
    };
    for (std::size_t i = 0; i < items.size();) {
        const CaseTest& c = items[i];
        const std::int64_t lo = c.lower, hi = c.upper;
        if (!c.has_lower || !c.has_upper) {
            // An open range never joins a table.
            if (length >= 3) close(i);
            length = 0;
            ++i;
            continue;
        }
        if (length == 0) {
            if (!c.range || hi - lo <= 14) {
                start = i;
                first = lo;
                last = hi;
                length = 1;
            }
            ++i;
            continue;
        }
        bool extends;
        if (length < 3) extends = c.range ? hi - lo < 15 && lo - last < 10 : lo - last < 10;
        else extends = c.range ? hi - lo <= 14 && lo - last <= 9 && hi - first < 50 : lo - last <= 9 && lo - first < 50;
        if (!extends) {
            if (length >= 3) close(i);
            length = 0;
            continue;  // the item is looked at again as a run start
        }
        last = hi;
        ++length;
        ++i;
        if (i == items.size() && length > 3) close(i);
    }
}

il::Btl* new_table(int entries) {
    auto* t = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*) * static_cast<std::size_t>(entries));
    t->count = static_cast<std::uint16_t>(entries);
    return t;
}

// The GO TO to the default, unless a GO TO just went before it.
void goto_otherwise(Oud* otherwise) {
    Gen* last = last_block_gen(lowering_state().current_block);
    if (last && last->opcode == opc::kGoto) return;
    emit_goto(otherwise);
}

void new_block() {
    Oud* b = nullptr;
    front::make_label(&b, 0);
    start_labelled_block(b, lowering_state().current_line);
}

void integer_case_tests(std::vector<CaseTest>& items, Record* s, Oud* otherwise) {
    const int type = s->type;
    if (type != il::type::kI8) group_case_items(items);
    il::Btl* open_table = nullptr;
    for (std::size_t i = 0; i < items.size();) {
        const CaseTest& c = items[i];
        if (open_table || c.group) {
            new_block();
            if (open_table) open_table->default_target = lowering_state().current_block;
            open_table = nullptr;
        }
        if (c.group) {
            std::size_t end = i;
            while (end < items.size() && items[end].group == c.group) ++end;
            const std::int64_t min = c.lower, max = items[end - 1].upper;
            il::Btl* table = new_table(static_cast<int>(max - min + 1));
            for (int k = 0; k < table->count; ++k) table->targets()[k] = otherwise;
            for (std::size_t j = i; j < end; ++j)
                for (std::int64_t v = items[j].lower; v <= items[j].upper; ++v) table->targets()[v - min] = items[j].target;
            Record* index = s;
            if (min != 0) {
                IlTemplate t{};
                t.opcode = opc::kSub;
                t.operand[1] = s;
                t.operand[2] = integer_constant(type, min);
                index = emit_il_binary(t);
            }
            IlTemplate g{};
            g.opcode = opc::kGotbl;
            g.operand[0] = table;
            g.operand[1] = index;
            g.operand[2] = integer_constant(il::type::kI4, table->count);
            emit_il(g);
            open_table = table;
            i = end;
            continue;
        }
        if (c.range) {
            if (c.has_lower) emit_branch(ctl_opc::kBlt, otherwise, s, integer_constant(type, c.lower));
            if (c.has_upper) emit_branch(ctl_opc::kBle, c.target, s, integer_constant(type, c.upper));
            else emit_goto(c.target);
        } else {
            emit_branch(ctl_opc::kBeq, c.target, s, integer_constant(type, c.lower));
        }
        ++i;
    }
    if (open_table) open_table->default_target = otherwise;
    else goto_otherwise(otherwise);
}

// FE2 closes an open CHARACTER range with a limit constant and marks that
// end: it needs no test. A bound written (of any bytes) is compared.
bool open_end(const scan::CaseRange* range, std::uint8_t end) { return (range->open_ends & end) != 0; }

// The selector's index and length parts, when they are values computed in
// this block, are held in temporaries: every test reads them again.
Record* stable_selector(Record* selector) {
    if (!selector || !il::is_lgs_kind(selector->kind)) lowering_error(fe3_error::kOperandForm);
    auto* l = static_cast<il::Lgs*>(selector);
    auto hold = [](Record* part) -> Record* {
        if (!part || part->kind != il::kind::kStd) return part;
        Var* t = new_address_temporary();
        IlTemplate m{};
        m.opcode = opc::kMove;
        m.operand[0] = t;
        m.operand[1] = convert_operand(part, lowering_state().address_type, 0, 0, nullptr, nullptr, nullptr);
        emit_il(m);
        return t;
    };
    l->first = hold(l->first);
    if (l->flags & operand_flag::kHasLength) l->fourth.operand = hold(l->fourth.operand);
    return l;
}

// The selector (a fresh copy) and the case constant as operands.
void character_operands(Record* selector, const void* value, Record** left, Record** right) {
    *left = copy_operand(static_cast<il::Lgs*>(selector));
    il::Lgs* b = nullptr;
    make_operand(&b, il::kind::kAxd, static_cast<Record*>(const_cast<void*>(value)));
    *right = b;
    pad_character_constant(left, right);
}

void character_branch(int opcode, Oud* target, Record* selector, const void* value) {
    Record* a = nullptr;
    Record* b = nullptr;
    character_operands(selector, value, &a, &b);
    emit_branch(opcode, target, a, b);
}

Record* character_value(int opcode, Record* selector, const void* value) {
    Record* a = nullptr;
    Record* b = nullptr;
    character_operands(selector, value, &a, &b);
    return emit_il_operation(opcode, 0, nullptr, a, b);
}

// With temporaries to release or entities to flush after the selector, each
// item's match is computed as a LOGICAL value first; the branches follow
// the release.
void character_case_values(const scan::CaseValue* first, Record* selector, Oud* otherwise) {
    constexpr int kCle = 66, kCeq = 67, kCge = 68, kAnd = 48;
    std::vector<std::pair<Record*, Oud*>> matches;
    Oud* always = nullptr;
    for (const scan::CaseValue* v = first; v && !always; v = v->next) {
        const auto* r = static_cast<const Record*>(v->value);
        if (!r) lowering_error(fe3_error::kOperandForm);
        Record* match = nullptr;
        if (r->kind != scan::kCaseRangeKind) {
            match = character_value(kCeq, selector, v->value);
        } else {
            const auto* range = static_cast<const scan::CaseRange*>(v->value);
            Record* lo = open_end(range, scan::kCaseOpenLower) ? nullptr : character_value(kCge, selector, range->lower);
            Record* hi = open_end(range, scan::kCaseOpenUpper) ? nullptr : character_value(kCle, selector, range->upper);
            match = lo && hi ? emit_il_operation(kAnd, 0, nullptr, lo, hi) : lo ? lo : hi;
            if (!match) always = v->target;
        }
        if (match) {
            materialize_operand(&match, 16);
            matches.emplace_back(match, v->target);
        }
    }
    release_statement_temporaries();
    for (const auto& [match, target] : matches)
        emit_branch(ctl_opc::kBne, target, match, integer_constant(value_type_of(match), 0));
    goto_otherwise(always ? always : otherwise);
}

// A range below which a value goes on to the next test (or, for the last
// item, to the default); the items keep the front end's order.
void character_case_tests(const scan::CaseValue* first, Record* selector, Oud* otherwise) {
    constexpr int kBclt = 168, kBcle = 169, kBceq = 170;
    for (const scan::CaseValue* v = first; v; v = v->next) {
        const auto* r = static_cast<const Record*>(v->value);
        if (!r) lowering_error(fe3_error::kOperandForm);
        if (r->kind != scan::kCaseRangeKind) {
            character_branch(kBceq, v->target, selector, v->value);
            continue;
        }
        const auto* range = static_cast<const scan::CaseRange*>(v->value);
        const bool has_lower = !open_end(range, scan::kCaseOpenLower);
        const bool has_upper = !open_end(range, scan::kCaseOpenUpper);
        Oud* below = otherwise;
        if (v->next && has_lower) front::make_label(&below, 0);
        if (has_lower) character_branch(kBclt, below, selector, range->lower);
        if (has_upper) character_branch(kBcle, v->target, selector, range->upper);
        else emit_goto(v->target);
        if (below != otherwise) start_labelled_block(below, lowering_state().current_line);
        else if (v->next && !has_upper) new_block();
    }
    goto_otherwise(otherwise);
}

}  // namespace

void fe3_lower_select_case() {
    LoweringState& s = lowering_state();
    auto* item = reinterpret_cast<sema::AnalysedSelectCase*>(s.current_statement);
    // A selector FE2 left without its analysis: stop rather than branch on nothing.
    if (!item->value) lowering_error(fe3_error::kNotBuilt);
    if (!item->descriptor || !item->default_value) lowering_error(fe3_error::kOperandForm);
    const int type = item->descriptor->type;
    if (!il::is_integer_type(type) && !is_logical(type) && type != il::type::kChar) lowering_error(fe3_error::kNotBuilt);
    std::uint8_t is_array = 0;
    Record* value = lower_expression(static_cast<Record*>(const_cast<void*>(item->value)), nullptr, &is_array, nullptr, 0);
    if (!value || is_array) lowering_error(fe3_error::kOperandForm);
    if (type == il::type::kChar) {
        Record* selector = stable_selector(value);
        Oud* otherwise = item->default_value->target ? item->default_value->target : item->end_target;
        if (!item->default_value->next) {
            release_statement_temporaries();
            emit_goto(otherwise);
        } else if (s.entity_actions || s.pending_releases) {
            character_case_values(item->default_value->next, selector, otherwise);
        } else {
            character_case_tests(item->default_value->next, selector, otherwise);
        }
        return;
    }
    Record* selector = selector_variable(value, type);
    release_statement_temporaries();
    Oud* otherwise = item->default_value->target;
    if (!otherwise) otherwise = item->end_target;
    const int held = selector->type;
    std::int64_t type_min = std::numeric_limits<std::int64_t>::min(), type_max = std::numeric_limits<std::int64_t>::max();
    if (held == il::type::kI4) {
        type_min = std::numeric_limits<std::int32_t>::min();
        type_max = std::numeric_limits<std::int32_t>::max();
    }
    std::vector<CaseTest> tests;
    for (const scan::CaseValue* v = item->default_value->next; v; v = v->next) {
        CaseTest t{};
        t.target = v->target;
        const auto* r = static_cast<const Record*>(v->value);
        if (r && r->kind == scan::kCaseRangeKind) {
            const auto* range = static_cast<const scan::CaseRange*>(v->value);
            t.range = true;
            t.lower = constant_value(range->lower);
            t.upper = constant_value(range->upper);
            // FE2 fills an open end with the limit of the selector's kind.
            t.has_lower = t.lower > type_min && !(type == il::type::kI1 && t.lower <= -128) &&
                          !(type == il::type::kI2 && t.lower <= -32768);
            t.has_upper = t.upper < type_max && !(type == il::type::kI1 && t.upper >= 127) &&
                          !(type == il::type::kI2 && t.upper >= 32767);
        } else {
            if (!r || r->kind != il::kind::kCnt) lowering_error(fe3_error::kOperandForm);
            t.lower = t.upper = constant_value(v->value);
            t.has_lower = t.has_upper = true;
        }
        tests.push_back(t);
    }
    if (tests.empty()) {
        emit_goto(otherwise);
        return;
    }
    if (is_logical(type)) {
        for (const CaseTest& t : tests)
            emit_branch(t.lower ? ctl_opc::kBne : ctl_opc::kBeq, t.target, selector, integer_constant(held, 0));
        goto_otherwise(otherwise);
        return;
    }
    integer_case_tests(tests, selector, otherwise);
}

}  // namespace rzq::lower
