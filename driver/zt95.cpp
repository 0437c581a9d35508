#include "driver/zt95.h"

#include <cstdio>
#include <new>

#include "driver/response_file.h"
#include "driver/rundrv.h"
#include "driver/tools.h"
#include "driver/work_files.h"
#include "platform/platform.h"

namespace rzq::drv {

namespace {

constexpr const char* kCommand = "zt95";

constexpr const char* kUsage =
    "Usage: zt95 [options] files...\n"
    "Files by ending: .f .for (fixed form), .f90 .z90 (free form), .obj, .lib, .rc .res.\n"
    "Options (\"-\" or \"/\"; -no<word> turns off g, cpp and static):\n"
    "  -c             compile only; leave the objects\n"
    "  -o name        name the program, library or (with -c and one source) object\n"
    "  -g             debug information (dbgjoin joins it beside the program)\n"
    "  -O[0-4]        optimization: -O0 none; -O, -O1 to -O4 full\n"
    "  -std=f95       language level of every source (the default); -std=f77, -std=f66\n"
    "  -I dir, -M dir INCLUDE and module directory\n"
    "  -cpp           preprocess with cpp; -D name[=value], -U name\n"
    "  -fixed, -free  source form of every source\n"
    "  -S             compile to MASM text (beside the object) and assemble it\n"
    "  -static        link the static run-time libraries\n"
    "  -window        link the window-console set (a window application)\n"
    "  -sse2          link the SSE2 set (SSE2 math functions and MATMUL)\n"
    "  -dll, -lib     make a DLL or a static library\n"
    "  -split         compile in pieces\n"
    "  -openmp        compile OpenMP directives (!$OMP lines) and conditional lines\n"
    "  -Wc,a,b        pass a and b to the compiler; -Wl,a,b to the linker\n"
    "  -v             show the command lines of the tools\n"
    "  -net, -list, -dosx  managed mode, listings, DOS-extender binding (not available yet)\n"
    "  @file          read more arguments from file\n"
    "zt95.fig (current directory, then beside zt95) holds default options.\n";

void error_line(const std::string& text) { std::fprintf(stderr, "ERROR --  %s\n", text.c_str()); }
void warning_line(const std::string& text)
{
    std::fprintf(stderr, "WARNING -- %s\n", text.c_str());
}

int usage()
{
    std::fputs(kUsage, stdout);
    return kUsageShown;
}

// Quotes a word for the librarian's response-file reader.
std::string librarian_word(const std::string& w)
{
    if (w.find_first_of(" \t\"") == std::string::npos)
        return w;
    return quoted_word(w);
}

RunSettings settings(bool show)
{
    RunSettings s;
    s.command_name = kCommand;
    s.show = show;
    return s;
}

// One run of rundrv through an argument file, with the restart rule.
int run_rundrv(std::vector<std::string> args, bool show)
{
    std::string reason;
    auto program = find_suite_program("rundrv", reason);
    bool split = false;
    for (const auto& a : args)
        if (a == "-split")
            split = true;
    for (;;) {
        std::string error;
        auto file = write_argument_file(args, kCommand, error);
        if (!file) {
            error_line(error);
            return kDriverError;
        }
        int status = run_program(program, "rundrv", reason, {"@\"" + *file + "\""}, settings(show));
        remove_work_file(*file);
        if (status != kRestartStatus || split)
            return status;
        split = true;
        args.insert(args.begin(), "-split");
    }
}

int run_librarian(const DriverOptions& o)
{
    std::string error;
    auto file = write_argument_file(librarian_lines(o), kCommand, error);
    if (!file) {
        error_line(error);
        return kDriverError;
    }
    std::string reason;
    auto program = find_outside_program(kLibrarian, reason);
    int status = run_program(program, kLibrarian, reason, {"@" + *file}, settings(o.show));
    remove_work_file(*file);
    return status == 0 ? 0 : kLibrarianFailed;
}

// A rename, or across file systems a copy and a removal.
bool move_file(const std::string& from, const std::string& to)
{
    if (platform::rename_file(from, to))
        return true;
    auto bytes = platform::read_whole_file(from);
    if (!bytes || !platform::replace_file(to, bytes->data(), bytes->size()))
        return false;
    platform::remove_file(from);
    return true;
}

// A debug library's kept objects and side files go beside the library,
// where a later debug link looks for them.
bool move_kept_objects(const DriverOptions& o)
{
    std::string dir = platform::directory_part(library_name(o));
    if (dir.empty() || same_file(dir, "."))
        return true;
    for (const auto& s : o.sources) {
        std::string object = replace_extension(s, ".obj");
        for (const std::string& f : {object, replace_extension_in_place(object, ".dgq")}) {
            if (!platform::file_exists(f))
                continue;
            if (!move_file(f, platform::join_path(dir, f))) {
                error_line("The file " + shown_word(f) + " cannot be moved beside the library, into " +
                           shown_word(dir) + ".");
                return false;
            }
        }
    }
    return true;
}

int run_zt95(const std::vector<std::string>& command_line)
{
    std::vector<std::string> words;
    std::string error;
    if (!read_configuration(words, error)) {
        error_line(error);
        return kDriverError;
    }
    words.insert(words.end(), command_line.begin(), command_line.end());
    if (!expand_response_files(words, error)) {
        error_line(error);
        return kDriverError;
    }
    DriverOptions o;
    std::vector<OptionError> errors;
    parse_driver_options(words, true, o, errors);
    for (const OptionError& e : errors) {
        switch (e.kind) {
            case OptionError::kUnknownOption:
                error_line("The option " + shown_word(e.argument) + " is not known.");
                break;
            case OptionError::kMissingValue:
                error_line("The option " + shown_word(e.argument) + " needs a value.");
                break;
            case OptionError::kUnknownFileKind:
                error_line("The file " + shown_word(e.argument) +
                           " has an ending that names no kind of input (.f .for .f90 .z90 .obj "
                           ".lib .rc .res).");
                break;
            case OptionError::kBadValue:
                error_line("The option " + shown_word(e.argument) +
                           " names no language level (-std=f95, -std=f77 or -std=f66).");
                break;
        }
    }
    if (!errors.empty())
        return kDriverError;
    if (o.help)
        return usage();

    bool bad = false;
    auto check = [&](bool fault, const std::string& text) {
        if (fault) {
            error_line(text);
            bad = true;
        }
    };
    check(o.sources.empty() && o.objects.empty() && o.libraries.empty(),
          "No source, object or library file is named.");
    check(!o.output.empty() && o.split, "-o cannot be combined with -split.");
    check(o.dll && o.library, "-dll cannot be combined with -lib.");
    check(o.library && o.compile_only, "-lib cannot be combined with -c.");
    check(o.compile_only && !o.output.empty() && o.sources.size() > 1,
          "-c with -o names one object file, but more than one source is named.");
    switch (output_fault(o)) {
        case OutputFault::kNone: break;
        case OutputFault::kIsAnInput:
            check(true, "The output name " + shown_word(o.output) +
                         " is one of the input files; nothing is written.");
            break;
        case OutputFault::kIsASource:
            check(true, "The output name " + shown_word(o.output) +
                         " ends like a source file; nothing is written.");
            break;
        case OutputFault::kNamesAFolder:
            check(true, "The output name " + shown_word(o.output) +
                         " names a folder, not a file; nothing is written.");
            break;
        case OutputFault::kIsTheDebugFile:
            check(true, "The output name " + shown_word(o.output) +
                         " is the name of the debug file written beside it; nothing is written.");
            break;
        case OutputFault::kNotAnObject:
            check(true, "The object name " + shown_word(o.output) +
                         " does not end in .obj; nothing is written.");
            break;
    }
    if (auto clash = object_clash(o)) {
        if (clash->other_is_input)
            check(true, "The object " + shown_word(clash->other) +
                         " is one of the input files, and the source " + shown_word(clash->source) +
                         " compiles to it; nothing is compiled.");
        else
            check(true, "The sources " + shown_word(clash->source) + " and " + shown_word(clash->other) +
                         " both compile to the object " + shown_word(clash->object) +
                         "; nothing is compiled.");
    }
    if (auto clash = import_library_clash(o); clash && o.dll) {
        if (clash->is_image)
            check(true, "The DLL name " + shown_word(clash->image) +
                         " ends in .lib, the name of the import library the link writes beside it; "
                         "nothing is written.");
        else
            check(true, "The import library of the DLL " + shown_word(clash->image) +
                         " would be written over the input file " + shown_word(clash->library) +
                         "; nothing is written.");
    }
    // The librarian reads a device such as /dev/zero without end.
    if (o.library)
        for (const auto* files : {&o.objects, &o.libraries})
            for (const std::string& f : *files)
                check(is_device(f), "The library input " + shown_word(f) +
                                        " is a device or a pipe, not a file; nothing is written.");
    if (bad)
        return kDriverError;
    if (o.dos_extender)
        warning_line("The DOS-extender binder is not available yet; -dosx is ignored.");
    if (o.library)
        for (const std::string& r : o.resources)
            warning_line("The resource file " + shown_word(r) +
                         " cannot go into a library; it is ignored.");
    // FE0 reads the whole source file first.
    o.compiler_args.insert(o.compiler_args.begin(), "-Am");

    int status = 0;
    for (const auto& run : rundrv_runs(o)) {
        status = run_rundrv(run, o.show);
        if (status != 0)
            break;
    }
    if (status == 0 && o.library)
        status = run_librarian(o);
    bool made = status == 0;
    if (made && o.library && o.debug && !move_kept_objects(o))
        status = kDriverError;
    for (const std::string& f : intermediate_objects(o, made))
        remove_object(f);
    return status;
}

}  // namespace

bool read_configuration(std::vector<std::string>& words, std::string& error)
{
    std::string path = kConfigurationFile;
    if (!platform::file_exists(path)) {
        std::string dir = platform::executable_directory();
        path = platform::join_path(dir, kConfigurationFile);
        if (dir.empty() || !platform::file_exists(path))
            return true;
    }
    std::string text;
    if (!read_text_file(path, text)) {
        error = "The configuration file " + path + " cannot be read.";
        return false;
    }
    std::string why;
    if (!split_response_text(text, words, why)) {
        error = "In the configuration file " + path + ", " + why + ".";
        return false;
    }
    // An option at the file's end takes no value from the command line.
    DriverOptions defaults;
    std::vector<OptionError> errors;
    parse_driver_options(words, true, defaults, errors);
    for (const OptionError& e : errors) {
        if (e.kind == OptionError::kMissingValue) {
            error = "In the configuration file " + path + ", the option " + shown_word(e.argument) +
                    " needs a value.";
            return false;
        }
    }
    return true;
}

std::vector<std::vector<std::string>> rundrv_runs(const DriverOptions& o)
{
    if (o.compile_only || (o.output.empty() && !o.library))
        return {rundrv_arguments(o, true)};
    // A first run compiles, a second links (or the librarian takes the objects).
    std::vector<std::vector<std::string>> runs;
    if (!o.sources.empty()) {
        DriverOptions compile = o;
        compile.compile_only = true;
        compile.output.clear();
        compile.objects.clear();
        compile.libraries.clear();
        compile.resources.clear();
        runs.push_back(rundrv_arguments(compile, true));
    }
    if (!o.library) {
        DriverOptions link = o;
        if (!o.sources.empty()) {
            // The compile run has told of these.
            link.managed = false;
            link.listing = false;
        }
        link.sources.clear();
        link.objects.clear();
        for (const auto& s : o.sources)
            link.objects.push_back(replace_extension(s, ".obj"));
        link.objects.insert(link.objects.end(), o.objects.begin(), o.objects.end());
        runs.push_back(rundrv_arguments(link, true));
    }
    return runs;
}

std::vector<std::string> intermediate_objects(const DriverOptions& o, bool library_made)
{
    std::vector<std::string> objects;
    if (o.compile_only || (o.output.empty() && !o.library))
        return objects;   // rundrv's own run keeps or removes them
    // A debug link finds a library's debug side files beside its objects.
    if (o.library && o.debug && library_made)
        return objects;
    for (const auto& s : o.sources)
        objects.push_back(replace_extension(s, ".obj"));
    return objects;
}

std::string library_name(const DriverOptions& o)
{
    std::string first = !o.sources.empty() ? o.sources.front()
                        : !o.objects.empty() ? o.objects.front()
                                             : o.libraries.front();
    return o.output.empty() ? replace_extension(first, ".lib") : with_default_ending(o.output, ".lib");
}

std::vector<std::string> librarian_lines(const DriverOptions& o)
{
    std::vector<std::string> lines = {
        "-nologo", librarian_word("-out:" + platform::to_host_path(library_name(o)))};
    for (const auto& s : o.sources)
        lines.push_back(librarian_word(outside_file_argument(replace_extension(s, ".obj"))));
    for (const auto& f : o.objects)
        lines.push_back(librarian_word(outside_file_argument(f)));
    for (const auto& f : o.libraries)
        lines.push_back(librarian_word(outside_file_argument(f)));
    return lines;
}

int zt95_main(int argc, char** argv)
{
    int status;
    try {
        status = argc <= 1 ? usage() : run_zt95(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        error_line("Not enough memory.");
        status = kDriverError;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        error_line("The standard output cannot be written.");
        if (status == 0 || status == kUsageShown)
            status = kDriverError;
    }
    remove_work_files();
    return status;
}

}  // namespace rzq::drv
