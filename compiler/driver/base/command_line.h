// The compiler's command line: file names of the run, run-wide switches, the
// recorded option list replayed for every source file, and the list-mode
// reference and item lists.
#pragma once

#include <cstdint>

namespace rzq::driver {

// One recorded option argument. The list always ends in one empty record
// (option null), which record_option fills next.
struct OptionRecord {
    OptionRecord* next;
    const char* option;   // "-K..." / "/K..." as given, or a private copy
    const char* value;    // value text, or null
};

// One source file of the run (the last entry is the current source file),
// taken from the file-level work area (records there are 4-byte aligned).
#pragma pack(push, 4)
struct SourceFileEntry {
    SourceFileEntry* next;
    std::uint32_t reader_words[2];   // kept by the source reader
    std::uint16_t name_length;
    std::int32_t line_number;        // current line, counted by the reader
    std::uint8_t fixed_form;         // of the current block when made
    char name[1];                    // name_length characters and a NUL
};
#pragma pack(pop)

// An -I directory, in command-line order.
struct IncludeDirectory {
    IncludeDirectory* next;
    std::uint32_t length;
    const char* text;
};

// -e (kind 1) and -l (kind 2) items of list mode.
struct ManagedItemRecord {
    ManagedItemRecord* next;
    std::uint8_t kind;
    char* text;                      // the value copied
    char* after_comma;               // text after its first comma, or null
};

// A referenced assembly (-a, -r, the defaults) or an intermediate output
// ("ilout="). Each list ends in an empty record (name null).
struct ManagedReference {
    ManagedReference* next;
    char* name;                      // as given
    char* base_name;                 // without directory and extension
    char* extension;                 // from the last '.', "" when none
    std::uint8_t is_default;
    std::uint8_t named_with_a;
    std::uint8_t not_loaded;         // set by the reference reader
    std::uint8_t problem[3];         // set by the reference reader
};

// The 23 default references of list mode, in order.
inline constexpr int kDefaultReferenceCount = 23;
extern const char* const kDefaultReferences[kDefaultReferenceCount];

// The version banner printed for -V.
inline constexpr const char* kVersionBanner =
    "rzq_comp: Tessuro Fortran Compiler Version 4.010 (Oct 18 2003 00:06:31)";

// Reads the argument vector once at start-up (argv[0] is the program).
void parse_command_line(int argc, char** argv);
// Appends one OptionRecord; a null value stays null.
void record_option(const char* option, const char* value);
// Appends one ManagedItemRecord: 'e' gives kind 1, any other letter kind 2.
void record_managed_item(char letter, const char* text);
// Makes the first source-file entry, or appends one in list mode.
void register_source_file();
// Clears the option-line state, the unit level and the per-unit counters, and
// sets the static-data mode to 3.
void reset_file_option_state();
// List mode: reports references that could not be loaded or have problems.
void check_managed_references();

}  // namespace rzq::driver
