// The declaration facts of entities and derived types that the back end's
// debug side file reads through its environment.
#pragma once

#include "il/backend_env.h"

namespace rzq::front {

il::EntityFacts entity_facts(const il::Var* variable);
il::DerivedTypeFacts derived_type_facts(const void* type);
std::vector<const il::Var*> dummy_variables(const Der* list);

}  // namespace rzq::front
