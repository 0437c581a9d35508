// ALO2: writes a unit's read-only, initialised and uninitialised static data.
#include "driver/data/static_data.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "back/constant_slots.h"
#include "driver/base/context.h"
#include "driver/data/data_emitter.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::driver {

namespace {

constexpr std::uint8_t kUnitKindBlockData = 2;
constexpr std::uint32_t kValueTooLong = 0x8221cc;
// Area kind of constants that the layout placed in the static area.
constexpr std::uint8_t kStaticArea = 7;

bool is_marker(std::uint8_t size) { return size == 77 || size == 88 || size == 99; }

void section_label(int kind, const StorageLayoutState& s) {
    if (data_text_output()) {
        emit_label_text(kind == 1 ? 'S' : kind == 5 ? 'R' : 'B', s.unit_number);
        return;
    }
    if (kind == 1) obj_add_position_record(5, obj_item_counter(section_kind::kData), s.unit_number);
    if (kind == 5) obj_add_position_record(6, obj_item_counter(section_kind::kRdata), s.unit_number);
    if (kind == 2) obj_add_position_record(7, obj_item_counter(section_kind::kBss), s.unit_number);
}

void open_section(std::uint8_t section) {
    EmitterState& e = emitter_state();
    e.section = section;
    e.position = 0;
    obj_item_counter(section) = 0;
}

void zero_bytes(std::int32_t offset, std::uint32_t count) {
    static const unsigned char zeros[32] = {};
    while (count > 0) {
        std::uint32_t n = std::min<std::uint32_t>(count, sizeof zeros);
        emit_data_bytes(offset, zeros, static_cast<std::int32_t>(n));
        offset += static_cast<std::int32_t>(n);
        count -= n;
    }
}

void comment(const StorageLayoutState& s, const char* text) {
    if (s.option_d) emit_data_comment(text);
}

// A constant as the bytes of one element of width w (complex: real half,
// then imaginary half).
void element_bytes(const il::Cnt* c, std::uint32_t w, unsigned char* out) {
    if (constant_size(c) > w && !is_character_like(c->type)) il::backend_internal_error(kValueTooLong);
    if (is_character_like(c->type) && c->char_length() > w) il::backend_internal_error(kValueTooLong);
    if (is_complex(c->type)) {
        std::memset(out, 0, w);
        if (c->real_part()) std::memcpy(out, c->real_part()->value(), w / 2);
        if (c->imaginary_part()) std::memcpy(out + w / 2, c->imaginary_part()->value(), w / 2);
        return;
    }
    constant_bytes(c, w, out);
}

const StaticVarNode* find_node(const StorageLayoutState& s, const il::Record* entity) {
    auto search = [&](const StaticVarNode* n) -> const StaticVarNode* {
        for (; n; n = n->next)
            if (n->var == entity) return n;
        return nullptr;
    };
    const StaticVarNode* found = search(s.static_variables);
    for (int i = 0; !found && i < var_list::kCount; ++i) found = search(s.lists[i]);
    if (!found) found = search(s.uninitialised);
    return found;
}

std::int32_t entity_offset(const StorageLayoutState& s, const il::Record* entity) {
    if (entity->kind == il::kind::kCnt) return static_cast<const il::Cnt*>(entity)->slot_offset;
    const StaticVarNode* found = find_node(s, entity);
    return found ? found->offset : 0;
}

void write_address(const StorageLayoutState& s, std::int32_t offset, const il::Adc* adc,
                   std::uint32_t w, bool read_only) {
    const il::Record* target = adc->link;
    if (!target) return;
    std::uint8_t area = 0;
    if (target->kind == il::kind::kVar)
        area = static_cast<const il::Var*>(target)->area_kind;
    else if (target->kind == il::kind::kCnt)
        area = static_cast<const il::Cnt*>(target)->storage_class;
    else if (target->kind != il::kind::kFnd)
        return;
    if (read_only) {
        zero_bytes(offset, w);
        return;
    }
    std::uint8_t rk = area < kAreaKindCount ? s.relocation_kind[area] : 0;
    if (target->kind == il::kind::kFnd) rk = reloc_kind::kNone;
    if (rk == reloc_kind::kNone) {
        zero_bytes(offset, static_cast<std::uint32_t>(s.address_size));
        return;
    }
    const il::Record* group = rk == reloc_kind::kGroup ? find_group_record(target) : nullptr;
    emit_address_constant(offset, rk, entity_offset(s, target), group);
}

// One element at an offset.
void write_value(const StorageLayoutState& s, std::int32_t offset, const il::Record* value,
                 std::uint32_t w, std::uint32_t l, bool read_only) {
    if (value->kind == il::kind::kAdc) {
        write_address(s, offset, static_cast<const il::Adc*>(value), w, read_only);
        return;
    }
    if (value->kind == il::kind::kInd) {
        zero_bytes(offset, w);
        return;
    }
    if (value->kind != il::kind::kCnt) return;
    const auto* c = static_cast<const il::Cnt*>(value);
    unsigned char buffer[32];
    if (is_complex(c->type)) {
        element_bytes(c, w, buffer);
        emit_data_bytes(offset, buffer, static_cast<std::int32_t>(w / 2));
        emit_data_bytes(offset + static_cast<std::int32_t>(l / 2), buffer + w / 2,
                        static_cast<std::int32_t>(w / 2));
        return;
    }
    std::vector<unsigned char> bytes(w);
    element_bytes(c, w, bytes.data());
    emit_data_bytes(offset, bytes.data(), static_cast<std::int32_t>(w));
}

void write_run(std::int32_t offset, const il::Cnt* c, std::uint32_t w, std::uint32_t n) {
    std::vector<unsigned char> bytes(std::max<std::uint32_t>(w, 32));
    element_bytes(c, w, bytes.data());
    emit_repeated_data(offset, bytes.data(), static_cast<std::int32_t>(w), n);
}

bool has_initial_value(const StaticVarNode& n) { return n.single_value || n.entries; }

void write_variable(const StorageLayoutState& s, const StaticVarNode& node, bool read_only) {
    const ElementGeometry g = element_geometry(node, s);
    if (node.single_value) {
        write_value(s, g.offset, node.single_value, g.width, g.length, read_only);
        return;
    }
    const InitEntry* e = node.entries;
    std::uint32_t left = e ? storage_size_of(e->count) : 0;
    std::uint32_t i = 0;
    while (i < g.count && e) {
        if (left == 0) {
            e = e->next;
            if (e) left = storage_size_of(e->count);
            continue;
        }
        const il::Record* v = e->value;
        const std::int32_t at = g.offset + static_cast<std::int32_t>(i * g.length);
        if (g.width == g.length && v->kind == il::kind::kCnt) {
            std::uint32_t n = std::min(left, g.count - i);
            write_run(at, static_cast<const il::Cnt*>(v), g.width, n);
            i += n;
            left -= n;
        } else {
            write_value(s, at, v, g.width, g.length, read_only);
            ++i;
            --left;
        }
    }
}

void write_list(const StorageLayoutState& s, const StaticVarNode* list, const char* text,
                bool read_only) {
    bool any = false;
    for (const StaticVarNode* n = list; n; n = n->next) any = any || has_initial_value(*n);
    if (!any) return;
    comment(s, text);
    for (const StaticVarNode* n = list; n; n = n->next)
        if (has_initial_value(*n) && (list != s.static_variables || n->placed))
            write_variable(s, *n, read_only);
}

void write_equivalence_list(const StorageLayoutState& s, const StaticVarNode* list,
                            const char* text) {
    std::vector<const StaticVarNode*> members;
    for (const StaticVarNode* n = list; n; n = n->next)
        if (n->initialised && has_initial_value(*n)) members.push_back(n);
    if (members.empty()) return;
    comment(s, text);
    std::stable_sort(members.begin(), members.end(),
                     [](const StaticVarNode* a, const StaticVarNode* b) { return a->offset < b->offset; });
    for (const StaticVarNode* n : members) write_variable(s, *n, false);
}

void write_constants(const StorageLayoutState& s) {
    struct ListName {
        int list;
        const char* text;
    };
    using namespace il::cnt_list;
    static const ListName order[] = {
        {kC32, "C32 type constant "}, {kR16, "R16 type constant "}, {kC16, "C16 type constant "},
        {kR8, "R8 type constant "},   {kU8, "U8 type constant "},   {kI8, "I8 type constant "},
        {kL8, "L8 type constant "},   {kC8, "C8 type constant "},   {kR4, "R4 type constant "},
        {kU4, "U4 type constant "},   {kI4, "I4 type constant "},   {kL4, "L4 type constant "},
        {kU2, "U2 type constant "},   {kI2, "I2 type constant "},   {kL2, "L2 type constant "},
        {kU1, "U1 type constant "},   {kI1, "I1 type constant "},   {kL1, "L1 type constant "},
        {kChar, "Character type constant "}, {kNchar, "Ncharacter type constant "}};
    if (!s.compile_unit) return;
    for (const ListName& l : order) {
        const il::Cnt* head = s.compile_unit->constant_lists[l.list];
        if (!head) continue;
        comment(s, l.text);
        for (const il::Cnt* c = head; c; c = static_cast<const il::Cnt*>(c->link))
            if ((c->flags & il::cnt_flag::kMemory) && c->storage_class == kStaticArea)
                write_constant(c);
    }
}

void write_pr_parameter(const StorageLayoutState& s) {
    if (!s.has_pr_parameter) return;
    zero_bytes(s.pr_parameter_offset, static_cast<std::uint32_t>(s.address_size));
    std::int32_t at = s.pr_parameter_offset + s.address_size;
    if (s.address_size == 8) {
        zero_bytes(at, 4);
        at += 4;
    }
    const std::uint32_t word = 0xffffffffu << (s.precision_reduction_bits % 32);
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16),
                                    static_cast<unsigned char>(word >> 24)};
    emit_data_bytes(at, bytes, 4);
}

