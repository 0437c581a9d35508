// exptool: writes a module-definition file from the export dumper's report.
#include <iostream>

#include "platform/platform.h"
#include "tools/exptool/exptool.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int status = rzq::exptool::run(args, std::cout);
    std::cout.flush();
    if (!std::cout && status == 0)
        status = 1;
    rzq::platform::exit_process(status);
}
