// Services of the source scanner (FE0), the statement parser (FE1), the
// declaration semantics (FE2) and the lowering (FE3) that the compiler frame
// calls, with the records it shares with them. FE0 to FE3 are placeholders
// (placeholders.cpp) until the front end is built.
#pragma once

#include <cstdint>

#include "driver/context.h"
#include "driver/option_block.h"

namespace rzq::driver {

struct MessageGroup;

// A statement record of FE0.
struct StatementRecord {
    StatementRecord* next;
    std::uint32_t flags;      // kStatementNotFirst: not a unit's first statement
    std::int32_t line;
};
inline constexpr std::uint32_t kStatementNotFirst = 0x18;

inline constexpr std::uint8_t kModuleUnit = 7;

// One program unit found by FE0; the unit list holds them in source order.
struct UnitEntry {
    UnitEntry* next;
    std::uint8_t kind;                   // 7 module
    std::uint8_t silent;                 // module rebuilt from an older layout
    std::uint8_t compiled;               // front end done
    std::uint8_t level;                  // highest message level
    std::uint8_t read_from_file;         // module entry made from a module file
    std::uint8_t unused;
    std::uint8_t debug_begin;            // this unit opens the file's debug information
    std::uint8_t temporary_module_file;  // the module file has a temporary name
    WorkArea* scratch_area;              // work area 12 when FE0 read the unit
    StatementRecord* statements;
    OptionBlock options;                 // the unit's copy of the current block
    UnitEntry* user;                     // the unit recorded as using this one
    MessageGroup* message_groups;
    std::uint32_t message_count;
    WorkArea* module_area;
    const char* module_file_name;
    std::uint32_t module_block_count;
    std::int32_t order;                  // compile order number, from 1
    const char* name;                    // NUL-terminated
    std::uint16_t name_length;
};

// What the message queue needs of a subprogram record (the diagnostic
// context object): false when the record is not one FE1 describes.
struct SubprogramDescription {
    const char* name;
    std::uint8_t kind;
    bool generated;
    std::int32_t first_line;
};
bool describe_subprogram(const void* record, SubprogramDescription& out);

// Front-end phase routines.
void fe0_run();
void fe1_run();
void fe2_run();
void fe3_run();

}  // namespace rzq::driver
