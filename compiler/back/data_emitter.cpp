// Static-data emitter: assembler text on the code output, the object form
// through the COFF writer.
#include "back/data_emitter.h"

#include <cstdarg>
#include <initializer_list>

#include "il/constants.h"
#include "il/records.h"
#include "il/variables.h"

namespace rzq::back {

namespace {

EmitterState state;

void write_text(const char* format, ...) {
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
        for (int i = 0; i < tabs; ++i) write_text("\t");
        write_text("%s0x%.8x %d", ";", static_cast<unsigned>(offset), offset);
    }
    write_text("\n");
}

std::uint32_t load(const unsigned char* bytes, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[i];
    return v;
}

void directive(const char* name, const unsigned char* bytes, int words, int size,
               std::int32_t offset) {
    write_text("\t%s\t", name);
    for (int i = 0; i < words; ++i)
        write_text(i ? ", 0%xH" : "0%xH", static_cast<unsigned>(load(bytes + i * size, size)));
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
    if (data_text_output()) write_text("_DATA\tSEGMENT PUBLIC 'DATA'\n");
}
void emit_rodata_segment_begin() {
    if (data_text_output()) write_text("_RODATA\tSEGMENT READONLY PUBLIC 'RODATA'\n");
}
void emit_bss_segment_begin() {
    if (data_text_output()) write_text("_BSS\tSEGMENT PUBLIC 'BSS'\n");
}
void emit_segment_end(int segment) {
    if (!data_text_output()) return;
    if (segment == segment_kind::kData) write_text("_DATA\tENDS\n");
    if (segment == segment_kind::kRodata) write_text("_RODATA\tENDS\n");
    if (segment == segment_kind::kBss) write_text("_BSS\tENDS\n");
}

void emit_dup_zero(std::int32_t count) {
    if (!data_text_output() || count <= 0) return;
    write_text("\t%s\t%d DUP(0)", "DB", count);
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
            write_text("\t%s\t%d DUP (?)", "DB", offset - state.position);
            end_line(5, state.position);
        }
        state.position = offset;
        write_text("\t%s\t%d DUP (?)", "DB", count);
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
            write_text("\tDQ\t%u DUP(0%.8x%.8xH)", run, static_cast<unsigned>(load(element + 4, 4)),
                       static_cast<unsigned>(load(element, 4)));
            end_line(3, state.position);
        } else {
            const char* name = size == 1 ? "DB" : size == 2 ? "DW" : "DD";
            const char* form = size == 1   ? "\t%s\t%u DUP(0%.2xH)"
                               : size == 2 ? "\t%s\t%u DUP(0%.4xH)"
                                           : "\t%s\t%u DUP(0%.8xH)";
            write_text(form, name, run, static_cast<unsigned>(load(element, size)));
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
    if (data_text_output()) write_text(";%s\n", text);
}

void emit_label_text(char letter, int number) {
    if (!data_text_output()) return;
    write_text("$%c%d", letter, number);
    state.label_open = true;
}

namespace {
void emit_dd_area_ref(char letter, std::int32_t addend) {
    if (state.label_number == 0)
        write_text("\tDD\tFLAT:$%c+%d", letter, addend);
    else
        write_text("\tDD\tFLAT:$%c%d+%d", letter, state.label_number, addend);
    end_line(5, state.recorded_offset);
}
}  // namespace

void emit_dd_static_ref(std::int32_t addend) { emit_dd_area_ref('S', addend); }
void emit_dd_bss_ref(std::int32_t addend) { emit_dd_area_ref('B', addend); }
void emit_dd_rodata_ref(std::int32_t addend) { emit_dd_area_ref('R', addend); }
void emit_dd_symbol(int length, const char* name, std::int32_t addend) {
    write_text("\tDD\tFLAT:%s%.*s+%d\n", state.label_prefix, length, name, addend);
}

void emit_data_segment() {
    if (data_text_output()) write_text("_DATA\tSEGMENT\n");
}

void emit_label_name(int length, const char* name) {
    if (data_text_output()) write_text("%s%.*s", state.label_prefix, length, name);
}

namespace {
void word_line(const char* name, std::initializer_list<std::uint32_t> values) {
    write_text("\t%s\t", name);
    bool first = true;
    for (std::uint32_t v : values) {
        write_text(first ? "0%xH" : ", 0%xH", static_cast<unsigned>(v));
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
void emit_dup_zero_bytes(int n) { write_text("\t%s\t%d DUP(0)\n", "DB", n); }
void emit_dd_value(const int* label) {
    if (label)
        write_text("\t.DD\t$%d\n", *label);
    else
        write_text("\t.DD\t0\n");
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

int spell_symbol_reference(const il::Record*, char* buffer, int capacity) {
    if (capacity > 0) buffer[0] = '\0';
    return 0;
}

void declare_external_symbols() {}

}  // namespace rzq::back
