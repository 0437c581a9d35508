// The handlers of the remaining declaration statements: IMPLICIT, DIMENSION,
// OPTIONAL, INTENT, INTRINSIC, EXTERNAL, DATA, EQUIVALENCE, FORMAT, MODULE,
// INTERFACE and END INTERFACE.
#pragma once

#include <cstdint>

#include "front/const/declaration_records.h"
#include "front/decl/equivalence_records.h"
#include "front/scan/fe1.h"

namespace rzq::decl {

// Runs the handler of one of these statement codes; false for another code.
bool dispatch_remaining_declaration(scan::Fe1Unit& u, std::uint8_t code);

void fe1_implicit_statement(scan::Fe1Unit& u);        // code 79
void fe1_dimension_statement(scan::Fe1Unit& u);       // code 68
void fe1_optional_statement(scan::Fe1Unit& u);        // code 88
void fe1_intent_statement(scan::Fe1Unit& u);          // code 82
void fe1_intrinsic_statement(scan::Fe1Unit& u);       // code 83
void fe1_external_statement(scan::Fe1Unit& u);        // code 76
void fe1_dllexport_statement(scan::Fe1Unit& u);       // code 141
void fe1_dllimport_statement(scan::Fe1Unit& u);       // code 142
void fe1_changeentry_statement(scan::Fe1Unit& u);     // code 143
void fe1_data_statement(scan::Fe1Unit& u);            // code 66
void fe1_equivalence_statement(scan::Fe1Unit& u);     // code 74
void fe1_format_statement(scan::Fe1Unit& u);          // code 77
void fe1_module_statement(scan::Fe1Unit& u);          // code 85
void fe1_interface_statement(scan::Fe1Unit& u);       // code 80
void fe1_end_interface_statement(scan::Fe1Unit& u);   // code 71
// An interface block still open at END or CONTAINS: message 1278 at its
// INTERFACE statement, and the block is closed.
void close_open_interface_block(scan::Fe1Unit& u);
// MODULE PROCEDURE inside a generic interface block: the names are kept
// for the block (the statement's own checks are FE1's, after this).
void note_module_procedure_names(scan::Fe1Unit& u);
// At the END of a unit: the kept MODULE PROCEDURE names of its blocks that
// name its module procedures become their specifics.
void list_module_procedure_specifics(scan::Fe1Unit& u);

// The EQUIVALENCE sets of a scope, in source order (null: none).
EquivalenceSet* equivalence_sets(const il::Pud& unit);
// The scope's initialization items (its DPL's list), in source order (null: none).
DataItem* initialization_items(const il::Pud& unit);

}  // namespace rzq::decl
