#include "driver/backend_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/dwarf_side_file.h"
#include "back/fra_phase.h"
#include "back/gs_phase.h"
#include "back/ie/ie.h"
#include "back/ra/register_allocation.h"
#include "back/sse2_phase.h"
#include "back/storage_layout.h"
#include "driver/compile_loop.h"
#include "driver/base/context.h"
#include "front/const/assembly.h"
#include "front/const/data_designators.h"
#include "front/const/entity_facts.h"
#include "driver/base/developer_options.h"
#include "driver/base/diagnostics.h"
#include "driver/base/long_options.h"
#include "driver/data/static_data.h"
#include "driver/frontend_phases.h"
#include "front/const/records.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/il_check.h"
#include "il/il_dump.h"
#include "il/memory_pool.h"
#include "il/records.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "lower/omp_lowering.h"
#include "opt/flow_graph.h"
#include "opt/mpa/mpa_entry.h"
#include "opt/omp_dump.h"
#include "front/scan/directive_handlers.h"
#include "opt/regions.h"
#include "opt/unit_state.h"
#include "opt/mpa2/mpa2.h"
#include "opt/mpb/mpb_phase.h"

namespace rzq::driver {

const BackendPhase backend_phase_table[kBackendPhaseCount] = {
    {opt::mpa_phase, "mpa_phase", "MPA ", 0x40000000u, 0x42u << 16, 0x02, kBothTargets},
    {back::alo_phase, "alo_phase", "ALO ", 0x20000000u, 0x82u << 16, 0, kBothTargets},
    {opt::MPA2_phase, "MPA2_phase", "MPA2", 0x10000000u, 0x44u << 16, 0x04, kNativeOnly},
    {[] { alo2_phase(backend_driver_state.static_data_mode); }, "alo2_phase", "ALO2", 0,
     0x8cu << 16, 0, kNativeOnly},
    {back::ie::IE_phase, "IE_phase", "IE  ", 0x08000000u, 0x84u << 16, 0x08, kBothTargets},
    {opt::MPB_phase, "MPB_phase", "MPB ", 0x04000000u, 0x46u << 16, 0x10, kNativeOnly},
    {back::gs_phase, "gs_phase", "GS  ", 0x00800000u, 0x88u << 16, 0, kNativeOnly},
    {[] { back::sse2_phase(); }, "sse2_phase", "SSE2", 0x00200000u, 0x8fu << 16, 0, kNativeOnly},
    {back::fra_phase, "fra_phase", "FRA ", 0x00400000u, 0x8eu << 16, 0x20, kNativeOnly},
    {back::ra::ra_phase, "ra_phase", "RA  ", 0x02000000u, 0x81u << 16, 0x20, kNativeOnly},
    {back::sa_phase, "sa_phase", "SA  ", 0x02000000u, 0x91u << 16, 0, kManagedOnly},
    {back::dwarf::dwf1_phase, "dwf1_phase", "DWF1", 0, 0xa1u << 16, 0, kNativeOnly},
    {back::co_phase, "co_phase", "CO  ", 0x01000000u, 0x8au << 16, 0, kNativeOnly},
    {back::ilo_phase, "ilo_phase", "ILO ", 0x01000000u, 0x8au << 16, 0, kManagedOnly},
    {back::dwarf::dwf2_phase, "dwf2_phase", "DWF2", 0, 0xa1u << 16, 0, kNativeOnly},
};

BackendDriverState backend_driver_state{};
void (*backend_call_observer)(const char* routine) = nullptr;
MpaWorkArea mpa_static_work_area;
MpaWorkArea* mpa_work_area = nullptr;

namespace {

void observe(const char* routine) {
    if (backend_call_observer) backend_call_observer(routine);
}

void run_phase(const BackendPhase& p) {
    observe(p.routine_name);
    if (p.routine) p.routine();
}

// The checker's rebuild during MPA: every unit's flow graph, dominators and
// regions, in a fresh MPA work record.
void rebuild_flow_graphs_for_check() {
    opt::MpaWorkArea* saved = opt::work_area();
    opt::new_work_area();
    opt::clear_work_slots(0, static_cast<int>(opt::kMpaControlFlowSlots) - 1);
    il::Pud* saved_unit = opt::current_pud();
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (!u->first_block) continue;
        opt::current_pud() = u;
        opt::MP_build_flow_graph();
        opt::MP_compute_dominators();
        opt::MP_make_scrs();
    }
    opt::current_pud() = saved_unit;
    opt::work_area() = saved;
}

void check_il() {
    observe("check_il");
    il::CheckRequest request;
    request.masks = check_state.masks;
    request.trace = check_state.header != 0;
    request.verbose = check_state.listing != 0;
    request.rebuild_flow_graphs = rebuild_flow_graphs_for_check;
    il::check_il(request);
}


void dump_after_phase() {
    observe("dump_after_phase");
    il::dump_after_phase();
}

bool object_begun = false;

// The compile unit the back end works on while the front end makes none.
il::Cud stand_in_compile_unit{};

bool alignment_switch() {
    const OptionBlock* o = ctx().current_options;
    return o && o->alignc != 0;
}

// The MPA entry reads the first unit's option block, else the current one.
il::MpaUnitOptions mpa_unit_options(const il::Pud* unit) {
    const auto* o = static_cast<const OptionBlock*>(unit ? unit->option_block : nullptr);
    if (!o) o = ctx().current_options;
    il::MpaUnitOptions options;
    options.optimization_level = o ? o->optimization_level : 0;
    options.address_mode = o ? o->address_mode : 0;
    return options;
}

const char* dump_source_name() { return ctx().source_name; }

// What code output reads of a statement record: the front end's statement
// node; executable statements are the ones flagged for the statement tables.
back::StatementSource statement_source(const il::Record* record) {
    if (record->kind != il::kind::kSib) return {};
    const auto* node = reinterpret_cast<const scan::StatementNode*>(record);
    back::StatementSource s;
    s.line = node->position.head.line;
    if (const front::FileNameRecord* file = node->position.file) s.file = std::string_view(file->text, file->length);
    s.flagged = node->executable;
    s.label = node->label;
    s.end = node->code == scan::code::kEnd;
    s.entry = node->code == scan::code::kEntry;
    s.returns = node->code == scan::code::kReturn;
    switch (node->code) {
    case scan::code::kCommon: case scan::code::kDimension: case scan::code::kEquivalence:
    case scan::code::kExternal: case scan::code::kImplicit: case scan::code::kIntrinsic:
        s.declaration = true;
        break;
    default:
        s.declaration = scan::code::is_type_code(node->code);
        break;
    }
    s.next = reinterpret_cast<const il::Record*>(node->next);
    return s;
}

void backend_out_of_memory() {
    print_numbered_message("0011", nullptr, nullptr);
    end_run(1);
}

void prepare_backend() {
    if (!il::il_pools().temp) il::create_il_pools();
    wire_backend_environment();
}

bool watches_gen_limit(int index) {
    return index == kMpaPhase || index == kMpa2Phase || index == kIePhase || index == kMpbPhase;
}

}  // namespace

