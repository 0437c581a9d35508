// ztcarve: splits a Fortran source file into one file per program unit.
#include <iostream>

#include "platform/platform.h"
#include "tools/ztcarve/ztcarve.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int status = rzq::ztcarve::run(args, std::cin, std::cout);
    std::cout.flush();
    if (!std::cout && status == 0)
        status = 1;
    rzq::platform::exit_process(status);
}
