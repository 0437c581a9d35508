// The compiler context: the one record that holds the compiler's global
// state, reached through `g_context`; and the front end's work areas, chains
// of 4 KB pages or 64 KB blocks from which length-prefixed records are taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "driver/base/option_block.h"

namespace rzq::il {
struct Cud;   // the compile unit FE1 makes (il/unit_records.h)
}

namespace rzq::driver {

struct OptionRecord;        // driver/command_line.h
struct SourceFileEntry;     // driver/command_line.h
struct IncludeDirectory;    // driver/command_line.h
struct ManagedItemRecord;   // driver/command_line.h
struct ManagedReference;    // driver/command_line.h
struct UnitEntry;           // driver/base/unit_entry.h
struct SavedUnitState;      // saved front-end unit states
struct ListModeFile;        // a source file of list mode

// ---- pages, blocks and records ----------------------------------------------

// Header of a 4 KB page or a 64 KB block; the records follow it, from
// kRecordsOffset: a record at used count u has its size word at
// kRecordsOffset + u and its data 4 bytes later (8-byte aligned when u is).
struct PageHeader {
    PageHeader* link;        // next page or block of the chain
    std::uint32_t used;      // bytes used by records after the header
};
inline constexpr std::size_t kRecordsOffset = 12;

inline constexpr std::size_t kPageSize = 4096;
inline constexpr std::size_t kBlockSize = 65536;
// Bytes a page or block may hold (size words included).
inline constexpr std::uint32_t kPageLimit = 4080;
inline constexpr std::uint32_t kBlockLimit = 65520;
// The largest record of a page area and of a block area.
inline constexpr std::uint32_t kLargestPageRecord = kPageLimit - 4;
inline constexpr std::uint32_t kLargestBlockRecord = kBlockLimit - 4;

// Every record of a work area is preceded by its size word: the record's
// size plus 4 (the word itself).
struct PoolRecord {
    std::uint32_t size;
};
// The size word of the record whose data starts at `data`.
inline std::uint32_t pool_record_size(const void* data) {
    return reinterpret_cast<const PoolRecord*>(static_cast<const unsigned char*>(data) - 4)->size;
}

// Block kinds of a work area.
inline constexpr std::uint8_t kPageArea = 0;    // chains 4 KB pages
inline constexpr std::uint8_t kBlockArea = 1;   // chains 64 KB blocks

// Open modes (1 to 4) and close modes (3 releases the records).
inline constexpr std::uint16_t kOpenMark = 0x8000;

struct WorkArea {
    PageHeader* first;           // null while the area is empty
    PageHeader* current;         // page or block new records go to
    PageHeader* cursor_page;     // read cursor: page or block, null at the end
    std::uint32_t cursor_offset; //   and the offset of a size word in it
    std::uint8_t cursor_fresh;   // the next step answers the cursor record itself
    std::int32_t element_size;   // 0: variable-size records
    std::uint16_t mode;          // low 15 bits: mode given at opening; top bit: open
    std::uint8_t active;         // set by every opening
    std::uint8_t kind;           // kPageArea, kBlockArea; others never chain
};

inline constexpr int kWorkAreaCount = 17;
// Work areas named in more than one place.
inline constexpr int kMessageArea = 10;     // "msg": the diagnostics queue
inline constexpr int kScratchArea = 12;     // "spr"
inline constexpr int kSavedNamesArea = 14;  // "mbr_list"
inline constexpr int kFileArea = 15;        // "ifo": the file-level area
inline constexpr int kCollectionArea = 16;  // "box_top"
extern const char* const kWorkAreaNames[kWorkAreaCount];

// ---- the context -------------------------------------------------------------

// Levels of messages (and of units and the run).
inline constexpr int kLevelNone = 0;
inline constexpr int kLevelWarning = 4;
inline constexpr int kLevelSerious = 12;
inline constexpr int kLevelFatal = 16;

// The compilation's source-file record: the name, or, with the redirect flag
// set, the name of the record it names (FE1 names the compile unit by it).
struct SourceFileRecord {
    const SourceFileRecord* target;         // named by the redirect flag
    std::uint8_t redirect;
    std::uint16_t name_length;
    const char* name;
};

struct CompilerContext {
    // memory
    PageHeader* permanent_block;            // current block of the permanent area
    PageHeader* block_free_head;            // released 64 KB blocks
    PageHeader** block_free_tail;           // link field the next release goes to
    PageHeader* page_free_head;             // released 4 KB pages
    PageHeader** page_free_tail;
    WorkArea* areas[kWorkAreaCount];

