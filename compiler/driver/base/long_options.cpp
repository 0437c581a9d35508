#include "driver/base/long_options.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/context.h"
#include "driver/base/developer_options.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_lines.h"

namespace rzq::driver {

namespace {

// Parse state of one call.
struct ParseState {
    char prefix[1024];
    char word[1024];
    bool error;
};
ParseState state;

OptionBlock& block() { return *ctx().current_options; }
bool list_mode() { return ctx().list_mode != 0; }

void copy_insert(char* buffer, const char* text, std::size_t length) {
    if (length > 1023) length = 1023;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

void message(const char* number) { print_numbered_message(number, state.prefix, nullptr); }
void bad_word(const char* text, std::size_t length) {
    copy_insert(state.word, text, length);
    print_numbered_message("0002", state.prefix, state.word);
}
void bad_word(const char* text) { bad_word(text, std::strlen(text)); }
// A word that is not accepted in list mode.
bool refused_in_list_mode() {
    if (list_mode()) state.error = true;
    return list_mode();
}

bool starts_with(const char* text, const char* word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
bool all_digits(const char* text) {
    if (!*text) return false;
    for (; *text; ++text)
        if (!is_digit(*text)) return false;
    return true;
}

// ---- suppressible messages ----------------------------------------------------

struct SuppressEntry {
    std::int16_t number;
    std::int16_t suppressed;
};
struct SuppressBucket {
    int count;
    SuppressEntry entries[40];
};

struct NumberRange {
    int first, last;
};
constexpr NumberRange kSuppressible[] = {
    {40, 44}, {51, 54}, {507, 507}, {510, 511}, {561, 561}, {1008, 1008}, {1011, 1011},
    {1018, 1018}, {1029, 1032}, {1040, 1041}, {1048, 1048}, {1061, 1061}, {1065, 1065},
    {1092, 1092}, {1096, 1098}, {1146, 1146}, {1179, 1179}, {1187, 1187}, {1201, 1202},
    {1205, 1206}, {1208, 1208}, {1301, 1301}, {1307, 1307}, {1309, 1309}, {1315, 1315},
    {1318, 1318}, {1321, 1321}, {1327, 1327}, {1331, 1331}, {1350, 1350}, {1417, 1417},
    {1444, 1446}, {1448, 1449}, {1495, 1495}, {1509, 1509}, {1561, 1563}, {1568, 1568},
    {1574, 1574}, {1602, 1603}, {1609, 1610}, {1616, 1617}, {1624, 1624}, {1627, 1628},
    {1636, 1637}, {1691, 1691}, {1794, 1794}, {1797, 1798}, {2004, 2008}, {2023, 2023},
    {2025, 2025}, {2053, 2054}, {2064, 2064}, {2123, 2123}, {2126, 2126}, {2137, 2137},
    {2153, 2154}, {2205, 2205}, {2207, 2207}, {2212, 2212}, {2214, 2214}, {2218, 2218},
    {2220, 2221}, {2229, 2229}, {2232, 2232}, {2235, 2235}, {2237, 2238}, {2278, 2278},
    {2304, 2304}, {2313, 2315}, {2342, 2342}, {2358, 2358}, {2362, 2362}, {2364, 2364},
    {2370, 2370}, {2374, 2374}, {2408, 2408}, {2429, 2429}, {2438, 2438}, {2440, 2441},
    {2450, 2454}, {2456, 2459}, {2461, 2468}, {2470, 2474}, {2480, 2485}, {2528, 2528},
    {2605, 2605}, {2701, 2703}, {2812, 2812}, {2814, 2816}, {3100, 3139}, {3200, 3212},
    {3300, 3300}, {3600, 3613}, {3620, 3623}, {3800, 3804}, {3900, 3910}, {5001, 5001},
    {5004, 5005}, {5101, 5101}, {5121, 5123}, {5125, 5125}, {5131, 5134}, {5136, 5138},
    {5141, 5141}, {5143, 5143}, {5156, 5156}, {5201, 5211}, {5221, 5227}, {5302, 5303},
    {8101, 8104}, {8201, 8213}, {8220, 8220}, {8300, 8300}, {8310, 8312}, {8320, 8320},
    {8330, 8332}, {8651, 8651}, {8653, 8655}, {8657, 8658}, {8690, 8690}, {8692, 8692},
};

struct SuppressTable {
    SuppressBucket buckets[26];
    SuppressTable() : buckets{} {
        for (const NumberRange& r : kSuppressible)
            for (int n = r.first; n <= r.last; ++n) {
                SuppressBucket& b = buckets[n % 26];
                b.entries[b.count++] = {static_cast<std::int16_t>(n), 0};
            }
    }
    SuppressEntry* find(int number) {
        if (number < 0) return nullptr;
        SuppressBucket& b = buckets[number % 26];
        for (int i = 0; i < b.count; ++i)
            if (b.entries[i].number == number) return &b.entries[i];
        return nullptr;
    }
};
SuppressTable& suppress_table() {
    static SuppressTable table;
    return table;
}

// ---- letter groups ------------------------------------------------------------

void keyword(const char* name, const char* argument) {
    command_line_keyword(name, argument, argument ? std::strlen(argument) : 0);
}

void letter_A(const char* text) {
    OptionBlock& b = block();
    CompilerContext& c = ctx();
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '0': case 'n': case '1': case '2':
                if (refused_in_list_mode()) break;
                b.errssn = *p == '1' || *p == '2';
                b.errssn_digit = *p == 'n' ? '0' : *p;
                break;
            case 'A': b.alignc = 0; break;
            case 'B': if (!refused_in_list_mode()) b.byname = 0; break;
            case 'E': b.a_E = 1; break;
            case 'e': b.a_E = 0; break;
            case 'G': if (!refused_in_list_mode()) b.a_g = 0; break;
            case 'g': if (!refused_in_list_mode()) b.a_g = 1; break;
            case 'K': b.stack_check = 0; break;
            case 'k': b.stack_check = 1; break;
            case 'P': b.a_p = 0; break;
            case 'p': b.a_p = 1; break;
            case 'T': b.a_T = 1; break;
            case 'U': b.a_U = 1; break;
            case 'V': b.a_v = 0; break;
            case 'v': b.a_v = 1; break;
            case 'X': b.a_X = 1; break;
            case 'c': b.a_c = 1; break;
            case 'd': keyword("DOUBLE", nullptr); break;
            case 'i': keyword("IHALF", nullptr); break;
            case 'm': c.whole_file = 1; b.whole_file_scan = 1; break;
            case 'q': if (!refused_in_list_mode()) keyword("QUAD", nullptr); break;
            case 'w': b.a_w = 1; break;
            case 'y': b.a_y = 1; break;
            case 'z': b.a_z = 1; break;
            default: state.error = true; break;
        }
    }
}

void letter_E(const char* text) {
    OptionBlock& b = block();
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case 'C': b.condinf = 0; break;
            case 'c': b.condinf = 1; break;
            case 'G': if (!refused_in_list_mode()) b.e_g = 0; break;
            case 'g': if (!refused_in_list_mode()) b.e_g = 1; break;
            case 'e': b.optmsg = 1; b.eval_messages = 1; break;
            case 'f': b.optmsg = 1; b.ef_messages = 1; break;
            case 'i': b.optmsg = 1; b.inline_messages = 1; break;
            case 'p': b.optmsg = 1; b.preex_messages = 1; break;
            case 'u': b.optmsg = 1; b.unroll_messages = 1; break;
            case 'l': b.long_message_texts = 1; break;
            case 's': b.long_message_texts = 0; break;
            default: state.error = true; break;
        }
    }
}

