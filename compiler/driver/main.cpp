// rzq_comp: the compiler proper.
#include "driver/compile_loop.h"

int main(int argc, char** argv) { rzq::driver::compiler_main(argc, argv); }
