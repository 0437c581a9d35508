// Deep copies of a program unit and of a loop region.
#pragma once

#include "il/records.h"

namespace rzq::il {

struct Pud;
struct Scr;
struct Oud;

Pud* clone_pud(Pud* unit, const char* name);
Scr* clone_scr(Pud* context_unit, Scr* region);
bool scr_is_simple_chain(Scr* region);

}  // namespace rzq::il
