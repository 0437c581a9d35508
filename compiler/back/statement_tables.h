// Statement-number tables: for every procedure the code offset of each
// source statement, written into .rdata under "_rzv_ssn_" + the procedure's
// linker name, where the run time's traceback finds the lines (layout in
// rzv/statement_table.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::il {
struct Record;
}

namespace rzq::back {

struct MachineProcedure;

// What code output reads of a statement record (the operand of a
// statement-begin gen): its source line (0: none), its file's name (empty:
// the primary source file), whether it is flagged for the tables, its
// statement label (0: none) and whether it is an END statement. The
// records belong to the front end, which gives the reader; without one no
// statement has a line.
struct StatementSource {
    int line = 0;
    std::string_view file;
    bool flagged = false;
    std::uint32_t label = 0;
    bool end = false;
    bool entry = false;        // an ENTRY statement
    bool returns = false;      // a RETURN statement
    bool declaration = false;  // a type declaration, COMMON, DIMENSION, EQUIVALENCE, EXTERNAL, IMPLICIT or INTRINSIC
    const il::Record* next = nullptr;  // the unit's next statement
};
using StatementSourceReader = StatementSource (*)(const il::Record* statement);
void set_statement_source_reader(StatementSourceReader reader);
StatementSource statement_source(const il::Record* statement);

// How a procedure takes part: off, or every statement, or only the flagged
// ones; the debug-information switch goes into the table's flags.
struct StatementTableMode {
    bool on = false;
    bool flagged_only = false;
    bool debug_information = false;
};

// At the start of a procedure's code (object mode: at the current .text
// offset).
void begin_statement_procedure(const MachineProcedure& procedure);
// At each statement of the procedure: a line of 0, an unflagged statement
// under flagged_only, and a repeat of the line noted last are passed over.
// An empty file stands for the primary source file.
void note_statement(int line, std::string_view file, bool flagged);
// After the procedure's code: its end offset; a procedure with statements
// is set aside for the tables.
void end_statement_procedure();
// Object mode, at the end of the code-output phase: the tables of the
// procedures set aside, which are then dropped.
void write_statement_tables();
// Clears the state of a compilation (the counters too).
void reset_statement_tables();

}  // namespace rzq::back
