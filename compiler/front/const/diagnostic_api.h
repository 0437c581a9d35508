// Issuing numbered diagnostics from the front end's and the back end's own
// records: each entry point fills a DiagnosticRecord and queues it.
#pragma once

#include <cstdint>

#include "driver/base/diagnostics.h"
#include "il/records.h"

namespace rzq::front {

using driver::DiagnosticRecord;


// The leading words of any record that carries a source position: a link
// word, the kind byte, and the line as the third word. In a statement
// node, the fusion id of the array-statement loop the back end fused the
// statement into (0: not fused).
struct PositionRecord {
    void* link;
    std::uint8_t kind;
    std::uint8_t fusion_id;
    std::uint8_t header[2];
    std::int32_t line;
};

// A source-file name record: the length in the upper half of the third
// word, the text after it.
struct FileNameRecord {
    void* link;
    std::uint8_t kind;
    std::uint8_t header[3];
    std::uint16_t reserved;
    std::uint16_t length;
    char text[1];
};

// The position fields of a statement node (kind 64) and of the back end's
// statement record.
struct StatementPosition {
    PositionRecord head;               // kind 64 for a statement node
    const FileNameRecord* file;
    std::int32_t statement_number;
};

// Insert modes: a name record or a plain text, per insert.
inline constexpr std::uint32_t kInsert1Name = 0x01, kInsert1Text = 0x02;
inline constexpr std::uint32_t kInsert2Name = 0x10, kInsert2Text = 0x20;
inline constexpr std::uint32_t kInsert3Name = 0x100, kInsert3Text = 0x200;

// position: a statement node, or a record whose third word is the line (then
// file is required); a non-zero line replaces the position's line.
int issue_diagnostic(int number, const void* position, const FileNameRecord* file,
                     std::int32_t line, int column, int insert_count, std::uint32_t modes,
                     const void* insert1, const void* insert2, const void* insert3);
// One optional plain-text insert; position from the statement node.
int issue_diagnostic_at(int number, const char* name, const StatementPosition* statement);
// mode 0 no insert, 1 name is a name record, 2 name is plain text.
int issue_diagnostic_named(int number, const PositionRecord* position,
                           const FileNameRecord* file, const void* name, int mode);
// The back end's form: plain-text inserts by count; the subprogram becomes the
// context's diagnostic subprogram.
int issue_backend_diagnostic(int number, const StatementPosition* statement,
                             const void* subprogram, int insert_count, const char* insert1,
                             const char* insert2, const char* insert3);

}  // namespace rzq::front
