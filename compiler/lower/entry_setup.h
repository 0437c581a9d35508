// The set-up of each entry of a unit: the dummies bound through the GET
// operations, and the bounds, extents, multipliers and lengths computed at
// entry into bound holders.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/expression_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// A bound holder: a size value evaluated at each entry into its temporary;
// the body refers to the temporary. Link: the next holder of the unit.
inline constexpr std::uint8_t kBoundHolderKind = 241;
namespace holder_flag {
inline constexpr std::uint8_t kEvaluated = 0x01;  // in the entry being set up
inline constexpr std::uint8_t kReusable = 0x02;   // shared by equal size operations
inline constexpr std::uint8_t kReused = 0x08;
}  // namespace holder_flag
// What a holder computes: a front-end expression, a size operation on two
// operands (the front end's operator codes), U - L + 1, MAX (expression, 0),
// a variable's value, E + L - 1 or U - L + 1 held inside the 32-bit word.
namespace size_op {
inline constexpr std::uint8_t kExpression = 0, kAdd = 3, kSub = 4, kMult = 5, kDiv = 6;
inline constexpr std::uint8_t kSpan = 40, kLength = 41, kValue = 42, kUpper = 43, kWordSpan = 44;
}  // namespace size_op
struct BoundHolder : Record {
    std::uint8_t flags;
    std::uint8_t op;              // size_op
    const front::Dex* expression; // kExpression, kLength
    Record* left;                 // a CNT, VAR or holder
    Record* right;
    Var* value;                   // the address-size temporary
};

// Wraps the non-constant bounds and lengths of the dummies of all entries
// into holders (a bound expression as FE1 keeps it, a DEX chain of integer
// constants, named constants, scalar variables, + - * / ** and
// parentheses; other forms stop); evaluates, in the current block, those of one entry's
// dummies and result; after the unit's own prologue, lets the body refer to the
// holders' temporaries.
void wrap_entry_sizes(Pud* unit);
void evaluate_entry_sizes(const front::Der* dummies, const Var* result);
void unwrap_all_holders();
// Whether a bound or length the unit's entries compute reads v.
bool entry_sizes_read(const Var* v);
// While an entry's prologue computes the sizes: the length temporary of an
// entity whose length it computes (LEN of such a dummy in another one's
// length), evaluated first; null otherwise.
Record* entry_length_now(const Var* v);
// While an entry's prologue computes the sizes: the extent (or the stride
// multiplier) of dimension d of a dummy array whose bounds it computes,
// computed here when it is not yet (a result's bound reading the whole
// dummy); null otherwise.
Record* entry_dimension_now(const Var* v, int d, bool multiplier);
// An explicit-shape dummy array some of whose extents are not constants
// (an adjustable array), or an assumed-size one of rank 2 or more some of
// whose other extents are not, of a type of constant element length, neither
// POINTER nor ALLOCATABLE: a caller computing a result's bounds reads it
// through a stand-in laid out by its bounds over the actual's storage.
bool adjustable_dummy_array(const Var* v);
// The same for a bound (upper or lower) of dimension d: a section of the
// dummy read by a result's bound; null otherwise.
Record* entry_bound_computed_now(const Var* v, int d, bool upper);
// In an entry's prologue: the length temporary of an entity whose length
// the entry computes (computed here when it is not yet); null otherwise.
Record* entry_length_computed(const Var* v);
// At a call of a CHARACTER function whose type in the calling unit has a
// length that is an expression of the unit's entities (`character(len=n),
// external :: f`): that length, computed here; null for another type.
Record* called_function_length(const il::Ted* type);
// An entry's prologue has computed the bound of an expression (upper or
// lower, dimension d) of one of its dummies: its temporary; null otherwise.
Record* entry_bound_now(const Var* v, int d, bool upper);
// While a caller computes a callee's size from its actual arguments: the
// length of the CHARACTER dummy of a declared length that the actual
// (as copied for the expression) stands for; null for another value.
Record* declared_dummy_length(const Record* value);
bool stands_for_declared_dummy(const Record* value);
// Likewise, the declared lower bound of dimension d (from 0) of the
// assumed-shape dummy the actual stands for; null for another value.
Record* shaped_dummy_lower_bound(const Record* value, int d);
// The element count of an array whose extents this entry computed (an
// adjustable or assumed-shape dummy, an automatic array), each extent
// taken as at least 0; null for any other entity.
Record* entry_element_count(const Var* v);
// True for a dummy whose sizes are computed at entry (or stand as they are).
bool entry_sizes_built(const Var* v);
// While an entry's prologue computes a size in `block`: the operation its
// code follows (the sizes computed before are in their temporaries, the
// dummies' GET operations before them); null otherwise.
Gen* entry_size_start(const Oud* block);

