#include "driver/rundrv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>

#include "driver/masm_subset.h"
#include "driver/messages.h"
#include "driver/module_order.h"
#include "driver/response_file.h"
#include "driver/tools.h"
#include "driver/work_files.h"
#include "platform/platform.h"

namespace rzq::drv {

namespace {

// The libraries of each run-time set, the I/O library first.
struct SetLibraries {
    RuntimeSet set;
    const char* libraries[3];
};
constexpr SetLibraries kSets[] = {
    {RuntimeSet::kConsole, {"qbruni.lib", "qbrung.lib", "qbrunf.lib"}},
    {RuntimeSet::kWindow, {"qbrunvi.lib", "qbrunvg.lib", "qbrunvf.lib"}},
    {RuntimeSet::kSse2, {"qbruni.lib", "qbrungsse2.lib", "qbrunfsse2.lib"}},
};
// The start-up of a console program linked against DLLs; a static I/O
// library of the console and SSE2 sets holds its own.
constexpr const char* kStartupObject = "rzv_xrt0.lib";
// The window-console application and its resources, for every window
// program.
constexpr const char* kWindowStartup[] = {"rzv_wapp.lib", "rzv_wapp.res"};
constexpr const char* kStaticDirectory = "static";

const SetLibraries& set_libraries(RuntimeSet set)
{
    for (const SetLibraries& s : kSets)
        if (s.set == set)
            return s;
    return kSets[0];
}

std::string command_name_of(const char* argv0)
{
    std::string name = argv0 ? platform::file_part(argv0) : "";
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name.empty() ? "rundrv" : name;
}

// "@name" or "@"name"": the name of an argument file.
std::string argument_file_name(const std::string& word)
{
    std::string name = word.substr(1);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

}  // namespace

std::vector<std::string> compiler_arguments(const DriverOptions& o, const std::string& command_name,
                                            std::size_t index, bool free_form, bool preprocessed,
                                            const std::string& input, const std::string& object)
{
    std::vector<std::string> a = {std::string("-X") + o.language_level};
    if (free_form)
        a.push_back("-Free");
    if (index > 0)
        a.push_back("-nnomsg");
    if (!o.masm)
        a.push_back("-nobjout");
    a.push_back("-ncmdname=" + command_name);
    if (preprocessed)
        a.push_back("-ncppfile");
    a.push_back("-NZelto");
    // A window program: $PRAGMA STDCALL (WinMain) names its entry point.
    if (o.runtime_set == RuntimeSet::kWindow && !o.dll)
        a.push_back("-Nwindow");
    if (o.split)
        a.push_back("-nsplt");
    if (o.debug)
        a.push_back("-g");
    for (const auto& d : o.include_dirs) a.push_back("-I" + d);
    for (const auto& d : o.module_dirs) a.push_back("-M" + d);
    a.insert(a.end(), o.compiler_args.begin(), o.compiler_args.end());
    a.push_back(file_argument(input));
    a.push_back(file_argument(object));
    return a;
}

std::vector<std::string> runtime_link_files(const DriverOptions& o, const std::string& library_dir)
{
    std::vector<std::string> files;
    std::string dir = o.static_link ? platform::join_path(library_dir, kStaticDirectory)
                                    : library_dir;
    if (!o.dll) {
        if (o.runtime_set == RuntimeSet::kWindow) {
            for (const char* f : kWindowStartup)
                files.push_back(platform::join_path(library_dir, f));
        } else if (!o.static_link) {
            files.push_back(platform::join_path(library_dir, kStartupObject));
        }
    }
    for (const char* lib : set_libraries(o.runtime_set).libraries)
        files.push_back(platform::join_path(dir, lib));
    return files;
}

std::vector<std::string> linker_arguments(const DriverOptions& o,
                                          const std::vector<std::string>& objects,
                                          const std::string& image,
                                          const std::vector<std::string>& runtime_files)
{
    bool window = o.runtime_set == RuntimeSet::kWindow && !o.dll;
    std::vector<std::string> a = {"-nologo", "-machine:x86",
                                  window ? "-subsystem:windows" : "-subsystem:console",
                                  "-nodefaultlib"};
    // The start-up's handler stands on the thread's exception list, not in a
    // SafeSEH table.
    a.push_back("-safeseh:no");
    // A COFF symbol table in the image: the run time's traceback names the
    // routines of an error from it.
    a.push_back("-debug:symtab");
    if (o.dll) {
        a.push_back("-dll");
        a.push_back("-noentry");
    } else {
        a.push_back("-entry:main");
    }
    a.push_back("-out:" + platform::to_host_path(image));
    for (const auto& f : objects) a.push_back(outside_file_argument(f));
    for (const auto& f : o.libraries) a.push_back(outside_file_argument(f));
    a.insert(a.end(), runtime_files.begin(), runtime_files.end());
    a.insert(a.end(), o.linker_args.begin(), o.linker_args.end());
    return a;
}

std::string object_name(const DriverOptions& o, const std::string& source)
{
    if (o.compile_only && !o.output.empty() && o.sources.size() == 1)
        return o.output;
    return replace_extension(source, ".obj");
}

std::string image_name(const DriverOptions& o)
{
    const char* ending = o.dll ? ".dll" : ".exe";
    if (!o.output.empty())
        return with_default_ending(o.output, ending);
    std::string first = !o.sources.empty() ? o.sources.front()
                        : !o.objects.empty() ? o.objects.front()
                                             : o.libraries.front();
    return replace_extension(first, ending);
}

std::optional<ObjectClash> object_clash(const DriverOptions& o)
{
    for (std::size_t i = 0; i < o.sources.size(); ++i) {
        std::string object = object_name(o, o.sources[i]);
        for (std::size_t j = 0; j < i; ++j)
            if (!same_file(o.sources[i], o.sources[j]) &&
                same_file(object, object_name(o, o.sources[j])))
                return ObjectClash{o.sources[j], o.sources[i], object, false};
        for (const std::string& f : o.objects)
            if (same_file(object, f))
                return ObjectClash{o.sources[i], f, object, true};
    }
    return std::nullopt;
}

std::optional<ImportLibraryClash> import_library_clash(const DriverOptions& o)
{
    if (o.compile_only || o.library || (o.sources.empty() && o.objects.empty() && o.libraries.empty()))
        return std::nullopt;
    // An import library named through -Wl is the user's choice.
    for (const std::string& a : o.linker_args) {
        std::string word = a.substr(0, 8);
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "-implib:" || word == "/implib:")
            return std::nullopt;
    }
    std::string image = image_name(o);
    std::string library = replace_extension_in_place(image, ".lib");
    if (same_file(library, image))
        return ImportLibraryClash{library, image, true};
    for (const auto* files : {&o.sources, &o.objects, &o.libraries, &o.resources})
        for (const std::string& f : *files)
            if (same_file(f, library))
                return ImportLibraryClash{f, image, false};
    return std::nullopt;
}

std::string runtime_library_directory()
{
    std::string top = platform::directory_part(platform::executable_directory());
    for (const char* rel : {"lib", "win32/lib"}) {
        std::string dir = platform::join_path(top, rel);
        if (platform::file_exists(platform::join_path(dir, kSets[0].libraries[0])))
            return dir;
    }
    return platform::join_path(top, "lib");
}

namespace {

class Rundrv {
public:
    explicit Rundrv(std::string command) : command_(std::move(command)) {}