void wire_backend_environment() {
    il::BackendEnvironment& env = il::backend_env();
    env.alignment_switch = alignment_switch;
    env.out_of_memory = backend_out_of_memory;
    env.option_reader = mpa_unit_options;
    env.array_storage_length = front::storage_length;
    env.entity_facts = front::entity_facts;
    env.derived_type_facts = front::derived_type_facts;
    env.dummy_variables = front::dummy_variables;
    il::dump_environment().source_name = dump_source_name;
    il::dump_environment().unit_ocl_records = scan::dump_ocl_records;
    back::set_statement_source_reader(statement_source);
}

bool backend_phase_selected(int index) {
    const CompilerContext& c = ctx();
    const OptionBlock& o = *c.current_options;
    const BackendPhase& p = backend_phase_table[index];
    if (o.managed_target ? p.target_selector == kNativeOnly : p.target_selector == kManagedOnly)
        return false;
    switch (index) {
        case kMpa2Phase:
        case kMpbPhase: return o.optimization_level != 0;
        case kGsPhase: return o.optimization_level != 0 && backend_driver_state.scheduling_off == 0;
        case kSse2Phase: return o.sse2 != 0;
        case kDwf1Phase: return c.current_unit && c.current_unit->debug_begin;
        case kDwf2Phase: return o.debug_info_level != 0;
        default: return true;
    }
}

void create_il_pools() { prepare_backend(); }
void select_il_address_size(int address_mode) { il::set_address_size(address_mode); }
void select_managed_address_mode() { il::set_address_size(3); }