void letter_H(const char* text) {
    if (list_mode()) {
        message("0007");
        return;
    }
    OptionBlock& b = block();
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case 'a': b.argument_check = 1; break;
            case 'e': b.shape_check = 1; break;
            case 's': b.subscript_check = 1; break;
            case 'u': b.undefined_check = 1; break;
            case 'x': b.extended_undefined_check = 1; b.undefined_check = 1; break;
            default: state.error = true; continue;
        }
        b.debug = 1;
        b.optimization_level = 0;
    }
}

void letter_X(const char* text) {
    OptionBlock& b = block();
    if ((text[0] == '6' || text[0] == '7' || text[0] == '9') && text[1] == '\0') {
        b.language_level = text[0];
        option_switches.language_level = text[0];
    } else if (text[0] == 'f' && (text[1] == '6' || text[1] == '7') && text[2] == '\0') {
        b.source_dialect = 'F';
        b.language_level = text[1];
    } else {
        state.error = true;
    }
}

void letter_Q(const char* text) {
    OptionBlock& b = block();
    if (!*text) {
        b.listing[0] = 1;
        return;
    }
    const char* p = text;
    for (;;) {
        const char* end = std::strchr(p, ',');
        std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        switch (n ? *p : '\0') {
            case 'S': b.q_S = 1; break;
            case 'a': b.xref = 1; b.listing[1] = 1; break;
            case 'c': b.listing[2] = 1; break;
            case 'd': b.listing[3] = 1; break;
            case 'g': b.listing[4] = 1; break;
            case 'i': b.listing[5] = 1; break;
            case 'o': b.listing[0] = 1; break;
            case 'x': b.xref = 1; b.q_x = 1; break;
            default: bad_word(p, n); break;
        }
        if (!end) break;
        p = end + 1;
    }
}

