// dbgjoin: given the linker's arguments, joins the debug side files of the
// linked objects into one debug file beside the image.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "tools/dbgjoin/run.h"

namespace {

extern "C" void on_signal(int number)
{
    std::printf("dbgjoin:[error] Terminated abnormally.(signal:%d)\n", number);
    std::fflush(stdout);
    std::_Exit(1);
}

// A signal that is ignored stays ignored.
void install_handler(int number)
{
    if (std::signal(number, on_signal) == SIG_IGN)
        std::signal(number, SIG_IGN);
}

}  // namespace

int main(int argc, char **argv)
{
    install_handler(SIGINT);
    install_handler(SIGSEGV);
    install_handler(SIGTERM);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    rzq::dbgjoin::Context cx{std::cout, rzq::dbgjoin::process_environment()};
    int status = rzq::dbgjoin::run(cx, args);
    std::cout.flush();
    if (!std::cout)
        status = 1;
    return status;
}
