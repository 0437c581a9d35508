#include "front/scan/directive_handlers.h"

#include "front/scan/fe1.h"

namespace rzq::scan {

// The directive records come with their handlers; until then each line is
// accepted as it stands.
void fe1_ocl_line(Fe1Unit& fe1, const LinePiece& first, const LineRecord& line,
                  const front::FileNameRecord* file) {
    (void)fe1;
    (void)first;
    (void)line;
    (void)file;
}

void fe1_pragma_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file) {
    (void)fe1;
    (void)line;
    (void)file;
}

void fe1_nca_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file) {
    (void)fe1;
    (void)line;
    (void)file;
}

}  // namespace rzq::scan
