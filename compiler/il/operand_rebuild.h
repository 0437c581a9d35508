// Rebuilding an operand of one unit for use in another (the copy walker).
#pragma once

#include "il/records.h"

namespace rzq::il {

struct Pud;
struct CopyMap;

// The operand to use in `context_unit` for `record`. AAD is not rebuilt yet
// and ends in internal error 0xf1000a like any unsupported kind.
Record* rzqy_cat_rebuild(Record* record, Pud* context_unit, CopyMap* map);

}  // namespace rzq::il
