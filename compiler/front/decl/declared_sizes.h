// Declared sizes: character lengths and array bounds that were not constant
// when declared, folded once they are; the first-dimension padding option.
#pragma once

#include "front/scan/scopes.h"

namespace rzq::front {
struct Dex;
}
namespace rzq::scan {
using front::Dex;
}

namespace rzq::decl {

// Folds the pending length (mode 1) or bounds (mode 2) of a VAR, or the
// length of a reference node or statement function; messages at the pending
// record's statement (else at position, else the current statement).
void evaluate_declared_sizes(scan::ScopeContext& c, void* object, const scan::StatementNode* position, int mode);
// The pending sizes of the unit's entities (CONTAINS, END).
void finish_declared_sizes(scan::ScopeContext& c);
// The first-dimension padding option on an array entity: 1 when a folding
// step failed.
int pad_first_dimension(scan::ScopeContext& c, il::Var* entity);
// Whether the relation op (8-13) of two INTEGER constants holds.
bool constant_relation(const void* left, const void* right, int op);
bool is_power_of_two(const void* constant);
// Unhooks the reference records of an expression's names.
void detach_expression_references(scan::Dex* first);
// The default integer type code of the options (3, 4 or 2).
int default_integer_type(const driver::OptionBlock* options);

}  // namespace rzq::decl
