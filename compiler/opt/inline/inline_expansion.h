// Inline expansion: calls of internal procedures of the compile unit are
// replaced by copies of the called unit's body, and the COMMON records that
// expansion leaves twice on a unit's list are merged again.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "il/front_records.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::opt {

// The expansion over all units of the compile unit; then the release of the
// external references whose every call was expanded.
void MP_inline_expansion();
// Merges the COMMON records of one block name that stand twice on a unit's list.
void MPA_unify_common_all();

// ---- records -----------------------------------------------------------------------

struct InlineMapEntry {  // a map entry: old record to new record
    InlineMapEntry* next;
    std::uint16_t flags;  // 0x1 done
    std::uint16_t usage;
    il::Record* old_record;
    il::Record* new_record;
    il::Record* extra;    // the dummy map: the local copy of the dummy
};
inline constexpr std::uint16_t kMapDone = 0x1;
inline constexpr std::uint16_t kMapFresh = 0x2;  // the variable map: copied again for every call

struct InlineRequest;

// How a dummy argument is used in the callee's body.
struct DummyUse {
    il::Var* dummy;      // null: the hidden length of a CHARACTER result
    il::Var* slot;       // the VAR holding its address
    bool scalar_only;    // every reference reads or writes the whole dummy
    bool referenced;
    bool written = false;  // referenced otherwise than as a load's source
};

// A dummy's local copy: loaded from the actual before the body and, when
// the body may define the dummy, given back to it after the body.
struct LocalCopy {
    il::Var* copy;
    il::Record* actual;
    bool given_back;
};

// One callee; its static verdict and the variable map kept for its later calls.
struct InlineCallee {
    InlineCallee* next;
    InlineRequest* requests;
    il::Record* callee;      // the PUD, or the procedure VAR
    il::Record* callee_ref;  // the ERD named by the call, or null
    const il::Spl* callee_name;
    std::uint32_t flags;     // kCallee... bits
    std::int32_t refusal;    // the stored code of the static refusal
    std::int32_t issued;     // the message the static refusal issues, 0: none
    InlineMapEntry* variable_map;  // for the calls of one caller unit
    il::Pud* map_unit;
    std::vector<il::Pud*>* callee_calls;
    std::vector<DummyUse>* dummies;
};
inline constexpr std::uint32_t kCalleeRefused = 0x1, kCalleePrepared = 0x2, kCalleeVerdict = 0x4,
                               kCalleeCallsCollected = 0x8;

// One call examined.
struct InlineRequest {
    InlineRequest* next_same_callee;
    std::uint32_t flags;  // kRequestRefused
    std::int32_t refusal;
    InlineRequest* next_created;
    InlineCallee* owner;
    il::Oud* block;
    il::Gen* marker;  // the block-begin gen before the call
    il::Gen* call;
    il::Aad* call_args;
    const il::Sed* entry;  // the ENTRY called, or null
};
inline constexpr std::uint32_t kRequestRefused = 0x2;

// The call being examined.
struct InlineSite {
    il::Record* callee;
    il::Record* callee_ref;
    const il::Spl* callee_name;
    il::Record* call_result;
    il::Aad* call_args;
    const il::Sed* entry;  // the ENTRY called, or null
};

// An entry of the expansion nesting chain: a callee whose copy is being
// scanned, and the last block of that copy.
struct NestingEntry {
    il::Pud* unit;
    il::Oud* end_block;
};

// One callee block as it stood when the call was granted.
struct SnapshotBlock {
    il::Oud* block;
    std::vector<il::Gen*> gens;  // between the markers
};

// One loop of the callee as it stood when the call was granted.
struct SnapshotLoop {
    il::Iod* loop;
    il::Iod* parent;  // null: a loop of the callee's outermost level
    il::Record* operands[6];
};

