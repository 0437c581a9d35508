// Services of the compiler frame: the information file and listing lines,
// saved front-end unit states and the record dumps, not built yet
// (placeholders.cpp); the failed unit's storage-layout and DATA checks
// (driver/data/static_data.cpp).
#pragma once

#include <cstddef>

namespace rzq::driver {

struct MessageRecordHeader;
struct UnitEntry;
struct WorkArea;

// Information file.
void write_proc_record();
void write_msgi_record(const MessageRecordHeader& header);
void write_information_end();
// Prints the first length characters of buffer, trailing blanks cut, on the
// message stream.
void write_listing_line(char* buffer, std::size_t length);

// Storage layout and DATA checks of a unit that reached level 12, writing
// nothing.
void layout_failed_unit_data();

// Saved front-end states of the cross-unit mode: the state saved for a unit
// of this kind and name (null when there is none), and its restoration.
struct SavedUnitState;
const SavedUnitState* find_saved_unit_state(const UnitEntry& unit);
void restore_unit_state(const SavedUnitState* state);

// Record dumps of the trace output.
void dump_work_area(const WorkArea* area);
void dump_record_tree();
void dump_cross_references();

}  // namespace rzq::driver

namespace rzq::driver {

// Long option words: the keyword offsets of the option words, filled once
// per file before the option block is built.
void fill_keyword_offsets();

}  // namespace rzq::driver
