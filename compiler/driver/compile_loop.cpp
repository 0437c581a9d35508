#include "driver/compile_loop.h"

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "back/code_output.h"
#include "back/data_emitter.h"
#include "back/dwarf_side_file.h"
#include "back/storage_layout.h"
#include "driver/backend_driver.h"
#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/frontend_phases.h"
#include "driver/base/listing.h"
#include "driver/base/option_block.h"
#include "driver/base/option_lines.h"
#include "driver/base/unit_entry.h"
#include "driver/base/source_input.h"
#include "front/const/records.h"
#include "platform/platform.h"

namespace rzq::driver {

bool output_write_failed = false;

namespace {

const char* output_error_name = nullptr;

constexpr int kCaughtSignals[] = {SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGTERM, SIGABRT};

extern "C" void on_fatal_signal(int signal) { fatal_signal_handler(signal); }

[[noreturn]] void missing_name(const char* what) {
    errno = ENOENT;
    report_file_error(what);
}

std::FILE* open_stream(const char* name, const char* mode) {
    const std::string path = platform::to_host_path(name);
    // A directory opens for reading on this host but cannot be read.
    if (mode[0] == 'r' && platform::directory_exists(path)) {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(path.c_str(), mode);
}

// The source name is held in one page record of the line chain; a longer
// name is refused as too long for a file name.
constexpr std::size_t kSourceNameLimit = kPageLimit - 16 - sizeof(scan::LineRecord);

std::FILE* open_source(const char* name) {
    if (std::strlen(name) > kSourceNameLimit) {
        errno = ENAMETOOLONG;
        report_file_error(name);
    }
    std::FILE* s = open_stream(name, "r");
    if (!s) report_file_error(name);
    return s;
}

bool per_unit_debug() {
    const OptionBlock* o = ctx().current_options;
    return o && o->debug_info_level != 0;
}

bool cross_unit_mode() {
    const OptionBlock* o = ctx().current_options;
    return kKeptGroupsRestored && o && o->inline_switch == 1 && o->inline_external == 1;
}

void print_total_time() {
    CompilerContext& c = ctx();
    if (!c.timing) return;
    std::printf("  total time:\t%f\n", clock_seconds(c.unit_time));
    c.unit_time = 0;
}

void check_output_written() {
    if (output_write_failed) report_file_error(output_error_name);
}

void open_debug_side_file() {
    CompilerContext& c = ctx();
    if (!per_unit_debug() || !c.debug_name) return;
    c.debug_stream = open_stream(c.debug_name, "w+");
    if (!c.debug_stream) report_file_error(c.debug_name);
}

// Flushes the code output; a failed write stops the run: a full device as a
// file error, any other failure as the code output's write error (status 2).
void flush_code_output() {
    CompilerContext& c = ctx();
    if (output_write_failed) return;
    std::FILE* s = c.output_kind == 'O' ? c.object_stream : c.output_stream;
    if (!s || std::fflush(s) == 0) return;
    if (errno == ENOSPC) report_file_error(output_error_name);
    const int error = errno;
    std::fprintf(stderr, "%s: %s: %s\n", c.command_name ? c.command_name : "rzq_comp",
                 output_error_name, std::strerror(error));
    platform::exit_process(2);
}

bool unit_list_has_module() {
    for (UnitEntry* u = ctx().unit_list; u; u = u->next)
        if (u->kind == kModuleUnit) return true;
    return false;
}

void compile_whole_file() {
    CompilerContext& c = ctx();
    run_frontend_phase(kFe0Phase);
    open_debug_side_file();
    if (c.module_directory) create_module_directory();
    UnitEntry* at = c.unit_list;
    while (at) {
        c.out_of_order = 0;
        if (c.compile_order != 1) reset_file_option_state();
        UnitEntry* chosen = at;
        if (!at->compiled && at->order != c.compile_order) {
            c.out_of_order = 1;
            chosen = nullptr;
            for (UnitEntry* u = c.unit_list; u; u = u->next)
                if (!u->compiled && u->order == c.compile_order) {
                    chosen = u;
                    break;
                }
            if (!chosen) {
                std::memcpy(c.phase_name, "CFC ", 5);
                report_fatal_error(101, 0);
            }
        }
        c.current_unit = chosen;
        *c.current_options = chosen->options;
        if (c.timing == 1) c.timing = 2;
        if (!chosen->compiled) {
            compile_program_unit();
            check_output_written();
            chosen->compiled = 1;
        } else if ((!chosen->options.inline_switch && !chosen->options.inline_external) ||
                   chosen->level >= kLevelSerious) {
            if (c.information_name) write_proc_record();
            run_frontend_phase(kListPhase);
            c.unit_level = chosen->level;
            if (c.highest_level < c.unit_level) c.highest_level = c.unit_level;
        }
        print_total_time();
        if (chosen == at) at = at->next;
    }
}

void compile_unit_by_unit() {
    CompilerContext& c = ctx();
    open_debug_side_file();
    UnitEntry* last = nullptr;
    while (!c.end_of_source) {
        if (c.timing == 1) c.timing = 3;
        if (c.compile_order != 1) reset_file_option_state();
        restore_option_block();
        c.current_unit = nullptr;
        run_frontend_phase(kFe0Phase);
        UnitEntry* unit = c.current_unit;
        if (!unit) break;
        if (!last) {
            c.unit_list = unit;
            if (per_unit_debug()) unit->debug_begin = 1;
        } else {
            last->next = unit;
        }
        last = unit;
        compile_program_unit();
        check_output_written();
        if (unit->kind == kModuleUnit) unit->compiled = 1;
        print_total_time();
    }
}

}  // namespace

const char* signal_name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGSEGV: return "SIGSEGV";
        case SIGTERM: return "SIGTERM";
        default: return "SIG????";
    }
}

