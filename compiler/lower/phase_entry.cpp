// The frame's FE3 phase routine.
#include "driver/frontend_services.h"
#include "lower/fe3.h"

namespace rzq::driver {

void fe3_run() { lower::fe3_run(); }

}  // namespace rzq::driver
