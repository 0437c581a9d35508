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

}  // namespace rzq::opt
