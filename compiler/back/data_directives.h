// Data directives of MASM text output, used by the static-data emission.
#pragma once

#include <cstdint>
#include <string>

namespace rzq::back {

// The static-data state that the directives read (owned by the static-data
// emission; kept here until it exists).
struct StaticDataTextState {
    std::string name_prefix;
    int area_number = 0;
    bool offset_comments = false;
    std::int32_t offset = 0;
    int section = 2;  // object mode: the data section being written
};
StaticDataTextState& static_data_text_state();

void emit_db(std::uint32_t value);
void emit_dw(std::uint32_t value);
void emit_dd(std::uint32_t value);
void emit_dd2(std::uint32_t a, std::uint32_t b);
void emit_dd4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
void emit_dd8(const std::uint32_t words[8]);
void emit_dup_zero_bytes(int n);
void emit_label_name(int length, const char* name);
void emit_dd_symbol(int length, const char* name, int offset);
void emit_dd_static_ref(int offset);
void emit_dd_bss_ref(int offset);
void emit_dd_rodata_ref(int offset);
void emit_dd_value(const int* label);
void emit_data_segment();
void align_data_section(int alignment);

}  // namespace rzq::back
