// Static-data emitter: assembler text on the code output, the object form
// through the COFF writer.
#include "back/data_emitter.h"

#include <array>
#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "back/code_output.h"
#include "back/linker_names.h"
#include "back/storage_layout.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "back/layout_state.h"
#include "il/front_records.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back {

bool is_dll_import_block(const il::CommonBlock& block) { return (block.flags & il::kCommonImported) != 0; }

namespace {

EmitterState state;

void put_text(const char* format, ...) {
    if (!state.code_output) return;
    state.label_open = false;
    va_list args;
    va_start(args, format);
    int written = std::vfprintf(state.code_output, format, args);
    va_end(args);
    if (written < 0 || std::ferror(state.code_output)) output_write_failed(state.output_name);
}

// Offset comment before the line end under option d.
void end_line(int tabs, std::int32_t offset) {
    if (state.comments) {
        for (int i = 0; i < tabs; ++i) put_text("\t");
        put_text("%s0x%.8x %d", ";", static_cast<unsigned>(offset), offset);
    }
    put_text("\n");
}

std::uint32_t load(const unsigned char* bytes, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[i];
    return v;
}

void directive(const char* name, const unsigned char* bytes, int words, int size,
               std::int32_t offset) {
    put_text("\t%s\t", name);
    for (int i = 0; i < words; ++i)
        put_text(i ? ", 0%xH" : "0%xH", static_cast<unsigned>(load(bytes + i * size, size)));
    end_line(5, offset);
}

void pad_to(std::int32_t offset) {
    if (state.position < offset) {
        std::int32_t gap = offset - state.position;
        if (data_text_output())
            emit_dup_zero(gap);
        else
            obj_append_zeros(state.section, gap);
    }
}

}  // namespace

EmitterState& emitter_state() { return state; }
bool data_text_output() { return state.output_kind == 'A'; }

void set_data_label_base(std::uint8_t flavour, const char* label_prefix, int label_number,
                         int section_flag, bool comments) {
    state.flavour = flavour;
    state.label_prefix = label_prefix ? label_prefix : "";
    state.label_number = label_number;
    state.section_flag = section_flag;
    state.comments = comments;
}

void emit_data_segment_begin() {
    if (data_text_output()) put_text("_DATA\tSEGMENT PUBLIC 'DATA'\n");
}
void emit_rodata_segment_begin() {
    if (data_text_output()) put_text("_RODATA\tSEGMENT READONLY PUBLIC 'RODATA'\n");
}
void emit_bss_segment_begin() {
    if (data_text_output()) put_text("_BSS\tSEGMENT PUBLIC 'BSS'\n");
}
void emit_segment_end(int segment) {
    if (!data_text_output()) return;
    if (segment == segment_kind::kData) put_text("_DATA\tENDS\n");
    if (segment == segment_kind::kRodata) put_text("_RODATA\tENDS\n");
    if (segment == segment_kind::kBss) put_text("_BSS\tENDS\n");
}

void emit_dup_zero(std::int32_t count) {
    if (!data_text_output() || count <= 0) return;
    put_text("\t%s\t%d DUP(0)", "DB", count);
    end_line(5, state.position);
}

void emit_zero_fill(std::int32_t offset, std::int32_t count) {
    pad_to(offset);
    state.position = offset;
    if (count > 0) {
        if (data_text_output())
            emit_dup_zero(count);
        else
            obj_append_zeros(state.section, count);
    }
    state.position = offset + count;
}

void emit_uninit_fill(std::int32_t offset, std::int32_t count) {
    if (data_text_output()) {
        if (state.position < offset) {
            put_text("\t%s\t%d DUP (?)", "DB", offset - state.position);
            end_line(5, state.position);
        }
        state.position = offset;
        put_text("\t%s\t%d DUP (?)", "DB", count);
        end_line(5, offset);
    } else {
        pad_to(offset);
        obj_append_zeros(state.section, count);
    }
    state.position = offset + count;
}