std::uint8_t descriptor_reloc(const StorageLayoutState& s, const DescriptorRecord& d) {
    return d.area_kind < kAreaKindCount ? s.relocation_kind[d.area_kind] : 0;
}

// One entry at the position; answers nothing, advances the position.
void write_descriptor_entry(const StorageLayoutState& s, const DescriptorRecord& d,
                            DescriptorEntry& entry) {
    EmitterState& e = emitter_state();
    const std::int32_t at = e.position;
    if (descriptor_reloc(s, d))
        entry.flags |= kDescriptorLinkAddress;
    else
        entry.flags &= static_cast<std::uint8_t>(~kDescriptorLinkAddress);
    auto zeros = [&](std::uint32_t n) {
        entry.flags &= static_cast<std::uint8_t>(~kDescriptorLinkAddress);
        zero_bytes(at, n);
    };
    const std::uint32_t address = static_cast<std::uint32_t>(s.address_size);
    if (entry.kind == 3) {
        const std::uint32_t word = entry.value.literal;
        const unsigned char bytes[8] = {static_cast<unsigned char>(word),
                                        static_cast<unsigned char>(word >> 8),
                                        static_cast<unsigned char>(word >> 16),
                                        static_cast<unsigned char>(word >> 24)};
        if (entry.width_code == il::type::kI8) {
            emit_data_bytes(at, bytes, 8);
        } else {
            const std::uint32_t size =
                entry.width_code < il::type::kCount ? il::type_property_table[entry.width_code].size : 0;
            emit_data_bytes(at, bytes, static_cast<std::int32_t>(std::min<std::uint32_t>(size, 4)));
        }
        return;
    }
    il::Record* r = entry.value.record;
    if (!r) {
        zeros(entry.kind == 1 ? address : 0);
        return;
    }
    if (entry.kind == 2) {
        if (r->kind == il::kind::kVar) {
            const il::Var* v = static_cast<const il::Var*>(r);
            zeros(v->descriptor ? storage_size_of(v->descriptor->size) : 0);
        } else if (r->kind == il::kind::kCnt) {
            const auto* c = static_cast<const il::Cnt*>(r);
            if (is_complex(c->type)) {
                const std::uint32_t half = il::type_property_table[c->type].size / 2;
                unsigned char buffer[32];
                element_bytes(c, half * 2, buffer);
                emit_data_bytes(at, buffer, static_cast<std::int32_t>(half * 2));
            } else {
                const std::uint32_t size = constant_size(c);
                std::vector<unsigned char> bytes(size ? size : 1);
                constant_bytes(c, size, bytes.data());
                emit_data_bytes(at, bytes.data(), static_cast<std::int32_t>(size));
            }
        } else {
            zeros(r->type < il::type::kCount ? il::type_property_table[r->type].size : 0);
        }
        return;
    }
    // Kind 1: the address of the record.
    std::uint8_t area = 0;
    std::int32_t offset = 0;
    if (r->kind == il::kind::kVar) {
        const StaticVarNode* node = find_node(s, r);
        if (!node || !node->placed) {
            zeros(address);
            return;
        }
        area = static_cast<const il::Var*>(r)->area_kind;
        offset = node->offset;
    } else if (r->kind == il::kind::kCnt) {
        area = static_cast<const il::Cnt*>(r)->storage_class;
        offset = static_cast<const il::Cnt*>(r)->slot_offset;
    } else {
        zeros(address);  // PRG, STD, VTD, CTD, VCT, blocks and storage references
        return;
    }
    const std::uint8_t rk = area < kAreaKindCount ? s.relocation_kind[area] : 0;
    if (rk == reloc_kind::kNone) {
        zeros(address);
        return;
    }
    const il::Record* group = rk == reloc_kind::kGroup ? find_group_record(r) : nullptr;
    emit_address_constant(at, rk, offset, group);
}

