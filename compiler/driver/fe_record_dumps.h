// Trace dumps of the front end's records: whole work areas word by word or
// summarised per record kind, and the compile unit's record lists.
#pragma once

#include <cstdint>

namespace rzq::driver {

struct WorkArea;

// The records of a work area under its title (already written): one line
// per record address and its bytes, 32 a line, in hexadecimal and as text.
// `summary`: a per-kind table instead (the LINDA areas under FE1's bit);
// `skip_markers`: the DIANF area's kind-214 and DER records are left out.
void dump_work_area(const char* title, const WorkArea* area, bool summary, bool skip_markers);

// The compile unit's records after a front-end phase: the unit tree with
// each unit's lists; `headers` adds every record's kind, address and words.
void dump_compile_unit_records(bool headers);

}  // namespace rzq::driver