void emit_data_bytes(std::int32_t offset, const unsigned char* bytes, std::int32_t length) {
    pad_to(offset);
    if (state.position > offset) offset = state.position;
    if (!data_text_output()) {
        obj_append_bytes(state.section, bytes, length, 1);
        state.position = offset + length;
        return;
    }
    std::int32_t at = offset;
    const unsigned char* p = bytes;
    std::int32_t left = length;
    if (at % 4 != 0 && left > 3) {
        while (at % 4 != 0) {
            directive("DB", p, 1, 1, at);
            ++p, ++at, --left;
        }
    }
    while (left > 0) {
        int step;
        if (left >= 32) {
            directive("DD", p, 4, 4, at);
            directive("DD", p + 16, 4, 4, at + 16);
            step = 32;
        } else if (left >= 16) {
            directive("DD", p, 4, 4, at);
            step = 16;
        } else if (left >= 8) {
            directive("DD", p, 2, 4, at);
            step = 8;
        } else if (left >= 4) {
            directive("DD", p, 1, 4, at);
            step = 4;
        } else if (left >= 2 && at % 2 == 0) {
            directive("DW", p, 1, 2, at);
            step = 2;
        } else {
            directive("DB", p, 1, 1, at);
            step = 1;
        }
        p += step, at += step, left -= step;
    }
    state.position = offset + length;
}

namespace {

// Aligned DUP lines of at most 0xffff elements from the current position.
void dup_lines(const unsigned char* element, std::int32_t size, std::uint32_t count) {
    std::uint32_t left = count;
    while (left > 0) {
        std::uint32_t run = left > 0xffff ? 0xffff : left;
        if (!data_text_output()) {
            obj_append_bytes(state.section, element, size, static_cast<int>(run));
        } else if (size == 8) {
            put_text("\tDQ\t%u DUP(0%.8x%.8xH)", run, static_cast<unsigned>(load(element + 4, 4)),
                       static_cast<unsigned>(load(element, 4)));
            end_line(3, state.position);
        } else {
            const char* name = size == 1 ? "DB" : size == 2 ? "DW" : "DD";
            const char* form = size == 1   ? "\t%s\t%u DUP(0%.2xH)"
                               : size == 2 ? "\t%s\t%u DUP(0%.4xH)"
                                           : "\t%s\t%u DUP(0%.8xH)";
            put_text(form, name, run, static_cast<unsigned>(load(element, size)));
            end_line(5, state.position);
        }
        state.position += static_cast<std::int32_t>(run) * size;
        left -= run;
    }
}

}  // namespace

void emit_repeated_data(std::int32_t offset, const unsigned char* element, std::int32_t size,
                        std::uint32_t count) {
    bool dup_size = size == 1 || size == 2 || size == 4 || size == 8;
    if (count <= 2 || !dup_size) {
        for (std::uint32_t i = 0; i < count; ++i)
            emit_data_bytes(offset + static_cast<std::int32_t>(i) * size, element, size);
        return;
    }
    emit_dup_run(offset, element, size, count);
}

void emit_dup_run(std::int32_t offset, const unsigned char* element, std::int32_t size, std::uint32_t count) {
    if (size != 1 && size != 2 && size != 4 && size != 8) {
        for (std::uint32_t i = 0; i < count; ++i)
            emit_data_bytes(offset + static_cast<std::int32_t>(i) * size, element, size);
        return;
    }
    if (count == 0) {
        pad_to(offset);
        state.position = offset;
        return;
    }
    pad_to(offset);
    if (state.position > offset) offset = state.position;
    state.position = offset;
    const std::int32_t skew = data_text_output() ? offset % size : 0;
    if (skew == 0) {
        dup_lines(element, size, count);
        return;
    }
    // Rotate the run so that its repeated part starts aligned.
    const std::int32_t head = size - skew;
    unsigned char rotated[8];
    for (std::int32_t i = 0; i < size; ++i) rotated[i] = element[(head + i) % size];
    emit_data_bytes(offset, element, head);
    dup_lines(rotated, size, count - 1);
    emit_data_bytes(state.position, element + head, skew);
    state.position = offset + size * static_cast<std::int32_t>(count);
}

