#include "opt/mpa2/layout_stand_ins.h"

#include <map>

namespace rzq::opt {

namespace {
std::map<il::Esd*, EsdArgumentOffset>& offsets() {
    static std::map<il::Esd*, EsdArgumentOffset> table;
    return table;
}
}  // namespace

bool& alo_letter_s() {
    static bool s = false;
    return s;
}

int frame_argument_base() { return 8; }

EsdArgumentOffset& esd_argument_offset(il::Esd* list) { return offsets()[list]; }
void reset_esd_argument_offsets() { offsets().clear(); }

}  // namespace rzq::opt