    int run(const std::vector<std::string>& words);

private:
    void raise(int status) { status_ = std::max(status_, status); }
    void not_available(const std::string& what)
    {
        if (told_.insert(what).second)
            print_rundrv_message(command_, kNotAvailableYet, {what});
    }
    bool read_words(const std::vector<std::string>& words, std::vector<std::string>& out);
    // The sources in module order, through deporder (which reads their
    // preprocessed texts under -cpp); after a failure the order given, with
    // a warning.
    std::vector<std::string> module_ordered_sources();
    // Under -cpp, the preprocessed text of each source (a work file), made
    // before the sources are ordered; a source cpp refused has none.
    void preprocess_sources();
    int compile(std::size_t index, const std::string& source, std::vector<std::string>& objects);
    int assemble(const std::string& assembler_text, const std::string& object);
    int show_masm_messages(const std::string& assembler_text, int status);
    // The object of each compiled resource file (work files), after objects.
    int convert_resources(std::vector<std::string>& objects);
    int link(const std::vector<std::string>& objects);

    std::string command_;
    DriverOptions o_;
    RunSettings settings_;
    int status_ = 0;
    std::set<std::string> told_;
    std::map<std::string, std::string> preprocessed_;
};

bool Rundrv::read_words(const std::vector<std::string>& words, std::vector<std::string>& out)
{
    for (const std::string& w : words) {
        if (w.size() < 2 || w[0] != '@') {
            out.push_back(w);
            continue;
        }
        std::string name = argument_file_name(w);
        if (!read_argument_file(name, out)) {
            print_rundrv_message(command_, kArgumentFileUnreadable, {name});
            return false;
        }
    }
    return true;
}

std::vector<std::string> Rundrv::module_ordered_sources()
{
    auto warn = [&](const std::string& why) {
        print_rundrv_message(command_, kNoModuleOrder, {why});
    };
    // A source that cannot be found (or is a folder) is the compiler's to
    // report, after the others, which are ordered without it.
    // Under -cpp deporder reads the preprocessed texts, named back after.
    std::vector<std::string> found, missing, texts;
    std::map<std::string, std::string> source_of;
    for (const std::string& s : o_.sources) {
        std::string text = s;
        if (o_.preprocess) {
            auto p = preprocessed_.find(s);
            if (p == preprocessed_.end()) {
                missing.push_back(s);
                continue;
            }
            text = p->second;
        }
        if (!platform::file_exists(text) || platform::directory_exists(text)) {
            missing.push_back(s);
            continue;
        }
        found.push_back(s);
        texts.push_back(text);
        source_of[text] = s;
    }
    if (found.size() < 2) {
        found.insert(found.end(), missing.begin(), missing.end());
        return found;
    }
    std::vector<std::string> order = texts;
    auto list = write_module_order_list(texts);
    auto result = create_work_file(tool_program(ToolKind::kModuleOrderTool), ".lst");
    if (!list || !result) {
        warn("no temporary file can be made in " + platform::temp_directory());
    } else {
        int st = run_tool(ToolKind::kModuleOrderTool,
                          module_order_arguments(module_order_compiler_words(o_), *list, *result),
                          settings_);
        if (st != 0) {
            warn("deporder ended with status " + std::to_string(st));
        } else if (!read_module_order(*result, order)) {
            warn("the order deporder wrote cannot be read");
        } else {
            std::vector<std::string> taken = order, given = texts;
            std::sort(taken.begin(), taken.end());
            std::sort(given.begin(), given.end());
            if (taken != given) {
                warn("the order deporder wrote does not name the sources given");
                order = texts;
            }
        }
    }
    if (list)
        remove_work_file(*list);
    if (result)
        remove_work_file(*result);
    for (std::string& name : order)
        name = source_of[name];
    order.insert(order.end(), missing.begin(), missing.end());
    return order;
}

void Rundrv::preprocess_sources()
{
    for (const std::string& source : o_.sources) {
        if (preprocessed_.count(source))
            continue;
        // cpp reads a device such as /dev/zero without end.
        if (is_device(source)) {
            print_rundrv_message(command_, kSourceNotAFile, {shown_word(source)});
            raise(1);
            continue;
        }
        FileKind form = o_.form != FileKind::kUnknown ? o_.form : classify_file(source);
        auto out = create_work_file("rundrv", form == FileKind::kFreeSource ? ".f90" : ".for");
        if (!out) {
            print_rundrv_message(command_, kNoWorkFile, {platform::temp_directory()});
            raise(1);
            continue;
        }
        // Line markers kept: messages and debug lines name the source file and its lines.
        std::vector<std::string> args = {"-traditional-cpp", "-ffreestanding"};
        args.insert(args.end(), o_.macros.begin(), o_.macros.end());
        for (const auto& d : o_.include_dirs) args.push_back("-I" + platform::to_host_path(d));
        args.push_back(outside_file_argument(source));
        args.push_back("-o");
        args.push_back(*out);
        int st = run_tool(ToolKind::kPreprocessor, args, settings_);
        if (st != 0) {
            remove_work_file(*out);
            raise(st);
            continue;
        }
        preprocessed_[source] = *out;
    }
}

int Rundrv::compile(std::size_t index, const std::string& source, std::vector<std::string>& objects)
{
    FileKind form = o_.form != FileKind::kUnknown ? o_.form : classify_file(source);
    bool free_form = form == FileKind::kFreeSource;
    std::string input = source;
    std::string object = object_name(o_, source);
    if (o_.preprocess) {
        auto text = preprocessed_.find(source);
        if (text == preprocessed_.end()) {
            // cpp has told why.
            remove_object(object);
            return 0;
        }
        input = text->second;
    }
    RunSettings compile_settings = settings_;
    std::string assembler_text;
    if (o_.masm) {
        // The compiler writes its assembler text on standard output, into
        // a file beside the object.
        assembler_text = replace_extension_in_place(object, ".asm");
        compile_settings.stdout_path = assembler_text;
    }
    // An interrupted compile leaves no partial object.
    begin_output(object);
    int st = run_tool(ToolKind::kCompiler,
                      compiler_arguments(o_, command_, index, free_form, o_.preprocess, input,
                                         object),
                      compile_settings);
    if (o_.masm)
        st = st == 0 ? assemble(assembler_text, object) : show_masm_messages(assembler_text, st);
    end_output();
    if (st != 0) {
        // No object (an empty or partial one would be taken by a later link).
        remove_object(object);
        if (o_.masm)
            platform::remove_file(assembler_text);
        return st;
    }
    objects.push_back(object);
    return st;
}

// The compiler's text, rewritten into llvm-ml-19's subset in a work file,
// becomes the object; the compiler's messages in it go to standard output.
namespace {

// Only a plain file: a device in its place (the compiler's standard output
// sent to /dev/full) would be read without end.
bool is_plain_file(const std::string& path)
{
    auto status = platform::file_status(path);
    return status && status->is_regular;
}

std::optional<MasmRewrite> read_masm_text(const std::string& command, const std::string& path)
{
    auto bytes = is_plain_file(path) ? platform::read_whole_file(path) : std::nullopt;
    if (!bytes) {
        print_rundrv_message(command, kMasmUnreadable, {path});
        return std::nullopt;
    }
    MasmRewrite r = rewrite_masm_text(std::string(bytes->begin(), bytes->end()));
    for (const std::string& m : r.messages)
        std::printf("%s\n", m.c_str());
    std::fflush(stdout);
    return r;
}

}  // namespace

// After a failed compile: the messages in the compiler's text, with its
// status.
int Rundrv::show_masm_messages(const std::string& assembler_text, int status)
{
    // No text when the compiler could not be started or write it (that was told).
    if (is_plain_file(assembler_text))
        read_masm_text(command_, assembler_text);
    return status;
}

int Rundrv::assemble(const std::string& assembler_text, const std::string& object)
{
    auto text = read_masm_text(command_, assembler_text);
    if (!text)
        return 1;
    // Messages that cannot be shown leave no object, as when the compiler
    // cannot write its own (the loss is told at the end).
    if (std::ferror(stdout))
        return 1;
    const MasmRewrite& r = *text;
    if (r.refused_line != 0) {
        print_rundrv_message(command_, kMasmRefused,
                             {std::to_string(r.refused_line), assembler_text, r.refused});
        return 1;
    }
    auto work = create_work_file("rundrv", ".asm");
    if (!work || !platform::replace_file(*work, r.text.data(), r.text.size())) {
        if (work)
            remove_work_file(*work);
        print_rundrv_message(command_, kNoWorkFile, {platform::temp_directory()});
        return 1;
    }
    int st = run_tool(ToolKind::kAssembler,
                      {"-m32", "/c", "/Fo" + platform::to_host_path(object), *work}, settings_);
    remove_work_file(*work);
    if (st != 0 || r.commons.empty())
        return st;
    // The COMMON blocks, undefined externals, become communal symbols.
    std::string why = "the object cannot be read";
    auto bytes = platform::read_whole_file(object);
    if (bytes && set_common_sizes(*bytes, r.commons, why)) {
        if (platform::replace_file(object, bytes->data(), bytes->size()))
            return 0;
        why = "the object cannot be written";
    }
    print_rundrv_message(command_, kMasmCommons, {object, why});
    return 1;
}

int Rundrv::convert_resources(std::vector<std::string>& objects)
{
    for (const std::string& r : o_.resources) {
        if (classify_file(r) != FileKind::kResource)
            continue;
        auto object = create_work_file("rundrv", ".obj");
        if (!object) {
            print_rundrv_message(command_, kNoWorkFile, {platform::temp_directory()});
            return 1;
        }
        int st = run_tool(ToolKind::kResourceConverter, {file_argument(r), *object}, settings_);
        if (st != 0)
            return st;
        objects.push_back(*object);
    }
    return 0;
}

int Rundrv::link(const std::vector<std::string>& given)
{
    // The linker reads a device such as /dev/zero without end.
    for (const std::vector<std::string>* files :
         std::initializer_list<const std::vector<std::string>*>{&given, &o_.libraries}) {
        for (const std::string& f : *files) {
            if (is_device(f)) {
                print_rundrv_message(command_, kLinkInputNotAFile, {f});
                return 1;
            }
        }
    }
    std::vector<std::string> objects = given;
    if (int st = convert_resources(objects); st != 0)
        return st;
    std::string dir = runtime_library_directory();
    std::vector<std::string> runtime = runtime_link_files(o_, dir);
    for (const std::string& f : runtime) {
        if (!platform::file_exists(f)) {
            print_rundrv_message(command_, kLibraryMissing, {f});
            return 1;
        }
    }
    std::vector<std::string> args = linker_arguments(o_, objects, image_name(o_), runtime);
    // A program's import library (written for its exports) whose name is
    // taken goes to a work file, and is left out with a warning.
    std::optional<std::string> spare;
    auto clash = import_library_clash(o_);
    if (clash) {
        spare = create_work_file("rundrv", ".lib");
        if (!spare) {
            print_rundrv_message(command_, kNoWorkFile, {platform::temp_directory()});
            return 1;
        }
        args.push_back("-implib:" + *spare);
    }
    int st = run_tool(ToolKind::kLinker, args, settings_);
    if (spare) {
        auto bytes = platform::read_whole_file(*spare);
        if (st == 0 && bytes && !bytes->empty())
            print_rundrv_message(command_, kImportLibraryDropped,
                                 {shown_word(clash->image), shown_word(clash->library)});
        remove_work_file(*spare);
    }
    // MASM text carries no debug information: there are no side files to join.
    if (st == 0 && o_.debug && !o_.masm) {
        std::vector<std::string> join = {"/TLINK2"};
        join.insert(join.end(), args.begin(), args.end());
        st = run_tool(ToolKind::kDebugMerger, join, settings_);
    }
    return st;
}

int Rundrv::run(const std::vector<std::string>& command_line)
{
    std::vector<std::string> words;
    if (const char* env = std::getenv("VUDO90Z")) {
        std::string why;
        std::vector<std::string> env_words;
        if (split_response_text(env, env_words, why))
            words = std::move(env_words);
        else
            print_rundrv_message(command_, kEnvironmentUnreadable, {why});
    }
    words.insert(words.end(), command_line.begin(), command_line.end());
    std::vector<std::string> args;
    if (!read_words(words, args))
        return 1;

    std::vector<OptionError> errors;
    parse_driver_options(args, false, o_, errors);
    for (const OptionError& e : errors) {
        switch (e.kind) {
            case OptionError::kUnknownOption:
                print_rundrv_message(command_, kUnknownOption, {shown_word(e.argument)});
                break;
            case OptionError::kMissingValue:
                print_rundrv_message(command_, kMissingValue, {shown_word(e.argument)});
                raise(1);
                break;
            case OptionError::kUnknownFileKind:
                print_rundrv_message(command_, kUnknownFileKind, {shown_word(e.argument)});
                raise(1);
                break;
            case OptionError::kBadValue:
                print_rundrv_message(command_, kBadValue, {shown_word(e.argument)});
                raise(1);
                break;
        }
    }
    if (status_ != 0)
        return status_;
    settings_.command_name = command_;
    settings_.show = o_.show;

    if (o_.managed)
        not_available("The managed mode (-net)");
    if (o_.listing)
        not_available("The listing (-list)");
    if (o_.debug && o_.masm && !o_.sources.empty())
        not_available("Debug information for MASM text (-g with -S)");
    for (const std::string& r : o_.resources)
        if (classify_file(r) == FileKind::kResourceScript)
            not_available("Compiling resource scripts (.rc)");
    if (o_.sources.empty() && o_.objects.empty() && o_.libraries.empty()) {
        print_rundrv_message(command_, kNoInputFiles);
        return 1;
    }
    if (o_.compile_only)
        for (const auto* files : {&o_.objects, &o_.libraries, &o_.resources})
            for (const std::string& f : *files)
                print_rundrv_message(command_, kNotLinked, {shown_word(f)});
    if (o_.compile_only && !o_.output.empty() && o_.sources.size() > 1) {
        print_rundrv_message(command_, kOneObjectName, {std::to_string(o_.sources.size())});
        return 1;
    }

    if (OutputFault fault = output_fault(o_); fault != OutputFault::kNone) {
        int number = fault == OutputFault::kIsAnInput        ? kOutputIsAnInput
                     : fault == OutputFault::kIsASource      ? kOutputIsASource
                     : fault == OutputFault::kNamesAFolder   ? kOutputIsAFolder
                     : fault == OutputFault::kIsTheDebugFile ? kOutputIsTheDebugFile
                                                             : kObjectNameEnding;
        print_rundrv_message(command_, number, {shown_word(o_.output)});
        return 1;
    }

    if (auto clash = object_clash(o_)) {
        if (clash->other_is_input)
            print_rundrv_message(command_, kObjectIsAnInput,
                                 {shown_word(clash->other), shown_word(clash->source)});
        else
            print_rundrv_message(command_, kSourcesShareAnObject,
                                 {shown_word(clash->source), shown_word(clash->other),
                                  shown_word(clash->object)});
        return 1;
    }

    if (auto clash = import_library_clash(o_); clash && o_.dll) {
        if (clash->is_image)
            print_rundrv_message(command_, kDllIsItsImportLibrary, {shown_word(clash->image)});
        else
            print_rundrv_message(command_, kImportLibraryIsAnInput,
                                 {shown_word(clash->image), shown_word(clash->library)});
        return 1;
    }

    // More than one source: compiled in module order (the image keeps the
    // name of the first source given).
    if (o_.preprocess)
        preprocess_sources();
    std::vector<std::string> sources =
        o_.sources.size() > 1 ? module_ordered_sources() : o_.sources;
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < sources.size(); ++i)
        raise(compile(i, sources[i], objects));
    for (const auto& [source, text] : preprocessed_)
        remove_work_file(text);
    preprocessed_.clear();
    if (o_.compile_only)
        return status_;
    std::vector<std::string> compiled = objects;
    objects.insert(objects.end(), o_.objects.begin(), o_.objects.end());
    if (status_ == 0)
        raise(link(objects));
    // The objects of the sources were only the link's input.
    for (const std::string& f : compiled)
        remove_object(f);
    return status_;
}

}  // namespace

int rundrv_main(int argc, char** argv)
{
    std::string driver_name = command_name_of(argc > 0 ? argv[0] : nullptr);
    int status;
    try {
        Rundrv driver(driver_name);
        std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
        status = driver.run(words);
    } catch (const std::bad_alloc&) {
        print_rundrv_message(driver_name, kNoMemory);
        status = 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        print_rundrv_message(driver_name, kStandardOutputFailed);
        status = std::max(status, 1);
    }
    remove_work_files();
    return status;
}

}  // namespace rzq::drv