void emit_init_items(const InitItem* items) {
    for (const InitItem* item = items; item; item = item->next) {
        if (data_text_output() && state.comments && item->object &&
            item->object->kind == il::kind::kVar) {
            const il::Var* v = item->object;
            char name[32];
            if (v->flags & il::var_flag::kNumbered) {
                std::snprintf(name, sizeof name, "%u", v->name.number);
                emit_data_comment(name);
            } else if (v->name.spelling) {
                emit_data_comment(v->name.spelling->text());
            }
        }
        if (!data_text_output()) {
            pad_to(item->offset);
            obj_append_bytes(state.section, item->bytes, static_cast<int>(item->length),
                             static_cast<int>(item->count));
            state.position = item->offset + static_cast<std::int32_t>(item->length * item->count);
        } else {
            emit_repeated_data(item->offset, item->bytes, static_cast<std::int32_t>(item->length),
                               item->count);
        }
    }
}

void emit_init_items_compressed(const InitItem* item) {
    if (!item) return;
    if (!data_text_output()) {
        emit_init_items(item);
        return;
    }
    const unsigned char* p = item->bytes;
    std::int32_t at = item->offset;
    std::int32_t left = static_cast<std::int32_t>(item->length);
    if (at % 4 != 0 && left > 3) {
        const std::int32_t n = 4 - at % 4;
        emit_data_bytes(at, p, n);
        p += n, at += n, left -= n;
    }
    bool pending = false;
    std::int32_t pending_start = 0;
    auto flush = [&](std::int32_t end) {
        if (pending) emit_zero_fill(pending_start, end - pending_start);
        pending = false;
    };
    while (left > 0) {
        const std::int32_t n = left < 32 ? left : 32;
        bool zero = true;
        for (std::int32_t i = 0; i < n && zero; ++i) zero = p[i] == 0;
        if (zero) {
            if (!pending) pending_start = at;
            pending = true;
        } else {
            flush(at);
            emit_data_bytes(at, p, n);
        }
        p += n, at += n, left -= n;
    }
    flush(at);
}

void emit_data_comment(const char* text) {
    if (data_text_output()) put_text(";%s\n", text);
}

void emit_label_text(char letter, int number) {
    if (!data_text_output()) return;
    put_text("$%c%d", letter, number);
    state.label_open = true;
}

namespace {
void emit_dd_area_ref(char letter, std::int32_t addend) {
    if (state.label_number == 0)
        put_text("\tDD\tFLAT:$%c+%d", letter, addend);
    else
        put_text("\tDD\tFLAT:$%c%d+%d", letter, state.label_number, addend);
    end_line(5, state.recorded_offset);
}
}  // namespace

void emit_dd_static_ref(std::int32_t addend) { emit_dd_area_ref('S', addend); }
void emit_dd_bss_ref(std::int32_t addend) { emit_dd_area_ref('B', addend); }
void emit_dd_rodata_ref(std::int32_t addend) { emit_dd_area_ref('R', addend); }
void emit_dd_symbol(int length, const char* name, std::int32_t addend) {
    put_text("\tDD\tFLAT:%s%.*s+%d\n", state.label_prefix, length, name, addend);
}

void emit_data_segment() {
    if (data_text_output()) put_text("_DATA\tSEGMENT\n");
}

void emit_label_name(int length, const char* name) {
    if (data_text_output()) put_text("%s%.*s", state.label_prefix, length, name);
}

namespace {
void word_line(const char* name, std::initializer_list<std::uint32_t> values) {
    put_text("\t%s\t", name);
    bool first = true;
    for (std::uint32_t v : values) {
        put_text(first ? "0%xH" : ", 0%xH", static_cast<unsigned>(v));
        first = false;
    }
    end_line(5, state.recorded_offset);
}
}  // namespace

void emit_db(std::uint32_t v) { word_line("DB", {v}); }
void emit_dw(std::uint32_t v) { word_line("DW", {v}); }
void emit_dd(std::uint32_t v) { word_line("DD", {v}); }
void emit_dd2(std::uint32_t a, std::uint32_t b) { word_line("DD", {a, b}); }
void emit_dd4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    word_line("DD", {a, b, c, d});
}
void emit_dd8(const std::uint32_t w[8]) {
    emit_dd4(w[0], w[1], w[2], w[3]);
    emit_dd4(w[4], w[5], w[6], w[7]);
}
void emit_dup_zero_bytes(int n) { put_text("\t%s\t%d DUP(0)\n", "DB", n); }
void emit_dd_value(const int* label) {
    if (label)
        put_text("\t.DD\t$%d\n", *label);
    else
        put_text("\t.DD\t0\n");
}

