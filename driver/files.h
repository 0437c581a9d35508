// Kinds of the files the drivers are given, told by their endings.
#pragma once

#include <string>
#include <string_view>

namespace rzq::drv {

enum class FileKind { kUnknown, kFixedSource, kFreeSource, kObject, kLibrary, kResourceScript,
                      kResource };

// Endings compared without regard to case: .f .for fixed form; .f90 .z90
// free form; .obj; .lib; .rc; .res.
FileKind classify_file(std::string_view name);
bool is_source(FileKind kind);
// A source the drivers compile, or a name with another Fortran source
// ending (.f95 .f03 .f08 .ftn .fpp): a name no output may take.
bool has_source_ending(std::string_view name);

// The name without its directory and last extension, with the new
// extension ("t.f90", ".obj" -> "t.obj"); the file lands in the current
// directory.
std::string replace_extension(std::string_view name, std::string_view extension);

// The name with its last extension replaced, in its own directory
// ("out/x.obj", ".asm" -> "out/x.asm").
std::string replace_extension_in_place(std::string_view name, std::string_view extension);

// An output name without an ending gets the given one, as the Microsoft
// linker and librarian name their outputs ("out/prog", ".exe" -> "out/prog.exe").
std::string with_default_ending(const std::string& name, std::string_view ending);

// Removes an object the drivers made and the compiler's debug side file
// beside it ("x.obj" and "x.dgq"), where they are.
void remove_object(const std::string& object);

// A file name as a tool's argument: a relative name that begins with "-"
// gets "./" before it, so that no tool reads it as an option.
std::string file_argument(const std::string& name);

// A file name for an outside tool (the preprocessor, assembler, linker,
// librarian): as file_argument, with each backslash, a separator to the
// drivers but part of a name to those tools, written as "/".
std::string outside_file_argument(const std::string& name);

// Whether the two names lead to the same file (the same path, or the same
// existing file through links and "..").
bool same_file(const std::string& a, const std::string& b);

// Whether the name leads to a device or a pipe (neither a plain file nor a
// directory): a tool reading it as an input may never reach its end.
bool is_device(const std::string& name);

}  // namespace rzq::drv
