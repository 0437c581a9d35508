#include "opt/mpb/mpb_phase.h"

namespace rzq::opt {

void MPB_basic_opt(il::Scr*) {}
void MPB_final_simplify(il::Pud*) {}

}  // namespace rzq::opt