void align_data_section(int alignment) {
    if (data_text_output()) return;
    obj_align_section(state.section, alignment, &obj_item_counter(state.section));
}

std::uint32_t storage_size_of(const il::Record* size_operand) {
    if (size_operand && size_operand->kind == il::kind::kCnt)
        return static_cast<const il::Cnt*>(size_operand)->word(0);
    return 0;
}

namespace {

struct SymbolState {
    std::unordered_map<const il::Record*, std::string> names;
    char buffers[4][4096];
    int next_buffer = 0;
};

SymbolState& symbols() {
    static SymbolState s;
    return s;
}

// The linker name given to a record, or null.
const std::string* name_of(const il::Record* r) {
    auto it = symbols().names.find(r);
    return it == symbols().names.end() || it->second.empty() ? nullptr : &it->second;
}

// Copies the name into the next buffer of the rotation.
const char* keep(const std::string& name) {
    SymbolState& s = symbols();
    char* b = s.buffers[s.next_buffer];
    s.next_buffer = (s.next_buffer + 1) % 4;
    if (name.size() >= sizeof s.buffers[0]) {
        std::fprintf(il::error_stream(), "CO:Too long Spell\n");
        il::report_internal_error(0xf1006d);
    }
    std::memcpy(b, name.c_str(), name.size() + 1);
    return b;
}

std::string area_name(char letter) {
    return std::string("$") + letter + std::to_string(state.label_number);
}

Spelling spelling_of(const il::Spl* spl) {
    Spelling s;
    if (spl) s.text.assign(spl->text(), spl->length);
    return s;
}

// A program unit's linker name from its kind, name and hosts.
std::string unit_linker_name(const il::Pud* unit) {
    if (const std::string* n = name_of(unit)) return *n;
    SymbolRecord s;
    s.record_kind = il::kind::kPud;
    s.unit_kind = unit->unit_kind;
    // The calling convention, with the argument bytes that storage layout counted.
    s.convention = unit->convention;
    s.argument_bytes = static_cast<int>(unit->argument_bytes);
    const bool external = unit->unit_kind == unit_kind::kExternalSubroutine ||
                          unit->unit_kind == unit_kind::kExternalFunction;
    s.name = spelling_of(external && unit->external_name ? unit->external_name : unit->name);
    for (const il::Pud* h = unit->parent; h; h = h->parent) s.hosts.insert(s.hosts.begin(), spelling_of(h->name));
    return obe_spell_symbol(s);
}

// An ENTRY point's linker name from its name, convention and unit.
std::string entry_linker_name(const il::Sed* entry) {
    SymbolRecord s;
    s.record_kind = il::kind::kSed;
    s.name = spelling_of(entry->name);
    s.convention = entry->convention;
    s.argument_bytes = static_cast<int>(entry->argument_bytes);
    if (const il::Pud* unit = entry->unit) {
        int k = unit->unit_kind;
        s.internal_procedure = k == unit_kind::kInternalFunction || k == unit_kind::kInternalSubroutine;
        if ((k == unit_kind::kModuleSubroutine || k == unit_kind::kModuleFunction) && unit->parent) {
            s.has_module = true;
            s.module = spelling_of(unit->parent->name);
        }
    }
    return obe_spell_symbol(s);
}

// The linker name given to a record by the declaration semantics.
std::string given_linker_name(const il::Record* r) {
    const std::string* n = name_of(r);
    if (!n) {
        std::fprintf(il::error_stream(), "co: no linker name for %s\n", il::record_kind_name(r->kind));
        il::report_internal_error(0xf1000a);
    }
    return *n;
}

// An external reference's linker name from its name, module and convention.
std::string spelled_external_name(const il::Record* r) {
    const auto* e = reinterpret_cast<const il::ExternalReference*>(r);
    if (!e->name) return given_linker_name(r);
    SymbolRecord s;
    s.record_kind = il::kind::kErd;
    s.name = spelling_of(e->name);
    s.convention = e->convention;
    s.argument_bytes = static_cast<int>(e->argument_bytes);
    if (e->module_name) {
        s.has_module = true;
        s.module = spelling_of(e->module_name);
    }
    s.no_suffix = (e->marks & il::kErdMarkNoConvention) != 0;
    s.imported = (e->marks & il::kErdMarkLinkage3) != 0;
    return obe_spell_symbol(s);
}

StaticSymbol variable_symbol(const il::Record* r, int area, std::int32_t offset) {
    switch (area) {
    case 6: case 7: case 15: return {keep(area_name('S')), offset};
    case 9: return {keep(area_name('B')), offset};
    case 20: return {keep(area_name('R')), offset};
    case 11: {
        const il::Record* group = r->kind == il::kind::kVar ? static_cast<const il::Var*>(r)->storage_group : nullptr;
        if (group && group->kind == il::kind::kCom && !name_of(group)) {
            // A COMMON block without a given name: the name its file-level
            // area is defined under.
            return {keep(common_block_linker_name(*reinterpret_cast<const il::CommonBlock*>(group))), offset};
        }
        if (!group) {
            std::fprintf(il::error_stream(), "co: no COMMON record for %s\n", il::record_kind_name(r->kind));
            il::report_internal_error(0x8a0003);
        }
        return {keep(group->kind == il::kind::kPud ? unit_linker_name(static_cast<const il::Pud*>(group))
                                                    : given_linker_name(group)),
                offset};
    }
    case 19: {
        // An external data reference: its own name; the reference offset only.
        if (const std::string* n = name_of(r)) return {keep(*n), 0};
        const auto* v = static_cast<const il::Var*>(r);
        if (r->kind != il::kind::kVar || (v->flags & il::var_flag::kNumbered)) return {keep(given_linker_name(r)), 0};
        return {keep(spell_name(spelling_of(v->name.spelling))), 0};
    }
    default: break;
    }
    std::fprintf(il::error_stream(), "co: no static symbol for area kind %d\n", area);
    il::report_internal_error(0x8a0003);
}

}  // namespace

