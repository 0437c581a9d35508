// The static descriptors of named entities that compiled code hands to the
// run time: the entity descriptor of a variable (its type, shape, address
// and name; a derived type's components; an array's bound triples), laid
// out as the shared header rzv/entity_descriptor.h says, and the namelist
// group descriptor that lists them.
#pragma once

#include "front/const/declaration_records.h"
#include "il/operations.h"
#include "lower/fe3.h"

namespace rzq::lower {

// The entity descriptor of a variable: a data-descriptor list (ESD kind 7)
// of the unit being lowered, made once per unit and variable. Variables
// the run time cannot reach through a fixed address (dummies, POINTER and
// ALLOCATABLE entities, arrays of run-time shape) stop the lowering.
il::Esd* entity_descriptor(Var* v);

// The group descriptor of a namelist group (ESD kind 1), made once per
// unit: the group's name record, its object count and the objects' entity
// descriptors, then the names they are listed under when one differs from
// its variable's.
il::Esd* namelist_group_descriptor(scan::NamelistGroup* group);

// The name record of a name: length byte, flag byte, characters.
Cnt* name_record_constant(const il::Spl* name);

}  // namespace rzq::lower
