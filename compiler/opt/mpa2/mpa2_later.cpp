// MPA2 steps that later work builds: each records its call and changes nothing.
#include "opt/mpa2/mpa2.h"
#include "opt/placeholders.h"

namespace rzq::opt {

int MP_disp(il::Scr*) {
    note_placeholder_call("MP_disp");
    return 0;
}
int MP_axdc(il::Scr*) {
    note_placeholder_call("MP_axdc");
    return 0;
}
void MP_tsnl(il::Scr*) { note_placeholder_call("MP_tsnl"); }
void mpa2_sort_branches(il::Pud*) { note_placeholder_call("mpa2_sort_branches"); }
void mpa2_change_branches(il::Pud*) { note_placeholder_call("mpa2_change_branches"); }
int execution_count_mode(const il::Pud*) { return 0; }

}  // namespace rzq::opt