void set_record_linker_name(const il::Record* record, const char* name) {
    symbols().names[record] = name ? name : "";
}

std::string external_reference_name(const il::Record* erd) {
    if (const std::string* n = name_of(erd)) return *n;
    if (!erd || erd->kind != il::kind::kErd) return given_linker_name(erd);
    return spelled_external_name(erd);
}

std::string common_block_linker_name(const il::CommonBlock& block) {
    const std::string name = block.name ? std::string(block.name->text(), block.name->length) : std::string();
    const int kind = is_dll_import_block(block) ? ref_kind::kImport : ref_kind::kPlain;
    return spell_external_name(kind, block.name ? name.c_str() : nullptr);
}

const char* record_linker_name(const il::Record* record) {
    const std::string* n = name_of(record);
    return n ? n->c_str() : nullptr;
}

void clear_record_linker_names() { symbols().names.clear(); }

StaticSymbol static_symbol_of(const il::Record* r) {
    using namespace il::kind;
    if (!r) il::report_internal_error(0x8a0001);
    const std::string* given = name_of(r);
    switch (r->kind) {
    case kAxd: case kBxd: {
        const il::Record* base = static_cast<const il::Lgs*>(r)->link;
        if (!base) il::report_internal_error(0x8a0001);
        return static_symbol_of(base);
    }
    case kAdc: {
        const il::Record* substance = r->link;
        if (!substance) il::report_internal_error(0x8a0001);
        return static_symbol_of(substance);
    }
    case kPud: return {keep(unit_linker_name(static_cast<const il::Pud*>(r))), 0};
    case kSed:
        if (given) return {keep(*given), 0};
        return {keep(entry_linker_name(static_cast<const il::Sed*>(r))), 0};
    case kErd: return {keep(external_reference_name(r)), 0};
    case kCom: return {keep(given_linker_name(r)), 0};
    case kInd: {
        if (given) return {keep(*given), 0};
        return {keep(OBE_FSpellValue(static_cast<int>(static_cast<const il::Ind*>(r)->key), nullptr)), 0};
    }
    case kLbd: {
        if (given) return {keep(*given), 0};
        return {keep(obe_spell_service(static_cast<std::int16_t>(static_cast<const il::Lbd*>(r)->key), nullptr)), 0};
    }
    case kVar: {
        const auto* v = static_cast<const il::Var*>(r);
        return variable_symbol(r, v->area_kind, v->offset);
    }
    case kCnt: case kEsd: case kNln: case kFnd: case kVid: {
        int area = 0;
        std::int32_t offset = 0;
        if (r->kind == kCnt) {
            const auto* c = static_cast<const il::Cnt*>(r);
            area = c->storage_class;
            offset = c->slot_offset;
        } else if (r->kind == kEsd) {
            const auto* e = static_cast<const il::Esd*>(r);
            area = e->area_kind;
            offset = e->offset;
        } else {
            const auto* item = static_cast<const il::StaticRecord*>(r);
            area = item->area_kind;
            offset = item->offset;
        }
        if (r->kind == kVid && area != 7 && area != 20) return variable_symbol(r, area, offset);
        if (area == 7) return {keep(area_name('S')), offset};
        if (area == 20) return {keep(area_name('R')), offset};
        std::fprintf(il::error_stream(), "co: no static symbol for a %s of area kind %d\n", il::record_kind_name(r->kind),
                     area);
        il::report_internal_error(0x8a000a);
    }
    case kOud: return {keep("$" + std::to_string(static_cast<const il::Oud*>(r)->label_id)), 0};
    case kBtl: return {keep(address_table_name(const_cast<il::Btl*>(static_cast<const il::Btl*>(r)))), 0};
    default: break;
    }
    std::fprintf(il::error_stream(), "co: no static symbol for a %s\n", il::record_kind_name(r->kind));
    il::report_internal_error(0x8a0001);
}