    char phase_name[5];                     // four characters and a NUL; "" before the first phase
    char message_prefix[4];                 // "rzq"
    const char* command_name;               // "qcx" unless -ncmdname=
    OptionRecord* recorded_options;         // command-line options, replayed for every file
    il::Cud* compile_unit;                  // the CUD, root of the unit tree
    void* diagnostic_context;               // the object the next queued diagnostic belongs to
    std::uint32_t per_file_counters[4];     // cleared by reset_file_option_state
    UnitEntry* unit_list;                   // units made by FE0, in source order
    UnitEntry* current_unit;
    SourceFileEntry* source_files;          // head of the source-file list
    SourceFileEntry* last_source_file;      // the current source file
    OptionBlock* current_options;           // the block in force
    OptionBlock* saved_options;             // file-level block, restored before each unit
    OptionBlock* default_options;           // the template
    const char* version_text;               // set by -V: the banner to print
    const char* version_number;             // permanent copy of "4.010"
    const char* module_directory;           // -M, or null
    const char* message_directory;          // executable directory + "..\msg"
    const char* include_directory;          // executable directory + "..\include"
    const char* executable_directory;       // with its last separator
    std::int32_t compile_order;             // 1 for the first unit
    std::int32_t highest_level;             // of the run: decides the exit status
    std::uint32_t fe_trace_level;           // 255; -z "fe"
    std::int64_t unit_time;                 // processor-clock ticks of the unit's phases
    std::int64_t phase_end_time;
    std::int64_t phase_start_time;
    SavedUnitState* saved_states_first;
    SavedUnitState* saved_states_last;
    std::uintptr_t relocation_table[3];     // range and block table of a restored state

    const char* source_name;
    std::FILE* source_stream;
    const char* output_name;                // assembler text; stdout when null
    std::FILE* output_stream;
    const char* object_name;
    std::FILE* object_stream;
    const char* debug_name;                 // debug side file beside the object
    std::FILE* debug_stream;
    const char* listing_name;               // -Z
    std::FILE* message_stream;              // listing file when named, else stdout
    const char* information_name;           // a name ending in ".fl"
    std::FILE* information_stream;
    ListModeFile* list_files;               // list mode: the source files
    ListModeFile* list_file_current;        // list mode: the one being read
    const char* line_directive_name;        // set by set_source_name
    const char* collection_file_name;       // -ngcfile=
    std::uint32_t file_creation_mask;
    std::int32_t include_depth;
    std::int32_t include_limit;             // 16
    IncludeDirectory* include_directories;  // -I, in command-line order
    std::uint32_t longest_include_length;

    std::uint8_t end_of_source;
    std::uint8_t pass;                      // 1 first pass, 2 cross-unit second pass
    std::uint8_t static_data_mode;
    char output_kind;                       // 'O' object file, else assembler text
    std::uint8_t statistics;                // back-end pool statistics
    std::uint8_t timing;                    // 0 off, 1 on, 2/3 print the unit name first
    std::uint8_t direct_messages;           // echo queued diagnostics at once
    std::uint8_t no_message_noise;          // -nnomsg
    std::uint8_t compiling_file;            // -nfilename
    std::uint8_t fatal_header_printed;
    std::uint8_t out_of_order;
    std::uint8_t unit_level;                // highest level of the current unit
    std::uint8_t no_signal;                 // -znosignal
    std::uint8_t whole_file;                // -Am
    std::uint8_t constant_check;            // 1 at creation
    std::uint8_t preprocessed_source;       // -ncppfile
    std::uint8_t list_mode;
    std::int32_t information_count;
    std::int32_t warning_count;
    std::int32_t error_count;
    std::int32_t last_printed_line;
    const char* last_printed_file;
    std::uint8_t split_mode;                // -nsplt
    std::uint8_t split_last;                // -nsplt_last

