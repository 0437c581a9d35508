// The unit list of the compiler context: one entry per program unit FE0
// finds, in source order. The message queue keeps a unit's diagnostics on
// its entry; the records the entry points to above the services are opaque
// here.
#pragma once

#include <cstdint>

#include "driver/base/option_block.h"

namespace rzq::il {
struct Spl;
}
namespace rzq::scan {
struct LineRecord;
struct UnitScopeNode;
}  // namespace rzq::scan

namespace rzq::driver {

struct WorkArea;
struct MessageGroup;

// One program unit found by FE0; the unit list holds them in source order.
struct UnitEntry {
    UnitEntry* next;
    std::uint8_t kind;                   // 1 main, 2 block data, 5 subroutine, 6 function, 7 module
    std::uint8_t silent;                 // module rebuilt from an older layout
    std::uint8_t compiled;               // front end done
    std::uint8_t level;                  // highest message level
    std::uint8_t read_from_file;         // module entry made from a module file
    std::uint8_t ordering_mark;          // used while units are ordered by USE
    std::uint8_t debug_begin;            // this unit opens the file's debug information
    std::uint8_t temporary_module_file;  // the module file has a temporary name
    std::uint8_t default_name;           // no header statement has named the unit yet
    std::uint8_t starts_after_semicolon; // first statement follows the previous END and ';'
    std::uint8_t ends_before_semicolon;  // the END statement is followed by ';' and more
    std::uint8_t unknown_header;         // its first statement is unclassified (a misspelt header)
    WorkArea* scratch_area;              // the line area that holds the unit's lines
    scan::LineRecord* statements;        // first line record
    OptionBlock options;                 // the options in force at the unit's end
    UnitEntry* user;                     // the unit recorded as using this one
    MessageGroup* message_groups;
    std::uint32_t message_count;
    WorkArea* module_area;
    const char* module_file_name;
    std::uint32_t module_block_count;
    std::int32_t order;                  // compile order number, from 1
    std::int32_t use_refused_line;       // a USE of this line was refused: messages of later lines are dropped
    const char* name;                    // lookup spelling, NUL-terminated
    std::uint16_t name_length;
    il::Spl* name_record;                // the unit's name (SPL)
    scan::UnitScopeNode* scope;          // top node of the nesting tree
};

// The kind of a module unit.
inline constexpr std::uint8_t kModuleUnit = 7;

}  // namespace rzq::driver
