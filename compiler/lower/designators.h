// Array elements and substrings: one operand record of constant offset,
// index and lower-bound correction.
#pragma once

#include <vector>

#include "lower/reference_checks.h"

#include <cstdint>

#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

struct LoweringRequest;

// The subscripts of a reference lowered into a constant byte offset, an
// index operand and a lower-bound correction (subtracted from the base).
struct SubscriptSum {
    std::int32_t offset = 0;
    Record* index = nullptr;
    Record* correction = nullptr;
    // Under subscript checking, each subscript (no value for a triplet).
    std::vector<CheckedSubscript> values;
};

// A substring lowered: the constant and variable byte offsets of its start
// and its length (an address-size constant or value).
struct SubstringParts {
    std::int32_t offset = 0;
    Record* variable_offset = nullptr;
    Record* length = nullptr;
    // Under subscript checking, the start and end values.
    Record* start = nullptr;
    Record* end = nullptr;
};

Record* lower_subscripted_reference(Dsb* reference, LoweringRequest* request, std::uint8_t* is_array,
                                    std::int32_t* shape_flag, int mode);
// A section's triplets give the request its stride multipliers, shape and rank.
// `descriptor`: the one whose bounds and multipliers the entity has (a
// POINTER or ALLOCATABLE component's), else the entity's own.
void lower_subscript_list(SubscriptSum& sum, const sema::Dsu* list, Var* entity, LoweringRequest* request,
                          Var* descriptor = nullptr);

// One triplet of a section: the result dimension's stride multiplier and
// extent, and the start as a constant and a variable part.
struct TripletParts {
    Record* multiplier = nullptr;
    Record* extent = nullptr;
    std::int64_t start_constant = 0;
    Record* start_variable = nullptr;
};
void lower_section_triplet(const sema::Das* triplet, bool want_extent, Record* default_lower, Record* default_upper,
                           Record* multiplier, bool upper_defaults_to_lower, TripletParts& out);
// The base is the CHARACTER entity or constant the substring is taken of.
// Fills the stride list of an array of constant bounds that has none.
void settle_constant_strides(const Var* v, decl::ArraySpec* spec);
// The base is the CHARACTER entity or constant the substring is taken of.
void lower_substring(SubstringParts& parts, const sema::Dsg* substring, Record* base);
// 1 with the length when it is known at compile time.
int constant_substring_length(const sema::Dsg* substring, int width, std::int64_t* length);
// The entity's array specification, and a declared bound of dimension d
// (from 0) when it is a constant or a variable: null otherwise, and for a
// missing upper bound (a missing lower bound is the constant 1).
const decl::ArraySpec* specification_of(const Var* v);
Record* lower_bound_of(const decl::ArraySpec* spec, int d);
Record* upper_bound_of(const decl::ArraySpec* spec, int d);
// An array entity: a declared array, or one the front end marks.
bool is_array_entity(const Var* v);
// A whole array gives the request its stride multipliers and, when the
// request's shape is not known yet, its extents.
void describe_whole_array(const Var* v, LoweringRequest* request);
// The same from a descriptor's words (a POINTER or ALLOCATABLE array's);
// checked_entity names the array in a shape check (-He).
void describe_from_descriptor(Var* descriptor, std::uint32_t rank, LoweringRequest* request,
                              const Var* checked_entity = nullptr);
// Whether a reference is a whole array, a section or a component chain
// whose subscripts are constants, variables and operations on them:
// lowering it again has no effect but its code.
bool plain_array_reference(const Record* reference);
// Whether a component chain has an ALLOCATABLE or POINTER part and
// subscripts that are constants, variables and operations on them only.
bool repeatable_chain_with_storage_parts(const Record* reference);
// Whether a component chain of an array part (POINTER and ALLOCATABLE
// parts too) has no substring and subscripts that are constants,
// variables and operations on them only.
bool repeatable_array_chain(const Record* reference);
// Whether a component chain's base is an ALLOCATABLE array, no other part
// is POINTER or ALLOCATABLE, and its subscripts are constants, variables
// and operations on them only.
bool repeatable_allocatable_base_chain(const Record* reference);
// The dimensions of a section of v as its check reads them, each bound,
// subscript or stride read once more for the check; empty when a
// subscript is not one lowering again leaves unchanged. An omitted bound
// of a POINTER or ALLOCATABLE array is read from its array descriptor
// (descriptor: a component's, else the entity's own).
CheckedReference checked_section(const sema::Dsu* list, const Var* v, Var* descriptor = nullptr);
// For a section's check: a copy of list whose subscripts and triplet parts
// that lowering again would change (function references, array elements)
// are evaluated now, once each, into temporaries that the check and the
// reference both read; list itself when it has none or a vector subscript.
const sema::Dsu* held_subscripts(const sema::Dsu* list);
// A substring whose bounds lowering again would change (function
// references, array elements): a copy whose bounds are evaluated now, once
// each, into temporaries; substring itself when it has none.
const sema::Dsg* held_substring(const sema::Dsg* substring);
// For a check: a substring's start and end as operands read once more (an
// omitted start is 1, an omitted end v's length); false, out untouched,
// when a bound is not one lowering again leaves unchanged.
bool checked_substring(const sema::Dsg* substring, const Var* v, CheckedReference& out);
// Before the region of an array statement opens: a vector-subscripted
// reference's other subscripts and triplet parts that lowering again would
// change are evaluated once into temporaries, which the reference then
// reads in their place (so its check can read them too); so is any vector
// lowering again would change (a section whose subscripts call a function,
// an expression holding a function reference), its values into an array
// temporary. Nothing inside a FORALL or an array
// constructor, whose indexes they may read. A substring's bounds are held
// the same way.
void hold_vector_section_subscripts(Dsb* reference);
// Forgets the vectors held so far (a unit's start).
void clear_held_vectors();
// Under -Hs: a section with vector subscripts checked with each vector's
// elements, and its substring against the length (nothing when a subscript or vector is not one lowering again
// leaves unchanged, or a vector is not contiguous INTEGER(2) or INTEGER(4)).
void check_vector_section(const Dsb* reference);
// The same for a component chain with a vector-subscripted part, before
// the region of an array statement opens: that part's and the others'
// subscripts that lowering again would change are held first, the other
// parts get a path check, the vector part one of its own (a POINTER or
// ALLOCATABLE component against its array descriptor's bounds), with
// its substring, when it has one, against the length.
void check_vector_chain(Dse* chain);
// ADD, SUB or MULT of index values in the address-size type.
Record* emit_index_op(int opcode, Record* a, Record* b);

}  // namespace rzq::lower
