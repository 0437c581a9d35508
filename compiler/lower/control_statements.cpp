// The IF forms and their conditions, the GO TO forms, the arithmetic IF,
// CYCLE and EXIT. The front end's labels start their blocks where they
// stand among the statements (the label positions); these handlers only
// emit the branches.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/scan/fe1.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/control_statements.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/format_specifier.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

scan::StatementItem* current_item() {
    return reinterpret_cast<scan::StatementItem*>(lowering_state().current_statement);
}

// The branches of the condition being lowered (lower_branch_condition).
std::vector<Gen*>* g_condition_branches = nullptr;

bool is_logical(int t) { return t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4 || t == il::type::kL8; }

// The branch opcode of a relation (8 EQ .. 13 GE), or of its negation; a
// negated REAL relation keeps the unordered case on the branch.
int relation_branch(int relation, bool negated, bool real) {
    static const int plain[6] = {ctl_opc::kBeq, ctl_opc::kBne, ctl_opc::kBlt, ctl_opc::kBle, ctl_opc::kBgt, ctl_opc::kBge};
    static const int inverse[6] = {ctl_opc::kBne, ctl_opc::kBeq, ctl_opc::kBge, ctl_opc::kBgt, ctl_opc::kBle, ctl_opc::kBlt};
    constexpr int kBnlt = 158, kBnle = 159, kBnge = 166, kBngt = 167;
    static const int inverse_real[6] = {ctl_opc::kBne, ctl_opc::kBeq, kBnlt, kBnle, kBngt, kBnge};
    int k = relation - sema::op::kEq;
    if (!negated) return plain[k];
    return real ? inverse_real[k] : inverse[k];
}

// A scalar value of the condition, lowered.
Record* scalar_value(const void* node) {
    std::uint8_t is_array = 0;
    // Under -Hu a condition's operands are value reads, checked as such.
    const int mode = undefined_checks_on() ? 1 : 0;
    Record* v = lower_expression(static_cast<Record*>(const_cast<void*>(node)), nullptr, &is_array, nullptr, mode);
    if (!v) lowering_error(fe3_error::kOperandForm);
    if (is_array) lowering_error(fe3_error::kNotBuilt);
    return v;
}

Cnt* zero_of(int type) {
    if (il::is_real_type(type)) return real_zero_of(type);
    if (type == il::type::kI8 || type == il::type::kU8 || type == il::type::kL8) return integer_constant(type, 0);
    return integer_constant(type, 0);
}

// The character compare-and-branch (BCLT 168 .. BCNE 173) of a numeric one.
int character_branch(int numeric) {
    switch (numeric) {
        case ctl_opc::kBlt: return 168;
        case ctl_opc::kBle: return 169;
        case ctl_opc::kBeq: return 170;
        case ctl_opc::kBge: return 171;
        case ctl_opc::kBgt: return 172;
        default: return 173;
    }
}

