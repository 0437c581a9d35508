// Statement dispatch and the statement-end work.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// Statement codes the lowering names.
namespace stmt {
inline constexpr int kAssignment = 1;
inline constexpr int kEnd = 30;
inline constexpr int kCall = 28;
inline constexpr int kPointerAssignment = 37;
inline constexpr int kFlush = 140;
inline constexpr int kOpenMp = 144;
}  // namespace stmt

void fe3_dispatch_statement();
// The statement's entity actions and temporaries released now (mode 2).
void release_statement_temporaries();
// mode 2: the statement end; any other mode: the end of a counted loop.
void fe3_free_pending_temporaries(int mode);
void fe3_flush_entity_list(int mode);
// The temporaries made for an OpenMP directive's expressions before it is
// lowered; null when the expression needs no evaluation.
Var* omp_clause_temporary(Record* expression, int type);
Var* omp_item_temporary(Record* expression);
// The pointer a reference names (a POINTER variable or component) made
// to point to the target (a variable, a section, NULL()), as `=>` does.
void lower_pointer_association(Record* pointer_reference, Record* target);
// The same association stored into the descriptor given (a descriptor
// variable or view) for a pointer that is the entity.
void associate_descriptor(Var* entity, Var* descriptor, Record* target);
// The statement node being lowered and its code.
int current_statement_code();

}  // namespace rzq::lower
