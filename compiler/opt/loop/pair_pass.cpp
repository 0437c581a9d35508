// The <f,g> pair pass over the innermost loops of a unit. Setting the MPA
// switches clears its switch and no option sets it again, so the pass
// returns at once and leaves every unit as it is.
#include "opt/loop/peel_reroll_rotate.h"
#include "opt/placeholders.h"
#include "opt/switches.h"

namespace rzq::opt {

void MP_innermost_pair_pass(il::Pud* unit) {
    note_placeholder_call("MP_innermost_pair_pass");
    if (!unit || !mpa_switches().pair_pass) return;
}

}  // namespace rzq::opt
