// Opening the object output of the hand-built test objects (the tools and
// the object tests).
#pragma once

#include <cstdio>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"

namespace rzq::back::tool {

// The IL pools, 32-bit addresses and the compile unit of a tool's units,
// with the constant tables built; the back-end environment to fill in.
inline il::BackendEnvironment& start_tool_units(il::Cud& cud, const char* phase_name) {
    il::create_il_pools();
    il::set_address_size(0);
    cud = il::Cud{};
    cud.kind = il::kind::kCud;
    il::BackendEnvironment& env = il::backend_env();
    env.compile_unit = &cud;
    if (phase_name) env.phase_name = phase_name;
    il::rebuild_constant_tables();
    return env;
}

// Opens `path` as the object file and starts object-mode code output;
// null (after a message) when the file cannot be opened.
inline std::FILE* begin_object_output(const char* path, const char* program, const char* source) {
    std::FILE* out = std::fopen(path, "w+b");
    if (!out) {
        std::perror(path);
        return nullptr;
    }
    ObjFileSetup setup;
    setup.stream = out;
    setup.file_name = path;
    setup.program_name = program;
    setup.source_name = source;
    obj_begin_file(setup);
    set_code_output_streams(nullptr, out);
    set_code_output_names(program, path);
    select_output_kind('O');
    return out;
}

}  // namespace rzq::back::tool