void run_backend_phases() {
    CompilerContext& c = ctx();
    const OptionBlock& o = *c.current_options;
    BackendDriverState& state = backend_driver_state;
    il::BackendEnvironment& env = il::backend_env();
    prepare_backend();
    MpaWorkArea* entry_work_area = mpa_work_area;

    env.variable_counter = state.variable_counter;
    // Never below what the front end's labels took since the last unit.
    env.block_counter = std::max(env.block_counter, state.block_counter);
    env.phase_name = "FFE";
    env.module_id = 0;
    if (c.compile_unit) {
        env.compile_unit = c.compile_unit;
    } else {
        stand_in_compile_unit = il::Cud{};
        stand_in_compile_unit.kind = il::kind::kCud;
        env.compile_unit = &stand_in_compile_unit;
    }
    il::set_dump_stream(stdout);
    state.static_data_mode = c.static_data_mode;
    if (o.dump_word & kDumpAfterFe3) {
        dump_after_phase();
        if (openmp_directives())
            for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) opt::MP_omp_dump_unit("FFE", u);
    }
    il::rebuild_constant_tables();
    if (check_state.request & kCheckAfterFe3) check_il();
    // The directives' FENCEs have served the front end's dumps and checks.
    lower::omp_drop_fences();
    if (o.output_kind == 'O') obj_begin_file();
    if (o.whole_file_scan == 1 && !o.managed_target && o.debug_info_level != 0 &&
        !state.debug_begun) {
        state.debug_begun = 1;
        if (c.current_unit) c.current_unit->debug_begin = 1;
    }

    for (int i = 0; i < kBackendPhaseCount; ++i) {
        if (!backend_phase_selected(i)) continue;
        const BackendPhase& p = backend_phase_table[i];
        if (i == kAlo2Phase) state.static_data_mode = 3;
        env.phase_name = p.name;
        env.module_id = p.module_id >> 16;
        std::memcpy(c.phase_name, p.name, 4);
        c.phase_name[4] = '\0';
        c.phase_start_time = static_cast<std::int64_t>(std::clock());
        run_phase(p);
        if (watches_gen_limit(i) && back::any_unit_exceeds_gen_limit())
            report_fatal_unit_error(103, nullptr, env.compile_unit->first_unit);
        c.phase_end_time = static_cast<std::int64_t>(std::clock());
        std::int64_t spent = c.phase_end_time - c.phase_start_time;
        if (c.statistics) {
            std::printf("%s statistics start\n", p.name);
            std::fflush(stdout);
            il::print_all_pool_statistics();
        }
        if (c.timing) {
            if (c.statistics)
                std::printf("time:\t%f\n", clock_seconds(spent));
            else
                std::printf("  %s time:\t%f\n", p.name, clock_seconds(spent));
            c.unit_time += spent;
        }
        if (p.dump_mask & o.dump_word) dump_after_phase();
        if (p.check_bits & check_state.request) check_il();
        il::release_phase_pools();
    }

    // Later units' sections start after this one's.
    observe("obj_end_unit");
    back::obj_end_unit();
    observe("ra_end_unit");
    back::ra::ra_end_unit();
    state.variable_counter = env.variable_counter;
    state.block_counter = env.block_counter;
    mpa_work_area = entry_work_area;
    std::fflush(stdout);
    std::FILE* code = c.output_kind == 'O' ? c.object_stream : c.output_stream;
    if (code && std::fflush(code) != 0) output_write_failed = true;
    il::release_unit_pools();
}

void layout_failed_unit_data() {
    static il::Cud stand_in{};
    CompilerContext& c = ctx();
    il::BackendEnvironment& env = il::backend_env();
    if (c.compile_unit) {
        env.compile_unit = c.compile_unit;
    } else {
        stand_in = il::Cud{};
        env.compile_unit = &stand_in;
    }
    il::rebuild_constant_tables();
    run_phase(backend_phase_table[kAloPhase]);
    backend_driver_state.static_data_mode = 1;
    run_phase(backend_phase_table[kAlo2Phase]);
}

void set_code_output_streams(std::FILE* output, std::FILE* object) {
    back::set_code_output_streams(output, object);
    const CompilerContext& c = ctx();
    back::set_code_output_names(c.command_name ? c.command_name : "rzq_comp",
                                c.output_kind == 'O' ? c.object_name : c.output_name);
    object_begun = false;
}

// Once per file, by the first unit that reaches the back end (an earlier
// unit may have stopped after the front end).
void obj_begin_file() {
    const CompilerContext& c = ctx();
    if (object_begun || !c.object_stream) return;
    back::ObjFileSetup setup;
    setup.stream = c.object_stream;
    setup.file_name = c.object_name;
    setup.program_name = c.command_name ? c.command_name : "rzq_comp";
    setup.source_name = c.source_name ? c.source_name : "";
    if (c.version_number) setup.version = c.version_number;
    setup.debug_information = c.current_options && c.current_options->debug_info_level != 0;
    back::obj_begin_file(setup);
    object_begun = true;
}

void obj_write_file() {
    if (!object_begun) obj_begin_file();
    if (!object_begun) return;
    back::obj_write_file();
    object_begun = false;
}

}  // namespace rzq::driver