// -C words.
void letter_C(const char* text) {
    static const struct {
        const char* word;
        const char* code;
    } kAutodbl[] = {
        {"autodblpad4", "(13336)"}, {"autodblpad8", "(23335)"}, {"autodblpad", "(33334)"},
        {"p", "(33334)"},           {"p4", "(13336)"},          {"p8", "(23335)"},
    };
    for (const auto& a : kAutodbl) {
        if (std::strcmp(text, a.word) != 0) continue;
        if (!refused_in_list_mode()) keyword("AUTODBL", a.code);
        return;
    }
    if (text[0] == 'c' || text[0] == 's') {
        set_type_mapping(text);
        return;
    }
    if (refused_in_list_mode()) return;
    std::string argument = std::string("(") + text + ")";
    keyword("PR", argument.c_str());
}

void letter_F(const char* text) {
    if (!*text || std::strcmp(text, "ree") == 0) {
        option_switches.form_letter = 'r';
        block().fixed_form = 0;
    } else if (std::strcmp(text, "ixed") == 0) {
        option_switches.form_letter = 'x';
        block().fixed_form = 1;
    } else {
        message("0007");
    }
}

void letter_O(const char* text) {
    if (list_mode()) {
        message("0007");
        return;
    }
    OptionBlock& b = block();
    if (!*text || (text[0] == '3' && !text[1])) {
        b.optimization_level = 3;
        b.optimization_on = 1;
        b.unroll = 1;
    } else if (text[0] == '0' && !text[1]) {
        b.optimization_level = 0;
    } else {
        state.error = true;
    }
}

void letter_f(const char* text) {
    if ((text[0] == 'i' || text[0] == 'w' || text[0] == 's') && !text[1]) {
        block().message_level = static_cast<char>(text[0] - 'a' + 'A');
    } else if (all_digits(text)) {
        suppress_message_number(text);
    } else {
        bad_word(text);
    }
}

void letter_g(const char* text) {
    OptionBlock& b = block();
    if (!*text) {
        b.debug_info_level = 1;
    } else if (!std::strcmp(text, "stabs") || !std::strcmp(text, "dbx")) {
        b.debug_info_level = 3;
    } else if (!std::strcmp(text, "kwz")) {
        b.debug_info_level = 4;
    } else if (!std::strcmp(text, "gdb")) {
        b.debug_info_level = 255;
    } else if (!std::strcmp(text, "constinfo")) {
        b.debug_info_level = 1;
        b.no_constant_information = 0;
    } else if (!std::strcmp(text, "noconstinfo")) {
        b.debug_info_level = 1;
        b.no_constant_information = 1;
    } else {
        state.error = true;
    }
}

// A calling-convention name, or -1.
int convention_code(const char* name) {
    static const struct {
        const char* name;
        int code;
    } kConventions[] = {{"cdecl", kConventionCdecl},       {"qcx", kConventionQcx},
                        {"stdcall4", kConventionStdcall4}, {"stdcall3", kConventionStdcall3},
                        {"stdcall2", kConventionStdcall2}, {"stdcall", kConventionStdcall}};
    for (const auto& k : kConventions)
        if (!std::strcmp(name, k.name)) return k.code;
    return -1;
}

void letter_m(const char* option, const char* text) {
    OptionBlock& b = block();
    char prefix3[4] = {option[0], option[1], option[2] ? option[2] : '\0', '\0'};
    if (starts_with(text, "l=")) {
        int code = convention_code(text + 2);
        if (code < 0)
            print_numbered_message("0001", "-ml", "");
        else
            b.calling_convention = static_cast<std::uint8_t>(code);
    } else if (starts_with(text, "ldefault=")) {
        int code = convention_code(text + 9);
        if (refused_in_list_mode()) return;
        if (code < 0)
            print_numbered_message("0001", "-mldefault", nullptr);
        else
            b.default_calling_convention = static_cast<std::uint8_t>(code);
    } else if (!std::strcmp(text, "odule") && list_mode()) {
        b.target_kind = 3;
    } else {
        print_numbered_message("0001", prefix3, nullptr);
    }
}

