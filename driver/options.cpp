#include "driver/options.h"

#include <cctype>
#include <cstring>

#include "platform/platform.h"

namespace rzq::drv {

namespace {

enum class Value { kNone, kRequired, kOptionalDigit, kCommaList };

struct OptionSpec {
    const char* word;
    OptionId id;
    Value value;
    bool negatable;
    bool zt95_only;
};

// Longer words before the letters they begin with.
constexpr OptionSpec kOptions[] = {
    {"cpp", OptionId::kPreprocess, Value::kNone, true, false},
    {"fixed", OptionId::kFixed, Value::kNone, false, false},
    {"free", OptionId::kFree, Value::kNone, false, false},
    {"static", OptionId::kStatic, Value::kNone, true, false},
    {"window", OptionId::kWindowSet, Value::kNone, false, false},
    {"sse2", OptionId::kSse2Set, Value::kNone, false, false},
    {"split", OptionId::kSplit, Value::kNone, false, false},
    {"dll", OptionId::kDll, Value::kNone, false, false},
    {"lib", OptionId::kLibrary, Value::kNone, false, true},
    {"net", OptionId::kManaged, Value::kNone, false, false},
    {"list", OptionId::kListing, Value::kNone, false, false},
    {"dosx", OptionId::kDosExtender, Value::kNone, false, true},
    {"help", OptionId::kHelp, Value::kNone, false, true},
    {"openmp", OptionId::kOpenmp, Value::kNone, false, true},
    {"std=", OptionId::kLanguageLevel, Value::kRequired, false, false},
    {"?", OptionId::kHelp, Value::kNone, false, true},
    {"Wc,", OptionId::kCompilerArgs, Value::kCommaList, false, false},
    {"Wl,", OptionId::kLinkerArgs, Value::kCommaList, false, false},
    {"c", OptionId::kCompileOnly, Value::kNone, false, false},
    {"g", OptionId::kDebug, Value::kNone, true, false},
    {"S", OptionId::kMasm, Value::kNone, false, false},
    {"v", OptionId::kShow, Value::kNone, false, false},
    {"o", OptionId::kOutput, Value::kRequired, false, false},
    {"I", OptionId::kInclude, Value::kRequired, false, false},
    {"M", OptionId::kModuleDir, Value::kRequired, false, false},
    {"D", OptionId::kDefine, Value::kRequired, false, false},
    {"U", OptionId::kUndefine, Value::kRequired, false, false},
    {"O", OptionId::kOptimize, Value::kOptionalDigit, false, true},
};

// The values of -std= and the compiler's -X levels they select.
struct LanguageLevel {
    const char* value;
    char level;
};
constexpr LanguageLevel kLanguageLevels[] = {
    {"f95", '9'}, {"f90", '9'}, {"f77", '7'}, {"f66", '6'},
};

struct Match {
    const OptionSpec* spec = nullptr;
    bool negated = false;
    std::string attached;
    bool has_attached = false;
};

// The option that body (the argument without its "-" or "/") names. After
// "/" a letter takes no attached value, so that "/usr/x.f90" stays a file.
Match match_option(const std::string& body, bool slash, bool for_zt95)
{
    Match m;
    for (const OptionSpec& s : kOptions) {
        if (s.zt95_only && !for_zt95)
            continue;
        std::size_t n = std::strlen(s.word);
        if (s.value == Value::kNone) {
            if (body == s.word) {
                m.spec = &s;
                return m;
            }
            if (s.negatable && body.size() == n + 2 && body.compare(0, 2, "no") == 0 &&
                body.compare(2, n, s.word) == 0) {
                m.spec = &s;
                m.negated = true;
                return m;
            }
            continue;
        }
        if (body.compare(0, n, s.word) != 0)
            continue;
        std::string rest = body.substr(n);
        if (slash && s.value == Value::kRequired && !rest.empty())
            continue;
        if (s.value == Value::kOptionalDigit &&
            !(rest.empty() || (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '4')))
            continue;
        m.spec = &s;
        m.attached = rest;
        m.has_attached = !rest.empty();
        return m;
    }
    return m;
}

void add_file(const std::string& name, DriverOptions& o, std::vector<OptionError>& errors)
{
    switch (classify_file(name)) {
        case FileKind::kFixedSource:
        case FileKind::kFreeSource: o.sources.push_back(name); break;
        case FileKind::kObject: o.objects.push_back(name); break;
        case FileKind::kLibrary: o.libraries.push_back(name); break;
        case FileKind::kResourceScript:
        case FileKind::kResource: o.resources.push_back(name); break;
        case FileKind::kUnknown:
            errors.push_back({OptionError::kUnknownFileKind, name});
            break;
    }
}

void split_commas(const std::string& list, std::vector<std::string>& out)
{
    std::size_t begin = 0;
    while (begin <= list.size()) {
        std::size_t end = list.find(',', begin);
        if (end == std::string::npos)
            end = list.size();
        if (end > begin)
            out.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace

void parse_driver_options(const std::vector<std::string>& args, bool for_zt95,
                          DriverOptions& o, std::vector<OptionError>& errors)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) {
            if (a.empty())
                continue;
            if (a == "-" || a == "/") {
                errors.push_back({OptionError::kUnknownOption, a});
                continue;
            }
            add_file(a, o, errors);
            continue;
        }
        Match m = match_option(a.substr(1), a[0] == '/', for_zt95);
        if (!m.spec) {
            if (a[0] == '/')
                add_file(a, o, errors);
            else
                errors.push_back({OptionError::kUnknownOption, a});
            continue;
        }
        std::string value = m.attached;
        if (m.spec->value == Value::kRequired && !m.has_attached) {
            // An empty word is no value either: passed on as "-I" alone, it
            // would take the next argument.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                errors.push_back({OptionError::kMissingValue, a});
                i += i + 1 < args.size() ? 1 : 0;
                continue;
            }
            value = args[++i];
        }
        if (m.spec->value == Value::kCommaList && value.empty()) {
            errors.push_back({OptionError::kMissingValue, a});
            continue;
        }
        bool on = !m.negated;
        switch (m.spec->id) {
            case OptionId::kCompileOnly: o.compile_only = true; break;
            case OptionId::kOutput: o.output = value; break;
            case OptionId::kDebug: o.debug = on; break;
            case OptionId::kPreprocess: o.preprocess = on; break;
            case OptionId::kMasm: o.masm = true; break;
            case OptionId::kFixed: o.form = FileKind::kFixedSource; break;
            case OptionId::kFree: o.form = FileKind::kFreeSource; break;
            case OptionId::kStatic: o.static_link = on; break;
            case OptionId::kWindowSet: o.runtime_set = RuntimeSet::kWindow; break;
            case OptionId::kSse2Set: o.runtime_set = RuntimeSet::kSse2; break;
            case OptionId::kDll: o.dll = true; break;
            case OptionId::kLibrary: o.library = true; break;
            case OptionId::kSplit: o.split = true; break;
            case OptionId::kShow: o.show = true; break;
            case OptionId::kInclude: o.include_dirs.push_back(value); break;
            case OptionId::kModuleDir: o.module_dirs.push_back(value); break;
            case OptionId::kDefine: o.macros.push_back("-D" + value); break;
            case OptionId::kUndefine: o.macros.push_back("-U" + value); break;
            case OptionId::kOptimize: o.compiler_args.push_back(compiler_optimization(value)); break;
            case OptionId::kLanguageLevel: {
                const LanguageLevel* found = nullptr;
                for (const LanguageLevel& l : kLanguageLevels)
                    if (value == l.value)
                        found = &l;
                if (found)
                    o.language_level = found->level;
                else
                    errors.push_back({OptionError::kBadValue, a});
                break;
            }
            case OptionId::kCompilerArgs:
                if (for_zt95)
                    split_commas(value, o.compiler_args);
                else
                    o.compiler_args.push_back(value);
                break;
            case OptionId::kLinkerArgs:
                if (for_zt95)
                    split_commas(value, o.linker_args);
                else
                    o.linker_args.push_back(value);
                break;
            case OptionId::kManaged: o.managed = true; break;
            case OptionId::kListing: o.listing = true; break;
            case OptionId::kDosExtender: o.dos_extender = true; break;
            case OptionId::kHelp: o.help = true; break;
            case OptionId::kOpenmp: o.compiler_args.push_back("-Nopenmp"); break;
        }
    }
}

