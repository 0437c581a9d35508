#include "driver/base/command_line.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "platform/platform.h"

namespace rzq::driver {

const char* const kDefaultReferences[kDefaultReferenceCount] = {
    "mscorlib.dll",
    "Tessuro.Fortran.dll",
    "Tessuro.Fortran.Intrinsic.dll",
    "Tessuro.Fortran.IO.dll",
    "System.Web.Services.dll",
    "System.Windows.Forms.dll",
    "System.Configuration.Install.dll",
    "System.Data.dll",
    "System.Design.dll",
    "System.DirectoryServices.dll",
    "System.Drawing.Design.dll",
    "System.Drawing.dll",
    "System.EnterpriseServices.dll",
    "System.Management.dll",
    "System.Messaging.dll",
    "System.Runtime.Remoting.dll",
    "System.Runtime.Serialization.Formatters.Soap.dll",
    "System.Security.dll",
    "System.ServiceProcess.dll",
    "System.Web.RegularExpressions.dll",
    "System.Web.dll",
    "System.XML.dll",
    "System.dll",
};

namespace {

template <typename T>
T* new_permanent() {
    void* p = permanent_alloc(sizeof(T));
    std::memset(p, 0, sizeof(T));
    return static_cast<T*>(p);
}

bool starts_with(const char* text, const char* word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// Case-insensitive test of a name's ending.
bool ends_with_nocase(const char* name, std::size_t length, const char* ending) {
    std::size_t n = std::strlen(ending);
    if (length < n) return false;
    const char* tail = name + length - n;
    for (std::size_t i = 0; i < n; ++i) {
        char a = tail[i], b = ending[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

ManagedReference* empty_reference() { return new_permanent<ManagedReference>(); }

// Fills the empty last record of a reference list and appends a new one.
ManagedReference* add_reference(ManagedReference* list, const char* name) {
    ManagedReference* r = list;
    while (r->name) r = r->next;
    std::size_t n = std::strlen(name);
    r->name = permanent_string(name, n);
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (platform::is_separator(name[i])) start = i + 1;
    std::size_t dot = n;
    for (std::size_t i = start; i < n; ++i)
        if (name[i] == '.') dot = i;
    r->base_name = permanent_string(name + start, dot - start);
    r->extension = permanent_string(name + dot, n - dot);
    r->next = empty_reference();
    return r;
}

// A word of -H's check letters only.
bool check_letters(const char* word) {
    if (!*word) return false;
    for (const char* p = word; *p; ++p)
        if (!std::strchr("aesux", *p)) return false;
    return true;
}

void take_file_name(const char* name) {
    CompilerContext& c = ctx();
    std::size_t n = std::strlen(name);
    if (ends_with_nocase(name, n, ".fl")) {
        c.information_name = name;
    } else if (ends_with_nocase(name, n, ".obj")) {
        c.object_name = name;
        char* side = permanent_string(name, n);
        std::memcpy(side + n - 3, "dgq", 3);
        c.debug_name = side;
    } else {
        c.source_name = name;
    }
}

void add_include_directory(const char* dir) {
    CompilerContext& c = ctx();
    auto* d = new_permanent<IncludeDirectory>();
    d->text = dir;
    d->length = static_cast<std::uint32_t>(std::strlen(dir));
    IncludeDirectory** tail = &c.include_directories;
    while (*tail) tail = &(*tail)->next;
    *tail = d;
    if (d->length > c.longest_include_length) c.longest_include_length = d->length;
}

// The -n words: prefixes of the text after "-n", first match wins.
void take_n_word(const char* text) {
    CompilerContext& c = ctx();
    if (starts_with(text, "nomsg")) {
        c.no_message_noise = 1;
    } else if (starts_with(text, "filename")) {
        c.compiling_file = 1;
    } else if (starts_with(text, "objout")) {
        c.output_kind = 'O';
    } else if (starts_with(text, "cmdname=")) {
        c.command_name = text + 8;
    } else if (starts_with(text, "cppfile")) {
        c.preprocessed_source = 1;
    } else if (starts_with(text, "gcfile=")) {
        c.collection_file_name = text + 7;
    } else if (starts_with(text, "splt_last")) {
        c.split_last = 1;
    } else if (starts_with(text, "splt")) {
        c.split_mode = 1;
    } else if (starts_with(text, "ilout=")) {
        if (c.list_mode) add_reference(c.intermediate_outputs, text + 6);
    }
}

// -C -N -f -x -y: the value is recorded, then each piece after a comma.
void record_split_value(const char* option, char letter, const char* value) {
    CompilerContext& c = ctx();
    char* copy = permanent_string(value);
    if (letter == 'N' && starts_with(copy, "objout") && (copy[6] == ',' || copy[6] == '\0'))
        c.output_kind = 'O';
    record_option(option, copy);
    for (char* p = copy; *p; ++p) {
        if (*p == ',') {
            *p = '\0';
            record_option(option, p + 1);
        }
    }
}

// Endings of the names this command line takes: the information file, the
// object file and the sources.
constexpr const char* kFileEndings[] = {".fl", ".obj", ".f", ".for", ".f90", ".f95", ".z90"};

bool is_option(const char* arg) {
    if (arg[0] == '-') return true;
    if (arg[0] != '/') return false;
    // On this host an absolute path is a name when it has one of the file
    // endings or names something that exists.
    std::size_t n = std::strlen(arg);
    for (const char* ending : kFileEndings)
        if (ends_with_nocase(arg, n, ending)) return false;
    return !platform::file_status(arg).has_value();
}

}  // namespace

void record_option(const char* option, const char* value) {
    CompilerContext& c = ctx();
    if (!c.recorded_options) c.recorded_options = new_permanent<OptionRecord>();
    OptionRecord* r = c.recorded_options;
    while (r->option) r = r->next;
    r->option = option;
    r->value = value;
    r->next = new_permanent<OptionRecord>();
}

void record_managed_item(char letter, const char* text) {
    CompilerContext& c = ctx();
    auto* item = new_permanent<ManagedItemRecord>();
    item->kind = letter == 'e' ? 1 : 2;
    item->text = permanent_string(text);
    if (char* comma = std::strchr(item->text, ',')) {
        *comma = '\0';
        item->after_comma = comma + 1;
    }
    ManagedItemRecord** tail = &c.managed_items;
    while (*tail) tail = &(*tail)->next;
    *tail = item;
}

void parse_command_line(int argc, char** argv) {
    CompilerContext& c = ctx();
    if (c.list_mode) {
        c.managed_references = empty_reference();
        for (const char* name : kDefaultReferences)
            add_reference(c.managed_references, name)->is_default = 1;
        c.intermediate_outputs = empty_reference();
    }
    c.output_kind = 'A';
    c.recorded_options = new_permanent<OptionRecord>();

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!is_option(arg)) {
            take_file_name(arg);
            continue;
        }
        const char letter = arg[1];
        const bool attached = letter != '\0' && arg[2] != '\0';
        const bool has_next = i + 1 < argc;
        // The value: attached text, else the next argument (consumed).
        auto take_value = [&]() -> const char* {
            if (attached) return arg + 2;
            if (has_next) return argv[++i];
            return nullptr;
        };

        switch (letter) {
            case 'H':
                // The check letters may be the next word; a word that is not
                // made of them (a file name, an option) stays what it is and
                // -H without letters is ignored.
                if (!attached && (!has_next || !check_letters(argv[i + 1]))) {
                    print_numbered_message("0001", arg, nullptr);
                    break;
                }
                record_option(arg, attached ? nullptr : argv[++i]);
                break;
            case 'A': case 'E': case 'K': case 'X':
            case 'm': case 't': case 'v': case 'z':
                record_option(arg, attached || !has_next ? nullptr : argv[++i]);
                break;
            case 'F': case 'Q': case 'g': case 'w':
                record_option(arg, nullptr);
                break;
            case 'I':
            case 'M': {
                const char* recorded = attached || !has_next ? nullptr : argv[i + 1];
                const char* dir = take_value();
                record_option(arg, recorded);
                if (dir) {
                    if (letter == 'I')
                        add_include_directory(dir);
                    else
                        c.module_directory = dir;
                }
                break;
            }
            case 'O':
                if (attached)
                    record_option(arg, arg + 2);
                else if (has_next && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '4' &&
                         argv[i + 1][1] == '\0')
                    record_option(arg, argv[++i]);
                else
                    record_option(arg, nullptr);
                break;
            case 'V':
                c.version_text = kVersionBanner;
                break;
            case 'Z':
                if (starts_with(c.command_name ? c.command_name : "", "splt") && c.listing_name)
                    break;
                if (const char* name = take_value()) c.listing_name = name;
                break;
            case 'a': case 'r': case 'e': case 'l':
                if (!c.list_mode) {
                    print_numbered_message("0007", arg, nullptr);
                } else if (const char* value = take_value(); !value) {
                    print_numbered_message("0001", arg, nullptr);
                } else if (letter == 'e' || letter == 'l') {
                    record_managed_item(letter, value);
                } else {
                    add_reference(c.managed_references, value)->named_with_a = letter == 'a';
                }
                break;
            case 'n':
                take_n_word(arg + 2);
                break;
            case 's':
                break;
            case 'y':
                if (!c.list_mode) {
                    print_numbered_message("0007", arg, nullptr);
                    break;
                }
                [[fallthrough]];
            case 'C': case 'N': case 'f': case 'x':
                if (const char* value = take_value())
                    record_split_value(arg, letter, value);
                else
                    print_numbered_message("0001", arg, nullptr);
                break;
            default:
                print_numbered_message("0007", arg, nullptr);
                break;
        }
    }

    if (c.listing_name) {
        std::string path = platform::to_host_path(c.listing_name);
        c.message_stream = std::fopen(path.c_str(), "a");
        if (!c.message_stream) report_file_error("Listing file");
    } else {
        c.message_stream = stdout;
    }
}

void register_source_file() {
    CompilerContext& c = ctx();
    if (c.source_files && !c.list_mode) return;
    const char* name = c.source_name ? c.source_name : "";
    std::size_t n = std::strlen(name);
    std::size_t size = (offsetof(SourceFileEntry, name) + n + 1 + 3) & ~std::size_t{3};
    auto* e = static_cast<SourceFileEntry*>(work_area_alloc(c.areas[kFileArea],
                                                            static_cast<std::uint32_t>(size)));
    std::memset(static_cast<void*>(e), 0, size);
    e->name_length = static_cast<std::uint16_t>(n);
    e->fixed_form = c.current_options ? c.current_options->fixed_form : 1;
    std::memcpy(e->name, name, n + 1);
    if (c.last_source_file)
        c.last_source_file->next = e;
    else
        c.source_files = e;
    c.last_source_file = e;
}

void reset_file_option_state() {
    CompilerContext& c = ctx();
    c.fortran_line_seen = 0;
    c.unit_line_seen = 0;
    c.unit_level = 0;
    std::memset(c.per_file_counters, 0, sizeof c.per_file_counters);
    c.static_data_mode = 3;
}

void check_managed_references() {
    CompilerContext& c = ctx();
    bool reported = false;
    for (ManagedReference* r = c.managed_references; r && r->name; r = r->next) {
        if (r->not_loaded) {
            if (r->is_default && std::strcmp(r->name, "mscorlib.dll") == 0) {
                print_numbered_message("0060", r->name, nullptr);
                end_run(1);
            }
            if (r->is_default && std::strcmp(r->name, "Tessuro.Fortran.dll") == 0) {
                print_numbered_message("0061", r->name, nullptr);
                end_run(1);
            }
            if (r->is_default && starts_with(r->name, "System."))
                print_numbered_message("0062", r->name, nullptr);
            else
                print_numbered_message("0063", r->name, nullptr);
            reported = true;
        } else if (r->problem[0] || r->problem[1] || r->problem[2]) {
            const char* number = r->problem[0] ? "0064" : r->problem[1] ? "0065" : "0066";
            print_numbered_message(number, r->name, nullptr);
            reported = true;
        }
    }
    if (reported) end_run(1);
}

}  // namespace rzq::driver
