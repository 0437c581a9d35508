// deporder: orders Fortran sources by module dependence.
#include "platform/platform.h"
#include "tools/deporder/deporder.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    rzq::platform::exit_process(rzq::deporder::run(args, argc > 0 ? argv[0] : ""));
}