ComplexPair* complex_parts(Record* v) {
    if (!v || v->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    return static_cast<ComplexPair*>(v);
}

// COMPLEX values are equal when both parts are: to target when they are
// equal (when_equal) or when they differ.
void branch_on_complex_equality(bool when_equal, Oud* target, Record* left, Record* right) {
    ComplexPair* a = complex_parts(left);
    ComplexPair* b = complex_parts(right);
    const int differ = relation_branch(sema::op::kEq, true, true);
    if (when_equal) {
        Oud* skip = nullptr;
        front::make_label(&skip, 0);
        emit_branch(differ, skip, a->real, b->real);
        emit_branch(relation_branch(sema::op::kEq, false, true), target, a->imaginary, b->imaginary);
        start_labelled_block(skip, lowering_state().current_line);
    } else {
        emit_branch(differ, target, a->real, b->real);
        emit_branch(differ, target, a->imaginary, b->imaginary);
    }
}

// Branch to target when the condition holds (on_true) or fails.
void branch_on(const Record* node, bool on_true, Oud* target);

void branch_on_operation(const Ddy* d, bool on_true, Oud* target) {
    switch (d->op) {
        case sema::op::kNot:
            branch_on(static_cast<const Record*>(d->left), !on_true, target);
            return;
        case sema::op::kAnd:
        case sema::op::kOr: {
            // Short circuit: AND fails when one operand fails, OR holds when one holds.
            // The right operand's code follows the left one's branch in a block of its own.
            const bool decides_on = d->op == sema::op::kOr;
            if (on_true == decides_on) {
                branch_on(static_cast<const Record*>(d->left), on_true, target);
                start_block_after_transfer();
                branch_on(static_cast<const Record*>(d->right), on_true, target);
            } else {
                Oud* skip = nullptr;
                front::make_label(&skip, 0);
                branch_on(static_cast<const Record*>(d->left), decides_on, skip);
                start_block_after_transfer();
                branch_on(static_cast<const Record*>(d->right), on_true, target);
                start_labelled_block(skip, lowering_state().current_line);
            }
            return;
        }
        case sema::op::kEq: case sema::op::kNe: case sema::op::kLt: case sema::op::kLe: case sema::op::kGt:
        case sema::op::kGe: {
            int type = d->descriptor ? d->descriptor->second_type : 0;
            Record* left = scalar_value(d->left);
            Record* right = scalar_value(d->right);
            if (!type) type = value_type_of(left);
            if (type == il::type::kStruct) lowering_error(fe3_error::kNotBuilt);
            if (type == il::type::kChar || type == il::type::kNchar) {
                // Compared blank-padded by the character compare-and-branch.
                pad_character_constant(&left, &right);
                LoweringState& s = lowering_state();
                if (s.pending_releases && !s.forall_nest_head) {
                    // Operands in temporaries: the value first, the temporaries
                    // released before the branch leaves the statement.
                    Record* value = emit_il_operation(character_relation_opcode(d->op), 0, nullptr, left, right);
                    release_statement_temporaries();
                    emit_branch(on_true ? ctl_opc::kBne : ctl_opc::kBeq, target, value, zero_of(value_type_of(value)));
                    return;
                }
                emit_branch(character_branch(relation_branch(d->op, !on_true, false)), target, left, right);
                return;
            }
            left = convert_operand(left, type, 0, 0, nullptr, nullptr, nullptr);
            right = convert_operand(right, type, 0, 0, nullptr, nullptr, nullptr);
            if (il::is_complex_type(type)) {
                branch_on_complex_equality(d->op == sema::op::kEq ? on_true : !on_true, target, left, right);
                return;
            }
            emit_branch(relation_branch(d->op, !on_true, il::is_real_type(type)), target, left, right);
            return;
        }
        default:
            break;
    }
    // Any other LOGICAL operation: its value against zero.
    Record* v = scalar_value(d);
    int type = value_type_of(v);
    emit_branch(on_true ? ctl_opc::kBne : ctl_opc::kBeq, target, v, zero_of(type));
}

void branch_on(const Record* node, bool on_true, Oud* target) {
    if (!node) lowering_error(fe3_error::kOperandForm);
    if (node->kind == kDdyKind) {
        branch_on_operation(reinterpret_cast<const Ddy*>(node), on_true, target);
        return;
    }
    Record* v = scalar_value(node);
    int type = value_type_of(v);
    if (!is_logical(type) && !(type >= il::type::kI1 && type <= il::type::kU8)) lowering_error(fe3_error::kOperandForm);
    emit_branch(on_true ? ctl_opc::kBne : ctl_opc::kBeq, target, v, zero_of(type));
}

Oud* construct_end(const scan::StatementItem* construct) {
    if (!construct) return nullptr;
    if (construct->code == 8) return static_cast<const scan::BlockIfItem*>(construct)->end_target;
    if (construct->code == 19) return static_cast<const scan::SelectCaseItem*>(construct)->end_target;
    return nullptr;
}

Oud* loop_label(const void* control, bool exit) {
    const auto* r = static_cast<const Record*>(control);
    if (r && r->kind == scan::kDoControlKind) {
        const auto* c = static_cast<const scan::DoControl*>(control);
        return exit ? c->exit_target : c->continue_target;
    }
    if (r && r->kind == scan::kWhileControlKind) {
        const auto* c = static_cast<const scan::WhileControl*>(control);
        return exit ? c->exit_target : c->continue_target;
    }
    return nullptr;
}

}  // namespace

