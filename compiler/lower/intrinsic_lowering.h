// The lowering of intrinsic function references: the dispatch by expansion
// mode and intrinsic class, the inline numeric, bit, inquiry, kind and
// character-code forms, library calls of the elemental intrinsics, the
// shared helpers, and the check that a called run-time entry exists.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "lower/array_temporaries.h"
#include "lower/lowering_state.h"
#include "lower/parameter_lists.h"

namespace rzq::lower {

// Internal-error codes of the intrinsic lowering (message 101).
namespace intrinsic_error {
inline constexpr long kNumericSubclass = 3016;  // a numeric code without an inline form
inline constexpr long kClass = 3022;            // a class the handler does not take
inline constexpr long kCharacterCode = 3037;    // CHAR, ICHAR or LEN codes that never reach lowering
inline constexpr long kInquiryCode = 3054;      // another code in the inline inquiry
inline constexpr long kComplexArgument = 3059;  // a complex copy of a non-COMPLEX argument
}  // namespace intrinsic_error

// Intrinsic classes of intrinsic_class_table.
namespace intrinsic_class {
inline constexpr int kNone = 0, kNumeric = 1, kCharacterCode = 2, kBitLogical = 3, kInquiry = 4,
                     kCharacterFunction = 5, kLibrary = 6, kArray = 7, kBitSetClear = 8, kShift = 9,
                     kBounds = 17, kNumericInquiry = 18, kStringValued = 19, kKindLogical = 20,
                     kAssociated = 21, kKindSelection = 22, kSize = 23, kRemainder = 34, kService = 35,
                     kManagedString = 36;
}  // namespace intrinsic_class

// The class of an intrinsic code 0-1018 (0: no lowering).
int intrinsic_class_of(int code);

struct LoweringRequest;

// The array context of a reference: rank (-1 while no shape is known) and
// shape record.
struct IntrinsicContext {
    std::int16_t rank = -1;
    Record* shape = nullptr;
    bool vector = false;  // evaluated elementwise in an array-statement region
    LoweringRequest* request = nullptr;  // the enclosing expression's, whose shape the arguments share
};

// Lowers an intrinsic function reference (call form 1) and answers its
// result operand; out_length receives the result length of the
// string-valued intrinsics.
Record* lower_intrinsic_reference(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length,
                                  int* out_flag, int form);
Record* choose_intrinsic_form(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length,
                              int* out_flag, int form);
Record* lower_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context, int form);
Record* lower_intrinsic_call(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length,
                             int* out_flag);
int needs_optional_argument_form(const scan::ProcedureReference& r, int code);
// mode 0: the item's value is an OPTIONAL dummy; mode 1: some value from the item on is.
bool has_optional_dummy_argument(const scan::ActualArgument* item, int mode);
bool inline_bit_set_clear_allowed(const scan::ProcedureReference& r);

