// What the attribute, DIMENSION, EQUIVALENCE and DATA handlers share: the
// entity a list item names in the current scope, and the free-form check.
#pragma once

#include <cstdint>

#include "front/decl/service_helpers.h"

namespace rzq::decl::detail {

// The free-form blank checks apply (free form under the conformance check).
bool free_form_check(const scan::Fe1Unit& u);

// A binding made by a use that found the name in a host becomes an entity of
// this scope: a fresh symbol entry, the recorded uses pointed at it (an
// unexpected use record is internal error 1999), role 15.
il::Var* recreate_host_entity(scan::Fe1Unit& u, scan::ScopeEntry& e);

// The current token looked up as a variable of the current scope (role 15),
// its host placeholder recreated and a symbol entry made when it has none;
// *existed tells whether it had one. Null when the lookup rejected the name
// (it reported) or the binding holds no symbol entry (*entry is then set).
il::Var* variable_entity(scan::Fe1Unit& u, scan::ScopeEntry** entry, std::uint32_t class_mask,
                         const scan::LookupRequest& request, bool* existed);

// A dummy argument or function result, which the unit's header names, is
// declared by the current statement: messages about it stand there.
void note_declaring_statement(scan::Fe1Unit& u, il::Var& v);

// A variable given EXTERNAL becomes a procedure name: a dummy argument a
// dummy procedure, the binding a function (typed) or a name of either
// kind, with a reference node and an external-procedure declaration
// (marks kDon...). Answers the cross-reference usage.
std::uint8_t make_external_variable(scan::Fe1Unit& u, scan::ScopeEntry& e, il::Var& v, std::uint32_t marks);

// A variable given INTRINSIC becomes an intrinsic procedure name, with a
// reference node and a procedure declaration marked intrinsic. Answers the
// cross-reference usage.
std::uint8_t make_intrinsic_variable(scan::Fe1Unit& u, scan::ScopeEntry& e, il::Var& v);
// The binding of a name given INTRINSIC takes the intrinsic role unless its
// former role was another than unset, reduction name or data entity.
void take_intrinsic_role(scan::ScopeEntry& e, std::uint8_t former_role);

// A procedure-name record (DON) for reference node n in the current scope,
// with the given calling convention: linked to the unit's procedure
// references and to n. The caller adds its marks.
scan::ProcedureName* new_procedure_name(scan::Fe1Unit& u, scan::ReferenceNode& n, std::uint8_t convention);

}  // namespace rzq::decl::detail