void letter_t(const char* text) {
    if (!list_mode()) {
        message("0007");
        return;
    }
    static const char* const kKinds[] = {"exe", "winexe", "library", "module"};
    for (int i = 0; i < 4; ++i) {
        std::size_t n = std::strlen(kKinds[i]);
        if (std::strncmp(text, kKinds[i], n) == 0 && (text[n] == ',' || text[n] == '\0')) {
            block().target_kind = static_cast<std::uint8_t>(i);
            return;
        }
    }
    message("0001");
}

bool word_is(const char* p, std::size_t n, const char* word) {
    return std::strlen(word) == n && std::strncmp(p, word, n) == 0;
}

void letter_v(const char* text) {
    OptionBlock& b = block();
    const char* p = text;
    for (;;) {
        const char* end = std::strchr(p, ',');
        std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        auto nine = [&b] {
            b.f95_extension_check = 1;
            b.f95_standard_level = 4;
            print_numbered_message("0029", "-v9", "-v95s,95e");
        };
        auto d = [&b] {
            b.f90_obsolescent_check = 1;
            b.f95_obsolescent_check = 1;
            b.f95_deleted_check = 1;
            print_numbered_message("0029", "-vd", "-v90o,95o,95d");
        };
        if (word_is(p, n, "9")) {
            nine();
        } else if (word_is(p, n, "d")) {
            d();
        } else if (word_is(p, n, "9d")) {
            nine();
            d();
        } else if (word_is(p, n, "d9")) {
            d();
            nine();
        } else if (word_is(p, n, "95e")) {
            b.f95_extension_check = 1;
        } else if (word_is(p, n, "95s")) {
            b.f95_standard_level = 4;
        } else if (word_is(p, n, "90o")) {
            b.f90_obsolescent_check = 1;
        } else if (word_is(p, n, "95o")) {
            b.f95_obsolescent_check = 1;
        } else if (word_is(p, n, "95d")) {
            b.f95_deleted_check = 1;
        } else {
            bad_word(p, n);
        }
        if (!end) break;
        p = end + 1;
    }
}

void letter_x(const char* text) {
    if (!std::strcmp(text, "-")) {
        keyword("INLINE", "(EXTINT)");
    } else if (!std::strcmp(text, "+")) {
        keyword("INLINE", "(INT)");
    } else if (text[0] == '-' || text[0] == '+' || !text[0]) {
        state.error = true;
    } else {
        std::string arg = std::strchr(text, '.') ? "(INT(" : "(EXTINT(";
        for (const char* p = text; *p; ++p)
            arg += (*p >= 'a' && *p <= 'z') ? static_cast<char>(*p - 'a' + 'A') : *p;
        arg += "))";
        keyword("INLINE", arg.c_str());
    }
}

// -N words: a word, or a word and a value after "=".
struct NSwitch {
    const char* on;
    const char* off;
    std::size_t field;
    bool not_in_list_on;
    bool not_in_list_off;
    bool inverted;  // "on" word clears the field
};
#define RZQ_FIELD(f) offsetof(OptionBlock, f)
const NSwitch kNSwitches[] = {
    {"msgid", "nomsgid", RZQ_FIELD(message_identifiers), false, false, false},
    {"compdisp", "nocompdisp", RZQ_FIELD(show_unit_names), true, false, false},
    {"ccprt", "noccprt", RZQ_FIELD(carriage_control), false, false, false},
    {"multibyte", "nomultibyte", RZQ_FIELD(multibyte), false, false, false},
    {"allextput", "noallextput", RZQ_FIELD(allextput), false, false, false},
    {"mallocfree", "nomallocfree", RZQ_FIELD(malloc_free), true, true, false},
    {"copyarg", "nocopyarg", RZQ_FIELD(copy_arguments), true, true, false},
    {"calleralloc", "nocalleralloc", RZQ_FIELD(caller_allocates), true, true, false},
    {"value", "novalue", RZQ_FIELD(value_switch), false, false, false},
    {"Rtrap", "Rnotrap", RZQ_FIELD(trap_on_error), false, false, false},
    {"Rrecoveryvalue", "Rnorecoveryvalue", RZQ_FIELD(recovery_value), false, false, false},
    {"freealloc", "nofreealloc", RZQ_FIELD(free_alloc), false, false, false},
    {"f95", "nof95", RZQ_FIELD(not_fortran95), false, false, true},
    {"z90move", "nof90move", RZQ_FIELD(z90move), false, false, false},
    {"obsfun", "noobsfun", RZQ_FIELD(obsfun), true, true, false},
    {"recursive", "norecursive", RZQ_FIELD(recursive), false, false, false},
    {"save", "nosave", RZQ_FIELD(save), true, true, false},
    {"zeroinit", "nozeroinit", RZQ_FIELD(no_zero_init), false, false, true},
    {"pause", "nopause", RZQ_FIELD(pause), false, false, false},
    {"window", "nowindow", RZQ_FIELD(window_program), false, false, false},
};