std::string compiler_optimization(const std::string& level)
{
    return level == "0" ? "-O0" : "-O3";
}

OutputFault output_fault(const DriverOptions& o)
{
    if (o.output.empty())
        return OutputFault::kNone;
    // A name ending in a separator, "." or "..", or a folder's once the
    // image's or library's ending is added, names no file.
    std::string part = platform::file_part(o.output);
    const char* ending = o.compile_only ? "" : o.library ? ".lib" : o.dll ? ".dll" : ".exe";
    if (part.empty() || part == "." || part == ".." ||
        platform::directory_exists(with_default_ending(o.output, ending)))
        return OutputFault::kNamesAFolder;
    for (const auto* files : {&o.sources, &o.objects, &o.libraries, &o.resources})
        for (const std::string& f : *files)
            if (same_file(f, o.output))
                return OutputFault::kIsAnInput;
    // The objects compiled for the link or the librarian are its inputs too,
    // and so are the files read after them.
    if (!o.compile_only) {
        std::vector<std::string> read_later;
        for (const std::string& s : o.sources) {
            std::string object = replace_extension(s, ".obj");
            read_later.push_back(object);
            if (o.masm)
                read_later.push_back(replace_extension_in_place(object, ".asm"));
            // Its debug side file goes with it at the end, with or without -g.
            read_later.push_back(replace_extension_in_place(object, ".dgq"));
        }
        if (o.debug)
            for (const std::string& f : o.objects)
                read_later.push_back(replace_extension_in_place(f, ".dgq"));
        // A debug library's objects and side files are moved beside it.
        if (o.library && o.debug) {
            std::string dir = platform::directory_part(with_default_ending(o.output, ".lib"));
            for (const std::string& s : o.sources) {
                std::string object = platform::join_path(dir, replace_extension(s, ".obj"));
                read_later.push_back(object);
                read_later.push_back(replace_extension_in_place(object, ".dgq"));
            }
        }
        for (const std::string& f : read_later)
            if (same_file(f, o.output))
                return OutputFault::kIsAnInput;
    }
    if (has_source_ending(o.output))
        return OutputFault::kIsASource;
    if (o.compile_only && o.sources.size() == 1 && classify_file(o.output) != FileKind::kObject)
        return OutputFault::kNotAnObject;
    // dbgjoin runs after a debug link (not for MASM text).
    if (o.debug && !o.compile_only && !o.library && !o.masm) {
        std::string image = with_default_ending(o.output, ending);
        if (same_file(debug_file_name(image, o.dll), image))
            return OutputFault::kIsTheDebugFile;
    }
    return OutputFault::kNone;
}

