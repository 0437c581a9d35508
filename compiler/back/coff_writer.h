// The COFF object writer: sections, symbols, labels and relocations of one
// i386 object file for the whole source file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rzq::back {

namespace sect {
inline constexpr int kText = 1, kData = 2, kRdata = 3, kCrt = 4, kDrectve = 5, kBss = 6, kDebugInfo = 7,
                     kDebugLine = 8;
}  // namespace sect

namespace symkind {
inline constexpr int kReference = 0, kGlobalProc = 1, kStaticProc = 2, kEntry = 3, kCodeLabel = 4,
                     kCommon = 5, kGlobalData = 6, kStaticData = 7, kGlobalRodata = 8, kStaticRodata = 9,
                     kExternal = 10;
}  // namespace symkind

namespace reloc {
inline constexpr int kAbsolute = 0, kDir32 = 6, kDir32Nb = 7, kRel32 = 20;
}  // namespace reloc

// What the writer takes from the compile driver at the start of the file.
struct ObjFileSetup {
    std::FILE* stream = nullptr;        // opened for update ("w+b")
    const char* file_name = nullptr;    // removed when a write fails
    const char* program_name = "rzq_comp";
    std::string source_name;
    std::string directory;              // empty: the current directory
    std::string version = "4.010";
    std::uint32_t time_stamp = 0;       // 0: the current time
    std::string letters;                // 8 letters of a fresh temporary name; empty: made here
    bool debug_information = false;
};

void obj_begin_file(const ObjFileSetup& setup);
int obj_define_symbol(int kind, const char* name, std::int32_t offset);
void obj_set_symbol_class(const char* name, int binding);
std::int32_t obj_set_symbol_size(const char* name, std::int32_t size);
std::int32_t obj_symbol_value(const char* name);
void obj_add_symbol_relocation(const char* name, int type, int section, std::int32_t offset, std::int32_t addend);
void obj_add_relocation(int type, int label_list, int section, std::int32_t offset, std::int32_t addend,
                        std::int32_t key);
void obj_add_position_record(int label_list, std::int32_t offset, std::int32_t key);
void obj_append_bytes(int section, const void* data, int element_size, int count);
void obj_append_zeros(int section, int count);
void obj_align_section(int section, int alignment, std::int32_t* counter);
void obj_advance_section(int section, std::int32_t n);
void obj_end_unit();
void obj_patch_text(int section, std::int32_t offset, const void* data, int length);
void obj_options(const char* text);
void obj_write_file();

// The item counter of a section kind (1-6): the offset within the current item.
std::int32_t& obj_item_counter(int section);
std::int32_t obj_running_size(int section);
// The identification string of the object ("_Qv" symbol name without "_Qv").
const std::string& obj_identification();
// The object's COFF time stamp.
std::uint32_t obj_time_stamp();

// A failed write of the object or text output: the message, the partial file
// removed, exit status 2.
[[noreturn]] void output_write_failed(const char* file_name);
void set_output_error_names(const char* program_name);

}  // namespace rzq::back
