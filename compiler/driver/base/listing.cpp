#include "driver/base/listing.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "driver/base/unit_entry.h"

namespace rzq::driver {

namespace {

// The record bytes are gathered, then written at once; a failed write or
// close is a file error on the file's name (the stream is dropped first, so
// that the stop does not write the end record again).
struct RecordBytes {
    std::string bytes;
    void tag(const char* four) { bytes.append(four, 4); }
    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void text(const char* p, std::size_t n) { bytes.append(p, n); }
    void pad_to(std::size_t start, std::uint32_t size) {
        while (bytes.size() - start < size) u8(0);
    }
};

[[noreturn]] void information_file_error() {
    CompilerContext& c = ctx();
    if (c.information_stream) std::fclose(c.information_stream);
    c.information_stream = nullptr;
    const char* name = c.information_name;
    c.information_name = nullptr;
    report_file_error(name ? name : "");
}

void open_information_file() {
    CompilerContext& c = ctx();
    c.information_stream = std::fopen(c.information_name, "w+b");
    if (!c.information_stream) information_file_error();
    if (std::fwrite("TessuroPagem", 1, 12, c.information_stream) != 12) information_file_error();
}

void emit(const RecordBytes& r) {
    CompilerContext& c = ctx();
    if (!c.information_stream) open_information_file();
    if (r.bytes.empty()) return;
    if (std::fwrite(r.bytes.data(), 1, r.bytes.size(), c.information_stream) != r.bytes.size())
        information_file_error();
}

// A group header entry: class and name.
void group_header(RecordBytes& r, std::uint16_t cls, const char* name, std::uint32_t length) {
    const std::size_t start = r.bytes.size();
    const std::uint32_t size = 8 + align4(length);
    r.u32(size);
    r.u16(cls);
    r.u16(static_cast<std::uint16_t>(length));
    r.text(name, length);
    r.pad_to(start, size);
}

}  // namespace

void write_proc_record() {
    CompilerContext& c = ctx();
    const UnitEntry* unit = c.current_unit;
    const char* name = unit && unit->name ? unit->name : "";
    const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(name)) & 0xffffu;
    RecordBytes r;
    r.tag("Proc");
    r.u32(12 + align4(length));
    r.u16(static_cast<std::uint16_t>(length));
    r.u8(unit ? unit->kind : 0);
    r.u8(0);
    r.text(name, length);
    r.pad_to(0, 12 + align4(length));
    emit(r);
}

// The entries in the printer's order: per group its headers, then the
// messages of each of its files.
void write_msgi_record(const MessageRecordHeader& header) {
    CompilerContext& c = ctx();
    // The unit whose groups were printed (under the managed target the last).
    const UnitEntry* unit = c.current_unit;
    if (c.current_options && c.current_options->managed_target) {
        unit = c.unit_list;
        while (unit && unit->next) unit = unit->next;
    }
    if (!unit) return;
    RecordBytes r;
    r.tag("MsgI");
    r.u32(header.length);
    r.u32(header.entries);
    bool unit_header_written = false;
    for (const MessageGroup* g = unit->message_groups; g; g = g->next) {
        const char* name = g->name ? g->name : "";
        const std::uint32_t name_length = static_cast<std::uint32_t>(std::strlen(name));
        if (g->kind == kNoSubprogram) {
            group_header(r, 0, "", 0);
        } else {
            if (!unit_header_written && !c.fatal_header_printed) {
                group_header(r, 1, unit->name ? unit->name : "", unit->name_length);
                unit_header_written = true;
            }
            switch (g->kind) {
                case 0: group_header(r, 4, name, name_length); break;
                case 3: case 4: group_header(r, 2, name, name_length); break;
                case 8: case 9: group_header(r, 3, name, name_length); break;
                default: break;
            }
        }
        for (const QueuedMessage* f = g->first; f; f = f->next_file) {
            for (const QueuedMessage* m = f; m; m = m->next) {
                const std::size_t start = r.bytes.size();
                r.u32(m->entry_size);
                r.u16(m->number);
                r.u16(m->file_index);
                r.u32(static_cast<std::uint32_t>(m->line));
                r.u32(static_cast<std::uint32_t>(m->position2));
                r.u16(m->column);
                r.u16(m->insert_count);
                for (int i = 0; i < m->insert_count && i < 3; ++i) {
                    const std::size_t n = std::strlen(m->inserts[i]);
                    r.u16(static_cast<std::uint16_t>(n));
                    r.text(m->inserts[i], n);
                }
                r.pad_to(start, m->entry_size);
            }
        }
    }
    emit(r);
}

void write_xref_record(const void* images, std::uint32_t bytes, std::uint32_t count) {
    RecordBytes r;
    r.tag("Xref");
    r.u32(12 + bytes);
    r.u32(count);
    r.text(static_cast<const char*>(images), bytes);
    emit(r);
}

void write_information_end() {
    CompilerContext& c = ctx();
    if (!c.information_stream) return;
    RecordBytes r;
    r.tag("EOFL");
    r.u32(0);
    r.u8(c.preprocessed_source ? 1 : 0);
    r.u8(0);
    r.u8(0);
    r.u8(0);
    emit(r);
    std::FILE* f = c.information_stream;
    c.information_stream = nullptr;
    if (std::fclose(f) != 0) information_file_error();
}

void write_listing_line(char* buffer, std::size_t length) {
    std::size_t n = length;
    while (n > 1 && buffer[n - 1] == ' ') --n;
    char saved = buffer[n];
    buffer[n] = '\0';
    std::fprintf(message_stream(), "%s\n", buffer);
    buffer[n] = saved;
}

}  // namespace rzq::driver
