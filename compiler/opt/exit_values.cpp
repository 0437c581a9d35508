#include "opt/exit_values.h"

#include "il/walkers.h"

namespace rzq::opt {

LoopExitValues& loop_exit_values_service() {
    static LoopExitValues service = nullptr;
    return service;
}

void MP_exit_values_after_block(il::Scr* region, il::Oud* block) {
    if (!region || !block || !loop_exit_values_service()) return;
    for (il::Scr* c = region->first_child; c; c = static_cast<il::Scr*>(c->link))
        if (c->back_target == block) loop_exit_values_service()(c);
}

}  // namespace rzq::opt