void write_descriptor_list(const StorageLayoutState& s, DescriptorRecord* list, const char* text,
                           bool continued) {
    if (!list) return;
    comment(s, text);
    for (DescriptorRecord* d = list; d; d = d->next) {
        for (DescriptorRecord* part = d; part; part = continued && part->continued ? part->chain : nullptr) {
            if (emitter_state().position < part->offset) emit_zero_fill(part->offset, 0);
            for (std::uint32_t i = 0; i < part->entry_count; ++i)
                write_descriptor_entry(s, *part, part->entries[i]);
        }
    }
}

void write_descriptors(const StorageLayoutState& s) {
    write_descriptor_list(s, s.static_descriptors, "Static descriptor ", false);
    write_descriptor_list(s, s.static_continued_descriptors, "Static cotinual descriptor ", true);
    write_descriptor_list(s, s.dynamic_descriptors, "Dynamic descriptor ", false);
    write_descriptor_list(s, s.dynamic_continued_descriptors, "Dynamic continual descriptor ", true);
}

void write_format_codes(const StorageLayoutState& s) {
    if (!s.format_codes) return;
    comment(s, "Format code ");
    for (const FormatCodeNode* f = s.format_codes; f; f = f->next) {
        for (const FormatCodeNode* part = f; part; part = part->continuation) {
            std::int32_t at = part->offset;
            for (const FormatPiece* piece = part->pieces; piece; piece = piece->next) {
                emit_data_bytes(at, piece->bytes, piece->length);
                at += piece->length;
            }
        }
    }
}

