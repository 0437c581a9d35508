// The static-data emitters of the machine-level output: segment lines,
// labels, zero and uninitialised runs, data directives and address words.
// Placeholder until the object output is built: the assembler-text form
// writes MASM text on the code output; the object form only counts bytes.
#pragma once

#include <cstdint>
#include <cstdio>

namespace rzq::il {
struct Record;
struct Var;
}  // namespace rzq::il

namespace rzq::driver {

// Section kinds of the object writer.
namespace section_kind {
inline constexpr std::uint8_t kData = 2;
inline constexpr std::uint8_t kRdata = 3;
inline constexpr std::uint8_t kBss = 6;
}  // namespace section_kind

// Segment kinds of the assembler text.
namespace segment_kind {
inline constexpr int kData = 1;
inline constexpr int kBss = 2;
inline constexpr int kRodata = 5;
}  // namespace segment_kind

struct EmitterState {
    char output_kind = 'A';            // 'A' assembler text, 'O' object file
    std::FILE* code_output = nullptr;  // assembler text goes here
    const char* program_name = "rzq_comp";
    const char* output_name = "";
    std::int32_t position = 0;         // next offset of the current area
    std::uint8_t section = section_kind::kData;
    // Data-label context (set_data_label_base).
    std::uint8_t flavour = 0;
    const char* label_prefix = "";
    int label_number = 0;
    int section_flag = 0;
    bool comments = false;             // ALO option d
    std::int32_t recorded_offset = 0;  // for the offset comment of an address word
    int address_size = 4;
    bool label_open = false;           // a label waits for its directive
    // Object form: the unit's contribution to each section, and section bases.
    std::uint32_t contribution[8] = {};
    std::uint32_t section_base[8] = {};
};
EmitterState& emitter_state();
bool text_output();

void set_data_label_base(std::uint8_t flavour, const char* label_prefix, int label_number,
                         int section_flag, bool comments);

void emit_data_segment_begin();
void emit_rodata_segment_begin();
void emit_bss_segment_begin();
void emit_segment_end(int segment);

void emit_zero_fill(std::int32_t offset, std::int32_t count);
void emit_uninit_fill(std::int32_t offset, std::int32_t count);
void emit_dup_zero(std::int32_t count);
void emit_data_bytes(std::int32_t offset, const unsigned char* bytes, std::int32_t length);
void emit_repeated_data(std::int32_t offset, const unsigned char* element, std::int32_t size,
                        std::uint32_t count);
void emit_asm_comment(const char* text);
// Writes the label without a line end: "$S%d", "$R%d" or "$B%d".
void emit_label_text(char letter, int number);

void emit_dd_static_ref(std::int32_t addend);
void emit_dd_bss_ref(std::int32_t addend);
void emit_dd_rodata_ref(std::int32_t addend);
void emit_dd_symbol(int length, const char* name, std::int32_t addend);

// An initial-value item: count copies of an element at an offset.
struct InitItem {
    std::uint32_t length;  // element length in bytes
    InitItem* next;
    const unsigned char* bytes;
    il::Var* object;       // the initialised entity, for comments
    std::int32_t offset;
    std::uint32_t count;
};
// Every item at its offset (comment lines with the entity's name under d).
void emit_init_items(const InitItem* items);
// One item holding a whole area's bytes; runs of zero blocks become zero fill.
void emit_init_items_compressed(const InitItem* item);

// Object writer (placeholders: contributions are counted, nothing is kept).
void obj_add_position_record(int kind, std::uint32_t offset, int value1, int value2);
void obj_add_relocation(int type, int target_kind, int section, std::uint32_t offset,
                        std::int32_t addend, int value1, int value2);
void obj_add_symbol_relocation(const char* name, int type, int section, std::uint32_t offset,
                               std::int32_t addend);
void obj_append_bytes(int section, const unsigned char* bytes, std::uint32_t size,
                      std::uint32_t count);
void obj_append_zeros(int section, std::uint32_t count);
void obj_advance_section(int section, std::uint32_t size);

// Other services of the machine-level output used by the static data.
// The byte size or count that a size operand holds (a CNT's value; else 0).
std::uint32_t storage_size_of(const il::Record* size_operand);
// Spells a group's symbol reference into buffer (placeholder: empty).
int spell_symbol_reference(const il::Record* record, char* buffer, int capacity);
// Unit's external procedure symbols (placeholder: nothing).
void declare_external_symbols();

}  // namespace rzq::driver