struct InlineState {
    // Options of the run.
    bool recursive = false;       // the MPA letters ti
    int levels = 0;               // the MPA letters tl
    bool trace = false;           // the MPA trace letters g or s
    std::uint32_t statement_max = 50;
    // The unit being processed and the scan position.
    il::Pud* unit = nullptr;
    il::Oud* block = nullptr;
    il::Gen* gen = nullptr;       // the last gen examined, null at a block's start
    il::Gen* marker = nullptr;
    il::Oud* restart_block = nullptr;
    std::vector<il::Record*> defined;  // values defined so far in the scanned block
    std::vector<NestingEntry> nesting;
    InlineSite site{};
    // Records of the run.
    InlineCallee* callees = nullptr;
    InlineRequest* requests = nullptr;  // in creation order (newest first)
    InlineRequest** request_tail = &requests;
    // The current copy.
    InlineRequest* request = nullptr;
    std::vector<SnapshotBlock> snapshot;
    std::vector<SnapshotLoop> loop_snapshot;  // the callee's loops, pre-order
    il::Oud* second_half = nullptr;     // the block after the call's block
    il::Oud* inserted_last = nullptr;   // the last block copied
    InlineMapEntry* block_map = nullptr;
    InlineMapEntry* value_map = nullptr;
    InlineMapEntry* dummy_map = nullptr;
    il::Record* result_binding = nullptr;  // the call's result, for the callee's result variable
    il::Record* result_length_value = nullptr;  // the call's hidden length of a CHARACTER result
    std::vector<il::Gen*>* copied = nullptr;  // the gens copied so far for the current block
    std::vector<LocalCopy> store_backs;       // the dummies' local copies
    // Statements that expansions added to a unit (its copies share the
    // callee's statement records).
    std::vector<std::pair<const il::Pud*, std::uint32_t>> added_statements;
};
InlineState& inline_state();
void reset_inline_state();

// ---- candidate selection and refusals --------------------------------------------------

