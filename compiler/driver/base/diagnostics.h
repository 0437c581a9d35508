// Numbered diagnostics: messages printed at once, the per-unit queue of the
// front end's diagnostics (grouped, ordered, freed of duplicates), the unit
// listing, the summary line and the fatal stops.
#pragma once

#include <cstdint>
#include <cstdio>

namespace rzq::driver {

struct UnitEntry;

// A diagnostic as the front end and the back end hand it over.
struct DiagnosticRecord {
    std::int32_t line;              // 0: no position
    std::int32_t statement_number;  // second position word
    const char* file_name;          // not terminated
    std::uint16_t number;
    std::uint16_t file_name_length;
    std::uint16_t insert_count;     // 0 to 3
    std::uint16_t column;           // 0: none
    const char* inserts[3];
};

struct QueuedMessage {
    QueuedMessage* next;            // same file
    QueuedMessage* prev;            // on a file's first message: the file's last
    QueuedMessage* next_file;       // on a file's first message: the next file's first
    std::uint16_t number;
    std::uint16_t insert_count;
    std::int32_t line;              // negative: no position
    std::int32_t position2;
    const char* file_name;          // null: no file
    const char* text;               // catalogue text, severity letter first
    std::uint16_t file_name_length;
    std::uint16_t file_index;       // 1-based in the source-file list; 0 none
    std::uint16_t column;
    std::uint32_t entry_size;       // of the information-file entry
    const char* inserts[3];
};

// One group per subprogram of the unit that received a diagnostic.
struct MessageGroup {
    MessageGroup* next;
    QueuedMessage* first;           // first message of the first file
    const void* subprogram;         // null for the unit itself
    std::int32_t first_line;        // sort key
    std::uint8_t kind;              // kNoSubprogram when there is none
    const char* name;               // filled by finish_message_groups
};

inline constexpr std::uint8_t kNoSubprogram = 255;

// A record carrying a source position (for report_fatal_unit_error).
struct SourcePosition {
    std::int32_t line;
    std::int32_t position2;
    const char* file_name;
    std::uint16_t file_name_length;
};

// Totals of a printed unit for its information-file message record.
struct MessageRecordHeader {
    std::uint32_t length;           // 12 plus all entries
    std::uint32_t entries;
};

// number: four ASCII digits; inserts are texts or null.
void print_numbered_message(const char* number, const char* insert1, const char* insert2);
int queue_unit_message(const DiagnosticRecord& record);
void print_unit_messages();
// Expands a queued message's text (from its third character) into buffer.
void expand_message_inserts(char* buffer, std::size_t size, const QueuedMessage& message);
void direct_message(const DiagnosticRecord& record, char letter);
void print_summary();
[[noreturn]] void report_file_error(const char* name);
[[noreturn]] void report_fatal_error(int code, long detail);
[[noreturn]] void report_fatal_unit_error(int number, const SourcePosition* symbol,
                                          const void* object);
[[noreturn]] void stop_at_error_limit();

// The message identifier: "rzq" digits "i-" letter blank with the identifier
// switch, else digits "-" upper-case letter ":"; "QCX" digits when managed.
void build_message_identifier(char* out, int number, char letter, bool identifiers,
                              bool managed);
// The severity letter of the last queued diagnostic.
char last_message_letter();
// The stream messages and listings go to.
std::FILE* message_stream();
// Suppression mark of a message number (-f option); 0 when not in the table.
int is_suppressed_message(int number);

// Ends the process with the status (long statuses through the platform).
[[noreturn]] void end_run(int status);

// What the message queue needs of a subprogram record (the diagnostic
// context object).
struct SubprogramDescription {
    const char* name;
    std::uint8_t kind;
    bool generated;
    std::int32_t first_line;
};

// What the message queue and the fatal stops ask of the frame and the front
// end, set at start-up. A hook left null is skipped, except where told.
struct DiagnosticHooks {
    // False when the record is not one the front end describes.
    bool (*describe_subprogram)(const void* record, SubprogramDescription& out);
    // Names the unit's message groups after their subprograms.
    void (*finish_message_groups)(UnitEntry* unit);
    // The LIST phase: prints the current unit's messages (null: the messages
    // are printed without the phase).
    void (*list_unit)();
    void (*print_phase_banner)();
    void (*print_internal_error_notice)();
    void (*delete_failed_module_files)();
};
extern DiagnosticHooks diagnostic_hooks;

// The hook's answer; false when none is set.
bool describe_subprogram(const void* record, SubprogramDescription& out);

}  // namespace rzq::driver
