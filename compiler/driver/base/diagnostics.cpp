#include "driver/base/diagnostics.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "driver/base/catalogues.h"
#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/listing.h"
#include "driver/base/unit_entry.h"
#include "platform/platform.h"

namespace rzq::driver {

DiagnosticHooks diagnostic_hooks{};

namespace {

char g_last_letter = 0;

void finish_message_groups(UnitEntry* unit) {
    if (diagnostic_hooks.finish_message_groups) diagnostic_hooks.finish_message_groups(unit);
}
// Without the frame's LIST phase the unit's messages are printed as it
// prints them.
void list_unit() {
    if (diagnostic_hooks.list_unit)
        diagnostic_hooks.list_unit();
    else if (!ctx().out_of_order)
        print_unit_messages();
}
void print_phase_banner() {
    if (diagnostic_hooks.print_phase_banner) diagnostic_hooks.print_phase_banner();
}
void print_internal_error_notice() {
    if (diagnostic_hooks.print_internal_error_notice) diagnostic_hooks.print_internal_error_notice();
}
void delete_failed_module_files() {
    if (diagnostic_hooks.delete_failed_module_files) diagnostic_hooks.delete_failed_module_files();
}

const char* command_name() {
    const char* n = ctx().command_name;
    return n ? n : "qcx";
}

// Formats a catalogue text: "%s" takes the next argument, "%%" is a percent
// sign; any other character is copied.
std::string format_text(const char* format, const char* const* args, int count) {
    std::string out;
    int next = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            const char* a = next < count ? args[next] : nullptr;
            ++next;
            if (a) out += a;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The printable part of a catalogue text (from its third character).
const char* printable(const char* text) {
    if (!text[0]) return text;
    if (!text[1]) return text + 1;
    return text + 2;
}

void four_digits(char* out, int number) {
    std::snprintf(out, 5, "%04u", static_cast<unsigned>(number) % 10000u);
}

const OptionBlock* options() { return ctx().current_options; }

bool managed() {
    const OptionBlock* o = options();
    return o && o->managed_target;
}

bool identifiers_on() {
    const OptionBlock* o = options();
    return !o || o->message_identifiers;
}

UnitEntry* message_unit() {
    CompilerContext& c = ctx();
    if (c.current_unit) return c.current_unit;
    UnitEntry* u = c.unit_list;
    while (u && u->next) u = u->next;
    return u;
}

bool same_inserts(const QueuedMessage& m, const DiagnosticRecord& r) {
    if (m.insert_count != r.insert_count) return false;
    for (int i = 0; i < r.insert_count && i < 3; ++i) {
        const char* a = m.inserts[i] ? m.inserts[i] : "";
        const char* b = r.inserts[i] ? r.inserts[i] : "";
        if (std::strcmp(a, b) != 0) return false;
    }
    return true;
}

bool same_file(const QueuedMessage& m, const char* name, std::uint16_t length) {
    return name && m.file_name && m.file_name_length == length &&
           std::memcmp(m.file_name, name, length) == 0;
}

const char* category_word(char letter) {
    switch (letter) {
        case 'i': return "information";
        case 'w': return "warning";
        default: return "error";
    }
}

std::string expand(const QueuedMessage& m) {
    std::string out;
    for (const char* p = printable(m.text); *p; ++p) {
        if (p[0] == '@' && p[1] >= '1' && p[1] <= '3' && p[2] == '@') {
            int i = p[1] - '1';
            if (i >= m.insert_count || !m.inserts[i]) break;
            out += m.inserts[i];
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

std::FILE* message_stream() {
    std::FILE* s = ctx().message_stream;
    return s ? s : stdout;
}

char last_message_letter() { return g_last_letter; }

void end_run(int status) {
    std::fflush(nullptr);
    platform::exit_process(status);
}

void build_message_identifier(char* out, int number, char letter, bool identifiers,
                              bool managed_target) {
    char digits[5];
    four_digits(digits, number);
    if (managed_target)
        std::snprintf(out, 16, "QCX%s", digits);
    else if (identifiers)
        std::snprintf(out, 16, "%.3s%si-%c ", ctx().message_prefix, digits,
                      static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    else
        std::snprintf(out, 16, "%s-%c:", digits,
                      static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

void print_numbered_message(const char* number, const char* insert1, const char* insert2) {
    CompilerContext& c = ctx();
    bool quiet = c.no_message_noise || std::strncmp(command_name(), "qob", 3) == 0;
    if (quiet) {
        for (const char* n : {"0001", "0002", "0007", "0029", "0035"})
            if (std::strncmp(number, n, 4) == 0) return;
    }
    std::FILE* out = std::strncmp(number, "0115", 4) == 0 ? message_stream() : stdout;
    const char* text = lookup_message_text(number);
    const char* format = printable(text);
    bool with_command = std::strncmp(format, "%s: ", 4) == 0;
    const char* args[3];
    int n = 0;
    if (insert1 && insert2 && std::strncmp(number, "0002", 4) == 0 &&
        std::strncmp(text, "w %s: wa", 8) == 0) {
        args[n++] = command_name();
        args[n++] = insert2;
        args[n++] = insert1;
    } else {
        if (with_command) args[n++] = command_name();
        if (insert1) {
            args[n++] = insert1;
            if (insert2) args[n++] = insert2;
        }
    }
    std::string line = format_text(format, args, n);
    std::fprintf(out, "%s\n", line.c_str());
    if (text[0] == 'u') {
        if (c.information_stream) write_information_end();
        end_run(1);
    }
}

bool describe_subprogram(const void* record, SubprogramDescription& out) {
    return diagnostic_hooks.describe_subprogram && diagnostic_hooks.describe_subprogram(record, out);
}

int queue_unit_message(const DiagnosticRecord& record) {
    CompilerContext& c = ctx();
    UnitEntry* unit = message_unit();
    if (!unit) report_fatal_error(101, 999);   // nothing to queue the message on
    if (unit->silent && c.unit_level >= kLevelSerious) return 0;
    // The names a refused USE left out make the unit's messages after it.
    if (unit->use_refused_line && record.line > unit->use_refused_line) return 0;

    WorkArea* area = c.areas[kMessageArea];
    if (!work_area_is_open(area)) open_work_area(area, 0, 4, kPageArea);
    const OptionBlock* block = options();

    // The record's file as an entry of the source-file list.
    const char* file_name = nullptr;
    std::uint16_t file_length = 0, file_index = 0;
    if (record.file_name) {
        std::uint16_t index = 1;
        for (SourceFileEntry* e = c.source_files; e; e = e->next, ++index) {
            if (e->name_length == record.file_name_length &&
                std::memcmp(e->name, record.file_name, record.file_name_length) == 0) {
                file_name = e->name;
                file_length = e->name_length;
                file_index = index;
                break;
            }
        }
    }

    // The group of the subprogram.
    const void* subprogram = c.diagnostic_context;
    MessageGroup* group = nullptr;
    if (block && block->managed_target)
        group = unit->message_groups;
    else
        for (MessageGroup* g = unit->message_groups; g; g = g->next)
            if (g->subprogram == subprogram) {
                group = g;
                break;
            }

    // Where the message goes: a new group, a new file, or into a file.
    QueuedMessage* file_head = nullptr;      // the file's first message
    QueuedMessage** file_link = nullptr;     // the link that points at file_head
    QueuedMessage* before = nullptr;         // insert in front of this one
    QueuedMessage* after = nullptr;          // or behind this one
    if (group) {
        file_link = &group->first;
        for (QueuedMessage* f = group->first; f; f = f->next_file) {
            if (same_file(*f, file_name, file_length)) {
                file_head = f;
                break;
            }
            file_link = &f->next_file;
        }
        if (file_head) {
            // A file's messages are in line and column order, and mostly come
            // in that order: the search starts at the file's last message
            // (its head's prev).
            auto later = [&](const QueuedMessage* m) {
                return m->line > record.line || (m->line == record.line && m->column > record.column);
            };
            QueuedMessage* m = file_head->prev;
            while (later(m)) {
                before = m;
                if (m == file_head) break;
                m = m->prev;
            }
            if (!later(m)) {
                after = m;
                for (QueuedMessage* d = m; d->line == record.line && d->column == record.column;
                     d = d->prev) {
                    if (d->number == record.number && same_inserts(*d, record)) {
                        g_last_letter = d->text[0];
                        return 0;
                    }
                    if (d == file_head) break;
                }
            }
        }
    }

    // Creating the message.
    char digits[5];
    four_digits(digits, record.number);
    const char* text = lookup_message_text(digits);
    char letter = text[0];
    if (letter == 's' && c.unit_level < kLevelSerious) c.unit_level = kLevelSerious;
    if (letter == 'w' && c.unit_level < kLevelWarning) c.unit_level = kLevelWarning;
    bool limit_reached = false;
    if (letter == 's' && block && block->error_limit) {
        std::uint32_t& serious = c.per_file_counters[0];
        ++serious;
        if (serious >= block->error_limit) limit_reached = true;
    }
    if (c.highest_level < c.unit_level) c.highest_level = c.unit_level;
    g_last_letter = letter;
    char level_option = block ? block->message_level : 'I';
    bool dropped = unit->silent ||
                   (letter == 'i' && (level_option == 'W' || level_option == 'S')) ||
                   (letter == 'w' && level_option == 'S') ||
                   ((letter == 'i' || letter == 'w') && is_suppressed_message(record.number));
    if (!dropped) {
        auto* m = new (work_area_alloc_aligned(area, sizeof(QueuedMessage))) QueuedMessage{};
        m->prev = m;   // a file's first message: the file's last one
        m->number = record.number;
        m->insert_count = record.insert_count > 3 ? 3 : record.insert_count;
        m->line = record.line;
        m->position2 = record.statement_number;
        m->file_name = file_name;
        m->text = text;
        m->file_name_length = file_length;
        m->file_index = file_index;
        m->column = record.column;
        for (int i = 0; i < m->insert_count; ++i) {
            const char* s = record.inserts[i] ? record.inserts[i] : "";
            std::uint32_t n = static_cast<std::uint32_t>(std::strlen(s)) + 1;
            auto* copy = static_cast<char*>(work_area_alloc(area, align4(n)));
            std::memcpy(copy, s, n);
            m->inserts[i] = copy;
        }
        if (!group) {
            group = new (work_area_alloc_aligned(area, sizeof(MessageGroup))) MessageGroup{};
            group->subprogram = subprogram;
            group->kind = kNoSubprogram;
            SubprogramDescription d{};
            if (subprogram && describe_subprogram(subprogram, d)) group->first_line = d.first_line;
            group->first = m;
            if (!subprogram || !unit->message_groups) {
                group->next = unit->message_groups;
                unit->message_groups = group;
            } else {
                MessageGroup** link = &unit->message_groups;
                MessageGroup** place = link;
                for (MessageGroup* g = unit->message_groups; g; g = g->next) {
                    link = &g->next;
                    if (!g->subprogram || g->first_line <= group->first_line) place = link;
                }
                group->next = *place;
                *place = group;
            }
        } else if (!file_head) {
            if (file_name) {
                QueuedMessage** link = &group->first;
                while (*link) link = &(*link)->next_file;
                *link = m;
            } else {
                m->next_file = group->first;
                group->first = m;
            }
        } else if (before == file_head) {
            m->next_file = file_head->next_file;
            file_head->next_file = nullptr;
            m->next = file_head;
            m->prev = file_head->prev;
            file_head->prev = m;
            *file_link = m;
        } else {
            QueuedMessage* prev = before ? before->prev : after;
            m->prev = prev;
            m->next = before;
            prev->next = m;
            if (before) before->prev = m;
            else file_head->prev = m;
        }
        ++unit->message_count;
    }
    if (c.direct_messages) direct_message(record, g_last_letter);
    if (limit_reached) stop_at_error_limit();
    return 0;
}

void direct_message(const DiagnosticRecord& r, char letter) {
    const char* ins[3];
    for (int i = 0; i < 3; ++i) ins[i] = (i < r.insert_count && r.inserts[i]) ? r.inserts[i] : "";
    std::fprintf(message_stream(),
                 "direct-message: %04d%c \"%.*s\": %08d-%-d-%03d: \"%s\" \"%s\" \"%s\"\n",
                 r.number, letter, r.file_name ? static_cast<int>(r.file_name_length) : 0,
                 r.file_name ? r.file_name : "", r.line, r.statement_number, r.column, ins[0],
                 ins[1], ins[2]);
}

void expand_message_inserts(char* buffer, std::size_t size, const QueuedMessage& message) {
    if (!size) return;
    std::string s = expand(message);
    std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
}

void print_unit_messages() {
    CompilerContext& c = ctx();
    bool managed_target = managed();
    UnitEntry* unit = c.current_unit;
    if (managed_target) {
        unit = c.unit_list;
        while (unit && unit->next) unit = unit->next;
    }
    if (!unit || (!managed_target && unit->message_count == 0)) return;
    std::FILE* out = message_stream();
    bool ids = identifiers_on();
    MessageRecordHeader header{12, 0};
    bool unit_header_counted = false;
    for (MessageGroup* g = unit->message_groups; g; g = g->next) {
        const char* name = g->name ? g->name : "";
        std::uint32_t name_length = static_cast<std::uint32_t>(std::strlen(name));
        if (g->kind == kNoSubprogram) {
            header.length += 8;
            ++header.entries;
        } else {
            if (!unit_header_counted && !c.fatal_header_printed) {
                header.length += 8 + align4(unit->name_length);
                ++header.entries;
                unit_header_counted = true;
            }
            switch (g->kind) {
                case 0: case 3: case 4: case 8: case 9:
                    header.length += 8 + align4(name_length);
                    ++header.entries;
                    break;
                default: break;
            }
        }
        if (!managed_target) {
            switch (g->kind) {
                case 0: std::fprintf(out, " Interface body name(%s)\n", name); break;
                case 3: case 4: std::fprintf(out, " Internal subprogram name(%s)\n", name); break;
                case 8: case 9: std::fprintf(out, " Module subprogram name(%s)\n", name); break;
                case kNoSubprogram: std::fprintf(out, "Fortran error message:\n"); break;
                default: break;
            }
        }
        for (QueuedMessage* f = g->first; f; f = f->next_file) {
            for (QueuedMessage* m = f; m; m = m->next) {
                char letter = m->text[0];
                char id[16];
                build_message_identifier(id, m->number, letter, ids, managed_target);
                if (letter == 'i')
                    ++c.information_count;
                else if (letter == 'w')
                    ++c.warning_count;
                else
                    ++c.error_count;
                std::string text = expand(*m);
                int flen = static_cast<int>(m->file_name_length);
                if (m->line >= 0 && m->file_name && m->column) {
                    if (managed_target)
                        std::fprintf(out, "%.*s(%d,%d): %s %s: %s\n", flen, m->file_name, m->line,
                                     m->column, category_word(letter), id, text.c_str());
                    else
                        std::fprintf(out, "  %s \"%.*s\", line %d, column %d: %s\n", id, flen,
                                     m->file_name, m->line, m->column, text.c_str());
                } else if (m->line >= 0 && m->file_name) {
                    if (managed_target)
                        std::fprintf(out, "%.*s(%d): %s %s: %s\n", flen, m->file_name, m->line,
                                     category_word(letter), id, text.c_str());
                    else
                        std::fprintf(out, "  %s \"%.*s\", line %d: %s\n", id, flen, m->file_name,
                                     m->line, text.c_str());
                } else {
                    if (managed_target)
                        std::fprintf(out, "%s %s: %s\n", category_word(letter), id, text.c_str());
                    else
                        std::fprintf(out, "  %s %s\n", id, text.c_str());
                }
                c.last_printed_line = m->line;
                c.last_printed_file = m->file_name;
                std::uint32_t size = 22;
                for (int i = 0; i < m->insert_count; ++i)
                    size += static_cast<std::uint32_t>(std::strlen(m->inserts[i])) + 2;
                m->entry_size = align4(size);
                header.length += m->entry_size;
                ++header.entries;
            }
        }
    }
    if (c.information_name) write_msgi_record(header);
}

void print_summary() {
    CompilerContext& c = ctx();
    if (c.split_mode && !c.split_last) return;
    const char* name = (c.split_mode || c.preprocessed_source) && c.line_directive_name
                           ? c.line_directive_name
                           : c.source_name;
    if (!name) name = "";
    auto word = [](int n, const char* one, const char* many) { return n == 1 ? one : many; };
    const OptionBlock* o = options();
    char level = o ? o->message_level : 'I';
    std::FILE* out = message_stream();
    int e = c.error_count, w = c.warning_count, i = c.information_count;
    switch (level) {
        case 'I':
            std::fprintf(out, "Encountered %d %s, %d %s, %d %s in file %s.\n", e,
                         word(e, "error", "errors"), w, word(w, "warning", "warnings"), i,
                         word(i, "information", "informations"), name);
            break;
        case 'W':
            std::fprintf(out, "Encountered %d %s, %d %s in file %s.\n", e,
                         word(e, "error", "errors"), w, word(w, "warning", "warnings"), name);
            break;
        case 'S':
            std::fprintf(out, "Encountered %d %s in file %s.\n", e, word(e, "error", "errors"),
                         name);
            break;
        default: break;
    }
}

void report_file_error(const char* name) {
    int error = errno;
    std::printf("%s: %s: %s\n", command_name(), name ? name : "", std::strerror(error));
    end_run(1);
}

void report_fatal_error(int code, long detail) {
    CompilerContext& c = ctx();
    std::FILE* out = message_stream();
    if (!c.fatal_header_printed && !c.list_mode) {
        c.unit_level = kLevelFatal;
        if (c.current_unit) c.current_unit->level = kLevelFatal;
        std::fprintf(out, "Fortran diagnostic messages: program name(%s)\n",
                     c.current_unit && c.current_unit->name ? c.current_unit->name : "");
        c.fatal_header_printed = 1;
    }
    char id[16];
    build_message_identifier(id, code, 'u', identifiers_on(), c.list_mode);
    auto print_line = [&](const std::string& text, bool newline) {
        if (c.list_mode)
            std::fprintf(out, newline ? "%s %s: %s\n" : "%s %s: %s", "fatal error", id,
                         text.c_str());
        else
            std::fprintf(out, newline ? "  %s %s\n" : "  %s %s", id, text.c_str());
    };
    if (code == 101) {
        char phase[5];
        std::memcpy(phase, c.phase_name, 5);
        phase[4] = '\0';
        if (phase[3] == ' ') phase[3] = '\0';
        if (phase[2] == ' ') phase[2] = '\0';
        char first = c.phase_name[0];
        char detail_text[32];
        std::snprintf(detail_text, sizeof detail_text,
                      (first == 'F' || first == 'L' || first == 'U') ? "%ld" : "%lx", detail);
        const char* args[2] = {detail_text, phase};
        if (std::strncmp(c.phase_name, "LIST", 4) == 0) {
            const OptionBlock* o = options();
            const char* format;
            if (is_japanese_locale())
                format = "コンパイラに誤りがあって, 翻訳処理の続行が不可能なため異常終了しました. "
                         "詳細コード＝%s, 動作中区名＝%s.\n";
            else if (o && o->long_message_texts)
                format = "Compilation cannot continue due to internal compiler error, abnormal "
                         "end occurred. Detailed code=%s, current substep name=%s.\n";
            else
                format = "Internal compiler error. Detailed code=%s, current substep name=%s.\n";
            print_line(format_text(format, args, 2), false);
        } else {
            print_line(format_text(printable(lookup_message_text("0101")), args, 2), true);
        }
        print_internal_error_notice();
        if (c.current_options && c.current_options->trace_switch) print_phase_banner();
    } else {
        char digits[5];
        four_digits(digits, code);
        print_line(printable(lookup_message_text(digits)), true);
        if (c.current_unit) {
            finish_message_groups(c.current_unit);
            list_unit();
        }
    }
    if (c.information_stream) write_information_end();
    delete_failed_module_files();
    end_run(1);
}

void report_fatal_unit_error(int number, const SourcePosition* symbol, const void* object) {
    CompilerContext& c = ctx();
    DiagnosticRecord r{};
    r.number = static_cast<std::uint16_t>(number);
    if (symbol) {
        r.line = symbol->line;
        r.statement_number = symbol->position2;
        r.file_name = symbol->file_name;
        r.file_name_length = symbol->file_name_length;
    }
    c.diagnostic_context = const_cast<void*>(object);
    queue_unit_message(r);
    if (c.current_unit) {
        finish_message_groups(c.current_unit);
        c.unit_level = kLevelFatal;
        c.current_unit->level = kLevelFatal;
        if (c.highest_level < kLevelFatal) c.highest_level = kLevelFatal;
    }
    list_unit();
    if (c.information_stream) write_information_end();
    delete_failed_module_files();
    print_summary();
    end_run(number == 8694 ? 8694 : 1);
}

void stop_at_error_limit() {
    CompilerContext& c = ctx();
    if (c.current_unit) finish_message_groups(c.current_unit);
    list_unit();
    std::FILE* out = message_stream();
    bool managed_target = managed();
    char id[16];
    build_message_identifier(id, 102, 'u', identifiers_on(), managed_target);
    const char* text = printable(lookup_message_text("0102"));
    const char* file = c.last_printed_file;
    if (file && managed_target)
        std::fprintf(out, "%s(%d): %s %s: %s\n", file, c.last_printed_line, "error", id, text);
    else if (file)
        std::fprintf(out, "  %s \"%s\", line %d: %s\n", id, file, c.last_printed_line, text);
    else if (managed_target)
        std::fprintf(out, "%s %s: %s\n", "error", id, text);
    else
        std::fprintf(out, "  %s %s\n", id, text);
    ++c.error_count;
    if (c.information_stream) write_information_end();
    delete_failed_module_files();
    print_summary();
    end_run(1);
}

}  // namespace rzq::driver