int spell_symbol_reference(const il::Record* record, char* buffer, int capacity, std::int32_t* offset) {
    StaticSymbol s = static_symbol_of(record);
    if (offset) *offset = s.offset;
    int length = static_cast<int>(std::strlen(s.name));
    if (capacity <= 0) return 0;
    if (length >= capacity) length = capacity - 1;
    std::memcpy(buffer, s.name, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

void declare_external_symbols() {
    il::Cud* cud = il::backend_env().compile_unit;
    if (!cud) return;
    for (const il::Record* r = cud->routine_list; r; r = r->link) {
        if (r->kind != il::kind::kErd) continue;
        const std::string name = external_reference_name(r);
        enter_name(name, false);
        if (!data_text_output()) {
            obj_define_symbol(symkind::kExternal, name.c_str(), 0);
            obj_set_symbol_class(name.c_str(), 2);
        }
    }
}

void write_export_directive(int kind, const char* name) {
    if (data_text_output()) return;
    std::string directive = "-export:";
    directive += name;
    if (kind == symkind::kCommon || kind == symkind::kGlobalData) directive += ",data";
    directive += " ";
    obj_append_bytes(sect::kDrectve, directive.data(), static_cast<int>(directive.size()), 1);
}

// ---- COMMON areas and file-level data ----------------------------------------------

namespace {

struct FileDataState {
    int common_alignment = 0;
    ObeSwitches obe;
};
FileDataState& file_data() {
    static FileDataState f;
    return f;
}

const driver::OptionBlock* current_options() {
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

}  // namespace

void set_comm_alignment(int alignment) { file_data().common_alignment = alignment; }

void emit_common(const char* name, std::int32_t size) {
    const driver::OptionBlock* o = current_options();
    int alignment = file_data().common_alignment;
    if (o && o->basic_item_alignment) alignment = mapped_alignment(o->basic_item_alignment);
    if (alignment == 0) alignment = state.address_size == 8 ? 16 : 8;
    if (data_text_output()) {
        put_text("\t%s\t%s:BYTE:%d\n", "COMM", name, size);
        return;
    }
    obj_define_symbol(symkind::kCommon, name, alignment);
    obj_set_symbol_size(name, size);
}

void emit_global_data() {
    // A file without file-level areas writes no empty segment.
    GlobalDataArea* areas = back::common_registry().all;
    if (!areas) return;
    emit_data_segment_begin();
    for (GlobalDataArea* a = areas; a; a = a->next) {
        // Blank COMMON has no name: its linker name is the blank one.
        std::string name = a->name ? std::string(a->name, static_cast<std::size_t>(a->name_length)) : std::string();
        std::string linker = spell_external_name((a->flags & global_area::kImported) ? ref_kind::kImport : ref_kind::kPlain,
                                                 a->name ? name.c_str() : nullptr);
        if ((a->flags & global_area::kImported) && !(a->flags & global_area::kDefinedHere)) continue;
        int kind = symkind::kCommon;
        if ((a->flags & global_area::kInitialised) && a->items) {
            kind = symkind::kGlobalData;
            if (data_text_output()) {
                put_text("PUBLIC\t%s\n%s", linker.c_str(), linker.c_str());
                state.label_open = true;
            } else {
                obj_set_symbol_size(linker.c_str(), a->size);
                state.section = section_kind::kData;
                obj_item_counter(sect::kData) = 0;
                obj_align_section(sect::kData, state.address_size == 8 ? 16 : 8, &obj_item_counter(sect::kData));
                obj_define_symbol(symkind::kGlobalData, linker.c_str(), obj_item_counter(sect::kData));
            }
            state.position = 0;
            if (a->flags & global_area::kCompressed)
                emit_init_items_compressed(a->items);
            else
                emit_init_items(a->items);
            a->flags |= global_area::kWritten;
            if (state.position < static_cast<std::int32_t>(a->size))
                emit_zero_fill(static_cast<std::int32_t>(a->size), 0);
            if (!data_text_output()) obj_advance_section(sect::kData, obj_item_counter(sect::kData));
        } else {
            emit_common(linker.c_str(), a->size ? static_cast<std::int32_t>(a->size) : 8);
        }
        if (a->export_byte & 0x01) write_export_directive(kind, linker.c_str());
    }
    emit_segment_end(segment_kind::kData);
    if (!data_text_output()) obj_advance_section(sect::kDrectve, obj_item_counter(sect::kDrectve));
}

bool is_module_symbol(std::uint32_t flags, std::uint32_t attribute) {
    return (flags & 0x01) && (flags & 0x10) && !(attribute & 0x01);
}

bool is_current_unit_name(const GlobalDataArea* area) {
    il::Cud* cud = il::backend_env().compile_unit;
    const back::StorageLayoutState* layout = back::current_layout_state();
    const il::Pud* unit = layout && layout->unit ? layout->unit : cud ? cud->first_unit : nullptr;
    if (!unit || !unit->name) return false;
    std::string name(area->name, static_cast<std::size_t>(area->name_length));
    std::string own(unit->name->text(), unit->name->length);
    return name == own || name == "__" + own;
}

bool is_string_safe_char(int c) {
    static const auto table = [] {
        std::array<std::uint8_t, 128> t{};
        for (int i = '!'; i <= '~'; ++i) t[static_cast<std::size_t>(i)] = 1;
        t['"'] = t['\''] = t['\\'] = 0;
        return t;
    }();
    return c >= 0 && c < 128 && table[static_cast<std::size_t>(c)];
}

ObeSwitches& obe_switches() { return file_data().obe; }

void obe_options(const char* word) {
    if (!word) return;
    bool negated = std::strncmp(word, "NO-", 3) == 0 || std::strncmp(word, "no-", 3) == 0;
    if (negated) word += 3;
    ObeSwitches& o = file_data().obe;
    if (std::strncmp(word, "commonpad:", 10) == 0) {
        std::uint32_t value = 0;
        for (const char* p = word + 10; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<std::uint32_t>(*p - '0');
        o.common_padding = value;
        driver::set_commonpad_word_value(value);
    } else if (std::strcmp(word, "lib5") == 0) {
        o.library_generation = negated;
    } else if (std::strcmp(word, "lib6") == 0) {
        o.library_generation = !negated;
    }
}

}  // namespace rzq::back
