// Rebuilding an operand of one unit for use in another (the copy walker).
#pragma once

#include "il/records.h"

namespace rzq::il {

struct Pud;
struct CopyMap;

// The operand to use in `context_unit` for `record`. Covers the shared kinds,
// STD and CTD; the list and storage-reference kinds (GPL, AAD, SST, LGS, LPE,
// ADC, ESD, VID) are not rebuilt yet and end in internal error 0xf1000a.
Record* rzqy_cat_rebuild(Record* record, Pud* context_unit, CopyMap* map);

}  // namespace rzq::il
