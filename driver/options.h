// The option words of the drivers. zt95 reads them from its command line,
// zt95.fig and response files, and writes the ones rundrv acts on into
// rundrv's argument file, where rundrv reads them with the same table.
//
// An option begins with "-" or "/" ("/" only before a known word and
// without an attached value, so that an absolute path stays a file name). Switches marked negatable also have the
// form "-no<word>". A value is attached ("-Idir") or the next argument
// ("-I dir"); -O takes an optional attached digit; -Wc, and -Wl, take a
// comma list (in rundrv's argument file one item each).
#pragma once

#include <string>
#include <vector>

#include "driver/files.h"

namespace rzq::drv {

enum class OptionId {
    kCompileOnly,    // -c
    kOutput,         // -o name
    kDebug,          // -g
    kPreprocess,     // -cpp
    kMasm,           // -S: assembler text, then the assembler
    kFixed,          // -fixed
    kFree,           // -free
    kStatic,         // -static: the static run-time libraries
    kWindowSet,      // -window: the window-console set
    kSse2Set,        // -sse2: the SSE2 set
    kDll,            // -dll
    kLibrary,        // -lib: a static library (zt95 only)
    kSplit,          // -split
    kShow,           // -v: show the command lines
    kInclude,        // -I dir
    kModuleDir,      // -M dir
    kDefine,         // -D name[=value]
    kUndefine,       // -U name
    kOptimize,       // -O[n] (zt95 only)
    kLanguageLevel,  // -std=f95 (the default), -std=f77, -std=f66
    kCompilerArgs,   // -Wc,a,b
    kLinkerArgs,     // -Wl,a,b
    kManaged,        // -net
    kListing,        // -list
    kDosExtender,    // -dosx (zt95 only)
    kHelp,           // -help, -? (zt95 only)
    kOpenmp,         // -openmp: OpenMP directives are compiled (zt95 only)
};

// The run-time set a program or DLL links against.
enum class RuntimeSet { kConsole, kWindow, kSse2 };

struct DriverOptions {
    bool compile_only = false, debug = false, preprocess = false, masm = false;
    bool static_link = false, dll = false, library = false, split = false, show = false;
    bool managed = false, listing = false, dos_extender = false, help = false;
    FileKind form = FileKind::kUnknown;     // kFixedSource/kFreeSource: forced form
    RuntimeSet runtime_set = RuntimeSet::kConsole;  // the last -window or -sse2
    char language_level = '9';              // the compiler's -X level: '9', '7' or '6'
    std::string output;
    std::vector<std::string> include_dirs, module_dirs;
    // The preprocessor's -Dname[=value] and -Uname words, in command-line order.
    std::vector<std::string> macros;
    std::vector<std::string> compiler_args, linker_args;
    // Input files by kind, each in command-line order.
    std::vector<std::string> sources, objects, libraries, resources;
};

struct OptionError {
    enum Kind { kUnknownOption, kMissingValue, kUnknownFileKind, kBadValue } kind;
    std::string argument;
};

// Reads args into options. An unknown option, an option without its value
// or with a value it does not take, and a file whose ending names no input
// kind go to errors, and the argument is skipped. for_zt95 admits the
// zt95-only words.
void parse_driver_options(const std::vector<std::string>& args, bool for_zt95,
                          DriverOptions& options, std::vector<OptionError>& errors);

// The compiler's optimization option for the level of zt95's -O ("" for
// -O alone): the compiler has no optimization (-O0) and full (-O3), and
// every level above 0 is full.
std::string compiler_optimization(const std::string& level);

// What is wrong with the output name (-o) of these options: it is one of
// the input files (unless -c, the objects of the sources among them, and
// the files a later step reads, removes or moves: their MASM text under -S
// and debug side files, those of the objects named under -g, the objects
// and side files of a debug library beside it), it has a source file's
// ending, with -c
// it names an object without the .obj ending the compiler writes, or it is
// the debug file that dbgjoin writes beside the image.
enum class OutputFault { kNone, kIsAnInput, kIsASource, kNotAnObject, kNamesAFolder,
                         kIsTheDebugFile };
OutputFault output_fault(const DriverOptions& options);

// The debug file dbgjoin writes for an image: an image ending in .exe (a
// DLL's in .dll) gets .ydg in its place; another name loses everything
// from its first dot (a DLL's from its last) and gets .ydg.
std::string debug_file_name(const std::string& image, bool dll);

// The words for rundrv's argument file that give it these options; without
// the input files when inputs is false.
std::vector<std::string> rundrv_arguments(const DriverOptions& options, bool inputs);

}  // namespace rzq::drv