void emit_goto(Record* label) {
    IlTemplate t{};
    t.opcode = opc::kGoto;
    t.operand[0] = label;
    emit_il(t);
}

void emit_branch(int opcode, Record* label, Record* left, Record* right) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.type = static_cast<std::uint8_t>(value_type_of(left));
    t.operand[0] = label;
    t.operand[1] = left;
    t.operand[2] = right;
    emit_il(t);
    if (g_condition_branches) g_condition_branches->push_back(lowering_state().insertion_point);
}

void lower_branch_condition(Record* condition) {
    LoweringState& s = lowering_state();
    Oud* target = s.branch_on_true ? s.true_target : s.false_target;
    // Temporaries queued before the condition (a FORALL's) outlive it.
    const bool own_releases = !s.entity_actions && !s.pending_releases;
    std::vector<Gen*> branches;
    std::vector<Gen*>* outer = g_condition_branches;
    g_condition_branches = &branches;
    branch_on(condition, s.branch_on_true != 0, target);
    g_condition_branches = outer;
    if (!own_releases || (!s.entity_actions && !s.pending_releases)) return;
    // The condition's temporaries are released on both ways out of it: its
    // branches go through a block that releases them before the target.
    ReleaseRecord* entities = s.entity_actions;
    ReleaseRecord* pending = s.pending_releases;
    Oud* taken = nullptr;
    Oud* next = nullptr;
    front::make_label(&taken, 0);
    front::make_label(&next, 0);
    for (Gen* g : branches)
        if (g->operand(1) == target) g->operand(1) = taken;
    Oud* fall = nullptr;
    front::make_label(&fall, 0);
    start_labelled_block(fall, s.current_line);
    release_statement_temporaries();
    emit_goto(next);
    start_labelled_block(taken, s.current_line);
    s.entity_actions = entities;
    s.pending_releases = pending;
    release_statement_temporaries();
    emit_goto(target);
    start_labelled_block(next, s.current_line);
}

void fe3_lower_if() {
    LoweringState& s = lowering_state();
    scan::StatementItem* item = current_item();
    const sema::AnalysedCondition* condition = nullptr;
    s.condition_junction = 0;
    s.branch_on_true = 0;
    switch (item->code) {
        case 7: {
            auto* i = reinterpret_cast<sema::AnalysedLogicalIf*>(item);
            s.true_target = i->true_target;
            s.false_target = i->false_target;
            if (i->flags & scan::kLogicalIfShortGoto) s.branch_on_true = 1;
            condition = &i->analysed;
            break;
        }
        case 8: {
            auto* i = reinterpret_cast<sema::AnalysedBlockIf*>(item);
            s.true_target = i->true_target;
            s.false_target = i->false_target;
            condition = &i->analysed;
            break;
        }
        default: {
            auto* i = reinterpret_cast<sema::AnalysedElseIf*>(item);
            s.true_target = i->true_target;
            s.false_target = i->false_target;
            condition = &i->analysed;
            break;
        }
    }
    if (!condition->value) lowering_error(fe3_error::kOperandForm);
    lower_branch_condition(static_cast<Record*>(const_cast<void*>(condition->value)));
    release_statement_temporaries();
    s.true_target = nullptr;
    s.false_target = nullptr;
    s.branch_on_true = 0;
}

