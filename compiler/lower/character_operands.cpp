// CHARACTER operands of a request and the lengths of concatenation groups.
#include "lower/character_operands.h"

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

bool is_character(int x) { return x == t::kChar || x == t::kNchar; }
bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }

int lowering_mode(const LoweringRequest& r) {
    return (r.flags & request_flag::kMode3) ? 3 : (r.flags & request_flag::kMode4) ? 4 : 1;
}

Record* moved_to_temporary(Record* length) {
    if (!length || length->kind != il::kind::kStd) return length;
    return emit_il_move(0, new_address_temporary(), length);
}

LengthItem* new_item(int type) {
    auto* item = static_cast<LengthItem*>(statement_scratch_alloc(sizeof(LengthItem)));
    *item = LengthItem{};
    item->kind = kLengthItemKind;
    item->type = static_cast<std::uint8_t>(type);
    return item;
}

// The item of a CHARACTER operand, lowered, with its lengths.
LengthItem* make_item(Record* operand, LoweringRequest& r, int mode) {
    std::uint8_t array = 0;
    std::int32_t shape_flag = 0;
    // A target is lowered as a reference, a source as a value.
    Record* value = lower_expression(operand, &r, &array, &shape_flag, mode == 0 ? 0 : lowering_mode(r));
    LengthItem* item = new_item(value_type_of(value));
    item->value = value;
    item->vector = array;
    item->strides = r.strides;
    item->shape = r.shape;
    item->shape_copy = r.shape;
    item->auxiliary = r.auxiliary;
    item->source = operand;
    if (value && il::is_lgs_kind(value->kind)) {
        auto* l = static_cast<il::Lgs*>(value);
        if (l->flags & operand_flag::kHasLength) item->own_length = item->computed_length = l->fourth.operand;
    }
    return item;
}

// The concatenation nodes of a run and its operands, each with the node
// and side that hold it.
struct Slot {
    Ddy* node;
    bool right;
};
// Both walks keep their own stack: a chain is as deep as its statement is long.
void collect_run(Ddy* n, std::vector<Slot>& slots) {
    std::vector<Slot> pending{{n, true}, {n, false}};
    while (!pending.empty()) {
        const Slot s = pending.back();
        pending.pop_back();
        Record* x = as_record(s.right ? s.node->right : s.node->left);
        if (x && x->kind == kDdyKind && reinterpret_cast<Ddy*>(x)->op == 20 && !held_value(x)) {
            auto* d = reinterpret_cast<Ddy*>(x);
            pending.push_back({d, true});
            pending.push_back({d, false});
        } else {
            slots.push_back(s);
        }
    }
}

// The concatenation runs under a node: their topmost nodes, operands first.
void find_runs(Ddy* root, std::vector<Ddy*>& runs) {
    std::vector<Ddy*> pending{root};
    while (!pending.empty()) {
        Ddy* n = pending.back();
        pending.pop_back();
        if (held_value(n)) continue;
        if (n->op == 20) {
            runs.push_back(n);
            continue;
        }
        for (const void* x : {n->right, n->left})
            if (x && static_cast<const Record*>(x)->kind == kDdyKind)
                pending.push_back(static_cast<Ddy*>(const_cast<void*>(x)));
    }
}

}  // namespace

LengthItem* prepared_operand(Record* operand, LoweringRequest& request, int mode) {
    return make_item(operand, request, mode);
}

// The type code of an operand before it is lowered; 0 when it is no
// CHARACTER candidate.
int unlowered_type(const Record* x) {
    if (!x) return 0;
    switch (x->kind) {
        case il::kind::kVar: case il::kind::kCnt: case kLengthItemKind:
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            return x->type;
        case kDsbKind:
            return reinterpret_cast<const Dsb*>(x)->type;
        case kDseKind: {
            const auto* d = reinterpret_cast<const Dse*>(x);
            while (d->next) d = d->next;
            return d->component ? d->component->type : 0;
        }
        case scan::kProcedureReferenceKind: {
            // A function's result, by its value descriptor.
            const auto* d = static_cast<const Dco*>(reinterpret_cast<const scan::ProcedureReference*>(x)->result);
            return d && d->kind == sema::kDcoKind ? d->type : 0;
        }
        default:
            return 0;
    }
}

