#include "back/gs_phase.h"

#include <cstdlib>
#include <cstring>

#include "back/linker_names.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/unit_state.h"

namespace rzq::back {

namespace {

GsMachine machine;

// The decimal digits after a prefix of the word.
int number_after(const char* word, std::size_t prefix) {
    int n = 0;
    for (const char* p = word + prefix; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
    return n;
}

bool starts(const char* word, const char* prefix) {
    return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

const driver::OptionBlock* unit_options(const il::Pud* unit) {
    return static_cast<const driver::OptionBlock*>(unit->option_block);
}

// Sets the machine description from the model; any model but the two built
// in ends the compilation through the abnormal-end path.
void set_machine(std::uint8_t model) {
    machine = GsMachine{};
    if (model == kGsDefaultModel) {
        machine.issue_width = 7;
        for (int k = 0; k < 7; ++k) machine.unit_capacity[k] = k + 1;
    } else if (model == kGsSingleIssueModel) {
        machine.issue_width = 1;
        machine.unit_capacity[0] = 1;
    } else {
        std::abort();
    }
}

bool skipped(const il::Pud* unit) {
    const driver::OptionBlock* b = unit_options(unit);
    if ((unit->flag_byte & il::pud_byte::kNotOptimized) || !b || b->optimization_level == 0) return true;
    return (unit->unit_kind == unit_kind::kBlockData || unit->unit_kind == unit_kind::kModule) &&
           !unit->first_block;
}

void schedule_unit(il::Pud* unit) {
    if (skipped(unit)) return;
    if (gs_settings().load_prepass) gs_load_prepass(unit);
    gs_prune_chain(unit);
    gs_schedule_regions(unit);
}

}  // namespace

GsSettings& gs_settings() {
    static GsSettings settings;
    return settings;
}

const GsMachine& gs_machine() { return machine; }

void gs_options(const char* word) {
    GsSettings& s = gs_settings();
    if (!word) return;
    static const struct {
        const char* word;
        std::uint8_t model;
    } kModels[] = {{"hal", 6}, {"hp", 7}, {"mips", 8}, {"viking", 2}, {"hyper", 3}, {"micro", 4}};

    if (!std::strcmp(word, "dag")) s.dump_dag = true;
    else if (!std::strcmp(word, "zt")) s.load_prepass = true;
    else if (!std::strcmp(word, "nozt")) s.load_prepass = false;
    else if (starts(word, "aregsi")) s.integer_budget = number_after(word, 6);
    else if (starts(word, "aregs")) s.float_budget = number_after(word, 5);
    else if (!std::strcmp(word, "ig")) s.dump_cycles = true;
    else if (!std::strcmp(word, "nocdq")) s.barrier_divides = true;
    else if (!std::strcmp(word, "cod")) s.own_mi_table = true;
    else if (!std::strcmp(word, "anti")) s.anti_delay = true;
    else if (!std::strcmp(word, "mi")) s.dump_mi = true;
    else if (!std::strcmp(word, "newdis")) s.disambiguation = true;
    else if (!std::strcmp(word, "nonewdis")) s.disambiguation = false;
    else if (!std::strcmp(word, "aggdis")) s.aggressive_disambiguation = true;
    else if (!std::strcmp(word, "noaggdis")) s.aggressive_disambiguation = false;
    else if (!std::strcmp(word, "sss")) s.dump_scopes = true;
    else if (!std::strcmp(word, "nofg")) s.always_dependent = true;
    else if (!std::strcmp(word, "noalias")) s.no_alias = true;
    else if (starts(word, "ssize")) s.scope_limit = number_after(word, 5);
    else if (starts(word, "gl")) s.region_limit = number_after(word, 2);
    else if (!std::strcmp(word, "lr")) s.light_path = true;
    else if (!std::strcmp(word, "nolr")) s.light_path = false;
    else if (!std::strcmp(word, "ix1") || !std::strcmp(word, "rx")) s.selection += 1;
    else if (!std::strcmp(word, "ix2")) s.selection += 2;
    else if (!std::strcmp(word, "norx")) s.selection &= ~1u;
    else if (!std::strcmp(word, "msg")) s.scheduled_lines = true;
    else if (!std::strcmp(word, "printnop")) s.empty_cycle_placeholders = true;
    else if (!std::strcmp(word, "nosse2")) s.sse2_era_choice = false;
    else if (!std::strcmp(word, "nosc")) s.outer_regions = false;
    else {
        for (const auto& m : kModels)
            if (!std::strcmp(word, m.word)) s.model = m.model;
    }
}

void gs_phase() {
    GsSettings& s = gs_settings();
    il::Cud* cud = il::current_compile_unit();
    if (s.model == 0) {
        const auto* b = static_cast<const driver::OptionBlock*>(cud->backend_options);
        const bool single = cud->first_unit && b &&
                            static_cast<unsigned char>(b->target_processor[1]) ==
                                kGsSingleIssueProcessor;
        s.model = single ? kGsSingleIssueModel : kGsDefaultModel;
    }
    set_machine(s.model);
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        opt::MP_restore_unit_state(unit);
        schedule_unit(unit);
        opt::MP_save_unit_state(unit);
    }
    if (s.load_prepass) opt::MP_dataflow_for_gs();
}

}  // namespace rzq::back