void write_data_items(const StorageLayoutState& s) {
    if (!s.data_items || !s.data_items[0].head) return;
    comment(s, "Initialized variable at DATA statement ");
    if (s.data_items[0].flags & kDataGroupImage)
        emit_init_items_compressed(s.data_items[0].head);
    else
        emit_init_items(s.data_items[0].head);
}

// A label must be followed by a directive: close an area that got nothing.
void close_empty_area() {
    if (data_text_output() && emitter_state().label_open) emit_uninit_fill(emitter_state().position, 0);
}

void write_uninitialised_area(const StorageLayoutState& s) {
    EmitterState& e = emitter_state();
    e.section = section_kind::kBss;
    if (!s.uninitialised && !s.uninitialised_areas && s.uninitialised_size <= 0) {
        obj_item_counter(section_kind::kBss) = 0;
        if (!data_text_output()) obj_advance_section(section_kind::kBss, 0);
        return;
    }
    open_section(section_kind::kBss);
    emit_bss_segment_begin();
    section_label(2, s);
    for (const StaticVarNode* n = s.uninitialised; n; n = n->next) {
        const ElementGeometry g = element_geometry(*n, s);
        emit_uninit_fill(n->offset, static_cast<std::int32_t>(g.length * g.count));
    }
    for (const UninitAreaNode* a = s.uninitialised_areas; a; a = a->next)
        emit_uninit_fill(a->anchor_offset - a->anchor_in_area, a->size);
    if (e.position < s.uninitialised_size) emit_uninit_fill(e.position, s.uninitialised_size - e.position);
    close_empty_area();
    emit_segment_end(segment_kind::kBss);
    if (!data_text_output()) {
        obj_advance_section(section_kind::kBss, obj_item_counter(section_kind::kBss));
        obj_item_counter(section_kind::kBss) = 0;
    }
}

}  // namespace

ElementGeometry element_geometry(const StaticVarNode& node, const StorageLayoutState& state) {
    ElementGeometry g{};
    g.offset = node.offset;
    const il::Var* v = node.var;
    g.length = v->descriptor ? storage_size_of(v->descriptor->size) : 0;
    const std::uint8_t t = v->type < il::type::kCount ? v->type : 0;
    g.width = state.size_table[t];
    if (is_marker(static_cast<std::uint8_t>(g.width))) g.width = g.length;
    if (g.length == 0) g.length = g.width;
    g.count = node.element_count ? node.element_count : 1;
    return g;
}