Record* total_of_lengths(const std::vector<Record*>& lengths) {
    std::int64_t constant = 0;
    bool any_constant = false;
    Record* sum = nullptr;
    for (Record* l : lengths) {
        if (!l) lowering_error(fe3_error::kConstantArray);
        if (is_cnt(l)) {
            constant += front::integer_value(static_cast<Cnt*>(l));
            any_constant = true;
        } else {
            sum = sum ? size_sum(sum, l) : l;
        }
    }
    if (!sum) return address_constant(any_constant ? constant : 0);
    // A length past the largest word is held there: its storage is refused (912).
    if (any_constant && constant != 0) sum = size_sum(sum, address_constant(constant));
    return sum;
}

void prepare_request_operand(Record** field, LoweringRequest& r, int mode, Record* hint) {
    if (!field || !*field) return;
    const int length_mode = !hint ? 1 : is_cnt(hint) ? 2 : 3;
    std::int64_t available = length_mode == 2 ? front::integer_value(static_cast<Cnt*>(hint)) : 0;
    if (length_mode == 2 && available <= 0) {
        // Nothing of the source fits: a zero-length constant.
        LengthItem* item = new_item(t::kChar);
        il::Lgs* l = nullptr;
        std::uint32_t empty[3] = {0, 0, 0};
        make_operand(&l, il::kind::kAxd, front::make_constant(t::kChar, 0, empty));
        item->value = l;
        item->total_length = address_constant(0);
        *field = item;
        return;
    }
    Record* x = *field;
    if (x->kind == kLengthItemKind) return;
    if (x->kind != kDdyKind) {
        if (!is_character(unlowered_type(x))) return;
        LengthItem* item = make_item(x, r, mode);
        Record* total = length_mode == 2 ? hint : item->own_length;
        if (!is_cnt(total) && !item->vector && is_cnt(item->computed_length)) total = item->computed_length;
        if (!is_cnt(total) && length_mode == 3) total = hint;
        item->total_length = moved_to_temporary(total);
        item->group_vector = item->vector;
        item->group_type = item->type;
        *field = item;
        return;
    }
    // An operator chain: the CHARACTER operands of its concatenations.
    auto* root = reinterpret_cast<Ddy*>(x);
    while (root->next) root = root->next;
    std::vector<Ddy*> runs;
    find_runs(root, runs);
    for (Ddy* run : runs) {
        std::vector<Slot> slots;
        collect_run(run, slots);
        LengthItem* first = nullptr;
        LengthItem* last = nullptr;
        std::vector<Record*> lengths;
        bool all_constant = true;
        std::int64_t remaining = available;
        for (const Slot& slot : slots) {
            const void*& operand = slot.right ? slot.node->right : slot.node->left;
            Record* o = as_record(operand);
            if (!o || !is_character(unlowered_type(o))) continue;
            LengthItem* item = o->kind == kLengthItemKind ? static_cast<LengthItem*>(o) : make_item(o, r, mode);
            operand = item;
            if (last) last->link = item;
            else first = item;
            last = item;
            if (first->group_type == t::kNchar && item->type == t::kChar) first->group_type = t::kChar;
            else if (!first->group_type) first->group_type = item->type;
            if (item->vector) first->group_vector = 1;
            Record* length = item->own_length;
            if (!is_cnt(length) && !first->group_vector && is_cnt(item->computed_length)) length = item->computed_length;
            lengths.push_back(length);
            if (!is_cnt(length)) all_constant = false;
            if (length_mode == 2 && all_constant) {
                remaining -= front::integer_value(static_cast<Cnt*>(length));
                if (remaining <= 0) break;
            }
        }
        if (!first) continue;
        // In a region a vector operand opened: a sum of lengths known
        // before it is computed before it too (temporaries are sized there).
        RegionRecord* region = current_region();
        Gen* remembered = region && region->open &&
                                  !defined_in_region(region, lowering_state().insertion_point, lengths)
                              ? lowering_state().insertion_point
                              : nullptr;
        Record* total = nullptr;
        if (length_mode == 2 || (length_mode == 3 && !all_constant)) total = hint;
        else total = total_of_lengths(lengths);
        first->total_length = moved_to_temporary(total);
        if (remembered) move_before_region(remembered);
        if (length_mode == 2 && remaining <= 0) break;
    }
}

}  // namespace rzq::lower