// The handlers.
Record* lower_numeric_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context);
Record* lower_bit_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context);
Record* lower_ibset_ibclr_inline(scan::ProcedureReference& r, IntrinsicContext& context);
bool shift_count_is_bit_size(std::int64_t count, int type);
// The bits of an integer type (0 for any other).
int bit_size_of(int type);
Record* lower_inquiry_intrinsic_inline(scan::ProcedureReference& r);
// A scalar reference of LEN_TRIM, ICHAR, IACHAR, CHAR (default kind),
// ACHAR, ADJUSTL or ADJUSTR whose argument is a constant: the constant
// operand that replaces it (no code), its length in *length for a
// CHARACTER result; null for any other reference.
Record* fold_intrinsic_reference(scan::ProcedureReference& r, Record** length);
Record* lower_kind_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context);
Record* lower_character_code_intrinsic(scan::ProcedureReference& r, IntrinsicContext& context);
// LBOUND and UBOUND with DIM, and SIZE, of a whole array: a constant or a
// short computation from its bounds (an assumed-shape dummy's extents from
// its descriptor); a DIM not constant calls the run-time entry.
Record* lower_bounds_inquiry(scan::ProcedureReference& r);
// The element count of an array from its declared bounds (an explicit-shape
// dummy's as its entry computed them), each extent at least 0; null when
// they are not known here.
Record* declared_element_count(const Var* v);
Record* lower_intrinsic_library_call(scan::ProcedureReference& r, IntrinsicContext& context);
// DIGITS, MAXEXPONENT, MINEXPONENT, PRECISION, RADIX, RANGE, EPSILON, HUGE
// and TINY: the constant of the argument's type's model, moved into the
// result.
bool numeric_inquiry_constant_code(int code);
// A reference given a possibly absent OPTIONAL argument (see
// needs_optional_argument_form): the run-time entries that read it only
// when present, and for MAX and MIN the inline chain around them.
Record* lower_intrinsic_with_optional_arguments(scan::ProcedureReference& r, IntrinsicContext& context);
// An OPTIONAL array as the possibly absent argument of such a reference:
// its elements go to the entries one at a time, by address, from the
// element loops (lower_elemental_character_call).
bool possibly_absent_array_argument(const scan::ProcedureReference& r, const scan::ActualArgument* e);
// An elementwise reference given such an array.
bool elemental_absent_array_reference(const scan::ProcedureReference& r);
// The array's presence word: the address its caller passed, 0 when absent.
Record* optional_array_presence(const scan::ActualArgument* e);
// While it lives, the argument (an element operand of such an array) is
// possibly absent with the presence word (kept in a variable).
class AbsentElementScope {
public:
    AbsentElementScope(const scan::ActualArgument* element, Record* presence);
    ~AbsentElementScope();
    AbsentElementScope(const AbsentElementScope&) = delete;
    AbsentElementScope& operator=(const AbsentElementScope&) = delete;

private:
    const scan::ActualArgument* argument_;
};
// While it lives, the reference's arguments that are OPTIONAL POINTER or
// ALLOCATABLE dummies are read through their stand-in descriptors, which
// an absent one has too (stand_in_descriptor).
class StandInArguments {
public:
    explicit StandInArguments(const scan::ProcedureReference& r);
    // The one dummy, when it has a stand-in (a whole actual copied for a call).
    explicit StandInArguments(Var* dummy);
    ~StandInArguments();
    StandInArguments(const StandInArguments&) = delete;
    StandInArguments& operator=(const StandInArguments&) = delete;

private:
    void read_through_stand_in(Var* v);
    std::vector<std::pair<Var*, Var*>> swapped_;  // dummy, its own descriptor
};
// The presence word of an element bound so, or null.
Record* absent_element_presence(const scan::ActualArgument* e);
// A possibly absent argument's address, passed by value (0 when absent,
// an element's address otherwise taken only), and in *presence its
// presence word.
Record* possibly_absent_address(const scan::ActualArgument* e, Record** presence);
// An argument list of the operands in order, each by address unless marked
// by value.
struct EntryArgument {
    Record* operand;
    bool by_value;
};
il::Aad* entry_argument_list(const std::vector<EntryArgument>& arguments);
// The parameter blocks of the inquiry and array entries: an immediate of
// the type, an address entry (use 1 read, 3 written), a block of entries,
// a value in storage for an address entry, and the CALLL of the
// reference's entry with its block.
il::EsdEntry block_immediate(std::uint8_t type, std::int64_t value);
il::EsdEntry block_address(Record* operand, std::uint8_t use = kUseRead);
il::Esd* parameter_block_of(const std::vector<il::EsdEntry>& entries);
Record* value_in_storage(Record* value);
void emit_block_call(const scan::ProcedureReference& r, const std::vector<il::EsdEntry>& entries);
// An array reduction with a scalar result, or DOT_PRODUCT: the call of its
// run-time entry.
Record* lower_array_intrinsic_call(scan::ProcedureReference& r, IntrinsicContext& context);
// A reference to an array or bounds intrinsic whose result is an array,
// outside an elemental context: the run-time call that fills its result
// temporary, which it answers (allocated for a result of run-time shape);
// no variable for any other reference.
ArrayTemporary array_intrinsic_result(scan::ProcedureReference& r);
// Whether an array intrinsic's result has a shape known only at run time
// (its storage is allocated).
bool run_time_shape_result(const scan::ProcedureReference& r);
// The operand of such a result, as a whole array is lowered: the request
// takes its strides (and its shape when it has none yet).
Record* array_result_operand(Var* result, LoweringRequest* request, std::uint8_t* is_array);
// The same for a result temporary, allocated storage reached through its data address.
Record* array_result_operand(const ArrayTemporary& area, LoweringRequest* request, std::uint8_t* is_array);
// SHAPE, and LBOUND and UBOUND without DIM: the array of their values.
Var* lower_bounds_array(scan::ProcedureReference& r);
// `target = MATMUL(A, B)` of REAL(8) arrays in storage of known bounds,
// whole or sections of their columns (A or B possibly a TRANSPOSE of one),
// negated, scaled, or in a chain of sums and differences with other such
// MATMULs, the target and another array (terms added in another order
// only where the evaluation order may change, with message 8220), into
// such a matrix or vector, outside -O0, -znoinline=8 and the run-time
// checks: one call of a BLAS-style kernel per MATMUL; false (nothing
// emitted) for any other assignment.
bool lower_matmul_assignment(Record* target, Record* expression);
// MATMUL of INTEGER or REAL operands of constant shape (variables, sections
// or components, at most 256 multiply-adds) in an optimized unit with
// `eval` on, outside the run-time checks, WHERE, FORALL and -znoinline=3
// and =8: built inline by lower_inline_matmul into a new temporary.
bool inline_matmul_chosen(const scan::ProcedureReference& r);
ArrayTemporary lower_inline_matmul(scan::ProcedureReference& r);
// RESHAPE of a numeric or LOGICAL SOURCE other than COMPLEX (a variable,
// section, component, named constant or array constructor of constant
// shape) into a constant shape of as many elements, or of more with a
// PAD of constant shape, ORDER a constant permutation, outside
// -znoinline=1, =3 and =8, the run-time checks, WHERE and FORALL: built
// inline by lower_inline_reshape, regions that store SOURCE's and PAD's
// elements in array element order into a new temporary (with ORDER,
// through one more in ORDER's order).
bool inline_reshape_chosen(const scan::ProcedureReference& r);
ArrayTemporary lower_inline_reshape(scan::ProcedureReference& r);
// RESHAPE's result shape when it is constant (FE2's, or SHAPE's constant
// elements); null otherwise.
front::Szd* constant_reshape_result(const scan::ProcedureReference& r);
// The elements of an argument that is a constant array (a folded
// constructor or a named constant) of count elements; false for another.
bool constant_array_elements(const scan::ActualArgument* a, const Cnt** elements, int count);
// An array function with an array result: the call into its temporary.
ArrayTemporary lower_array_intrinsic_array_call(scan::ProcedureReference& r);
// A static temporary of the reference's result shape, which FE2 gave as
// constants (message 101 when it did not).
Var* constant_shape_result(const scan::ProcedureReference& r);
// The address of an OPTIONAL dummy, 0 when it is absent.
Record* optional_argument_address(Var* dummy);
// The storage's address when the presence word is nonzero, else 0 (the
// presence word), in an address temporary.
Record* address_if_present(Record* presence, il::Lgs* storage);
// The address of an OPTIONAL dummy's value, 0 when it is absent: a POINTER
// dummy's target.
Record* optional_value_address(Var* dummy);
// ASSOCIATED(POINTER, TARGET): the call of its entry, or .FALSE. when
// the two can never be associated.
Record* lower_associated_target(scan::ProcedureReference& r);
// A pointer target or LOC argument lowered for its storage (its shape in
// the request when it has a rank); a COMPLEX object by its real part, a
// constant (with `constants`) by its place in memory.
Record* target_operand(Record* target, std::uint32_t rank, LoweringRequest& request, std::uint8_t& is_array,
                       bool constants = false);
