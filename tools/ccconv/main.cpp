// ccconv: converts Fortran carriage control into plain text.
#include "platform/platform.h"
#include "tools/ccconv/ccconv.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    rzq::platform::exit_process(rzq::ccconv::run(args));
}