    // source input (INCLUDE stack)
    std::uint8_t pushback;                  // FE0: read the last line again
    std::uint8_t base_pushback;             // the same for the source file's own level
    std::uint32_t global_line_count;
    char global_line_text[9];               // the count as 8 decimal digits
    std::int32_t current_line_number;       // of the level being read

    // ---- command-line results (written by parse_command_line) ----
    ManagedReference* managed_references;
    ManagedReference* intermediate_outputs;  // "ilout="
    ManagedItemRecord* managed_items;        // -e, -l
    // option-line state, cleared by reset_file_option_state
    std::uint8_t fortran_line_seen;          // an @FORTRAN line was read in this file
    std::uint8_t unit_line_seen;             // a unit option line was read in this unit
    char option_line_kind;                   // 'E' command line, 'F' @FORTRAN, 'O' unit line
    // -z developer switches read when option blocks are settled
    std::uint8_t z_debug;                    // -zdebug: keep the optimization level with -g
    std::uint8_t z_nodebug;                  // -znodebug: DEBUG off
    std::uint8_t ffe_switches[13];           // -zffe= letters, in kFfeLetters order
    // ---- end of command-line results ----

    // front end
    std::uint32_t frontend_phase_number;     // FE1: 110001
    std::uint8_t keep_unit_records;          // released work-area records stay (external inlining reads them)
    const SourceFileRecord* source_file_record;   // null: source_name names the compile unit
    std::uint8_t calling_convention_override;     // 1: the default calling convention is fixed
    std::int32_t deepest_do_nesting;              // the deepest nesting of open DO loops FE1 saw
};

// The letters of -zffe=, one context switch each ('o' is read when blocks are
// settled).
inline constexpr const char* kFfeLetters = "rspaieomgu98U";
inline constexpr int kFfeSwitchO = 6;

extern CompilerContext* g_context;
// Counts the contexts created: each compilation has a number of its own.
extern std::uint64_t g_context_count;
inline CompilerContext& ctx() { return *g_context; }

// Stores the context in g_context and sets its start values.
void create_context(CompilerContext* context, WorkArea* area_records, int include_limit,
                    const char* command_name);
// The current options go back to the saved (the file's) options.
void restore_option_block();

// Permanent storage (lives until exit), zeroed, in multiples of 8 bytes.
void* permanent_alloc(std::size_t size);
// A NUL-terminated permanent copy of n characters.
char* permanent_string(const char* text, std::size_t n);
char* permanent_string(const char* text);
// Read-write memory from the platform; null when it has none.
void* virtual_alloc(std::size_t size);

PageHeader* new_large_block();
PageHeader* new_page();
void free_large_block(PageHeader* block);
void release_block_chain(PageHeader* first, int count);
void release_page_chain(PageHeader* first, int count);

void open_work_area(WorkArea* area, std::int32_t element_size, std::uint16_t mode,
                    std::uint8_t kind);
void* work_area_alloc(WorkArea* area, std::uint32_t size);
void* pool_copy(WorkArea* area, std::uint32_t size, const void* source);
// As work_area_alloc, with the data 8-byte aligned for host records (an
// empty filler record may come first).
void* work_area_alloc_aligned(WorkArea* area, std::uint32_t size);
void close_work_area(WorkArea* area, std::uint16_t mode);
// Iteration: the first call after opening answers the first record; null
// after the last record.
void* next_record(WorkArea* area);
inline bool work_area_is_open(const WorkArea* area) { return (area->mode & kOpenMark) != 0; }
void renew_scratch_area();

}  // namespace rzq::driver
