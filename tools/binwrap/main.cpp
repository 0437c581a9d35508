// binwrap: converts a compiled resource file into a COFF object.
#include <iostream>

#include "platform/platform.h"
#include "tools/binwrap/binwrap.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int status = rzq::binwrap::run(args, std::cout);
    std::cout.flush();
    if (!std::cout && status == 0)
        status = 1;
    rzq::platform::exit_process(status);
}
