#include "lower/nodes.h"

#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "il/operations.h"
#include "lower/fe3.h"

namespace rzq::lower {
namespace {

void* unit_record_alloc(std::size_t size) { return il::alloc_perm(size); }

}  // namespace

Pud* lowering_unit() { return front::current_unit(); }

ComplexPair* new_complex_pair(int type, Record* source, Record* real, Record* imaginary) {
    auto* p = new (statement_scratch_alloc(sizeof(ComplexPair))) ComplexPair();
    p->kind = fe3_kind::kComplexPair;
    p->type = static_cast<std::uint8_t>(type);
    p->source = source;
    p->real = real;
    p->imaginary = imaginary;
    return p;
}

il::Esd* make_call_arg_list(il::Esd** out, Record*** values, ArgumentDescriptor** descriptors, int count,
                            int esd_kind) {
    auto n = static_cast<std::uint32_t>(count < 0 ? 0 : count);
    auto* value_array = static_cast<Record**>(statement_scratch_alloc(sizeof(Record*) * (n + 2)));
    auto* descriptor_array = static_cast<ArgumentDescriptor*>(statement_scratch_alloc(sizeof(ArgumentDescriptor) * (n + 2)));
    reinterpret_cast<std::uint8_t*>(value_array)[4] = fe3_kind::kValuesArray;
    reinterpret_cast<std::uint8_t*>(descriptor_array)[4] = fe3_kind::kDescriptorArray;
    Record** values_out = value_array + 2;
    ArgumentDescriptor* descriptors_out = descriptor_array + 2;
    for (std::uint32_t i = 0; i < n; ++i) descriptors_out[i].third = 1;
    il::Esd* e = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * n);
    e->argument_count = static_cast<std::uint16_t>(n);
    e->list_kind = static_cast<std::uint8_t>(esd_kind);
    Pud* unit = lowering_unit();
    if (unit) {
        e->nesting_level = unit->nesting_level;
        if (unit->esd_tail) unit->esd_tail->link = e;
        else unit->esd_list = e;
        unit->esd_tail = e;
    }
    if (out) *out = e;
    if (values) *values = values_out;
    if (descriptors) *descriptors = descriptors_out;
    return e;
}

il::Esd* make_esd(Pud* unit, int count, int esd_kind) {
    auto n = static_cast<std::uint32_t>(count < 0 ? 0 : count);
    il::Esd* e = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * (n + 1));
    e->argument_count = static_cast<std::uint16_t>(n);
    e->list_kind = static_cast<std::uint8_t>(esd_kind);
    for (std::uint32_t i = 0; i <= n; ++i) e->entries()[i].bytes[1] = 1;
    if (unit) {
        e->nesting_level = unit->nesting_level;
        if (unit->esd_tail) unit->esd_tail->link = e;
        else unit->esd_list = e;
        unit->esd_tail = e;
    }
    return e;
}

Record* new_node_of_kind(Record** out, int kind, int type) {
    Record* r = nullptr;
    switch (kind) {
        case il::kind::kStd:
            r = il::new_std(static_cast<il::ValueTypeCode>(type));
            break;
        case il::kind::kVtd: {
            auto* v = il::new_perm_record<il::Vtd>(il::kind::kVtd);
            v->type = static_cast<std::uint8_t>(type);
            if (Pud* unit = lowering_unit()) {
                v->link = unit->vtds;
                unit->vtds = v;
            }
            r = v;
            break;
        }
        case il::kind::kCtd: {
            Record* real = nullptr;
            Record* imaginary = nullptr;
            new_node_of_kind(&real, il::kind::kStd, type - 3);
            new_node_of_kind(&imaginary, il::kind::kStd, type - 3);
            r = il::new_ctd(static_cast<il::ValueTypeCode>(type), real, imaginary);
            break;
        }
        case il::kind::kVct: {
            auto* v = il::new_perm_record<il::Vtd>(il::kind::kVct);
            v->type = static_cast<std::uint8_t>(type);
            new_node_of_kind(&v->words[0], il::kind::kVtd, type - 3);
            new_node_of_kind(&v->words[2], il::kind::kVtd, type - 3);
            r = v;
            break;
        }
        default:
            lowering_error(fe3_error::kNodeKind);
    }
    if (out) *out = r;
    return r;
}

