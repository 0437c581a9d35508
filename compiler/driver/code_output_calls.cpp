// The frame's code-output services: each hands over to the back end's own.
#include <cstdio>

#include "back/code_output.h"
#include "back/data_emitter.h"
#include "driver/backend_driver.h"

namespace rzq::driver {

// ---- back end and code output --------------------------------------------------

void select_output_kind(char letter) { back::select_output_kind(letter); }

void emit_global_data() { back::emit_global_data(); }
void finish_code_output() { back::finish_code_output(); }
void end_file_code_output() { back::clear_record_linker_names(); }
void set_debug_stream(std::FILE*) {}
void dwf_finish_file(int) {}

}  // namespace rzq::driver
