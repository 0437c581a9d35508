// tokscan: the lexical front end that ztcarve starts to list the tokens of
// one Fortran source file.
#include "tools/tokscan/framework/listing.h"

int main(int argc, char **argv) { return rzq::tokscan::tokscan_main(argc, argv); }