bool openmp_switch = false;

void set_byte(std::size_t field, std::uint8_t value) {
    reinterpret_cast<std::uint8_t*>(&block())[field] = value;
}

void letter_N(const char* text) {
    OptionBlock& b = block();
    for (const NSwitch& s : kNSwitches) {
        bool on = !std::strcmp(text, s.on);
        if (!on && std::strcmp(text, s.off) != 0) continue;
        if ((on && s.not_in_list_on) || (!on && s.not_in_list_off)) {
            if (refused_in_list_mode()) return;
        }
        set_byte(s.field, on != s.inverted ? 1 : 0);
        return;
    }
    if (starts_with(text, "Zeltoversion=") || starts_with(text, "Zeltooptions=")) return;
    if (!std::strcmp(text, "openmp") || !std::strcmp(text, "noopenmp")) {
        set_openmp_directives(text[0] == 'o');
        return;
    }
    if (starts_with(text, "Zeltonointrinsic")) {
        b.no_intrinsic = 1;
    } else if (!std::strcmp(text, "Zelto")) {
        b.extension_language = 1;
        b.carriage_control = 1;
    } else if (starts_with(text, "ioblocksize=")) {
        b.io_block_size = parse_number_value(text + 12);
    } else if (starts_with(text, "maxserious=")) {
        b.error_limit = parse_number_value(text + 11);
    } else if (!std::strcmp(text, "varheap")) {
        b.variable_heap_size = 4096;
    } else if (starts_with(text, "varheap=")) {
        b.variable_heap_size = parse_number_value(text + 8);
    } else if (!std::strcmp(text, "novarheap")) {
        b.variable_heap_size = 0;
    } else if (!std::strcmp(text, "objout")) {
    } else if (starts_with(text, "trap=")) {
        for (const char* p = text + 5; *p; ++p) {
            int slot = *p == 'd' ? 0 : *p == 'i' ? 1 : *p == 'o' ? 2 : *p == 'u' ? 3 : -1;
            if (slot >= 0) {
                b.trap_letters[slot] = *p;
            } else {
                char word[8];
                std::snprintf(word, sizeof word, "trap=%c", *p);
                bad_word(word);
            }
        }
    } else {
        bad_word(text);
    }
}

// -K words.
struct KSwitch {
    const char* on;
    const char* off;
    std::size_t field;
};
const KSwitch kKSwitches[] = {
    {"fastlib", "nofastlib", RZQ_FIELD(fastlib)},
    {"fuse", "nofuse", RZQ_FIELD(fuse)},
    {"alignsp", "noalignsp", RZQ_FIELD(stack_alignment)},
    {"cover", "nocover", RZQ_FIELD(coverage)},
    {"loop", "noloop", RZQ_FIELD(loop_optimization)},
    {"ocl", "noocl", RZQ_FIELD(ocl_lines)},
    {"omitfp", "noomitfp", RZQ_FIELD(omit_frame_pointer)},
    {"packed", "nopacked", RZQ_FIELD(packed)},
    {"exopt", "noexopt", RZQ_FIELD(exopt)},
    {"qalign", "noqalign", RZQ_FIELD(quad_alignment)},
    {"imagebase", "noimagebase", RZQ_FIELD(imagebase)},
    {"mathlib", "nomathlib", RZQ_FIELD(mathlib)},
    {"ns", "nons", RZQ_FIELD(ns)},
};
#undef RZQ_FIELD

