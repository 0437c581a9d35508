// Services of the source scanner (FE0), the statement parser (FE1), the
// declaration semantics (FE2) and the lowering (FE3) that the compiler frame
// calls; FE0's records are in front/scan/records.h. FE1 to FE3 are
// placeholders (placeholders.cpp) until the front end is built.
#pragma once

#include <cstdint>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/scan/records.h"   // UnitEntry, StatementRecord

namespace rzq::driver {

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