void fe3_lower_goto() {
    scan::StatementItem* item = current_item();
    auto* g = static_cast<scan::GotoItem*>(item);
    Oud* target = g->target ? g->target : construct_end(g->construct);
    if (!target) lowering_error(fe3_error::kOperandForm);
    cut_unreached_successors(item);
    emit_goto(target);
}

void fe3_lower_cycle_exit() {
    scan::StatementItem* item = current_item();
    Oud* target = loop_label(static_cast<scan::LoopItem*>(item)->control, item->code == 18);
    if (!target) lowering_error(fe3_error::kOperandForm);
    cut_unreached_successors(item);
    emit_goto(target);
}

void fe3_lower_computed_goto() {
    LoweringState& s = lowering_state();
    auto* item = reinterpret_cast<sema::AnalysedComputedGoto*>(current_item());
    il::Btl* table = item->table;
    if (!table || !item->value) lowering_error(fe3_error::kOperandForm);
    Record* index = scalar_value(item->value);
    if (s.entity_actions) materialize_operand(&index, 16);
    release_statement_temporaries();
    Oud* next = nullptr;
    front::make_label(&next, 0);
    table->default_target = next;
    table->targets()[0] = next;
    IlTemplate t{};
    t.opcode = opc::kGotbl;
    t.operand[0] = table;
    t.operand[1] = convert_operand(index, s.address_type, 0, 0, nullptr, nullptr, nullptr);
    t.operand[2] = integer_constant(s.address_type, static_cast<std::int64_t>(item->count) + 1);
    emit_il(t);
    start_labelled_block(next, s.current_line);
}

namespace {

std::vector<const scan::FormatRecord*>& unit_assigned_formats() {
    static std::vector<const scan::FormatRecord*> formats;
    return formats;
}

// Each host unit's FORMAT labels, for the regions outlined from it.
std::unordered_map<const Pud*, std::vector<const scan::FormatRecord*>>& host_assigned_formats() {
    static std::unordered_map<const Pud*, std::vector<const scan::FormatRecord*>> formats;
    return formats;
}

}  // namespace

const std::vector<const scan::FormatRecord*>& assigned_formats() { return unit_assigned_formats(); }

void collect_assigned_formats(const Pud* unit, scan::StatementItem* first) {
    std::vector<const scan::FormatRecord*>& formats = unit_assigned_formats();
    const Pud* host = unit;
    while ((host->prl_marks & il::pud_prl::kOutlined) && host->parent) host = host->parent;
    if (host != unit) {
        auto it = host_assigned_formats().find(host);
        if (it == host_assigned_formats().end()) lowering_error(fe3_error::kOmpStructure);
        formats = it->second;
        return;
    }
    formats.clear();
    for (scan::StatementItem* i = first; i; i = i->next) {
        if (i->code != scan::code::kAssign) continue;
        auto* label = static_cast<Record*>(scan::assigned_label_record(static_cast<scan::AssignItem*>(i)->target));
        if (!label || label->kind != il::kind::kFnd) continue;
        const auto* f = reinterpret_cast<const scan::FormatRecord*>(label);
        if (std::find(formats.begin(), formats.end(), f) == formats.end()) formats.push_back(f);
    }
    host_assigned_formats()[unit] = formats;
}

void collect_assigned_labels(scan::StatementItem* first) {
    LoweringState& s = lowering_state();
    s.assigned_labels = nullptr;
    s.assigned_format_labels = nullptr;
    s.assigned_label_count = 0;
    // The statement labels of the unit's ASSIGN statements, in label order.
    std::vector<Oud*> labels;
    for (scan::StatementItem* i = first; i; i = i->next) {
        if (i->code != scan::code::kAssign) continue;
        auto* label = static_cast<Record*>(scan::assigned_label_record(static_cast<scan::AssignItem*>(i)->target));
        if (label && label->kind == il::kind::kOud) labels.push_back(static_cast<Oud*>(label));
    }
    std::sort(labels.begin(), labels.end(), [](const Oud* a, const Oud* b) { return a->label_id < b->label_id; });
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    Record** tail = &s.assigned_labels;
    for (Oud* l : labels) {
        auto* node = il::new_perm_record<AssignedLabel>(kAssignedLabelKind);
        node->label = l;
        *tail = node;
        tail = &node->link;
        ++s.assigned_label_count;
    }
}

