#include "back/data_directives.h"

#include <cstdio>

#include "back/code_output.h"
#include "back/coff_writer.h"

namespace rzq::back {

namespace {

std::string format(const char* f, std::uint32_t a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, f, a);
    return buffer;
}

std::string offset_comment() {
    const StaticDataTextState& s = static_data_text_state();
    if (!s.offset_comments) return "";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\t\t\t\t\t;0x%.8x %d", static_cast<unsigned>(s.offset), s.offset);
    return buffer;
}

void line(const std::string& head, const std::string& body) { write_text((head + body + offset_comment() + "\n").c_str()); }

void static_ref(const char* letter, int offset) {
    int area = static_data_text_state().area_number;
    char buffer[64];
    if (area)
        std::snprintf(buffer, sizeof buffer, "\tDD\tFLAT:$%s%d+%d", letter, area, offset);
    else
        std::snprintf(buffer, sizeof buffer, "\tDD\tFLAT:$%s+%d", letter, offset);
    line(buffer, "");
}

}  // namespace

StaticDataTextState& static_data_text_state() {
    static StaticDataTextState s;
    return s;
}

void emit_db(std::uint32_t v) { line("\tDB\t", format("0%xH", v)); }
void emit_dw(std::uint32_t v) { line("\tDW\t", format("0%xH", v)); }
void emit_dd(std::uint32_t v) { line("\tDD\t", format("0%xH", v)); }
void emit_dd2(std::uint32_t a, std::uint32_t b) { line("\tDD\t", format("0%xH, ", a) + format("0%xH", b)); }
void emit_dd4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    line("\tDD\t", format("0%xH, ", a) + format("0%xH, ", b) + format("0%xH, ", c) + format("0%xH", d));
}
void emit_dd8(const std::uint32_t w[8]) {
    emit_dd4(w[0], w[1], w[2], w[3]);
    emit_dd4(w[4], w[5], w[6], w[7]);
}
void emit_dup_zero_bytes(int n) { write_text(("\tDB\t" + std::to_string(n) + " DUP(0)\n").c_str()); }
void emit_label_name(int length, const char* name) {
    write_text((static_data_text_state().name_prefix + std::string(name, static_cast<std::size_t>(length))).c_str());
}
void emit_dd_symbol(int length, const char* name, int offset) {
    write_text(("\tDD\tFLAT:" + static_data_text_state().name_prefix + std::string(name, static_cast<std::size_t>(length)) +
                "+" + std::to_string(offset) + "\n").c_str());
}
void emit_dd_static_ref(int offset) { static_ref("S", offset); }
void emit_dd_bss_ref(int offset) { static_ref("B", offset); }
void emit_dd_rodata_ref(int offset) { static_ref("R", offset); }
void emit_dd_value(const int* label) {
    write_text(("\t.DD\t" + (label ? "$" + std::to_string(*label) : std::string("0")) + "\n").c_str());
}
void emit_data_segment() { write_text("_DATA\tSEGMENT\n"); }
void align_data_section(int alignment) {
    if (text_output()) return;
    int section = static_data_text_state().section;
    obj_align_section(section, alignment, &obj_item_counter(section));
}

}  // namespace rzq::back
