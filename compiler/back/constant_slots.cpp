// Constant slots: each constant that code addresses in memory is placed once
// per unit after the unit's static data.
#include "back/constant_slots.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "back/coff_writer.h"
#include "back/coverage_tables.h"
#include "back/data_emitter.h"
#include "back/layout_state.h"
#include "driver/base/diagnostics.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/records.h"

namespace rzq::back {

namespace {

ConstantSlotState slots;

std::int32_t round_up(std::int32_t value, std::int32_t alignment) {
    if (alignment <= 1) return value;
    return (value + alignment - 1) / alignment * alignment;
}

bool listed(const il::Cnt* constant) {
    for (const MemoryConstantNode* n = slots.first; n; n = n->next)
        if (n->kind == kConstantSlotNode && n->constant == constant) return true;
    return false;
}

void place_part(il::Cnt* part, std::int32_t offset) {
    if (!part) return;
    part->storage_class = kStaticAreaKind;
    part->slot_offset = offset;
}

}  // namespace

ConstantSlotState& constant_slot_state() { return slots; }

bool is_character_like(il::ValueTypeCode t) {
    return t == il::type::kChar || (t >= il::type::kNchar && t <= il::type::kHexa);
}
bool is_complex(il::ValueTypeCode t) { return il::is_complex_type(t); }

// Byte size of a constant's value (complex: both parts; character: its length).
std::uint32_t constant_size(const il::Cnt* c) {
    if (is_character_like(c->type)) return c->char_length();
    return il::type_property_table[c->type].size;
}

// The first `width` bytes of a non-complex constant; a shorter value is
// padded (character: blanks; others: zeros).
void constant_bytes(const il::Cnt* c, std::uint32_t width, unsigned char* out) {
    if (is_character_like(c->type)) {
        std::uint32_t n = std::min(width, c->char_length());
        std::memcpy(out, c->char_text(), n);
        std::memset(out + n, ' ', width - n);
    } else {
        const std::uint32_t n = std::min(width, constant_size(c));
        std::memcpy(out, c->value(), n);
        std::memset(out + n, 0, width - n);
    }
}

void write_constant(const il::Cnt* c) {
    const std::int32_t offset = c->slot_offset;
    if (is_complex(c->type)) {
        const std::uint32_t half = il::type_property_table[c->type].size / 2;
        unsigned char zeros[16] = {};
        const unsigned char* re = c->real_part() ? c->real_part()->value() : zeros;
        const unsigned char* im = c->imaginary_part() ? c->imaginary_part()->value() : zeros;
        emit_data_bytes(offset, re, static_cast<std::int32_t>(half));
        emit_data_bytes(offset + static_cast<std::int32_t>(half), im, static_cast<std::int32_t>(half));
        return;
    }
    const std::uint32_t size = constant_size(c);
    std::vector<unsigned char> bytes(size ? size : 1);
    constant_bytes(c, size, bytes.data());
    emit_data_bytes(offset, bytes.data(), static_cast<std::int32_t>(size));
}

void emit_memory_constants() {
    const ConstantSlotState& slots = constant_slot_state();
    if (!slots.first) return;
    EmitterState& e = emitter_state();
    e.section = section_kind::kData;
    // The slots follow the static data that ALO2 wrote.
    const StorageLayoutState* layout = current_layout_state();
    e.position = data_text_output() ? (layout ? layout->static_data_size : 0) : obj_item_counter(section_kind::kData);
    emit_data_segment_begin();
    for (const MemoryConstantNode* n = slots.first; n; n = n->next) {
        if (n->kind == kConstantSlotNode) write_constant(n->constant);
        if (n->kind == kCoverageTableNode) write_coverage_table(*n->coverage);
    }
    emit_zero_fill((e.position + 7) / 8 * 8, 0);
    emit_segment_end(segment_kind::kData);
}


void begin_constant_slots(std::int32_t static_area_end) {
    slots.first = slots.last = nullptr;
    slots.static_area_end = static_area_end;
    slots.static_area_size = static_area_end;
}

void check_static_area_limit(const void* program_unit, std::uint32_t size, std::uint32_t alignment) {
    const StorageLayoutState* layout = current_layout_state();
    if (!layout || layout->no_limit_checks) return;
    std::int64_t end = std::int64_t{0x7fffffff} - layout->static_data_size - static_cast<std::int64_t>(size) -
                       static_cast<std::int64_t>(alignment) + 1;
    if (end < 0) driver::report_fatal_unit_error(8640, nullptr, program_unit);
}

void allocate_constant_slot(il::Cnt* constant) {
    using namespace il::type;
    if ((constant->flags & il::cnt_flag::kSlotAssigned) || listed(constant)) return;
    const il::ValueTypeCode t = constant->type;
    std::int32_t alignment = 0;
    std::int32_t size = 0;
    std::int32_t imaginary_at = 0;
    switch (t) {
        case kI1: case kU1: case kL1: alignment = size = 1; break;
        case kI2: case kU2: case kL2: alignment = size = 2; break;
        case kI4: case kU4: case kR4: case kL4: alignment = size = 4; break;
        case kI8: case kU8: case kR8: case kL8: alignment = size = 8; break;
        case kC8: alignment = size = 8; imaginary_at = 4; break;
        case kR16: alignment = size = 16; break;
        case kC16: alignment = size = 16; imaginary_at = 8; break;
        case kC32: alignment = 16; size = 32; imaginary_at = 16; break;
        case kChar: case kNchar:
            alignment = constant->alignment ? constant->alignment : 1;
            size = static_cast<std::int32_t>(constant->char_length());
            break;
        default: il::backend_internal_error(0x82000a);
    }
    if (t == kChar || t == kNchar)
        check_static_area_limit(nullptr, static_cast<std::uint32_t>(size),
                                static_cast<std::uint32_t>(alignment));
    else
        check_static_area_limit(nullptr, il::type_property_table[t].size,
                                il::type_property_table[t].alignment);
    const std::int32_t offset = round_up(slots.static_area_end, alignment);
    constant->storage_class = kStaticAreaKind;
    constant->slot_offset = offset;
    if (imaginary_at) {
        il::Cnt* real = constant->parts;
        place_part(real, offset);
        if (real) place_part(static_cast<il::Cnt*>(real->link), offset + imaginary_at);
    }
    slots.static_area_end = offset + size;
    slots.static_area_size = slots.static_area_end;
    append_memory_node(kConstantSlotNode, constant, nullptr);
}

void append_memory_node(std::uint8_t kind, il::Cnt* constant, const CoverageTable* coverage) {
    auto* node = static_cast<MemoryConstantNode*>(il::alloc_perm(sizeof(MemoryConstantNode)));
    node->next = nullptr;
    node->kind = kind;
    node->constant = constant;
    node->coverage = coverage;
    if (slots.last)
        slots.last->next = node;
    else
        slots.first = node;
    slots.last = node;
}

void layout_call_arguments(const il::Pud*, ArgumentArea* area) {
    using namespace il::type;
    if (area->flags & (argument_area_flag::kSkip | argument_area_flag::kLaidOut)) return;
    const std::int32_t w = slots.address_size == 8 ? 8 : 4;
    int hidden = 0;
    switch (area->result_type) {
        case kR16: case kStruct: hidden = 1; break;
        case kC8: case kC16: case kC32: hidden = w == 8 ? 0 : 1; break;
        case kChar: case kNchar: hidden = 2; break;
        default: break;
    }
    std::int32_t offset = 0;
    std::uint16_t number = static_cast<std::uint16_t>(1 + hidden);
    for (ArgumentItem* item = area->items; item; item = item->next) {
        item->offset = offset;
        item->word_number = number;
        offset += w;
        ++number;
        if (item->by_value && item->operand && item->operand->type < kCount) {
            const std::int32_t size = il::type_property_table[item->operand->type].size;
            if (size > w) {
                offset += (size / w - 1) * w;
                number = static_cast<std::uint16_t>(number + size / w - 1);
            }
        }
    }
    area->start_offset = slots.argument_area_base + hidden * w;
    area->flags |= argument_area_flag::kLaidOut;
}

}  // namespace rzq::back