std::string debug_file_name(const std::string& image, bool dll)
{
    auto ends_with = [](const std::string& name, std::string_view end) {
        if (name.size() <= end.size())
            return false;
        std::size_t start = name.size() - end.size();
        for (std::size_t i = 0; i < end.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[start + i])) != end[i])
                return false;
        return true;
    };
    if (ends_with(image, dll ? ".dll" : ".exe"))
        return image.substr(0, image.size() - 3) + "ydg";
    std::size_t dot = dll ? image.rfind('.') : image.find('.');
    if (dot == std::string::npos || dot == 0)
        return image + ".ydg";
    return image.substr(0, dot) + ".ydg";
}

std::vector<std::string> rundrv_arguments(const DriverOptions& o, bool inputs)
{
    std::vector<std::string> w;
    auto flag = [&](bool on, const char* word) {
        if (on)
            w.push_back(word);
    };
    flag(o.compile_only, "-c");
    flag(o.debug, "-g");
    flag(o.preprocess, "-cpp");
    flag(o.masm, "-S");
    flag(o.form == FileKind::kFixedSource, "-fixed");
    flag(o.form == FileKind::kFreeSource, "-free");
    flag(o.static_link, "-static");
    flag(o.runtime_set == RuntimeSet::kWindow, "-window");
    flag(o.runtime_set == RuntimeSet::kSse2, "-sse2");
    flag(o.dll, "-dll");
    flag(o.split, "-split");
    flag(o.show, "-v");
    flag(o.managed, "-net");
    flag(o.listing, "-list");
    for (const LanguageLevel& l : kLanguageLevels)
        if (o.language_level != '9' && l.level == o.language_level) {
            w.push_back(std::string("-std=") + l.value);
            break;
        }
    if (!o.output.empty())
        w.push_back("-o" + o.output);
    for (const auto& d : o.include_dirs) w.push_back("-I" + d);
    for (const auto& d : o.module_dirs) w.push_back("-M" + d);
    w.insert(w.end(), o.macros.begin(), o.macros.end());
    for (const auto& a : o.compiler_args) w.push_back("-Wc," + a);
    for (const auto& a : o.linker_args) w.push_back("-Wl," + a);
    if (inputs)
        for (const auto* files : {&o.sources, &o.objects, &o.libraries, &o.resources})
            for (const auto& f : *files) w.push_back(file_argument(f));
    return w;
}

}  // namespace rzq::drv