InlineRequest* MP_inline_next_candidate();
InlineRequest* MP_inline_examine_gen(il::Oud* block, il::Gen* gen);
InlineRequest* MP_inline_decide(il::Gen* call);
int MP_pcst(int* code);
int MP_pcpy(int* code);
void MP_inline_report_refusal(int code, int stored, const char* step);
InlineRequest* MP_inline_new_request();
void MP_inline_note_callee_call(il::Pud* callee, InlineCallee* record);
int MP_inline_name_listed(const void* names, const il::Spl* name, const il::Pud* callee);
int MP_inline_entries_compatible(const il::Pud* unit);
// The ENTRY of the site's callee that the external reference names, or null.
const il::Sed* MP_inline_find_entry(const il::ExternalReference* reference);
void MP_inline_release_external_refs();
// The statement count of a unit: the statements its block markers name,
// without those of its entry and exit blocks, and those expansions added.
std::uint32_t MP_inline_statement_count(const il::Pud* unit);
// Whether the callee is the kept body of an external procedure of another
// compile unit: its constants and external references are the caller's
// own in the copy, and it may reach nothing else outside itself.
bool MP_inline_callee_foreign(const il::Pud* callee);
// Keeps the body of an external procedure for units compiled after it (its
// array statements' records and its variables' array records copied too).
void MP_inline_keep_unit_body(il::Pud* unit);
// A callee's variable as the copies see it: for a kept body, as it stood
// when the body was kept.
const il::Var* MP_inline_callee_var_state(const il::Pud* callee, const il::Var* v);
// Whether a callee's contained procedures reach none of its storage that
// lives in its frame (dummies, result, automatic locals): a copy's calls of
// them then stay calls of the originals, whose host storage they do not
// read. True for a callee without contained procedures.
bool MP_inline_hosted_procedures_separable(const il::Pud* callee);
// Whether r is one of the callee's contained procedures.
bool MP_inline_calls_hosted_procedure(const il::Pud* callee, const il::Record* r);
// What keeps a callee's body from being copied: 0 nothing, else the stored code.
int MP_inline_body_refusal(const il::Pud* callee, InlineCallee* record);
// The caller's (or its host's) member of the same COMMON block at the same
// place and of the same type as the callee's member v, else null.
il::Var* MP_inline_caller_common_member(const il::Pud* callee, const il::Pud* caller, const il::Var* v);
// For a SAVEd or initialised local of an external procedure compiled before
// the caller: the caller's member of a block standing for the procedure's
// static area, at the local's place there (made on first use); else null.
il::Var* MP_inline_unit_static_member(const il::Pud* callee, il::Pud* caller, const il::Var* v);
// 0 when every COMMON member of the callee has its caller's member (or its
// block can be copied onto the caller's list) and the
// caller sees the host that keeps the callee's saved locals, else the stored code.
int MP_inline_commons_bindable(const il::Pud* callee, const il::Pud* caller);
// Copies onto the caller's list the callee's COMMON blocks (a module's
// storage among them) that neither the caller nor a host declares.
void MP_inline_copy_commons(const il::Pud* callee, il::Pud* caller);
// Whether an EQUIVALENCE class places v in a COMMON block of the callee
// outside the block's members (each caller gets a copy of v in its class).
bool MP_inline_in_common_class(const il::Pud* callee, const il::Var* v);
// The storage classes of COMMON members (a module's POINTER and
// ALLOCATABLE variables are members held by descriptor).
bool MP_inline_is_common_member_class(const il::Var* v);
// A descriptor read through the address in its companion, the view the
// lowering makes of a module's POINTER or ALLOCATABLE variable.
bool MP_inline_is_descriptor_view(const il::Var* v);
// Copies the callee's EQUIVALENCE classes onto the caller's list, their
// members the caller's copies of the callee's locals.
void MP_inline_copy_equivalences(il::Pud* callee, il::Pud* caller);
// Moves the saved and initialised locals of an internal or module
// procedure onto its host's (the module's) list: one storage for the callee
// and its copies.
void MP_inline_hoist_saved_locals(il::Pud* callee);
// In a unit with ENTRY points, the main prologue's gen that sets the
// variable its exits jump through to the main entry's exit block, or null.
il::Gen* MP_inline_entry_exit_address(const il::Pud* callee);
// The block where a copy of the callee's main entry leaves: without ENTRY
// points the exit block; with them a subroutine's last block (every exit
// reaches it) or a function's main exit block (the entries' exits move
// their own results).
il::Oud* MP_inline_copy_exit_block(const il::Pud* callee);
// The entry of the call's hidden lengths that an assumed-length fetch
// (getial) of the callee reads, or null.
il::EsdEntry* MP_inline_call_length(const il::Aad* args, const il::Gen* fetch);
// Whether the call's actual arguments can be bound to the callee's dummies.
int MP_inline_arguments_bindable(const InlineCallee* record, const il::Aad* args);

// ---- operand remapping -------------------------------------------------------------------

InlineMapEntry* MP_inline_map_lookup(il::Record* old_record, InlineMapEntry* list);
InlineMapEntry* MP_inline_map_add(InlineMapEntry** list, il::Record* new_record, il::Record* old_record);
il::Record* MP_inline_map_operand(il::Gen* gen, il::Record* operand);
void MP_inline_map_gen_operands(il::Gen* gen);
// Where the copy links the gens it makes (extra gens of a storage
// reference are linked there before the gen that uses them).
il::Gen*& inline_copy_position();
il::Var* MP_inline_map_var(il::Var* var);
il::Var* MP_inline_copy_var(il::Var* var);

// ---- copy plan, binding, copy, split and splice -----------------------------------------------

void MP_inline_prepare_copy(il::Record* omp_construct);
void MP_inline_bind_dummies();
il::Gen* MP_inline_copy_gen(il::Gen* callee_gen, il::Gen* after);
void MP_inline_split_call_site(il::Oud* block, il::Gen* call, il::Gen* marker);
il::Var* MP_inline_new_temp_var(il::ValueTypeCode type);
void MP_inline_splice_body();
// The copies of the callee's loops linked into the caller's loop tree where
// the call's block lies; answers how many loops were grafted.
int MP_inline_graft_loops();

}  // namespace rzq::opt
