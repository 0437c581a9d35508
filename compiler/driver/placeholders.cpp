// Placeholders of services that are not built yet: the front-end phases, the
// back end, the code output and the frame's own later services. Each does
// the least that keeps the compile loop running.
//
// The placeholder FE0 reads the whole source (with its INCLUDE files) as one
// program unit, one statement per non-blank line; it recognises only the
// INCLUDE line 'INCLUDE "name"' (or with apostrophes). The placeholder FE1
// reports what FE0 noted on the lines: a line longer than 255 characters
// (1048), an INCLUDE file not found (1431), a recursive INCLUDE (1433), the
// INCLUDE depth limit (1434). FE2 and FE3 do nothing.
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

namespace rzq::driver {

namespace {

// Line notes of the placeholder FE0.
constexpr std::uint32_t kNoteLongLine = 0x1;
constexpr std::uint32_t kNoteIncludeNotFound = 0x20;
constexpr std::uint32_t kNoteIncludeRecursive = 0x40;
constexpr std::uint32_t kNoteIncludeDepth = 0x80;
constexpr std::uint32_t kIncludeStatement = 0x08;   // not a unit's first statement

struct PlaceholderLine : StatementRecord {
    std::uint32_t notes;
    const char* file_name;
    std::uint16_t file_name_length;
    std::string insert;
};

struct OpenFile {
    const char* name;
    std::uint16_t length;
};

// The name of an INCLUDE line, or false when the line is no INCLUDE line.
bool include_name(const char* line, std::string& name) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    static const char kKeyword[] = "include";
    for (const char* k = kKeyword; *k; ++k, ++p)
        if (std::tolower(static_cast<unsigned char>(*p)) != *k) return false;
    while (*p == ' ' || *p == '\t') ++p;
    char quote = *p;
    if (quote != '\'' && quote != '"') return false;
    const char* end = std::strchr(p + 1, quote);
    if (!end) return false;
    for (const char* q = end + 1; *q && *q != '!'; ++q)
        if (*q != ' ' && *q != '\t') return false;
    name.assign(p + 1, static_cast<std::size_t>(end - p - 1));
    return !name.empty();
}

void enter_source_file(const char* name, std::uint32_t length) {
    CompilerContext& c = ctx();
    std::size_t size = (offsetof(SourceFileEntry, name) + length + 1 + 3) & ~std::size_t{3};
    auto* e = static_cast<SourceFileEntry*>(
        work_area_alloc(c.areas[kFileArea], static_cast<std::uint32_t>(size)));
    std::memset(static_cast<void*>(e), 0, size);
    e->name_length = static_cast<std::uint16_t>(length);
    e->fixed_form = c.current_options ? c.current_options->fixed_form : 1;
    std::memcpy(e->name, name, length);
    e->name[length] = '\0';
    if (c.last_source_file)
        c.last_source_file->next = e;
    else
        c.source_files = e;
    c.last_source_file = e;
}

}  // namespace

// ---- front end ----------------------------------------------------------------

void fe0_run() {
    CompilerContext& c = ctx();
    open_work_area(c.areas[kScratchArea], 0, 4, kPageArea);
    auto* unit = new UnitEntry{};
    unit->kind = 1;
    unit->name = "";
    unit->order = 1;
    unit->scratch_area = c.areas[kScratchArea];
    unit->options = *c.current_options;

    std::vector<OpenFile> files;
    const char* base = c.source_name ? c.source_name : "";
    files.push_back({base, static_cast<std::uint16_t>(std::strlen(base))});
    StatementRecord** tail = &unit->statements;
    bool back_to_source = false;
    char buffer[kLineBufferSize + 4];
    for (;;) {
        std::uint32_t length = 0;
        int answer = read_stacked_line(buffer, &length);
        if (answer == kReopenFailed) report_fatal_error(101, 1046);
        if (answer == kIncludeEnded) {
            if (files.size() > 1) files.pop_back();
            back_to_source = c.include_depth == 1;
            continue;
        }
        if (answer == kSourceEnded) {
            if (back_to_source) {
                back_to_source = false;
                continue;
            }
            break;
        }
        back_to_source = false;
        auto* line = new PlaceholderLine{};
        line->line = stacked_line_number();
        line->notes = length > 255 ? kNoteLongLine : 0;
        line->file_name = files.back().name;
        line->file_name_length = files.back().length;
        const char* opened = nullptr;
        std::uint32_t opened_length = 0;
        std::string name;
        if (include_name(buffer, name)) {
            line->flags = kIncludeStatement;
            line->insert = name;
            if (c.include_depth >= 16) {
                line->notes |= kNoteIncludeDepth;
            } else {
                switch (open_include_file(name.c_str(), &opened, &opened_length)) {
                    case kIncludeNotFound: line->notes |= kNoteIncludeNotFound; break;
                    case kIncludeRecursive: line->notes |= kNoteIncludeRecursive; break;
                    default: break;
                }
            }
        } else {
            const char* p = buffer;
            while (*p == ' ' || *p == '\t') ++p;
            if (!*p && !line->notes) {
                delete line;
                continue;
            }
        }
        *tail = line;
        tail = &line->next;
        if (opened) {
            enter_source_file(opened, opened_length);
            files.push_back({opened, static_cast<std::uint16_t>(opened_length)});
        }
    }
    close_work_area(c.areas[kScratchArea], 1);
    c.end_of_source = 1;
    if (c.whole_file) {
        UnitEntry** link = &c.unit_list;
        while (*link) link = &(*link)->next;
        *link = unit;
    } else {
        c.current_unit = unit;
    }
}

void fe1_run() {
    UnitEntry* unit = ctx().current_unit;
    if (!unit) return;
    static const struct {
        std::uint32_t note;
        std::uint16_t number;
        bool named;
    } kReports[] = {
        {kNoteLongLine, 1048, false},
        {kNoteIncludeNotFound, 1431, true},
        {kNoteIncludeRecursive, 1433, true},
        {kNoteIncludeDepth, 1434, false},
    };
    for (StatementRecord* s = unit->statements; s; s = s->next) {
        auto* line = static_cast<PlaceholderLine*>(s);
        for (const auto& r : kReports) {
            if (!(line->notes & r.note)) continue;
            DiagnosticRecord d{};
            d.number = r.number;
            d.line = line->line;
            d.file_name = line->file_name;
            d.file_name_length = line->file_name_length;
            if (r.named) {
                d.insert_count = 1;
                d.inserts[0] = line->insert.c_str();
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

void create_il_pools() {}
void select_il_address_size(int) {}
void select_managed_address_mode() {}
void run_backend_phases() {}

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

void fill_keyword_offsets() {}
int is_suppressed_message(int) { return 0; }

}  // namespace rzq::driver
