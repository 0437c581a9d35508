// The FE0 scan over a line source, for the phase entry and the tests.
#pragma once

#include <cstddef>

#include "front/const/records.h"

namespace rzq::scan {

class LineSource;

struct UnitHooks {
    // Zeroed record storage: the unit area or the line area.
    void* (*allocate)(void* owner, std::size_t size, bool unit_area) = nullptr;
    void* owner = nullptr;
    // A new unit begins (first: the file's first unit).
    void (*unit_started)(void* owner, driver::UnitEntry* unit, bool first) = nullptr;
    // An INCLUDE file is entered (its full name).
    void (*file_entered)(const char* name, std::size_t length) = nullptr;
    // The options go back to the file's options for the next unit.
    void (*options_reset)() = nullptr;
    // Options copied to each unit at its end.
    const driver::OptionBlock* options = nullptr;
};

// The FE0 phase: the frame's source into the unit list of the context
// (whole-file mode) or the next unit of the file into the current unit.
void fe0_run();

// Reads the whole input into the unit list (in source order).
driver::UnitEntry* fe0_scan(LineSource& source, const driver::OptionBlock& block, const UnitHooks& hooks);

}  // namespace rzq::scan