void fe3_lower_assign() {
    LoweringState& s = lowering_state();
    auto* item = static_cast<scan::AssignItem*>(current_item());
    Record* v = item->variable ? static_cast<Record*>(item->variable->object) : nullptr;
    auto* label = static_cast<Record*>(scan::assigned_label_record(item->target));
    if (!v || v->kind != il::kind::kVar || !label) lowering_error(fe3_error::kOperandForm);
    // A variable reached through an address (a dummy) is stored through its operand.
    const bool through_address = static_cast<Var*>(v)->companion != nullptr;
    if (through_address && s.unit_data_table) lowering_error(fe3_error::kNotBuilt);
    if (s.unit_data_table) {
        // The label's index among the unit's assigned labels, from 0; the
        // FORMAT labels' address table is not built.
        if (label->kind != il::kind::kOud) lowering_error(fe3_error::kNotBuilt);
        std::int64_t index = 0;
        for (Record* r = s.assigned_labels; r && static_cast<AssignedLabel*>(r)->label != label; r = r->link) ++index;
        IlTemplate m{};
        m.opcode = opc::kMove;
        m.operand[0] = v;
        m.operand[1] = integer_constant(v->type, index);
        emit_il(m);
        return;
    }
    IlTemplate t{};
    t.opcode = ctl_opc::kAddr;
    // A FORMAT label: the address of its FormatCode, which FMT= passes.
    t.operand[1] = label->kind == il::kind::kFnd
                       ? format_code_constant(reinterpret_cast<const scan::FormatRecord*>(label))
                       : label;
    if (through_address) {
        Record* address = nullptr;
        new_node_of_kind(&address, il::kind::kStd, s.address_type);
        t.operand[0] = address;
        emit_il(t);
        Record* target = lower_expression(v, nullptr, nullptr, nullptr, 0);
        emit_move_into(target, v->type == il::type::kI8
                                   ? convert_operand(address, il::type::kI8, 0, 0, nullptr, nullptr, nullptr)
                                   : address);
        return;
    }
    if (v->type != il::type::kI8) {
        t.operand[0] = v;
        emit_il(t);
        return;
    }
    Record* address = nullptr;
    new_node_of_kind(&address, il::kind::kStd, s.address_type);
    t.operand[0] = address;
    emit_il(t);
    IlTemplate m{};
    m.opcode = opc::kMove;
    m.operand[0] = v;
    m.operand[1] = convert_operand(address, il::type::kI8, 0, 0, nullptr, nullptr, nullptr);
    emit_il(m);
}

