// What the frame gives the services: the hooks of the message queue and the
// fatal stops, and the -z words of the phases.
#include "back/code_output.h"
#include "back/data_emitter.h"
#include "back/fra_phase.h"
#include "back/frames.h"
#include "back/gs_phase.h"
#include "back/ie/ie.h"
#include "back/ra/newra/options.h"
#include "back/ra/register_allocation.h"
#include "back/sse2_phase.h"
#include "back/storage_layout.h"
#include "driver/base/developer_options.h"
#include "driver/base/diagnostics.h"
#include "driver/compile_loop.h"
#include "driver/frontend_phases.h"
#include "front/decl/declaration_handlers.h"
#include "il/il_dump.h"
#include "opt/mpb/mpb_options.h"
#include "opt/switches.h"
#include "par/prl_options.h"

namespace rzq::driver {

namespace {

void list_unit() { run_frontend_phase(kListPhase); }

// The phases' -z words; "obj" and "zzz" are accepted and do nothing.
struct PhaseWord {
    const char* word;
    DeveloperWordHandler handler;
};
constexpr PhaseWord kPhaseWords[] = {
    {"dbg", il::parse_zdbg_option},        {"mpa", opt::MPA_parse_options},
    {"alo", back::alo_options},            {"ie", back::ie::IE_parse_options},
    {"mpb", opt::MPB_parse_options},       {"ra", back::ra::ra_options},
    {"sa", back::sa_options},              {"co", back::co_options},
    {"ilo", back::ilo_options},            {"gs", back::gs_options},
    {"fra", back::fra_options},            {"sse2", back::sse2_options},
    {"palo", back::palo_options},          {"prl", par::PRL_parse_options},
    {"obe", back::obe_options},            {"rah", back::ra::newra::rah_parse_options},
    {"ran", back::ra::newra::ran_parse_options},
};

}  // namespace

void install_frame_hooks() {
    diagnostic_hooks.finish_message_groups = finish_message_groups;
    diagnostic_hooks.list_unit = list_unit;
    diagnostic_hooks.print_phase_banner = print_phase_banner;
    diagnostic_hooks.print_internal_error_notice = print_internal_error_notice;
    diagnostic_hooks.delete_failed_module_files = delete_failed_module_files;
    for (const PhaseWord& w : kPhaseWords) set_developer_word_handler(w.word, w.handler);
    decl::install_declaration_handlers();
}

}  // namespace rzq::driver
