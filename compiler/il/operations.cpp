#include "il/operations.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operand_rebuild.h"
#include "il/variables.h"

namespace rzq::il {
namespace {

Gen* as_gen(Record* r) { return r && r->kind == kind::kGen ? static_cast<Gen*>(r) : nullptr; }

void link_after(Gen* g, Record** position) {
    g->link = *position;
    *position = g;
    g->previous = position;
    if (Gen* next = as_gen(g->link)) next->previous = &g->link;
}

// Module ids of the phases that make machine-level operations.
bool machine_level_phase() {
    switch (backend_env().module_id) {
        case 0x84: case 0x46: case 0x81: case 0x8e: case 0x88: case 0x8a:
            return true;
        default:
            return false;
    }
}

Gen* allocate_gen(int opcode, ValueTypeCode type) {
    if (opcode < 0 || opcode >= static_cast<int>(opcode_property_table.size()) ||
        opcode_property_table[opcode].count > kMaxOperands)
        report_internal_error(kIeTooManyOperands);
    int n = operand_count(opcode);
    Gen* g = new_perm_record<Gen>(kind::kGen, sizeof(Record*) * n);
    new (g->operands()) Record* [n]();
    g->type = type;
    g->opcode = static_cast<std::int16_t>(opcode);
    if (opcode >= op::kFirstMachineOpcode) {
        Hdi* h = new_perm_record<Hdi>(kind::kHdi, sizeof(std::uint32_t) * n);
        new (h->words()) std::uint32_t[n]();
        g->extra = h;
    }
    return g;
}

}  // namespace

bool is_begin_marker(int opcode) { return opcode == op::kSid || opcode == op::kMachineSid; }
bool is_end_marker(int opcode) { return opcode == op::kEfu || opcode == op::kMachineEfu; }
bool reads_slot_one(int opcode) { return opcode == 697 || opcode == 666; }

Gen* new_gen(int opcode, ValueTypeCode type, ListPosition after, Record* op1, Record* op2,
             Record* op3, Record* op4, Record* op5, Record* op6, Record* op7) {
    Gen* g = allocate_gen(opcode, type);
    Record* given[kMaxOperands] = {op1, op2, op3, op4, op5, op6, op7};
    int n = operand_count(opcode);
    for (int i = 0; i < n && i < kMaxOperands; ++i) g->operands()[i] = given[i];
    if (after.word()) link_after(g, after.word());
    return g;
}

Ifn* annotate_gen(Gen* operation, const char* text) {
    const std::size_t n = std::min<std::size_t>(text ? std::strlen(text) : 0, 0xffff);
    Ifn* a = new_perm_record<Ifn>(kind::kIfn, n + 1);
    std::memcpy(a->text(), text ? text : "", n);
    a->text()[n] = '\0';
    a->length = static_cast<std::uint16_t>(n);
    operation->annotation = a;
    return a;
}

Gen* new_gen_after(int opcode, Gen* after) { return new_gen(opcode, type::kNone, after); }

Gen* new_gen_at_end(int opcode, GenList* list) {
    Gen* g = allocate_gen(opcode, type::kNone);
    Record** position = list->tail ? &list->tail->link : &list->link;
    *position = g;
    g->previous = position;
    g->link = list;
    list->tail = g;
    return g;
}

Record* unlink_gen(Gen* operation) {
    Record* next = operation->link;
    *operation->previous = next;
    if (Gen* n = as_gen(next)) n->previous = operation->previous;
    return next;
}

Gen* append_gen(Gen* operation, GenList* list) {
    Gen* old_tail = list->tail;
    Record** position = old_tail ? &old_tail->link : &list->link;
    operation->link = *position;
    *position = operation;
    operation->previous = position;
    list->tail = operation;
    return old_tail;
}

Gen* insert_gen_after(Gen* operation, ListPosition position) {
    if (position.word()) link_after(operation, position.word());
    return operation;
}

int replace_table_target(Btl* table, const Oud* from, Oud* to) {
    int count = 0;
    for (Oud*& t : std::span<Oud*>(table->targets(), table->count))
        if (t == from) {
            ++count;
            if (to) t = to;
        }
    if (table->default_target == from) {
        ++count;
        if (to) table->default_target = to;
    }
    return count;
}

void copy_extra_operands(Hdi* copy, const Gen* original, const Hdi* original_record) {
    if (!original_record || !copy) return;
    copy->link = original_record->link;
    copy->kind = original_record->kind;
    copy->type = original_record->type;
    std::memcpy(copy->bytes, original_record->bytes, sizeof copy->bytes);
    copy->field = original_record->field;
    int n = operand_count(original->opcode);
    std::memcpy(copy->words(), const_cast<Hdi*>(original_record)->words(), sizeof(std::uint32_t) * n);
}

Oud* new_oud(Oud* after, Record* begin_operand) {
    Oud* b = new_perm_record<Oud>(kind::kOud);
    bool machine = machine_level_phase();
    Gen* begin = new_gen(machine ? op::kMachineSid : op::kSid, type::kNone, &b->begin, begin_operand);
    b->end = new_gen(machine ? op::kMachineEfu : op::kEfu, type::kNone, begin);
    b->label_id = ++backend_env().block_counter;
    b->minus_one_words[0] = -1;
    b->minus_one_words[1] = -1;
    if (after) {
        b->link = after->link;
        after->link = b;
        b->previous = after;
        if (b->link) static_cast<Oud*>(b->link)->previous = b;
    }
    return b;
}

std::uint32_t oud_head_size() {
    static const std::uint32_t size = [] {
        Oud o{};
        return static_cast<std::uint32_t>(reinterpret_cast<const unsigned char*>(&o.def) -
                                          reinterpret_cast<const unsigned char*>(&o));
    }();
    return size;
}

Oud* clone_oud(Pud* context_unit, Oud* block) { return clone_oud(context_unit, block, nullptr); }

Oud* clone_oud(Pud* context_unit, Oud* block, CloneKeepsOperand keeps) {
    Gen* begin = block->begin_marker();
    Oud* copy = new_oud(nullptr, begin ? begin->operand(1) : nullptr);
    copy->copied_word = block->copied_word;
    copy->flags = block->flags;
    copy->minus_one_words[0] = block->minus_one_words[0];
    copy->minus_one_words[1] = block->minus_one_words[1];
    CopyMap map;
    Gen* previous = copy->begin_marker();
    for (Gen* g = begin ? as_gen(begin->link) : nullptr; g && !is_end_marker(g->opcode);
         g = as_gen(g->link)) {
        int n = operand_count(g->opcode);
        Record* rebuilt[kMaxOperands] = {};
        for (int i = 1; i <= n; ++i) {
            Record* r = g->operand(i);
            if (i == 1 && r && r->kind == kind::kStd)
                rebuilt[0] = map_std(static_cast<Std*>(r), &map);
            else if (i == 1 && r && r->kind == kind::kCtd)
                rebuilt[0] = map_ctd(static_cast<Ctd*>(r), &map);
            else if (r && keeps && keeps(r))
                rebuilt[i - 1] = r;
            else
                rebuilt[i - 1] = rzqy_cat_rebuild(r, context_unit, &map);
        }
        Gen* c = new_gen(g->opcode, g->type, previous, rebuilt[0], rebuilt[1], rebuilt[2],
                         rebuilt[3], rebuilt[4], rebuilt[5], rebuilt[6]);
        c->vector_length = g->vector_length;
        c->annotation = g->annotation;
        if (g->opcode >= op::kFirstMachineOpcode) copy_extra_operands(c->extra, g, g->extra);
        if (Record* result = n > 0 ? c->operand(1) : nullptr) {
            if (result->kind == kind::kStd) {
                result->link = c;
            } else if (result->kind == kind::kCtd) {
                auto* ctd = static_cast<Ctd*>(result);
                ctd->link = c;
                if (ctd->first && ctd->first->kind == kind::kStd) ctd->first->link = c;
                if (ctd->second && ctd->second->kind == kind::kStd) ctd->second->link = c;
            }
        }
        previous = c;
    }
    return copy;
}

}  // namespace rzq::il
