// Run-time checks of references: the call of the checking entry rzv_debg
// that compiled code makes before a subscripted or substring reference,
// with the entity's check descriptor laid out as rzv/check_request.h says.
#pragma once

#include <vector>

#include "lower/fe3.h"
#include "lower/parameter_lists.h"

namespace rzq::lower {

// The routine code of the checking entry rzv_debg.
inline constexpr int kRoutineDebg = 18;

// The entries of a check request or a check descriptor: bytes, words and
// referenced operands.
class CheckEntries : public ParameterList {
public:
    // kept: compiled code leaves the byte as the run time wrote it.
    void byte(std::int64_t value, bool kept = false) { immediate(il::type::kU1, value, kept ? kKeptEntry : 0); }
    void word(std::int64_t value) { immediate(il::type::kI4, value); }
    // A word from an operand: its value when it is a constant.
    void operand_word(Record* operand);
    void reference(Record* operand) { ParameterList::reference(operand, kUseRead); }
    void reference_or_zero(Record* operand) {
        if (operand) reference(operand);
        else word(0);
    }
    il::Esd* make() const { return ParameterList::make(kParameterList, 0); }
};

// One subscript of an element reference: its value, and the variable and
// constant it is the sum of (variable null: a constant).
struct CheckedSubscript {
    Record* value = nullptr;
    Record* variable = nullptr;
    std::int64_t constant = 0;
};

// One dimension of a section: a single subscript (lower), a triplet, or a
// vector subscript (elements set): its element count and the address of
// its contiguous INTEGER elements, of width bytes.
struct CheckedDimension {
    bool triplet = false;
    Record* lower = nullptr;
    Record* upper = nullptr;
    Record* stride = nullptr;
    Record* count = nullptr;
    Record* elements = nullptr;
    std::int32_t width = 4;
};

// The values a subscript check reads, as operands of the address type:
// one subscript per dimension of an element reference (empty: none), or
// one entry per dimension of a section (empty: none), and a substring's
// start and end (null: none).
struct CheckedReference {
    std::vector<CheckedSubscript> subscripts;
    std::vector<CheckedDimension> section;
    Record* start = nullptr;
    Record* end = nullptr;
};

// Whether references of the unit get subscript and substring checks.
bool subscript_checks_on();

// Whether value reads of the unit get undefined-value checks (-Hu).
bool undefined_checks_on();

// Whether references keep their subscript and substring values for a check.
bool reference_values_kept();

// An operand computed at run time in a temporary a descriptor can carry
// (a constant or a variable as it is).
Record* held(Record* r);

// The bound triples (lower, upper, byte multiplier per dimension) of an
// array as check descriptors carry them; false when a bound is not a
// constant or a variable. An assumed-size array's last upper bound is its
// lower; elements counts them when every bound is constant.
struct CheckBounds {
    std::vector<Record*> triples;
    bool assumed_size = false;
    bool constant_size = true;
    std::int64_t elements = 1;
};
bool check_bounds_of(Var* v, CheckBounds* out);

// The constant bound triples of an array component, its multipliers
// from its element size; false when a bound is not constant.
bool component_bounds(const Var* c, CheckBounds* out);

// The bytes of an array of the bounds at run time: length times each
// extent (an empty extent counts 0).
Record* run_time_bytes(const CheckBounds& bounds, Record* length);

// The check descriptor of v without a subscript area: rank, type, length,
// location (null: 0), count, name, the check flags B, C and D, then the
// size word (a scalar's: its length) and an array's triples. Null for a
// POINTER, ALLOCATABLE or derived-type v and one whose length or bounds
// the descriptor cannot carry. address: location is the address itself
// (an address value), not storage.
il::Esd* entity_check_descriptor(Var* v, Record* location, std::uint8_t flags_b, std::uint8_t flags_c,
                                 std::uint8_t flags_d, bool address = false);

// Emits the subscript and substring check of a reference to v; nothing
// when v's bounds or length are not ones the check can be given, or when
// every subscript is proved in range (a constant, or the DO variable of a
// loop whose values stay within the bounds) and there is no substring.
void emit_subscript_check(Var* v, const CheckedReference& reference);

// The same, with the undefined-value check of a reference that reads the
// value (-Hu): the descriptor then carries the entity's address, and the
// request is of kind 11 (kind 24 with the subscript check). A section of
// an ALLOCATABLE array is reached through its array descriptor (kind 11
// reports its allocation); reads through other POINTER and ALLOCATABLE
// references are checked with their storage. True when a request was
// emitted.
bool emit_reference_check(Var* v, const CheckedReference& reference, bool value_read);

// One part of a component chain as its check sees it: the base variable
// first, then each component, with the part's subscripts or substring.
// descriptor: a POINTER or ALLOCATABLE array component's array
// descriptor (a view of its address in the enclosing object; null: none).
struct CheckedPart {
    Var* entity = nullptr;
    CheckedReference reference;
    Var* descriptor = nullptr;
};

// Under -Hs, the subscript and substring checks of a component chain: the
// parts before the first POINTER or ALLOCATABLE one (the base included) as
// one request of the path form, each part from there on with subscripts or
// a substring as a request of its own, a POINTER or ALLOCATABLE array part
// against the bounds its array descriptor holds at run time. Nothing for a
// named-constant base, or when a part before the first POINTER or
// ALLOCATABLE one cannot be given the check; none for parts whose
// subscripts are all proved in range with no substring.
void emit_component_check(const std::vector<CheckedPart>& parts);

// Under -Hs, the subscript check of one part of a chain: against the
// bounds of its array descriptor (a view of its place in the enclosing
// object) when given, else against its declared ones.
void emit_part_subscript_check(Var* v, const CheckedReference& reference, Var* descriptor);

// Under -Hu, before the value of a component chain is read: the check
// that the last part's bytes are defined (kind 11, or kind 24 with the
// subscript checks of -Hs) as one request of the path form, naming the
// chain; joined: component names are joined by "%" (a derived type, not
// a record structure). A POINTER or ALLOCATABLE base is reached through
// its array descriptor (not allocated: 324; not associated: nothing, the
// association check's finding). False when no check was emitted: a
// dummy or named-constant base, a POINTER or ALLOCATABLE part after the
// base, a section or whole array (but with array_read, where the
// statement reads its every element: each part's), a last part of derived
// type, a base checked already in this stretch of code.
bool emit_component_value_check(const std::vector<CheckedPart>& parts, bool joined, bool array_read = false);

// The check descriptors of the components of a structure of v's type, in
// order, for the check that tests each one's bytes (a derived one's
// components in turn); POINTER and ALLOCATABLE components are left out.
// False for a type with a union, with a component of a length or bounds
// not constant, nested too deep, or with nothing to test.
bool structure_check_components(const Var* v, std::vector<il::Esd*>* out);

// Under -Hu, before a whole structure's value is read: each component
// (323 naming the structure, at every finding); of an array of constant
// bounds or an ALLOCATABLE one (not allocated: 324), each element's.
// Nothing for a dummy, a POINTER, an ALLOCATABLE scalar, a named-constant
// or result variable, a scalar checked or defined already in this stretch
// of code, or a type structure_check_components refuses.
void emit_structure_value_check(Var* v);

// Whether array statements of the unit get shape checks (-He).
bool shape_checks_on();

// Under -He, around an array statement's request: the run time's shape
// record is pushed before (kind 31) and popped after (kind 32).
void emit_shape_push();
void emit_shape_pop();

// Under -He: the extents of an array operand v (null: no name) lowered for
// request; the first of a request level's operands is recorded, each
// later one compared with it (kind 48, 329 when they differ). Nothing for
// operands of other requests or extents that are not constants or
// variables unless computed: extents computed in this statement are
// referenced through temporaries.
// in_region: emitted in an open region too (the unit's finish moves the
// call before the region).
void emit_shape_check(const void* request, const Record* shape, const Var* v, bool computed = true,
                      bool in_region = false);

// Whether the current request level has recorded its first operand's
// extents: a later check compares with them.
bool shape_first_recorded();

// Whether a check call now would fall inside an open array region, whose
// code it would split: such references are checked before the region.
bool inside_open_region();

// The array operands of a statement whose checks were emitted before its
// region opened (by a lowering whose operand is not used): their own
// lowering emits none. Cleared when the statement's request ends.
void note_prechecked(const void* reference);
void forget_prechecked(const void* reference);
bool prechecked(const void* reference);
void clear_prechecked();

// Under -Hu, before a value is read through v's storage whose address
// base holds: a POINTER's association (1572), an ALLOCATABLE array's
// allocation (324), an OPTIONAL dummy's presence (1575). Nothing for other
// entities. value, when given, is the element (or, with no subscripts, the
// scalar) whose value the read takes: through a POINTER or ALLOCATABLE
// entity its bytes are checked too (323), after the association check; an
// ALLOCATABLE's value check reports its allocation itself. descriptor,
// when given, is the array descriptor of an ALLOCATABLE component (a view
// of its place in the enclosing object); base then is a POINTER
// component's loaded base address. through_base: the reference is an
// element or section, which reads through an ALLOCATABLE's base (the run
// time ends the program after 324 for it).
void emit_storage_check(Var* v, Record* base, const CheckedReference* value = nullptr, Var* descriptor = nullptr,
                        bool through_base = false);

// Under -Hu, before an actual argument's address is passed: when check is
// set, emit_definition_check of value; a component chain's mark lasts
// while the object lives.
struct ActualStorageCheck {
    ActualStorageCheck(Record* value, bool check);
    ~ActualStorageCheck();
    ActualStorageCheck(const ActualStorageCheck&) = delete;
    ActualStorageCheck& operator=(const ActualStorageCheck&) = delete;
};

// Under -Hu, before an assignment stores into target (a variable or a
// subscripted reference): the same checks of a POINTER's association, an
// ALLOCATABLE array's allocation and an OPTIONAL dummy's presence, so that
// the store into storage that is not there is reported first.
// stores_elements: the store goes through the base (an array value into a
// whole array), so the run time ends the program after 324.
void emit_definition_check(Record* target, bool stores_elements = false);

// The check descriptor of a POINTER or ALLOCATABLE variable whose storage,
// size, bounds and multipliers the run time reads in its descriptor, with
// the subscripts of an element (null: none, for the fill); null for one of
// derived or national type or without a descriptor of its own.
il::Esd* described_entity_descriptor(Var* v, const std::vector<CheckedSubscript>* subscripts);

// The entities checked or defined since the list was last emptied (at each
// block and after each procedure reference). Mode 1 asks whether v is
// listed; mode 2 adds it, answering 1 when it was listed already. ALLOCATABLE
// and POINTER variables are never listed (both modes answer 0). Under a
// WHERE mask an add finds but does not lengthen a non-empty list.
inline constexpr int kEntityQuery = 1, kEntityAdd = 2;
int track_entity_list(Var* v, int mode);
// Empties the list, keeping its nodes for reuse.
void forget_checked_entities();

}  // namespace rzq::lower
