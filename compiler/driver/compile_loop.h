// The compiler's main program and the compile loop over the program units of
// one source file (or, in list mode, of a list of source files).
#pragma once

#include "driver/base/option_block.h"

namespace rzq::driver {

struct UnitEntry;

// A source file of list mode.
struct ListModeFile {
    ListModeFile* next;
    const char* name;
    FileFormSettings settings;
    UnitEntry* units;               // the unit list FE0 built for it
};

[[noreturn]] void compiler_main(int argc, char** argv);

// Sets what the services ask of the frame and the phases: the diagnostic
// hooks and the phases' -z word handlers.
void install_frame_hooks();

void set_tool_directories(const char* program_path);
void scan_nosignal_option(int argc, char** argv);
void install_signal_handlers();
void fatal_signal_handler(int signal);
void print_internal_error_notice();
void compile_source_file();
void compile_file_list();
void delete_failed_module_files();
void create_module_directory();

// The text message 0009 prints for a host signal.
const char* signal_name(int signal);

// Set by the back-end phase driver when flushing the code output fails.
extern bool output_write_failed;

}  // namespace rzq::driver
