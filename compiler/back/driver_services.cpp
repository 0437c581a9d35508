// The compile driver's code-output services that the object writer provides.
#include <cstdio>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "driver/backend_services.h"
#include "driver/base/context.h"

namespace rzq::driver {

namespace {
bool object_begun = false;
}  // namespace

void set_code_output_streams(std::FILE* output, std::FILE* object) {
    back::set_code_output_streams(output, object);
    const CompilerContext& c = ctx();
    back::set_code_output_names(c.command_name ? c.command_name : "rzq_comp",
                                c.output_kind == 'O' ? c.object_name : c.output_name);
    object_begun = false;
}

// Once per file, by the first unit that reaches the back end (an earlier
// unit may have stopped after the front end).
void obj_begin_file() {
    const CompilerContext& c = ctx();
    if (object_begun || !c.object_stream) return;
    back::ObjFileSetup setup;
    setup.stream = c.object_stream;
    setup.file_name = c.object_name;
    setup.program_name = c.command_name ? c.command_name : "rzq_comp";
    setup.source_name = c.source_name ? c.source_name : "";
    if (c.version_number) setup.version = c.version_number;
    setup.debug_information = c.current_options && c.current_options->debug_info_level != 0;
    back::obj_begin_file(setup);
    object_begun = true;
}

void obj_write_file() {
    if (!object_begun) obj_begin_file();
    if (!object_begun) return;
    back::obj_write_file();
    object_begun = false;
}

}  // namespace rzq::driver
