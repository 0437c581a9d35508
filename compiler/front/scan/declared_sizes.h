// Declared sizes: character lengths and array bounds that were not constant
// when declared, folded once they are; the first-dimension padding option.
#pragma once

#include "front/scan/scopes.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

// Folds the pending length (mode 1) or bounds (mode 2) of a VAR, or the
// length of a reference node or statement function; messages at the pending
// record's statement (else at position, else the current statement).
void evaluate_declared_sizes(ScopeContext& c, void* object, const StatementNode* position, int mode);
// The pending sizes of the unit's entities (CONTAINS, END).
void finish_declared_sizes(ScopeContext& c);
// The first-dimension padding option on an array entity: 1 when a folding
// step failed.
int pad_first_dimension(ScopeContext& c, il::Var* entity);
// Whether the relation op (8-13) of two INTEGER constants holds.
bool constant_relation(const void* left, const void* right, int op);
bool is_power_of_two(const void* constant);
// The constant folder on INTEGER constants of any two kinds (the narrower
// converted to the wider first): op 3 add, 4 subtract, 5 multiply; 0 with
// *out, non-zero when an operand is no INTEGER constant or the result
// overflows.
int fold_integers(il::Cnt** out, const void* left, const void* right, int op);
// The INTEGER constant converted to another INTEGER kind; null when it is no
// INTEGER constant or its value does not fit.
il::Cnt* convert_integer(const void* constant, int type);
// The constant value of an expression chain (a constant, an array constant
// object or the null-pointer record): 0 with *result, 1 when it is not
// constant; messages only with a position (a statement node).
int evaluate_constant(Dex* first, void** result, const void* position);
// Unhooks the reference records of an expression's names.
void detach_expression_references(Dex* first);
// The default integer type code of the options (3, 4 or 2).
int default_integer_type(const driver::OptionBlock* options);

}  // namespace rzq::scan

// The declaration handlers name them as their own.
namespace rzq::decl {
using scan::integer_constant_value;
using scan::make_integer_constant;
using scan::evaluate_declared_sizes;
using scan::finish_declared_sizes;
using scan::pad_first_dimension;
using scan::constant_relation;
using scan::is_power_of_two;
using scan::fold_integers;
using scan::convert_integer;
using scan::evaluate_constant;
using scan::detach_expression_references;
using scan::default_integer_type;
}  // namespace rzq::decl
