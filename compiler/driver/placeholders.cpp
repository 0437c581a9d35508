// Placeholders of services that are not built yet: the front-end phases, the
// back end, the code output and the frame's own later services. Each does
// the least that keeps the compile loop running.
//
// The placeholder FE1 reports what FE0 noted on the lines: a line longer
// than 255 characters (1048), an INCLUDE file not found (1431), a recursive
// INCLUDE (1433), the INCLUDE depth limit (1434). FE2 and FE3 do nothing.
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/backend_services.h"
#include "driver/command_line.h"
#include "driver/context.h"
#include "driver/diagnostics.h"
#include "driver/frontend_services.h"
#include "driver/pending_services.h"
#include "driver/source_input.h"
#include "front/scan/lines.h"

namespace rzq::driver {

// ---- front end ----------------------------------------------------------------

void fe1_run() {
    UnitEntry* unit = ctx().current_unit;
    if (!unit) return;
    static const struct {
        std::uint32_t bit;
        std::uint16_t number;
        bool named;
    } kReports[] = {
        {scan::kDiagLongLine, 1048, false},
        {scan::kDiagIncludeNotFound, 1431, true},
        {scan::kDiagIncludeRecursive, 1433, true},
        {scan::kDiagIncludeDepth, 1434, false},
    };
    const OptionBlock& o = unit->options;
    const char* file = ctx().source_name ? ctx().source_name : "";
    std::uint16_t file_length = static_cast<std::uint16_t>(std::strlen(file));
    for (const StatementRecord* s = unit->statements; s; s = s->next) {
        if (s->flags & scan::kRecFileMarker) {
            if (s->line > 0) {
                file = s->text();
                file_length = static_cast<std::uint16_t>(s->line);
            }
            continue;
        }
        for (const auto& r : kReports) {
            if (!(s->diagnostics & r.bit)) continue;
            DiagnosticRecord d{};
            d.number = r.number;
            d.line = s->line;
            d.file_name = file;
            d.file_name_length = file_length;
            std::string name;
            if (r.named) {
                scan::LineOptions lo = scan::line_options_from(o);
                name = scan::parse_include_name(std::string(s->text(), static_cast<std::size_t>(s->text_length)),
                                                !lo.fixed_form, lo.backslash_escapes, lo.multibyte)
                           .name;
                d.insert_count = 1;
                d.inserts[0] = permanent_string(name.c_str());
            }
            queue_unit_message(d);
        }
    }
}

void fe2_run() {}
void fe3_run() {}

bool describe_subprogram(const void*, SubprogramDescription&) { return false; }

// ---- back end and code output --------------------------------------------------

MpaWorkArea mpa_static_work_area;
MpaWorkArea* mpa_work_area = nullptr;

namespace {
std::FILE* code_output = nullptr;
std::FILE* code_object = nullptr;
}  // namespace

void set_code_output_streams(std::FILE* output, std::FILE* object) {
    code_output = output;
    code_object = object;
}

void select_output_kind(char letter) {
    if (letter != 'A' && letter != 'O') std::printf("unknown target object\n");
}

void emit_global_data() {}
void finish_code_output() {}
void obj_begin_file() {}
void obj_write_file() {}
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

void layout_failed_unit_data() {}
const SavedUnitState* find_saved_unit_state(const UnitEntry&) { return nullptr; }
void restore_unit_state(const SavedUnitState*) {}
void dump_work_area(const WorkArea*) {}
void dump_record_tree() {}
void dump_cross_references() {}


}  // namespace rzq::driver
