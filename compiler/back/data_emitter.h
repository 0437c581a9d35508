// The static-data emitter of the machine-level output: segment lines, labels,
// zero and uninitialised runs, data directives and address words. The
// assembler-text form writes MASM text on the code output; the object form
// hands the bytes, positions and relocations to the COFF writer.
#pragma once

#include <cstdint>
#include <cstdio>

#include "back/coff_writer.h"
#include "back/common_registry.h"

namespace rzq::il {
struct Record;
struct Var;
struct CommonBlock;
}  // namespace rzq::il

namespace rzq::back {

// Section kinds of the object writer that static data goes to.
namespace section_kind {
inline constexpr std::uint8_t kData = sect::kData;
inline constexpr std::uint8_t kRdata = sect::kRdata;
inline constexpr std::uint8_t kBss = sect::kBss;
}  // namespace section_kind

// Segment kinds of the assembler text.
namespace segment_kind {
inline constexpr int kData = 1;
inline constexpr int kBss = 2;
inline constexpr int kRodata = 5;
}  // namespace segment_kind

struct EmitterState {
    char output_kind = 'A';            // 'A' assembler text, 'O' object file (select_output_kind)
    std::FILE* code_output = nullptr;  // assembler text goes here (set_code_output_streams)
    const char* output_name = "";
    std::int32_t position = 0;         // next offset of the current area
    std::uint8_t section = section_kind::kData;
    // Data-label context (set_data_label_base).
    std::uint8_t flavour = 0;
    const char* label_prefix = "";     // name prefix of symbols
    int label_number = 0;              // area number of "$S", "$B", "$R" labels
    int section_flag = 0;
    bool comments = false;             // offset comments (ALO option d)
    std::int32_t recorded_offset = 0;  // offset for the comment of a single directive
    int address_size = 4;
    bool label_open = false;           // a label waits for its directive
};
EmitterState& emitter_state();
// Whether static data is written as assembler text.
bool data_text_output();

void set_data_label_base(std::uint8_t flavour, const char* label_prefix, int label_number,
                         int section_flag, bool comments);

void emit_data_segment_begin();
void emit_rodata_segment_begin();
void emit_bss_segment_begin();
void emit_segment_end(int segment);
// "_DATA\tSEGMENT\n" for procedure-local data.
void emit_data_segment();

void emit_zero_fill(std::int32_t offset, std::int32_t count);
void emit_uninit_fill(std::int32_t offset, std::int32_t count);
void emit_dup_zero(std::int32_t count);
void emit_data_bytes(std::int32_t offset, const unsigned char* bytes, std::int32_t length);
void emit_repeated_data(std::int32_t offset, const unsigned char* element, std::int32_t size,
                        std::uint32_t count);
// count copies of one element of 1, 2, 4 or 8 bytes: one run (rotated onto
// the element's alignment in the text form).
void emit_dup_run(std::int32_t offset, const unsigned char* element, std::int32_t size, std::uint32_t count);
void emit_data_comment(const char* text);
// Writes the label without a line end: "$S%d", "$R%d" or "$B%d".
void emit_label_text(char letter, int number);
// Writes the label prefix and the name without a line end.
void emit_label_name(int length, const char* name);

// Single directives; the offset comment shows the recorded offset.
void emit_db(std::uint32_t value);
void emit_dw(std::uint32_t value);
void emit_dd(std::uint32_t value);
void emit_dd2(std::uint32_t a, std::uint32_t b);
void emit_dd4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
void emit_dd8(const std::uint32_t words[8]);
void emit_dup_zero_bytes(int n);
void emit_dd_value(const int* label);

// Address words of the static areas and of symbols.
void emit_dd_static_ref(std::int32_t addend);
void emit_dd_bss_ref(std::int32_t addend);
void emit_dd_rodata_ref(std::int32_t addend);
void emit_dd_symbol(int length, const char* name, std::int32_t addend);

// Object form: pads the current data section to the alignment.
void align_data_section(int alignment);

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

// The byte size or count that a size operand holds (a CNT's value; else 0).
std::uint32_t storage_size_of(const il::Record* size_operand);
// ---- static symbols ------------------------------------------------------------
// The symbol that names a record's static storage or code, and the offset of
// the record within it: procedures, externals and SEDs by their linker
// names, helper and run-time routines by their entry names, variables and
// constants by the area they live in ("$S%d", "$B%d", "$R%d" with the unit's
// data-area number; COMMON and module data by the group's linker name),
// blocks by their labels, branch tables by their address-constant tables.
// For a storage reference (AXD) or an address constant (ADC) the symbol of
// its base or substance; the offset does not include the reference's own
// displacement. Names live in a rotation of four buffers.
struct StaticSymbol {
    const char* name;
    std::int32_t offset;
};
StaticSymbol static_symbol_of(const il::Record* record);
// The symbol's name into buffer (cut to capacity - 1 characters); answers
// its length. `offset`, when given, receives the offset.
int spell_symbol_reference(const il::Record* record, char* buffer, int capacity,
                           std::int32_t* offset = nullptr);

// The linker names that declaration semantics give records (externals,
// COMMON blocks, procedures); the records carry their own places.
void set_record_linker_name(const il::Record* record, const char* name);
// An external reference's linker name: the one recorded for it, else
// spelled from its name, module and calling convention.
std::string external_reference_name(const il::Record* erd);
// A COMMON block's linker name: an import's for a block imported from a
// DLL, else the plain external spelling (blank COMMON's for no name).
std::string common_block_linker_name(const il::CommonBlock& block);
// The linker name recorded for a record, or null.
const char* record_linker_name(const il::Record* record);
// Forgets every name. The records live in the unit pools, so this belongs
// at the end of each compile unit, after its code output.
void clear_record_linker_names();

// Object form: "-export:" name (",data" for a common area or global data,
// symbol kinds 5 and 6) and a blank into the linker-directive section.
// Assembler text has no export form: nothing.
void write_export_directive(int kind, const char* name);

// The external references (ERD) of the compile unit's routine list as names
// referred to: EXTRN lines or external symbols at the end of the output.
// Object mode also makes each one an external symbol now.
void declare_external_symbols();

// ---- COMMON areas and file-level data ----------------------------------------------

// The alignment of COMMON definitions (the "alo" letter c; 0: the default).
void set_comm_alignment(int alignment);
// An uninitialised COMMON-style area: a common symbol, or the COMM line.
void emit_common(const char* name, std::int32_t size);

// Flag bits of a COMMON block record that the data emitter and the DATA
// checks read.
// A COMMON block imported from a DLL (its linker name is an import's).
bool is_dll_import_block(const il::CommonBlock& block);

// The file-level data areas are the nodes of the COMMON registry.
namespace global_area = back::registry_flag;
using GlobalDataArea = back::CommonRegistryNode;
// After the last unit: every area of the COMMON registry, then the data
// segment's end.
void emit_global_data();

// A record whose flags 0x01 and 0x10 are set and whose attribute bit 0 is
// clear is a module entity, spelled in the module form.
bool is_module_symbol(std::uint32_t flags, std::uint32_t attribute);
// The area's name is the current unit's name, or that name after "__".
bool is_current_unit_name(const GlobalDataArea* area);
// Printable characters from "!" to "~" but the quotes and the backslash.
bool is_string_safe_char(int c);

// The "obe" option word.
struct ObeSwitches {
    std::uint32_t common_padding = 0;  // "commonpad:"
    bool library_generation = false;   // lib6 on, lib5 off
};
ObeSwitches& obe_switches();
void obe_options(const char* word);

}  // namespace rzq::back
