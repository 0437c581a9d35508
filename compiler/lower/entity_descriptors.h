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
// whose storage or shape is found when the statement runs (dummies,
// POINTER and ALLOCATABLE entities, automatic objects, arrays of run-time
// shape, CHARACTER of run-time length) get a descriptor of their own in
// each statement, whose words the statement fills.
il::Esd* entity_descriptor(Var* v);

// The group descriptor of a namelist group (ESD kind 1), made once per
// unit (per statement when an object's descriptor is): the group's name record, its object count and the objects' entity
// descriptors, then the names they are listed under when one differs from
// its variable's.
il::Esd* namelist_group_descriptor(scan::NamelistGroup* group);

// The name record of a name: length byte, flag byte, characters.
Cnt* name_record_constant(const il::Spl* name);
// A variable's name record; a numbered temporary's (an implied DO's
// variable) is empty.
Cnt* variable_name_constant(const Var* v);

}  // namespace rzq::lower