void emit_address_constant(std::int32_t offset, int kind, std::int32_t addend,
                           const il::Record* group) {
    EmitterState& e = emitter_state();
    if (kind == reloc_kind::kNone) {
        zero_bytes(offset, static_cast<std::uint32_t>(e.address_size));
        return;
    }
    char name[256];
    int length = 0;
    if (kind == reloc_kind::kGroup) length = spell_symbol_reference(group, name, sizeof name);
    if (e.position < offset) {
        if (data_text_output())
            emit_dup_zero(offset - e.position);
        else
            obj_append_zeros(e.section, offset - e.position);
    }
    if (data_text_output()) {
        e.recorded_offset = offset;
        if (kind == reloc_kind::kData) emit_dd_static_ref(addend);
        if (kind == reloc_kind::kBss) emit_dd_bss_ref(addend);
        if (kind == reloc_kind::kRodata) emit_dd_rodata_ref(addend);
        if (kind == reloc_kind::kGroup) emit_dd_symbol(length, name, addend);
    } else {
        const std::int32_t at = obj_item_counter(e.section);
        if (kind == reloc_kind::kGroup)
            obj_add_symbol_relocation(name, 6, e.section, at, addend);
        else
            obj_add_relocation(6, kind == reloc_kind::kData ? 5 : kind == reloc_kind::kBss ? 7 : 6,
                               e.section, at, addend, 0);
        obj_append_zeros(e.section, e.address_size);
    }
    e.position = offset + e.address_size;
}

const il::Record* find_group_record(const il::Record*) { return nullptr; }

void run_alo2(StorageLayoutState& s, std::uint8_t mode) {
    EmitterState& e = emitter_state();
    s.mode = mode;
    e.position = 0;
    e.address_size = s.address_size;
    if (!data_text_output()) s.option_d = false;
    if (data_text_output())
        set_data_label_base(s.option_bsd ? 1 : 0, s.option_bsd ? "_" : "", s.unit_number, 1,
                            s.option_d);
    register_common_blocks(s);
    evaluate_data_statements(s);
    if (mode == 1) return;
    store_common_initialisers(s);
    declare_group_symbols(s);
    if (s.unit && s.unit->unit_kind == kUnitKindBlockData) {
        if (!data_text_output()) obj_item_counter(section_kind::kData) = 0;
        return;
    }
    declare_external_symbols();

    const bool read_only = s.option_r && !s.option_bsd;
    if (read_only) {
        open_section(section_kind::kRdata);
        emit_rodata_segment_begin();
        section_label(5, s);
        if (s.option_d) emit_uninit_fill(0, 0);
        write_list(s, s.static_variables, "static variable ", true);
        write_constants(s);
        write_format_codes(s);
        if (e.position < s.read_only_size) emit_zero_fill(s.read_only_size, 0);
        close_empty_area();
        emit_segment_end(segment_kind::kRodata);
        if (!data_text_output()) {
            obj_advance_section(section_kind::kRdata, obj_item_counter(section_kind::kRdata));
            obj_item_counter(section_kind::kRdata) = 0;
        }
    }

    open_section(section_kind::kData);
    emit_data_segment_begin();
    section_label(1, s);
    if (data_text_output() && (s.option_d || s.option_cover)) emit_uninit_fill(0, 0);
    write_pr_parameter(s);
    if (!read_only) write_constants(s);
    write_descriptors(s);
    if (!read_only) write_list(s, s.static_variables, "static variable ", false);
    static const char* const names[var_list::kCount] = {
        "16 bytes variable ", "8 bytes variable ", "4 bytes variable ", "2 bytes variable ",
        "1 byte variable ", "Character type variable ", "Derived type variable ", "Array ",
        "Equivalence variable ", "Save variable ", "Equivalence variable with save attribute"};
    for (int i = 0; i < var_list::kCount; ++i) {
        if (i == var_list::kEquivalence || i == var_list::kEquivalenceSave)
            write_equivalence_list(s, s.lists[i], names[i]);
        else
            write_list(s, s.lists[i], names[i], false);
    }
    write_data_items(s);
    if (!read_only) write_format_codes(s);
    if (e.position < s.static_data_size) emit_zero_fill(s.static_data_size, 0);
    close_empty_area();
    emit_segment_end(segment_kind::kData);

    write_uninitialised_area(s);
}

void alo2_phase(std::uint8_t mode) {
    StorageLayoutState* s = current_layout_state();
    if (!s) return;
    run_alo2(*s, mode);
}

}  // namespace rzq::driver
