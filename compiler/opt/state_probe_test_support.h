// Watches the optimizer's per-unit state from outside, for the tests of the
// phases that load and store it around their work. Every watched unit gets a
// state with its own mark and the whole program's state carries the pointer
// flag, which a restore or a save copies into the unit's state; the
// current-unit values start stale, so a save without its restore writes them
// into the unit's state.
#pragma once

#include <map>

#include "il/unit_records.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/phase_words.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt::testing {

class UnitStateProbe {
public:
    static constexpr int kStale = -7;
    static constexpr int kUntouchedLength = 999;
    static constexpr int kLength = 8;

    // A fresh optimizer for the compile unit.
    void start(il::Cud* cud) {
        reset_mpa_switches();
        reset_unit_states();
        reset_phase_words();
        phase_mode() = 0;
        drop_switch() = false;
        work_area() = nullptr;
        current_pud() = nullptr;
        MpUnitState* whole = new_unit_state(cud);
        whole->flags = state_flag::kUsesPointers;
        whole->glgbit_length = kLength;
        current().bvgns_num = kStale;
        current().glgbit_length = kUntouchedLength;
        marks_.clear();
    }
    void stop() {
        work_area() = nullptr;
        current_pud() = nullptr;
        reset_unit_states();
        reset_phase_words();
    }
    void watch(il::Pud* unit) {
        MpUnitState* s = new_unit_state(unit);
        const int mark = 100 + static_cast<int>(marks_.size());
        marks_[unit] = mark;
        s->bvgns_nm = static_cast<std::int16_t>(mark);
        s->glgbit_length = kLength;
    }
    // Restored or saved at least once.
    bool touched(il::Pud* unit) const {
        return (unit_state_of(unit)->flags & state_flag::kUsesPointers) != 0;
    }
    // Every save of the unit wrote back its own values: it was restored first.
    bool kept(il::Pud* unit) const { return unit_state_of(unit)->bvgns_nm == marks_.at(unit); }
    // Restored, then saved.
    bool round_trip(il::Pud* unit) const { return touched(unit) && kept(unit); }
    // The last call was a save: the current-unit values belong to no unit.
    static bool saved_last() {
        return current().owner == nullptr && current().glgbit_length != kUntouchedLength;
    }
    // No restore and no save ran at all.
    static bool idle() {
        return current().owner == nullptr && current().glgbit_length == kUntouchedLength;
    }
    // The data-flow analysis left its block vectors.
    static bool analysed(il::Oud* block) { return block->def && block->ref && block->dbr; }

private:
    std::map<il::Pud*, int> marks_;
};

}  // namespace rzq::opt::testing
