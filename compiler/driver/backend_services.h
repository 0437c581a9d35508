// Services of the back end that the compiler frame calls: the optimizer's
// work area, the intermediate language's address size and pools, the
// back-end phase driver, and the code output (assembler text or object file)
// with the debug-information writer. The pools, the address size and the
// phase driver are in backend_driver.cpp; the rest are placeholders
// (placeholders.cpp) until the back end is built.
#pragma once

#include <cstdio>

namespace rzq::driver {

// The optimizer work area: one static instance; the compile loop points the
// current pointer at it before the first unit of a file.
struct MpaWorkArea {
    unsigned char state[256];
};
extern MpaWorkArea mpa_static_work_area;
extern MpaWorkArea* mpa_work_area;

// Intermediate language.
void create_il_pools();
void select_il_address_size(int address_mode);   // 0: 32-bit addressing
void select_managed_address_mode();

// Runs the back-end phases for the current unit (after FE3).
void run_backend_phases();

// Code output.
void set_code_output_streams(std::FILE* output, std::FILE* object);
void select_output_kind(char letter);             // 'A' text, 'O' object
void emit_global_data();
void finish_code_output();
// Forgets the placements and names the back end recorded for this file's records.
void end_file_code_output();
void obj_begin_file();
void obj_write_file();
// Debug information.
void set_debug_stream(std::FILE* stream);
void dwf_finish_file(int mode);

}  // namespace rzq::driver
