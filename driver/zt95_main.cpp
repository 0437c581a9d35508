#include "driver/zt95.h"
#include "platform/platform.h"

int main(int argc, char** argv) { rzq::platform::exit_process(rzq::drv::zt95_main(argc, argv)); }
