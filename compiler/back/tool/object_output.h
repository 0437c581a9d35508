// Opening the object output of the hand-built test objects.
#pragma once

#include <cstdio>

#include "back/code_output.h"
#include "back/coff_writer.h"

namespace rzq::back::tool {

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