void print_internal_error_notice() {
    std::printf(
        "\nInternal compiler error.\nPlease forward the code to:\n"
        "    Tessuro Fortran Technical Support\n"
        "    Tessuro Software, 4-10 Harbour Street, Tessuro\n"
        "    E-mail: fortran-support@tessuro.example\n");
}

void set_tool_directories(const char* program_path) {
    (void)program_path;   // on this host the directory comes from the system
    CompilerContext& c = ctx();
    std::string dir = platform::executable_directory();
    if (dir.empty()) {
        print_numbered_message("0006", nullptr, nullptr);
        return;
    }
    if (!platform::is_separator(dir.back())) dir += '/';
    c.executable_directory = permanent_string(dir.c_str());
    c.message_directory = permanent_string((dir + "..\\msg").c_str());
    c.include_directory = permanent_string((dir + "..\\include").c_str());
    if (!platform::file_status(c.message_directory)) print_numbered_message("0006", nullptr, nullptr);
}

void scan_nosignal_option(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "-znosignal") == 0) ctx().no_signal = 1;
}

void install_signal_handlers() {
    if (ctx().no_signal) return;
    for (int s : kCaughtSignals) {
        struct sigaction ignore {}, previous {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (sigaction(s, &ignore, &previous) != 0) continue;
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = on_fatal_signal;
        sigemptyset(&handler.sa_mask);
        // A second fault inside the handler ends the process.
        handler.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(s, &handler, nullptr);
    }
}

void fatal_signal_handler(int signal) {
    CompilerContext& c = ctx();
    if (signal != SIGINT) {
        c.unit_level = kLevelFatal;
        if (c.current_unit) c.current_unit->level = kLevelFatal;
    }
    delete_failed_module_files();
    if (signal != SIGINT) {
        print_numbered_message("0009", signal_name(signal), nullptr);
        print_internal_error_notice();
        if (c.current_options && c.current_options->trace_switch) print_phase_banner();
    }
    std::fflush(nullptr);
    std::_Exit(signal);
}

void delete_failed_module_files() {
    for (UnitEntry* u = ctx().unit_list; u; u = u->next) {
        if (u->kind != kModuleUnit || !u->module_file_name) continue;
        if (u->temporary_module_file || (!u->read_from_file && u->level >= kLevelSerious))
            platform::remove_file(u->module_file_name);
    }
}

void create_module_directory() {
    CompilerContext& c = ctx();
    if (!c.module_directory || !unit_list_has_module()) return;
    std::string dir = c.module_directory;
    std::size_t pos = 0;
    while (pos < dir.size() && platform::is_separator(dir[pos])) ++pos;
    bool created = false;
    while (pos <= dir.size()) {
        std::size_t cut = pos;
        while (cut < dir.size() && !platform::is_separator(dir[cut])) ++cut;
        std::string prefix = dir.substr(0, cut);
        if (!prefix.empty() && prefix.back() != ':' && !platform::is_separator(prefix.back())) {
            auto status = platform::file_status(prefix);
            if (!status) {
                if (!platform::make_directory(prefix))
                    report_file_error(permanent_string(prefix.c_str()));
                created = true;
            } else if (!status->is_directory) {
                errno = ENOTDIR;
                report_file_error(permanent_string(prefix.c_str()));
            }
        }
        pos = cut + 1;
    }
    if (created) print_numbered_message("0015", c.module_directory, nullptr);
}

void compile_source_file() {
    CompilerContext& c = ctx();
    open_work_area(c.areas[kFileArea], 0, 4, kPageArea);
    init_option_template();
    fill_keyword_offsets();
    build_file_option_block(nullptr);
    register_source_file();
    c.compile_order = 1;
    c.pass = 1;
    reset_file_option_state();
    back::alo_start_file();
    select_il_address_size(c.current_options->address_mode);
    mpa_work_area = &mpa_static_work_area;
    set_code_output_streams(c.output_stream, c.object_stream);
    back::select_output_kind(c.output_kind);
    output_error_name = c.output_kind == 'O' ? c.object_name : c.output_name;
    if (!output_error_name) output_error_name = "standard output";

    if (c.whole_file)
        compile_whole_file();
    else
        compile_unit_by_unit();

    if (cross_unit_mode()) {
        c.compile_order = 1;
        c.pass = 2;
        for (UnitEntry* u = c.unit_list; u; u = u->next) {
            if (u->read_from_file || u->level != 0) continue;
            c.current_unit = u;
            compile_saved_unit();
            check_output_written();
        }
    }

    if (c.highest_level <= kLevelWarning) {
        std::memcpy(c.phase_name, "OBE ", 5);
        errno = 0;
        back::emit_global_data();
        if (per_unit_debug()) {
            back::dwarf::dwf_finish_file();
            if (c.debug_name && c.debug_stream) {
                std::FILE* s = c.debug_stream;
                c.debug_stream = nullptr;
                if (std::fclose(s) != 0) report_file_error(c.debug_name);
            }
        }
        back::finish_code_output();
        if (c.output_kind == 'O') obj_write_file();
        if (errno == ENOSPC) report_file_error(output_error_name);
    } else if (c.output_kind == 'O' && c.object_stream) {
        // No object for a file with errors: what later units wrote is dropped.
        std::error_code ec;
        if (std::fflush(c.object_stream) != 0) report_file_error(output_error_name);
        std::filesystem::resize_file(c.object_name, 0, ec);
        if (ec) {
            errno = ec.value();
            report_file_error(output_error_name);
        }
    }
    flush_code_output();
    back::clear_record_linker_names();
    delete_failed_module_files();
}

void compile_file_list() {
    CompilerContext& c = ctx();
    open_work_area(c.areas[kFileArea], 0, 4, kPageArea);
    init_option_template();
    fill_keyword_offsets();
    c.compile_order = 1;
    c.pass = 1;
    reset_file_option_state();
    select_managed_address_mode();
    mpa_work_area = &mpa_static_work_area;
    set_code_output_streams(c.output_stream, nullptr);
    check_managed_references();
    output_error_name = c.output_name ? c.output_name : "standard output";
    for (ListModeFile* f = c.list_files; f; f = f->next) {
        c.list_file_current = f;
        c.source_name = f->name;
        c.source_stream = open_source(f->name);
        reset_include_stack(f->name, true);
        c.current_unit = nullptr;
        c.unit_list = nullptr;
        c.end_of_source = 0;
        std::memset(c.per_file_counters, 0, sizeof c.per_file_counters);
        build_file_option_block(&f->settings);
        register_source_file();
        run_frontend_phase(kFe0Phase);
        renew_scratch_area();
        f->units = c.unit_list;
        std::FILE* s = c.source_stream;
        c.source_stream = nullptr;
        if (s && std::fclose(s) != 0) report_file_error(f->name);
    }
    if (c.list_files) c.unit_list = c.list_files->units;
    if (c.current_options && c.current_options->trace_switch) print_phase_banner();
    compile_program_unit();
    check_output_written();
    print_total_time();
    flush_code_output();
}

void compiler_main(int argc, char** argv) {
    static CompilerContext context;
    static WorkArea areas[kWorkAreaCount];
    create_context(&context, areas, 16, "qcx");
    install_frame_hooks();
    CompilerContext& c = ctx();
    mode_t mask = ::umask(0);
    ::umask(mask);
    c.file_creation_mask = static_cast<std::uint32_t>(mask);
    scan_nosignal_option(argc, argv);
    install_signal_handlers();
    // A write to a closed pipe fails and is reported like any other write.
    std::signal(SIGPIPE, SIG_IGN);
    set_tool_directories(argc > 0 ? argv[0] : "");
    std::setlocale(LC_ALL, "");
    // Timing lines and literal conversion keep the C number format.
    std::setlocale(LC_NUMERIC, "C");
    parse_command_line(argc, argv);
    create_il_pools();
    if (c.version_text) std::printf("%s\n", c.version_text);
    output_write_failed = false;

    if (c.output_kind == 'O') {
        if (!c.object_name) missing_name("Object file");
        c.object_stream = open_stream(c.object_name, "w+");
        if (!c.object_stream) report_file_error(c.object_name);
    } else if (c.output_name) {
        c.output_stream = open_stream(c.output_name, "w+");
        if (!c.output_stream) report_file_error(c.output_name);
    } else {
        c.output_stream = stdout;
    }

    if (c.list_mode) {
        compile_file_list();
    } else {
        if (!c.source_name) missing_name("Source file");
        if (c.compiling_file) std::fprintf(message_stream(), "\nCompiling file %s.\n", c.source_name);
        c.source_stream = open_source(c.source_name);
        reset_include_stack(c.source_name, false);
        compile_source_file();
        std::FILE* s = c.source_stream;
        c.source_stream = nullptr;
        if (s && std::fclose(s) != 0) report_file_error(c.source_name);
    }

    if (!output_write_failed) {
        if (c.output_name && c.output_stream && c.output_stream != stdout) {
            std::FILE* s = c.output_stream;
            c.output_stream = nullptr;
            if (std::fclose(s) != 0) report_file_error(c.output_name);
        }
        if (c.object_name && c.object_stream) {
            std::FILE* s = c.object_stream;
            c.object_stream = nullptr;
            if (std::fclose(s) != 0) report_file_error(c.object_name);
        }
    }
    if (c.information_stream) write_information_end();
    // The summary goes to the message stream, so the listing closes after it.
    print_summary();
    if (c.listing_name && c.message_stream && c.message_stream != stdout) {
        std::FILE* s = c.message_stream;
        c.message_stream = stdout;
        if (std::fclose(s) != 0) report_file_error(c.listing_name);
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: standard output: %s\n", c.command_name, std::strerror(errno));
        platform::exit_process(1);
    }
    end_run(c.highest_level <= kLevelWarning ? 0 : 1);
}

}  // namespace rzq::driver