void fe3_lower_assigned_goto() {
    LoweringState& s = lowering_state();
    auto* item = reinterpret_cast<sema::AnalysedAssignedGoto*>(current_item());
    cut_unreached_successors(item);
    auto* v = static_cast<Record*>(const_cast<void*>(item->value));
    if (!v || v->kind != il::kind::kVar) lowering_error(fe3_error::kNotBuilt);
    const bool through_address = static_cast<Var*>(v)->companion != nullptr;
    if (through_address && s.unit_data_table) lowering_error(fe3_error::kNotBuilt);
    if (s.unit_data_table) {
        // A table over the unit's assigned labels, in their order; any
        // other index continues with the next statement.
        const int n = s.assigned_label_count ? s.assigned_label_count : 1;
        auto* table = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*) * static_cast<std::size_t>(n));
        table->count = static_cast<std::uint16_t>(n);
        Oud* next = nullptr;
        front::make_label(&next, 0);
        table->default_target = next;
        int k = 0;
        for (Record* r = s.assigned_labels; r; r = r->link) table->targets()[k++] = static_cast<AssignedLabel*>(r)->label;
        if (!k) table->targets()[0] = next;
        IlTemplate t{};
        t.opcode = opc::kGotbl;
        t.operand[0] = table;
        t.operand[1] = convert_operand(v, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        t.operand[2] = integer_constant(s.address_type, n);
        emit_il(t);
        start_labelled_block(next, s.current_line);
        return;
    }
    Record* value = v;
    // A dummy's value is read once, through its address.
    if (through_address) {
        value = lower_expression(v, nullptr, nullptr, nullptr, 0);
        if (il::is_lgs_kind(value->kind)) value = emit_il_load(0, nullptr, value, nullptr);
    }
    if (value->type != s.address_type)
        value = convert_operand(value, s.address_type, 0, 0, nullptr, nullptr, nullptr);
    // A compare chain over the addresses of the unit's assigned statement
    // labels (the branches end their block, so the addresses come first);
    // any other value (a FORMAT label, an integer) stops the run.
    std::vector<Record*> addresses;
    for (Record* r = s.assigned_labels; r; r = r->link) {
        Record* address = nullptr;
        new_node_of_kind(&address, il::kind::kStd, s.address_type);
        IlTemplate a{};
        a.opcode = ctl_opc::kAddr;
        a.operand[0] = address;
        a.operand[1] = static_cast<AssignedLabel*>(r)->label;
        emit_il(a);
        addresses.push_back(address);
    }
    std::size_t k = 0;
    for (Record* r = s.assigned_labels; r; r = r->link)
        emit_branch(ctl_opc::kBeq, static_cast<AssignedLabel*>(r)->label, value, addresses[k++]);
    if (!addresses.empty()) {
        Oud* stop = nullptr;
        front::make_label(&stop, 0);
        start_labelled_block(stop, s.current_line);
    }
    emit_assigned_goto_stop();
}

void fe3_lower_arithmetic_if() {
    auto* item = reinterpret_cast<sema::AnalysedArithmeticIf*>(current_item());
    cut_unreached_successors(item);
    if (!item->value) lowering_error(fe3_error::kOperandForm);
    Record* v = scalar_value(item->value);
    if (lowering_state().entity_actions) materialize_operand(&v, 16);
    release_statement_temporaries();
    Oud* n = item->targets[0];
    Oud* z = item->targets[1];
    Oud* p = item->targets[2];
    Record* zero = zero_of(value_type_of(v));
    // Two branches compare the value: storage is read once, into a temporary,
    // so that no storage reference is shared between operations.
    if (il::is_lgs_kind(v->kind)) v = emit_il_load(0, nullptr, v, nullptr);
    auto branch = [&](int opcode, Oud* label) { emit_branch(opcode, label, v, zero); };
    switch (item->pattern) {
        case 0x00: branch(ctl_opc::kBlt, n); branch(ctl_opc::kBgt, p); emit_goto(z); break;
        case 0x04: branch(ctl_opc::kBlt, n); branch(ctl_opc::kBeq, z); break;
        case 0x08: branch(ctl_opc::kBlt, n); branch(ctl_opc::kBgt, p); break;
        case 0x10: branch(ctl_opc::kBgt, p); branch(ctl_opc::kBeq, z); break;
        case 0x20: branch(ctl_opc::kBne, n); emit_goto(z); break;
        case 0x28: branch(ctl_opc::kBne, n); break;
        case 0x34: branch(ctl_opc::kBeq, z); break;
        case 0x40: branch(ctl_opc::kBge, z); emit_goto(n); break;
        case 0x4C: branch(ctl_opc::kBlt, n); break;
        case 0x50: branch(ctl_opc::kBge, z); break;
        case 0x80: branch(ctl_opc::kBle, n); emit_goto(p); break;
        case 0x84: branch(ctl_opc::kBle, n); break;
        case 0x98: branch(ctl_opc::kBgt, p); break;
        case 0xE0: emit_goto(n); break;
        default: break;
    }
}

}  // namespace rzq::lower