// The address slots of the dummies of all entries (placed on the arguments
// in a unit of one entry) and the length temporaries of assumed lengths.
void prepare_dummy_bindings(Pud* unit);
// The GET operations of one entry's dummies: their addresses, hidden
// lengths and descriptors; `bind_addresses` when the back end does not
// place the address slots on the arguments; the hidden words of the
// entry's `result` come before them.
void emit_dummy_prologue(const front::Der* dummies, bool bind_addresses, const Var* result);
// An assumed-shape dummy's descriptor as its prologue reads it: the
// descriptor's address, a view reaching the words through it, and each
// dimension's extent and byte stride.
struct ShapeDescriptor {
    Var* entity = nullptr;
    Var* address = nullptr;
    Var* view = nullptr;
    Var* extent[decl::kMaxRank] = {};
    Var* multiplier[decl::kMaxRank] = {};
};
const ShapeDescriptor* shape_descriptor_of(const Var* v);
// Whether v is an assumed-shape dummy array.
bool is_assumed_shape(const Var* v);
// The length temporary of an assumed-length CHARACTER dummy, or null.
Var* assumed_length_of(const Var* v);
bool is_assumed_length(const Var* v);

// A function result reached through the hidden result address (its
// address slot is the shared result-address temporary).
inline constexpr std::uint32_t kVar2ResultThroughAddress = 0x40000;
// The words before the dummies' arguments: a CHARACTER result's hidden
// address and length, the address of any other result in the caller's storage.
int hidden_result_words(const Pud* unit);
// The same for the entry whose result is `result`.
int hidden_result_words(const Pud* unit, const Var* result);
// A COMPLEX result kept in the storage the unit's results of other types
// share: the view of the caller's storage its exit copies it to, or null.
Var* result_copy_out_view(const Var* result);
// A POINTER or ALLOCATABLE CHARACTER result whose length is not a
// constant: its length is a hidden word after the caller's descriptor.
bool descriptor_result_length_word(const Var* result);
// Clears the result temporaries shared by the unit's entries, before its
// first prologue.
void prepare_result_binding(Pud* unit);
// The binding of one entry's result: a CHARACTER result of constant or
// assumed length through the hidden result address (GETIFA) and its
// length (GETIFL); an array result through the caller's area when the
// result's bounds are constant and the caller supplies one.
void emit_result_prologue(Var* result);
// 1 when the caller supplies the area of a constant-bound array result:
// an array, not of derived type, neither POINTER nor ALLOCATABLE, of
// constant extents (and length) and a constant first lower bound.
bool constant_bound_result(const Var* result);
// A scalar COMPLEX or derived-type result (neither POINTER nor
// ALLOCATABLE): stored through the hidden result address.
bool result_in_callers_storage(const Var* result);
// Whether v is a result of unit (or of a unit it is inside) that its
// entry's prologue reaches through the hidden result address, as a dummy.
bool result_bound_to_address(const Var* v, const Pud* unit);
// An explicit-shape array result whose extents are not all constants but
// whose every bound is a constant or a dummy of the unit: the caller
// computes its shape from the actuals and supplies its storage.
bool adjustable_result(const Var* result, const Pud* unit);

// The length expression of a CHARACTER result computed at entry (kept
// when the callee has replaced it by its length temporary), or null.
const front::Dex* result_length_expression(const Var* result);
// The result's length becomes the temporary; the expression is kept.
void give_result_length(Var* result, Var* length);
// That length as the caller of one reference computes it, the callee's
// dummies taken as the reference's actual arguments, at least 0; null when
// the result's length is no such expression.
Record* reference_result_length(const Pud* callee, const Var* result, const scan::ProcedureReference& r);

// Clears the per-unit records of the entry set-up.
void clear_entry_setup();

// ---- expression copies ----------------------------------------------------------------

// A deep copy of an expression tree for one more lowering; leaves
// (entities, constants) are shared.
Record* fe3_copy_expression(Record* expression);
Record* copy_expression_node(Record* expression);
// The same copy with each record of `replacements` (an entity, say) taken
// as the expression given beside it, and an entity read by element or
// component taken as what `stand_in` gives for it (when not null).
Record* fe3_copy_expression_replacing(Record* expression,
                                     const std::vector<std::pair<const void*, Record*>>& replacements,
                                     const std::function<Var*(const Var*)>& stand_in = nullptr);
// The further copies the last fe3_copy_expression_replacing made of a
// replacement read more than once: (the replacement, its copy).
const std::vector<std::pair<const Record*, Record*>>& replacement_copies();
Record* unchanged_expression(Record* expression);

}  // namespace rzq::lower