// A number of the word after "=" within [low, high], or -1.
long bounded_value(const std::string& text, long low, long high) {
    if (text.empty() || text.size() > 9) return -1;
    for (char ch : text)
        if (!is_digit(ch)) return -1;
    long v = std::stol(text);
    return v >= low && v <= high ? v : -1;
}

bool is_power_of_two(int v) { return v > 0 && (v & (v - 1)) == 0; }

// One -K word; false when it is not accepted.
bool k_word(const std::string& w) {
    OptionBlock& b = block();
    for (const KSwitch& s : kKSwitches) {
        if (w == s.on || w == s.off) {
            set_byte(s.field, w == s.on ? 1 : 0);
            return true;
        }
    }
    auto value_of = [&w](const char* name) -> const char* {
        std::size_t n = std::strlen(name);
        return w.compare(0, n, name) == 0 ? w.c_str() + n : nullptr;
    };
    if (w == "DCW2" || w == "DCW") {
        if (refused_in_list_mode()) return true;
        b.dcw_value = 2;
    } else if (w == "bsd") {
        b.object_model = 'B';
    } else if (w == "auto") {
        b.automatic_storage = 1;
        b.stack_check = 1;
    } else if (w == "noauto") {
        if (refused_in_list_mode()) return true;
        b.automatic_storage = 0;
        b.stack_check = 0;
    } else if (w == "fast") {
    } else if (w == "fap") {
        b.fap = 1;
        b.mathlib = 0;
    } else if (w == "nofap") {
        b.fap = 0;
    } else if (const char* v = value_of("alignb=") ? value_of("alignb=")
                               : value_of("alignl=") ? value_of("alignl=")
                                                     : value_of("alignc=")) {
        std::int16_t n = 0;
        if (parse_decimal_field(v, &n) != 0 || n < 1 || n % 16 != 0 || !is_power_of_two(n))
            return false;
        std::int16_t& field = w[5] == 'b'   ? b.basic_item_alignment
                              : w[5] == 'l' ? b.local_alignment
                                            : b.common_alignment;
        field = n;
    } else if (w == "commonpad" || w == "localpad") {
        (w[0] == 'c' ? b.common_padding : b.local_padding) = 1;
        (w[0] == 'c' ? b.common_padding_value : b.local_padding_value) = 0;
    } else if (const char* v = value_of("commonpad=") ? value_of("commonpad=")
                                                      : value_of("localpad=")) {
        long n = bounded_value(v, 4, 4096);
        if (n < 0) return false;
        (w[0] == 'c' ? b.common_padding : b.local_padding) = 1;
        (w[0] == 'c' ? b.common_padding_value : b.local_padding_value) =
            static_cast<std::uint32_t>(n);
    } else if (w == "nocommonpad" || w == "nolocalpad") {
        (w[2] == 'c' ? b.common_padding : b.local_padding) = 0;
        (w[2] == 'c' ? b.common_padding_value : b.local_padding_value) = 0;
    } else if (w == "co") {
        option_switches.co_switch = 1;
    } else if (w == "dm") {
        option_switches.dm_switch = 1;
    } else if (const char* v = value_of("debugger=")) {
        if (std::strlen(v) > 9) return false;
    } else if (w == "eval") {
        b.optimization_on = b.eval = b.optmsg = b.eval_messages = b.fsimple = 1;
    } else if (w == "noeval") {
        b.eval = b.fsimple = 0;
    } else if (w == "preex") {
        b.optimization_on = b.preex = b.optmsg = b.preex_messages = 1;
    } else if (w == "nopreex") {
        b.preex = 0;
    } else if (w == "unroll") {
        b.optimization_on = b.unroll = 1;
    } else if (const char* v = value_of("unroll=")) {
        long n = bounded_value(v, 2, 9999);
        if (n < 0) return false;
        b.optimization_on = b.unroll = 1;
        b.unroll_count = static_cast<std::int16_t>(n);
    } else if (w == "nounroll") {
        b.unroll = 0;
        b.unroll_count = 0;
    } else if (w == "prefetch") {
        b.prefetch = 1;
    } else if (const char* v = value_of("prefetch=")) {
        long n = bounded_value(v, 1, 2);
        if (n < 0) return false;
        b.prefetch = static_cast<std::uint8_t>(n);
    } else if (w == "noprefetch") {
        b.prefetch = 0;
    } else if (w == "PENTIUM4" || w == "PENTIUM_PRO" || w == "PENTIUM") {
        if (refused_in_list_mode()) return true;
        b.target_processor[0] = w == "PENTIUM4" ? ':' : w == "PENTIUM_PRO" ? '8' : '7';
        b.target_processor[1] = w == "PENTIUM4" ? 34 : w == "PENTIUM_PRO" ? 32 : 31;
    } else if (w.compare(0, 6, "SYSDBG") == 0 || w.compare(0, 6, "sysdbg") == 0) {
        if (w.size() < 8 || w[6] != '(' || w.back() != ')') return false;
        set_trace_mask(w.c_str() + 7, w.size() - 7);
    } else if (w == "source") {
        b.source_listing = 1;
    } else if (const char* v = value_of("sp=")) {
        long n = bounded_value(v, 0, 9);
        if (n < 0) return false;
        b.sp_given = 1;
        b.sp_value = static_cast<std::uint8_t>(n);
    } else if (w == "STKCHK") {
        b.stack_check = 1;
    } else if (w == "SSE2") {
        b.sse2 = 1;
        b.mathlib = 0;
        b.ns = 1;
    } else if (w == "SSE2=0") {
        b.sse2 = 0;
        b.mathlib = 1;
        b.ns = 0;
    } else if (w == "nofsimple") {
        b.fsimple = 0;
    } else {
        return false;
    }
    return true;
}