il::Ted* get_type_record(int type, Record* length, int width) {
    bool character = type >= il::type::kChar && type <= il::type::kNchar && type != il::type::kStruct;
    int wanted_width = width ? width : 1;
    for (il::Ted* t = front::temporary_types(); t; t = static_cast<il::Ted*>(t->link)) {
        if (t->type != type) continue;
        if (!character) return t;
        if (t->size == length && length && length->kind == il::kind::kCnt && (t->flags & 0x01) == 0 &&
            t->alignment == wanted_width)
            return t;
    }
    auto* t = static_cast<il::Ted*>(unit_record_alloc(sizeof(il::Ted)));
    new (t) il::Ted();
    t->kind = il::kind::kTed;
    t->type = static_cast<std::uint8_t>(type);
    if (character) {
        t->size = length;
        t->alignment = static_cast<std::int16_t>(type == il::type::kNchar ? 2 : 1);
    } else if (type == il::type::kStruct) {
        t->alignment = static_cast<std::int16_t>(width);
    }
    return t;
}

Cnt* make_name_constant(const Record* object, int flag) {
    (void)flag;
    constexpr std::size_t kLimit = 255;
    std::vector<char> text;
    auto add = [&](const il::Spl* name) {
        if (!name) return;
        if (name->twin()) name = name->twin();
        for (std::uint16_t i = 0; i < name->length && text.size() < kLimit; ++i) text.push_back(name->text()[i]);
    };
    if (object && object->kind == fe3_kind::kSpelling) {
        add(static_cast<const il::Spl*>(object));
    } else if (object && object->kind == il::kind::kVar) {
        add(static_cast<const Var*>(object)->name.spelling);
    } else {
        lowering_error(fe3_error::kNotBuilt);
    }
    std::vector<unsigned char> value(4 + text.size() + 4, 0);
    auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(value.data(), &length, 4);
    if (!text.empty()) std::memcpy(value.data() + 4, text.data(), text.size());
    Cnt* c = front::make_constant(il::type::kChar, 0, value.data());
    c->flags |= il::cnt_flag::kMemory;
    return c;
}

il::Aad* make_single_argument_list(Record* value) {
    Pud* unit = lowering_unit();
    il::Aad* list = il::new_perm_record<il::Aad>(fe3_kind::kArgumentList);
    auto* item = il::new_perm_record<il::Aae>(fe3_kind::kArgumentItem);
    item->value = value;
    item->position = 1;
    item->flags = 0x01;
    item->type = value ? static_cast<std::uint8_t>(value_type_of(value)) : 0;
    list->words[0] = item;
    list->count = 1;
    add_argument_list(list);
    if (unit) unit->flags |= 0x10;
    return list;
}

void add_argument_list(il::Aad* list) {
    if (Pud* unit = lowering_unit()) {
        list->link = unit->aads;
        unit->aads = list;
    }
}

int net_value_routine_code(int type) {
    switch (type) {
        case il::type::kI1: return 3501;
        case il::type::kI2: return 3503;
        case il::type::kI4: return 3505;
        case il::type::kI8: return 3507;
        case il::type::kU1: case il::type::kChar: return 3502;
        case il::type::kU2: return 3504;
        case il::type::kU4: return 3506;
        case il::type::kU8: return 3508;
        case il::type::kR4: return 3509;
        case il::type::kR8: return 3510;
        case il::type::kL1: case il::type::kL2: case il::type::kL4: case il::type::kL8: return 3511;
        default: return 0;
    }
}

}  // namespace rzq::lower
