// FE3's one work record, the lowering state, and the internal-error stop of
// the lowering.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "il/constants.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::lower {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

struct ReleaseRecord;

// Standard constants of a set: 0, 1, 2, 4, 8, 16, 32.
struct ConstantSet {
    Cnt* zero;
    Cnt* one;
    Cnt* two;
    Cnt* four;
    Cnt* eight;
    Cnt* sixteen;
    Cnt* thirty_two;
};

// The fields marked per compilation unit survive the clearing at each unit
// start; all others start cleared for every unit.
struct LoweringState {
    std::int32_t index_value;
    Oud* current_block;
    Record* current_statement;  // the statement node (DSY) being lowered
    Gen* insertion_point;
    Record* cud_scratch_record;  // per compilation unit
    Record* array_temporaries;
    // The END=, ERR= and EOR= labels (slots 1-3) of the I/O statement whose
    // item transfers follow: each of their calls may end the statement.
    Record* io_statement_labels[4];
    // The temporaries of output items evaluated ahead of such a statement's
    // first call: released after the call that completes the statement.
    ReleaseRecord* io_held_releases;
    ReleaseRecord* io_held_entity_actions;
    Cnt* int2_one;
    ConstantSet int4;
    ConstantSet int8;
    ConstantSet addr;
    Cnt* real4_zero;
    Cnt* real8_zero;
    Cnt* real16_zero;
    ReleaseRecord* pending_releases;
    ReleaseRecord* construct_releases;
    Record* copy_originals;
    Record* copy_copies;
    Var* precision_temp;     // per compilation unit
    Var* unit_address_temp;  // per compilation unit
    Record* where_current;
    Record* where_head;
    Var* where_mask;
    Record* vector_length;
    Record* forall_nest_head;
    Record* forall_nest_current;
    Record* mask_temporary_request;
    std::int32_t address_size;
    Record* index_operand;
    std::int32_t request_depth;
    Record* where_mask_qualifier;
    Record* where_element_counter;
    Oud* true_target;
    Oud* false_target;
    Var* assignment_target;
    Record* assignment_target_chain;
    Record* array_region;
    Record* nested_block;
    Record* region_stack_top;    // the region record whose children are nested regions
    Record* open_constructs[2];  // the two lists of open constructs of the statement
    std::uint8_t region_merge;   // regions of consecutive statements are merged
    std::uint8_t region_pushed;  // a region context was pushed while merging
    std::uint8_t descriptor_init;      // heap temporaries get initialised descriptors
    std::uint8_t temporaries_on_heap;  // class-5 array temporaries go on the heap
    std::uint8_t temporary_in_io_item;
    Record* heap_temporaries;    // the unit's heap array temporaries, newest first
    Record* region_shapes;       // the unit's shapes that a region has been opened on
    Record* cud_region_record;  // per compilation unit
    Gen* saved_insertion_point;
    Oud* saved_block;
    Gen* forall_exit_point;
    Oud* forall_exit_block;
    Record* cud_list_a_head;  // per compilation unit
    Record* cud_list_a_tail;
    std::int32_t loop_depth;
    std::int32_t constructor_depth;
    Var* alt_return_temp;
    Record* entry_selector;
    il::Iod* current_loop;
    const void* next_block_line;
    const void* current_line;
    Record* complex_real_part;  // per compilation unit
    Record* complex_imag_part;  // per compilation unit
    Record* end_line;
    Record* request_level_root;  // per compilation unit
    Record* request_level;
    const void* shape_checked_request;  // the request whose array operands are compared (-He)
    Record* check_context_root;  // per compilation unit
    Record* check_context;
    Record* checked_entities_head;
    Record* checked_entities_cursor;
    const void* last_sid_line;
    Record* assigned_labels;
    Record* assigned_format_labels;
    std::int32_t assigned_label_count;
    Var* format_address_table;
    il::Iod* forall_saved_loop;
    ReleaseRecord* unit_releases;
    std::int32_t omp_nesting_level;
    Record* atomic_directive;
    Record* omp_directive;
    Record* omp_open_parallel;
    Oud* body_first_block;
    Record* omp_current_parallel;
    std::int32_t current_position;
    std::uint16_t statement_id;
    std::uint8_t store_precision;
    std::uint8_t entry_check_option;
    std::uint8_t dynamic_policy;
    std::uint8_t bound_holder_option;
    std::uint8_t optimize_none;
    std::uint8_t direct_do_parameters;
    std::uint8_t addr64;
    std::uint8_t convert_counts;
    std::uint8_t logical8_default;
    std::uint8_t unit_data_table;
    char language_level;
    std::uint8_t rhs_overlaps_target;
    std::uint8_t rhs_overlap_deep;
    std::uint8_t rhs_trivial;
    std::uint8_t branch_on_true;
    std::uint8_t check_mode;
    std::uint8_t check_args;
    std::uint8_t check_extents;
    std::uint8_t check_subscripts_option;
    std::uint8_t check_undefined;
    // Set while a reference is lowered only for its count or length: the
    // pass that stores it checks it.
    std::uint8_t references_unchecked;
    std::uint8_t check_pointers;
    std::uint8_t condition_junction;
    std::uint8_t unsigned_address_type;
    std::uint8_t address_type;
    std::uint8_t zero_based_tables;
    std::uint8_t release_allocatables_at_exit;
    std::uint8_t constant_bound_results;  // array results of constant bounds in the caller's area
    std::uint8_t char_overlap_check;
    std::uint8_t openmp;
    std::uint8_t omp_new_block;
    std::uint8_t atomic_pending;
    std::uint8_t io_statement;
    std::uint8_t managed_target;
    std::uint8_t pointer_type;
    std::uint8_t subscript_check_only;
    std::uint8_t alternate_release_records;
    std::uint8_t release_through_alternate;
    std::uint8_t entry_selector_by_index;
    std::uint8_t component_init_seen;
    // While set, LEN of a reference with a vector subscript is had from
    // vector_subscripted_length (a constructor's element length found
    // before its loops run).
    std::uint8_t lengths_from_bounds;
    std::int32_t descriptor_reference_depth;
    ReleaseRecord* entity_actions;
    const void* statement_line_record;
    Record* unified_module_entities;
    std::map<const void*, il::Esd*> entity_descriptors;  // by variable or namelist group
    std::map<std::pair<const void*, const void*>, il::Esd*> check_descriptors;  // by unit and variable
    // Where statement_values_before's last walk found its operation: the
    // block, its first record and the statement start (SID) last before it.
    const Oud* held_walk_block;
    const Record* held_walk_begin;
    Record* held_walk_start;
};

