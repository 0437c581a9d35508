#include "driver/rundrv.h"
#include "platform/platform.h"

int main(int argc, char** argv) { rzq::platform::exit_process(rzq::drv::rundrv_main(argc, argv)); }
