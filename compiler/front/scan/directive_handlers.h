// The handlers of the comment-directive lines statement assembly meets:
// optimisation-control lines ("!OCL", "*VOCL"), "$PRAGMA" lines and the
// managed target's ".NCA" lines. Each runs with the executable flag cleared
// and the line's text as the statement text of the unit's lexer.
#pragma once

#include <cstdint>
#include <cstdio>

#include "front/const/diagnostic_api.h"
#include "front/const/assembly.h"
#include "front/const/records.h"

namespace rzq::scan {

class Fe1Unit;
struct ProcedureName;
struct ReferenceNode;

// Reference node: a $PRAGMA line gave its convention.
inline constexpr std::uint32_t kRefConventionGiven = 0x200;
// Procedure-name record (DON) flag: $PRAGMA C.
inline constexpr std::uint32_t kDonConventionC = 0x10;

// One optimisation-control line: its first piece, its record, the current
// source file and the statement current before it. 0, or the message to
// report at the line (1201, 1202, 1205, 1206, 1208); records made before an
// error stay, the rest of the line is dropped.
int fe1_ocl_line(Fe1Unit& fe1, const LinePiece& first, const LineRecord& line, const front::FileNameRecord* file,
                 const StatementNode* statement);
// The unit's optimisation-control items and containers, one "pud-ocl" line each.
void dump_ocl_records(const il::Pud* unit, std::FILE* stream);
// The procedure-name record of a reference node, made on first use.
using ProcedureNameOf = ProcedureName* (*)(Fe1Unit& fe1, ReferenceNode& node);
// The $PRAGMA line: 0, or the message to report at the line (1098).
int fe1_pragma_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file,
                    ProcedureNameOf procedure_name);
// The .NCA line with its continuation lines joined.
void fe1_nca_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file);

}  // namespace rzq::scan