Record* lower_numeric_inquiry_constant(scan::ProcedureReference& r);
// MALLOC(SIZE): the call of its run-time entry with SIZE as an INTEGER(8).
Record* lower_malloc_call(scan::ProcedureReference& r);

// ---- shared helpers ------------------------------------------------------------------

// The lowering code of the reference's procedure (DIT code, IND key, LBD key).
int intrinsic_code_of(const scan::ProcedureReference& r);
// The result type code of the reference.
int intrinsic_result_type(const scan::ProcedureReference& r);
// The dummy (value) type of an argument item.
int argument_dummy_type(const scan::ActualArgument* item);
// The argument item of the dummy position (from 1), or null when absent.
scan::ActualArgument* argument_at(const scan::ProcedureReference& r, int position);
// Whether an argument's value is an array (its descriptor has a shape).
bool argument_is_array(const scan::ActualArgument* a);
// The argument position whose element type (and CHARACTER length) an
// array function's result has: TRANSFER's MOLD, the first of the others.
inline int result_element_position(int code) { return code == 820 ? 2 : 1; }
// A new pending value of the result type: kind 21 (22 in an array context),
// 23 or 24 for COMPLEX.
Record* make_intrinsic_value_node(const scan::ProcedureReference& r, const IntrinsicContext& context);
// Lowers one argument's value as an operand (loaded), keeping the context's
// vector form.
Record* lower_intrinsic_argument(scan::ActualArgument* item, IntrinsicContext& context);
// An OPTIONAL scalar dummy of a numeric or logical type as its storage,
// whose address is 0 when it is absent (its type into type); null for
// another argument.
Record* optional_scalar_in_place(scan::ActualArgument* a, int* type);
// opcode (+256 in vector form) of type on a and b into the destination (a
// new pending value when null).
Record* emit_intrinsic_operation(int opcode, const IntrinsicContext& context, int type, Record* destination,
                                 Record* a, Record* b);
// The copy flag of a conversion whose result is the reference's result.
int intrinsic_copy_flag(const Record* value);
// An INTEGER constant of the type.
Cnt* intrinsic_integer_constant(int type, std::int64_t value);

// ---- run-time entries ----------------------------------------------------------------

// The linker name of a helper (IND) or service (LBD) routine record; null
// when the code has no name.
const char* runtime_entry_name(const Record* routine);
// True when one of the run-time libraries exports the name.
bool runtime_entry_exported(const char* name);
// Message 4391 at the current statement when the routine's entry is not
// exported; lowering goes on.
void check_runtime_entry(const Record* routine, const char* what);
// The same, naming the reference's intrinsic.
void check_intrinsic_entry(const scan::ProcedureReference& r, const Record* routine);
// The same for an intrinsic passed as an actual argument (its specific's routine).
void check_passed_intrinsic_entry(const il::Ind* routine);

// The derived type (DDT) of an argument's value: its descriptor's, or
// that of the variable or array element it names; null for none.
const void* argument_derived_type(const scan::ActualArgument* a);

}  // namespace rzq::lower
