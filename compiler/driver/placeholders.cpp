// Placeholders of services that are not built yet: the front-end phases, the
// back end and the frame's own later services. Each does
// the least that keeps the compile loop running.
//
// FE2 and FE3 are phases of their own.
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/data_emitter.h"
#include "driver/backend_driver.h"
#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/frontend_services.h"
#include "driver/base/pending_services.h"
#include "driver/base/source_input.h"
#include "front/scan/lines.h"

namespace rzq::driver {

// ---- front end ----------------------------------------------------------------


bool describe_subprogram(const void*, SubprogramDescription&) { return false; }

// ---- back end and code output --------------------------------------------------

void select_output_kind(char letter) { back::select_output_kind(letter); }

void emit_global_data() { back::emit_global_data(); }
void finish_code_output() { back::finish_code_output(); }
void end_file_code_output() { back::clear_record_linker_names(); }
void set_debug_stream(std::FILE*) {}
void dwf_finish_file(int) {}

// ---- later services of the frame ------------------------------------------------

void write_proc_record() {}
void write_msgi_record(const MessageRecordHeader&) {}
void write_information_end() {}

void write_listing_line(char* buffer, std::size_t length) {
    std::size_t n = length;
    while (n > 1 && buffer[n - 1] == ' ') --n;
    char saved = buffer[n];
    buffer[n] = '\0';
    std::fprintf(message_stream(), "%s\n", buffer);
    buffer[n] = saved;
}

const SavedUnitState* find_saved_unit_state(const UnitEntry&) { return nullptr; }
void restore_unit_state(const SavedUnitState*) {}
void dump_work_area(const WorkArea*) {}
void dump_record_tree() {}
void dump_cross_references() {}


}  // namespace rzq::driver