void letter_K(const char* text) {
    if (!*text) {
        state.error = true;
        return;
    }
    const char* p = text;
    for (;;) {
        const char* end = std::strchr(p, ',');
        std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        std::string w(p, n);
        if (!k_word(w)) bad_word(p, n);
        if (!end) break;
        p = end + 1;
    }
}

}  // namespace

OptionSwitches option_switches{};

int is_suppressed_message(int number) {
    SuppressEntry* e = suppress_table().find(number);
    return e ? e->suppressed : 0;
}

bool is_suppressible_message(int number) { return suppress_table().find(number) != nullptr; }

void suppress_message_number(const char* text) {
    std::int32_t value = 0;
    std::size_t n = std::strlen(text);
    bool ok = n > 0 && n <= 9;
    for (std::size_t i = 0; ok && i < n; ++i) {
        if (!is_digit(text[i])) ok = false;
        else value = value * 10 + (text[i] - '0');
    }
    SuppressEntry* e = ok ? suppress_table().find(value) : nullptr;
    if (!e) {
        copy_insert(state.word, text, n);
        print_numbered_message("0002", "-swm", state.word);
        return;
    }
    e->suppressed = 1;
}

int parse_decimal_field(const char* text, std::int16_t* out) {
    std::size_t n = 0;
    while (text[n] && text[n] != ',') ++n;
    int result = 0;
    std::int32_t value = 0;
    std::int32_t place = 1;
    for (std::size_t i = n; i-- > 0;) {
        if (!is_digit(text[i])) {
            result = 1;
            continue;
        }
        value += (text[i] - '0') * place;
        place = static_cast<std::int16_t>(place * 10);
    }
    *out = static_cast<std::int16_t>(value);
    return n == 0 ? 1 : result;
}

std::uint32_t parse_number_value(const char* text) {
    std::uint64_t value = 0;
    bool ok = *text != '\0';
    for (const char* p = text; ok && *p; ++p) {
        if (!is_digit(*p)) ok = false;
        else value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > 2147483647u) ok = false;
    }
    if (!ok || value == 0) {
        bad_word(text);
        return 0;
    }
    return static_cast<std::uint32_t>(value);
}

