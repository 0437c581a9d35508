// The optimizer's per-unit state, the current-unit values that mirror it,
// the MPA work area and the small block and gen helpers many passes share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "il/records.h"
#include "opt/bit_vector.h"

namespace rzq::il {
struct Cud;
struct Pud;
struct Oud;
struct Gen;
struct Spl;
struct Scr;
}

namespace rzq::opt {

struct MpUnitState {
    MpUnitState* next;
    il::Record* owner;  // the CUD (whole-program state) or the PUD
    std::int16_t global_s, global_e;
    std::int16_t alias_st, alias_en;
    std::int16_t bvgrs_nm, bvgre_nm;
    std::int16_t bvgns_nm, bvgne_nm;
    std::int16_t algbit_length;
    std::int16_t glgbit_length;
    std::int16_t bvmxn_nm;
    std::int32_t alias_ts;
    std::uint8_t cid_overflow;
    Bvd** aliasbvd_tbl;
    Bvd* outside_bvd;
    Bvd* call_touched_bvd;
    Bvd* third_bvd;
    Bvd* cc_prg_bvd;
    Bvd* host_visible_bvd;
    Bvd* unmirrored_bvd;
    Bvd* unit_static_bvd;
    Bvd* host_static_bvd;
    Bvd* exposed_bvd;
    Bvd* adref_bvd;
    std::uint32_t collection_word;  // mirrored
    std::uint32_t collection_words[5];
    std::uint32_t flags;  // state_flag bits
    Bvd* unit_memory_bvd;
    Bvd* auto_vars_bvd;
    Bvd* memory_part_bvd;
    Bvd* float_outside_bvd;
    Bvd* other_outside_bvd;  // mirrored
    Bvd* common_member_bvd;  // mirrored
};

namespace state_flag {
inline constexpr std::uint32_t kUsesPointers = 0x1;
inline constexpr std::uint32_t kGlobalRangeSet = 0x2;
}

// The current-unit values; valid between a restore and the next save.
struct CurrentUnit {
    il::Record* owner = nullptr;
    int bvals_num = 0, bvale_num = 0;
    int bvgrs_num = 0, bvgre_num = 0, bvgns_num = 0, bvgne_num = 0, bvmxn_num = 0;
    int glgbit_length = 0, algbit_length = 0;
    Bvd** aliasbvd_tbl = nullptr;
    Bvd* outside_bvd = nullptr;
    Bvd* call_touched_bvd = nullptr;
    Bvd* third_bvd = nullptr;
    Bvd* cc_prg_bvd = nullptr;
    Bvd* host_visible_bvd = nullptr;
    Bvd* adref_bvd = nullptr;
    std::uint32_t collection_word = 0;
    Bvd* other_outside_bvd = nullptr;
    Bvd* common_member_bvd = nullptr;
    bool cid_overflow = false;
    bool uses_pointers = false;
    Bvd* scratch[5] = {};  // the data-flow analysis's shared scratch vectors
};
CurrentUnit& current();

// The state chain: the whole-program state first, then the units' in pre-order.
MpUnitState*& state_chain();
MpUnitState* unit_state_of(il::Record* unit);  // the CUD's or the PUD's state
// A new zeroed state, appended to the chain (the sizing step makes them).
MpUnitState* new_unit_state(il::Record* owner);
// Forgets every state and the current-unit values (a new run).
void reset_unit_states();
// To call after writing a state's glgbit_length other than by a save.
void unit_state_lengths_changed();

MpUnitState* MP_restore_unit_state(il::Record* unit);
MpUnitState* MP_save_unit_state(il::Record* unit);
Bvd* MP_cid_entry(il::Pud* unit, il::Record* operand);
void MP_dataflow_for_gs();

// The MPA work area: 5120 slots, each a word or a record pointer.
union MpaSlot {
    void* pointer;
    std::uint32_t word;
};
inline constexpr std::size_t kMpaWorkSlots = 5120;
inline constexpr std::size_t kMpaControlFlowSlots = 226;
struct MpaWorkArea {
    MpaSlot slots[kMpaWorkSlots];
};
namespace slot {
inline constexpr int kVcrPair = 0;
inline constexpr int kKindByte = 1;
inline constexpr int kPseudoEntry = 2;   // the unit's pseudo entry block
inline constexpr int kBfsList = 3;       // breadth-first list
inline constexpr int kDominatorList = 4;
inline constexpr int kBusyOrder = 5;     // the busy solver's order list
inline constexpr int kDataflowStatus = 6;
inline constexpr int kPendingVars = 11;
inline constexpr int kPendingActive = 12;
inline constexpr int kRegionDef = 226, kRegionRef = 227, kRegionBusy = 228;
inline constexpr int kCurrentRegion = 268;
inline constexpr int kRegionEntry = 269;
inline constexpr int kRegionExits = 270;
inline constexpr int kRegionInsertPoint = 273;
inline constexpr int kGlobalIdCount = 274;
}  // namespace slot
// The running phase's work area (set by the phase routine).
MpaWorkArea*& work_area();
MpaWorkArea* new_work_area();
void clear_work_slots(int first, int last);
// Makes the region the current one: its summaries, exits and entry block
// in the work area's region slots.
void set_region_slots(il::Scr* region);

// Phase mode: 0 MPA, 1 MPB and the GS data flow, 2 MPA2.
int& phase_mode();
// The optimizer's current unit.
il::Pud*& current_pud();

void MP_oud_busy_on_entry(il::Oud* block, Bvd* destination);
il::Gen* MP_oud_insert_point(il::Oud* block);
il::Gen* MP_oud_first_gen(il::Oud* block);
void MP_gen_unlink(il::Gen* gen);
void MP_oud_insert_before_last(il::Oud* block, il::Gen* gen);
il::Gen* MP_oud_first_real_gen(il::Oud* block);
il::Gen* MP_oud_last_real_gen(il::Oud* block);
il::Gen* MP_gen_next_real(il::Gen* gen);
il::Gen* MP_gen_prev_real(il::Gen* gen);
il::Gen* gen_previous(il::Gen* gen);  // null at the head of the list
// The gen before `gen` in its block, statement markers included; null at
// the block's begin marker.
il::Gen* gen_previous_in_block(il::Gen* gen, il::Oud* block);
std::uint32_t MP_int_constant_value(il::Record* constant);

// Optimization-message texts.
struct MessageText {
    MessageText* next;
    std::uint32_t offset;
    il::Record* statement;
    char text[256];
};
void MP_record_message_text(il::Record* statement, const char* text);
void MP_clear_message_texts();
MessageText* message_texts();

}  // namespace rzq::opt
