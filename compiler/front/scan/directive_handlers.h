// The handlers of the comment-directive lines statement assembly meets:
// optimisation-control lines ("!OCL", "*VOCL"), "$PRAGMA" lines and the
// managed target's ".NCA" lines. Each runs with the executable flag cleared
// and the line's text as the statement text of the unit's lexer.
#pragma once

#include "front/const/diagnostic_api.h"
#include "front/const/assembly.h"
#include "front/const/records.h"

namespace rzq::scan {

class Fe1Unit;

// One line: its first piece, its record and the current source file.
void fe1_ocl_line(Fe1Unit& fe1, const LinePiece& first, const LineRecord& line,
                  const front::FileNameRecord* file);
void fe1_pragma_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file);
// The .NCA line with its continuation lines joined.
void fe1_nca_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file);

}  // namespace rzq::scan