void set_type_mapping(const char* word) {
    OptionBlock& b = block();
    const bool keeps_autodbl =
        !std::strcmp(word, "cL2L4") || !std::strcmp(word, "cL2L1") || !std::strcmp(word, "cBYTEL1");
    auto clear_autodbl = [&] {
        if (keeps_autodbl) return;
        if (b.autodbl_mask & 1) {
            if (!option_switches.double_seen) b.double_switch = 0;
            if (!option_switches.quad_seen) b.quad_switch = 0;
        }
        b.autodbl_mask = 0;
    };
    auto is = [word](const char* w) { return std::strcmp(word, w) == 0; };
    if (is("sR16") || is("cR16R8")) {
        b.real16_mapping = is("sR16") ? 2 : 1;
        b.double_switch = b.quad_switch = b.double_to_real16 = b.real8_to_real16 = 0;
    } else if (is("cR8R16")) {
        if (list_mode()) {
            message("0001");
            return;
        }
        b.double_to_real16 = b.real8_to_real16 = 1;
        b.double_switch = b.quad_switch = b.real16_mapping = 0;
    } else if (is("cR4R8")) {
        b.default_real_to_r8 = b.real4_to_real8 = 1;
        b.double_switch = b.quad_switch = 0;
    } else if (is("sI8") || is("cI8I4")) {
        b.integer8_mapping = is("sI8") ? 2 : 1;
        b.default_integer_mapping = b.integer4_to_integer8 = 0;
    } else if (is("cI4I8")) {
        b.default_integer_mapping = b.integer4_to_integer8 = 1;
        b.integer8_mapping = 0;
    } else if (is("cL4L8")) {
        b.default_logical_to_l8 = b.logical4_to_logical8 = 1;
    } else if (is("cL2L4")) {
        b.logical2_mapping = 2;
    } else if (is("cL2L1")) {
        b.logical2_mapping = 1;
    } else if (is("cBYTEL1")) {
        b.byte_to_logical1 = 1;
    } else if (is("cdII8")) {
        b.default_integer_mapping = 1;
        b.integer8_mapping = 0;
    } else if (is("cdRR8")) {
        b.default_real_to_r8 = 1;
        b.double_switch = b.quad_switch = 0;
    } else if (is("cdDR16")) {
        b.double_to_real16 = 1;
        b.double_switch = b.quad_switch = b.real16_mapping = 0;
    } else if (is("cdLL8")) {
        b.default_logical_to_l8 = 1;
    } else if (is("cd4d8") || is("ca4a8")) {
        b.default_integer_mapping = 1;
        b.default_real_to_r8 = b.default_logical_to_l8 = 1;
        b.double_switch = b.quad_switch = b.integer8_mapping = 0;
        if (is("ca4a8")) b.integer4_to_integer8 = b.real4_to_real8 = b.logical4_to_logical8 = 1;
    } else {
        message("0001");
        return;
    }
    clear_autodbl();
}

void add_module_name(OptionNameNode** list, const char* text, std::size_t length) {
    auto* node = static_cast<OptionNameNode*>(permanent_alloc(sizeof(OptionNameNode) + length));
    node->kind = kOptionNameNodeKind;
    node->length = static_cast<std::uint16_t>(length);
    std::memcpy(node->text, text, length);
    node->text[length] = '\0';
    while (*list) list = &(*list)->next;
    *list = node;
}

void set_trace_mask(const char* text, std::size_t length) {
    std::uint32_t value = 0;
    std::size_t i = 0;
    bool ok = true;
    for (; i < length && text[i] != ')'; ++i) {
        char ch = text[i];
        int d = is_digit(ch) ? ch - '0'
                : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                           : -1;
        if (d < 0 || i >= 8) {
            ok = false;
            break;
        }
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    if (!ok || i == 0) {
        std::string word = "SYSDBG(" + std::string(text, length);
        bad_word(word.c_str());
        return;
    }
    block().trace_word = value;
    block().trace_switch = 1;
}

void command_line_bad_argument() { state.error = true; }
void command_line_bad_item(const char* item, std::size_t length) { bad_word(item, length); }

void parse_long_options(const char* option, const char* value) {
    if (!option || !option[0] || !option[1]) return;
    const char letter = option[1];
    const char* text = value ? value : option + 2;
    copy_insert(state.prefix, option, 2);
    state.error = false;
    switch (letter) {
        case 'A': letter_A(text); break;
        case 'C': letter_C(text); break;
        case 'E': letter_E(text); break;
        case 'F': letter_F(text); break;
        case 'H': letter_H(text); break;
        case 'K': letter_K(text); break;
        case 'N': letter_N(text); break;
        case 'O': letter_O(text); break;
        case 'Q': letter_Q(text); break;
        case 'X': letter_X(text); break;
        case 'f': letter_f(text); break;
        case 'g': letter_g(text); break;
        case 'm': letter_m(option, text); break;
        case 't': letter_t(text); break;
        case 'v': letter_v(text); break;
        case 'w': block().w_switch = 1; break;
        case 'x': letter_x(text); break;
        case 'y': add_module_name(&block().y_names, text, std::strlen(text)); break;
        case 'z': parse_developer_option(text); break;
        default: break;
    }
    if (state.error) message("0001");
}

bool openmp_directives() { return openmp_switch; }
void set_openmp_directives(bool on) { openmp_switch = on; }

}  // namespace rzq::driver