// The state; a process-wide record used by one phase at a time.
LoweringState& lowering_state();

// Clears the state, keeping the per-compilation-unit fields.
void clear_unit_state();

// Internal error of the lowering: message 101 with the code; never returns.
[[noreturn]] void lowering_error(long code);

// Internal-error codes of the lowering.
namespace fe3_error {
inline constexpr long kNotBuilt = 3001;        // a lowering this compiler does not have yet
inline constexpr long kConversion = 3008;      // a conversion pair without a method
inline constexpr long kComplexForm = 3009;     // a COMPLEX value that is not a pair
inline constexpr long kOperandForm = 3010;
inline constexpr long kOperatorClass = 3011;
inline constexpr long kNodeKind = 3012;
inline constexpr long kNoStatement = 3013;
inline constexpr long kDprodType = 3014;
inline constexpr long kAssignmentTarget = 3015;
inline constexpr long kFunctionLength = 3066;
inline constexpr long kEsdValue = 3035;
inline constexpr long kOperandBase = 3063;
inline constexpr long kCmoveOperand = 3068;
inline constexpr long kConstantArray = 3076;
inline constexpr long kLoopPlacement = 3073;  // a loop descriptor with no place among its siblings
inline constexpr long kNoRegion = 3019;        // a region opened with no region record current
inline constexpr long kRankZeroTemporary = 3039;
inline constexpr long kManagedCollected = 3888;  // a constructor of no computable size on the managed target
inline constexpr long kOmpClause = 3124;       // a clause expression of an unexpected form
inline constexpr long kOmpItem = 3125;
inline constexpr long kOmpStructure = 3126;    // a directive without its construct's records
inline constexpr long kSlotRule = 3901;
inline constexpr long kIoItem = 3903;
inline constexpr long kNamelistTooLarge = 3904;  // a group of more objects than its count word holds
}  // namespace fe3_error

}  // namespace rzq::lower
