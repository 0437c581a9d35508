// Placeholders of the back-end phases and of the services the phase driver
// calls around them. Each records its call; the code output and the object
// writer's end of unit run in the back end.
#include <cstdio>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/fra_phase.h"
#include "back/gs_phase.h"
#include "back/sse2_phase.h"
#include "back/ra/register_allocation.h"
#include "back/storage_layout.h"
#include "back/ie/ie.h"

#include "driver/backend_phases.h"
#include "il/il_dump.h"
#include "il/mpa_entry.h"
#include "opt/mpa2/mpa2.h"
#include "opt/mpb/mpb_phase.h"

namespace rzq::driver {

std::vector<std::string>* placeholder_backend_calls = nullptr;
void (*placeholder_backend_action)(const char* routine) = nullptr;

namespace {

void note(const char* routine) {
    if (placeholder_backend_calls) placeholder_backend_calls->emplace_back(routine);
    if (placeholder_backend_action) placeholder_backend_action(routine);
}

}  // namespace

void mpa_phase() {
    note("mpa_phase");
    il::mpa_phase();
}
void alo_phase() {
    note("alo_phase");
    back::alo_phase();
}
void MPA2_phase() {
    note("MPA2_phase");
    opt::MPA2_phase();
}
void note_backend_call(const char* routine) { note(routine); }
void IE_phase() {
    note("IE_phase");
    back::ie::IE_phase();
}
void MPB_phase() {
    note("MPB_phase");
    opt::MPB_phase();
}
void gs_phase() {
    note("gs_phase");
    back::gs_phase();
}
void sse2_phase() {
    note("sse2_phase");
    back::sse2_phase();
}
void fra_phase() {
    note("fra_phase");
    back::fra_phase();
}
void ra_phase() {
    note("ra_phase");
    back::ra::ra_phase();
}
void sa_phase() {
    note("sa_phase");
    back::sa_phase();
}
void dwf1_phase() { note("dwf1_phase"); }
void co_phase() {
    note("co_phase");
    back::co_phase();
}
void ilo_phase() {
    note("ilo_phase");
    back::ilo_phase();
}
void dwf2_phase() { note("dwf2_phase"); }

void ra_end_unit() {
    note("ra_end_unit");
    back::ra::ra_end_unit();
}
void obj_end_unit() {
    note("obj_end_unit");
    back::obj_end_unit();
}
bool any_unit_exceeds_gen_limit() { return back::any_unit_exceeds_gen_limit(); }
void check_il() { note("check_il"); }
void dump_after_phase() {
    note("dump_after_phase");
    il::dump_after_phase();
}

std::FILE* set_dump_stream(std::FILE* stream) { return il::set_dump_stream(stream); }

}  // namespace rzq::driver
