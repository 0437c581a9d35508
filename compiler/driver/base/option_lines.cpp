#include "driver/base/option_lines.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/long_options.h"
#include "driver/base/source_input.h"

namespace rzq::driver {

namespace {

// One keyword being carried out.
struct KeywordCall {
    bool command_line;
    std::int16_t field;
    std::string argument;   // upper case, from "(" to ")"; empty when none
    std::string keyword;    // as written, for the messages
};

using KeywordHandler = void (*)(const KeywordCall&);

struct KeywordEntry {
    char name[20];
    std::int16_t length;
    std::int16_t field;
    KeywordHandler handler;
    std::uint8_t allowed;        // 0 other text only, 2 not in unit lines, else everywhere
    std::uint8_t takes_argument;
    std::uint8_t argument_optional;
    std::uint8_t group_end;
};

bool list_mode() { return ctx().list_mode != 0; }

OptionBlock& target(const KeywordCall& k) {
    CompilerContext& c = ctx();
    return k.command_line || c.unit_line_seen ? *c.current_options : *c.saved_options;
}

void bad_argument(const KeywordCall& k) {
    if (k.command_line)
        command_line_bad_argument();
    else
        report_option_line_error(40, k.keyword.c_str(), nullptr);
}
void refused(const KeywordCall& k) {
    if (k.command_line)
        command_line_bad_argument();
    else
        report_option_line_error(41, k.keyword.c_str(), nullptr);
}
void bad_word(const KeywordCall& k, const std::string& word) {
    if (k.command_line)
        command_line_bad_item(word.c_str(), word.size());
    else
        report_option_line_error(42, k.keyword.c_str(), word.c_str());
}

// The argument without its outer parentheses.
std::string inner(const KeywordCall& k) {
    const std::string& a = k.argument;
    if (a.size() < 2) return {};
    return a.substr(1, a.size() - 2);
}

// Top-level comma-separated words (parentheses nest).
std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    int depth = 0;
    for (char ch : text) {
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        if (ch == ',' && depth == 0) {
            out.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    out.push_back(word);
    return out;
}
int count_keyword_arguments(const std::string& text) {
    return static_cast<int>(split_words(text).size());
}

std::uint8_t& byte_at(OptionBlock& b, std::int16_t field) {
    return reinterpret_cast<std::uint8_t*>(&b)[field];
}

void keyword_set_switch(const KeywordCall& k) {
    if (k.field >= 0) byte_at(target(k), k.field) = 1;
}
void keyword_clear_switch(const KeywordCall& k) {
    if (k.field >= 0) byte_at(target(k), k.field) = 0;
}

void keyword_noihalf(const KeywordCall& k) {
    OptionBlock& b = target(k);
    if (b.default_integer_mapping == 2) b.default_integer_mapping = 0;
}

void keyword_ihalf(const KeywordCall& k) {
    OptionBlock& b = target(k);
    b.default_integer_mapping = 2;
    b.integer4_to_integer8 = 0;
    b.integer8_mapping = 0;
}

void clear_real_mappings(OptionBlock& b) {
    b.real16_mapping = 0;
    b.double_to_real16 = 0;
    b.real8_to_real16 = 0;
    b.default_real_to_r8 = 0;
    b.real4_to_real8 = 0;
}

void keyword_double(const KeywordCall& k) {
    OptionBlock& b = target(k);
    option_switches.double_seen = 1;
    b.double_switch = 1;
    clear_real_mappings(b);
}

void keyword_quad(const KeywordCall& k) {
    if (list_mode()) return;
    OptionBlock& b = target(k);
    option_switches.quad_seen = 1;
    b.quad_switch = 1;
    clear_real_mappings(b);
}

void keyword_flag(const KeywordCall& k) {
    const std::string& a = k.argument;
    if (a == "(I)" || a == "(W)" || a == "(S)")
        target(k).message_level = a[1];
    else
        bad_argument(k);
}

void keyword_langlvl(const KeywordCall& k) {
    char level = 0;
    for (const std::string& w : split_words(inner(k))) {
        if (w == "66" || w == "77" || w == "90") {
            level = w[0] == '9' ? '9' : w[0];
        } else {
            bad_argument(k);
            return;
        }
    }
    if (level) target(k).language_level = level;
}

bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

void keyword_pr(const KeywordCall& k) {
    if (list_mode()) {
        refused(k);
        return;
    }
    std::string digits = inner(k);
    if (digits.size() < 1 || digits.size() > 2 || !all_digits(digits) || std::stoi(digits) > 15) {
        bad_argument(k);
        return;
    }
    OptionBlock& b = target(k);
    b.pr_given = 1;
    b.pr_value = static_cast<std::uint8_t>(std::stoi(digits));
}

void keyword_errssn(const KeywordCall& k) {
    if (list_mode()) {
        refused(k);
        return;
    }
    OptionBlock& b = target(k);
    if (k.argument.empty()) {
        b.errssn = 1;
        b.errssn_digit = ctx().default_options->errssn_digit;
        return;
    }
    std::string a = inner(k);
    if (a.size() == 1 && a[0] >= '0' && a[0] <= '2') {
        b.errssn = 1;
        b.errssn_digit = a[0];
    } else if (a.size() == 1 && a[0] >= '3' && a[0] <= '9') {
        b.errssn = 0;
        bad_argument(k);
    } else {
        bad_argument(k);
    }
}

void keyword_optimize(const KeywordCall& k) {
    if (list_mode()) {
        refused(k);
        return;
    }
    OptionBlock& b = target(k);
    if (k.argument.empty()) {
        b.optimization_level = ctx().default_options->optimization_level;
        return;
    }
    std::string a = inner(k);
    if (a.size() != 1 || a[0] < '0' || a[0] > '3') {
        bad_argument(k);
        return;
    }
    b.optimization_level = static_cast<std::uint8_t>(a[0] - '0');
    switch (b.optimization_level) {
        case 1: b.optimization_on = 1; b.unroll = 0; b.loop_optimization = 0; break;
        case 2: b.optimization_on = 1; b.unroll = 1; b.loop_optimization = 0; break;
        case 3: b.optimization_on = 1; b.unroll = 1; b.loop_optimization = 1; break;
        default: break;
    }
}

void keyword_optmsg(const KeywordCall& k) {
    OptionBlock& b = target(k);
    if (k.argument.empty()) {
        b.optmsg = b.inline_messages = b.preex_messages = b.unroll_messages = b.eval_messages = 1;
        return;
    }
    for (const std::string& w : split_words(inner(k))) {
        std::uint8_t* s = nullptr;
        bool on = w.compare(0, 2, "NO") != 0;
        std::string base = on ? w : w.substr(2);
        if (base == "INLINE") s = &b.inline_messages;
        else if (base == "UNROLL") s = &b.unroll_messages;
        else if (base == "PREEX") s = &b.preex_messages;
        else if (base == "EVAL") s = &b.eval_messages;
        if (!s) {
            bad_word(k, w);
            continue;
        }
        b.optmsg = 1;
        *s = on ? 1 : 0;
    }
}

void keyword_xopt(const KeywordCall& k) {
    OptionBlock& b = target(k);
    if (k.argument.empty()) {
        b.optimization_on = 1;
        return;
    }
    for (const std::string& w : split_words(inner(k))) {
        if (w == "EVAL") {
            b.optimization_on = b.eval = b.optmsg = b.eval_messages = 1;
        } else if (w == "UNROLL") {
            b.optimization_on = b.unroll = 1;
        } else if (w == "PREEX") {
            b.optimization_on = b.preex = b.optmsg = b.preex_messages = 1;
        } else if (w == "NOEVAL") {
            b.eval = b.eval_messages = 0;
        } else if (w == "NOUNROLL") {
            b.unroll = 0;
        } else if (w == "NOPREEX") {
            b.preex = b.preex_messages = 0;
        } else {
            bad_word(k, w);
        }
    }
}

void keyword_debug(const KeywordCall& k) {
    if (list_mode()) {
        refused(k);
        return;
    }
    OptionBlock& b = target(k);
    if (k.argument.empty()) {
        b.debug = 1;
        return;
    }
    for (const std::string& w : split_words(inner(k))) {
        std::uint8_t* check = w == "SUBCHK"  ? &b.subscript_check
                              : w == "ARGCHK" ? &b.argument_check
                              : w == "UNDEF"  ? &b.undefined_check
                              : w == "SHAPE"  ? &b.shape_check
                                              : nullptr;
        if (!check) {
            bad_word(k, w);
            continue;
        }
        b.debug = 1;
        b.optimization_level = 0;
        *check = 1;
    }
}

void clear_type_mapping(OptionBlock& b) {
    b.default_integer_mapping = 0;
    b.integer4_to_integer8 = 0;
    b.integer8_mapping = 0;
    b.default_real_to_r8 = 0;
    b.real4_to_real8 = 0;
    b.default_logical_to_l8 = 0;
    b.logical4_to_logical8 = 0;
    b.double_to_real16 = 0;
    b.real8_to_real16 = 0;
    b.real16_mapping = 0;
}

void keyword_autodbl(const KeywordCall& k) {
    if (list_mode()) {
        refused(k);
        return;
    }
    std::string a = inner(k);
    if (count_keyword_arguments(a) != 1) {
        bad_argument(k);
        return;
    }
    static const struct {
        const char* name;
        const char* code;
    } kNames[] = {{"NONE", "00000"},   {"DBL", "30000"},     {"DBL4", "10000"},
                  {"DBL8", "20000"},   {"DBLPAD", "33334"},  {"DBLPAD4", "13336"},
                  {"DBLPAD8", "23335"}, {"QUAD", "?????"}};
    static const char kHighest[5] = {'3', '5', '3', '3', '7'};
    static const int kFirstBit[5] = {1, 5, 11, 15, 19};
    std::string code;
    if (a.size() == 5 && all_digits(a)) {
        for (int i = 0; i < 5; ++i)
            if (a[static_cast<std::size_t>(i)] > kHighest[i]) {
                bad_argument(k);
                return;
            }
        code = a;
    } else {
        for (const auto& n : kNames)
            if (a == n.name) code = n.code;
        if (code.empty()) {
            bad_argument(k);
            return;
        }
    }
    OptionBlock& b = target(k);
    std::uint32_t mask = 1;
    for (int i = 0; i < 5; ++i) {
        char ch = code[static_cast<std::size_t>(i)];
        if (ch < '0' || ch > kHighest[i]) continue;
        int d = ch - '0';
        mask |= 1u << (kFirstBit[i] + d);
        if (i == 0) {
            if (d & 1) b.double_switch = 1;
            if (d & 2) b.quad_switch = 1;
        }
    }
    b.autodbl_mask = mask;
    clear_type_mapping(b);
}

bool is_name_char(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '$' || ch == '_';
}

// A qualified name of up to three parts, each at most 240 characters, fewer
// than 723 in all; answers the number of dots, or -1.
int check_inline_name(const std::string& name) {
    if (name.empty() || name.size() >= 723) return -1;
    int dots = 0;
    std::size_t part = 0;
    for (char ch : name) {
        if (ch == '.') {
            if (part == 0 || ++dots > 2) return -1;
            part = 0;
        } else if (is_name_char(ch)) {
            if (++part > 240) return -1;
        } else {
            return -1;
        }
    }
    return part == 0 ? -1 : dots;
}

void add_inline_name(OptionBlock& b, const std::string& name) {
    add_module_name(&b.inline_names, name.data(), name.size());
}

// The items of an INLINE kind's list; answers the kind they make.
int parse_inline_list(const KeywordCall& k, OptionBlock& b, const std::string& list, int kind) {
    std::uint8_t& given = option_switches.count_limit_given[k.command_line ? 0 : 1];
    for (const std::string& item : split_words(list)) {
        if (all_digits(item) && item.size() <= 9) {
            b.inline_count_limit = static_cast<std::uint32_t>(std::stoul(item));
            given = 1;
            continue;
        }
        if (item.size() > 1 && item.back() == 'K' &&
            all_digits(item.substr(0, item.size() - 1)) && item.size() <= 7) {
            std::uint32_t n = static_cast<std::uint32_t>(std::stoul(item.substr(0, item.size() - 1)));
            if (n == 0) {
                bad_word(k, item);
                continue;
            }
            b.inline_size_limit = n * 1000;
            continue;
        }
        int dots = check_inline_name(item);
        if (dots < 0 || (dots == 0 && kind == 2)) {
            bad_word(k, item);
            continue;
        }
        if (dots == 1) kind = 3;
        add_inline_name(b, item);
        if (!given) b.inline_count_limit = 0;
    }
    return kind;
}

void keyword_inline(const KeywordCall& k) {
    std::string a = inner(k);
    if (a.empty()) return;
    OptionBlock& b = target(k);
    const bool unit_line = !k.command_line && ctx().option_line_kind == 'O';
    for (const std::string& w : split_words(a)) {
        std::size_t open = w.find('(');
        std::string kind_word = w.substr(0, open);
        int kind = kind_word == "EXT" || kind_word == "EXTERNAL"   ? 1
                   : kind_word == "INT" || kind_word == "INTERNAL" ? 2
                   : kind_word == "EXTINT"                          ? 3
                                                                    : 0;
        if (kind == 0 || (open != std::string::npos && w.back() != ')')) {
            bad_word(k, w);
            continue;
        }
        if (unit_line && kind != 2) continue;
        if (open != std::string::npos)
            kind = parse_inline_list(k, b, w.substr(open + 1, w.size() - open - 2), kind);
        b.inline_switch = 1;
        if (kind & 1) b.inline_external = 1;
        if (kind & 2) b.inline_internal = 1;
    }
}

constexpr std::uint8_t A = 1;  // allowed everywhere
constexpr std::uint8_t N = 2;  // not in unit option lines

#define RZQ_KW(name, handler, allowed, arg, opt) \
    {name, sizeof(name) - 1, -1, handler, allowed, arg, opt, 0}
#define RZQ_END {"0", 1, -1, nullptr, 0, 0, 0, 1}

KeywordEntry directive_keyword_table[54] = {
    RZQ_KW("ALIGNC", keyword_set_switch, A, 0, 0),
    RZQ_KW("ASTER", keyword_set_switch, A, 0, 0),
    RZQ_KW("AUTODBL", keyword_autodbl, A, 1, 0),
    RZQ_KW("AD", keyword_autodbl, A, 1, 0),
    RZQ_END,
    RZQ_KW("BYNAME", keyword_set_switch, A, 0, 0),
    RZQ_END,
    RZQ_KW("CONDINF", keyword_set_switch, A, 0, 0),
    RZQ_END,
    RZQ_KW("DEBUG", keyword_debug, A, 1, 1),
    RZQ_KW("DOUBLE", keyword_double, A, 0, 0),
    RZQ_END,
    RZQ_KW("ERRSSN", keyword_errssn, A, 1, 1),
    RZQ_END,
    RZQ_KW("FLAG", keyword_flag, A, 1, 0),
    RZQ_END,
    RZQ_KW("IHALF", keyword_ihalf, A, 0, 0),
    RZQ_KW("INLINE", keyword_inline, A, 1, 0),
    RZQ_END,
    RZQ_KW("LANGLVL", keyword_langlvl, A, 1, 0),
    RZQ_END,
    RZQ_KW("NOALIGNC", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOBYNAME", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOCONDINF", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NODEBUG", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NODOUBLE", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOERRSSN", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOIHALF", keyword_noihalf, A, 0, 0),
    RZQ_KW("NOINLINE", keyword_clear_switch, N, 0, 0),
    RZQ_KW("NOOPTIMIZE", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOOPT", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOOPTMSG", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOPR", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOSDF", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOSTATIS", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOXREF", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOOCL", keyword_clear_switch, A, 0, 0),
    RZQ_KW("NOQUAD", keyword_clear_switch, A, 0, 0),
    RZQ_END,
    RZQ_KW("OPTIMIZE", keyword_optimize, A, 1, 1),
    RZQ_KW("OPT", keyword_optimize, A, 1, 1),
    RZQ_KW("OPTMSG", keyword_optmsg, A, 1, 1),
    RZQ_KW("OCL", keyword_set_switch, A, 0, 0),
    RZQ_END,
    RZQ_KW("PR", keyword_pr, A, 1, 0),
    RZQ_END,
    RZQ_KW("QUAD", keyword_quad, A, 0, 0),
    RZQ_END,
    RZQ_KW("SDF", keyword_set_switch, A, 0, 0),
    RZQ_KW("STATIS", keyword_set_switch, A, 0, 0),
    RZQ_END,
    RZQ_KW("XOPT", keyword_xopt, A, 1, 1),
    RZQ_KW("XREF", keyword_set_switch, A, 0, 0),
    RZQ_END,
};
#undef RZQ_KW
#undef RZQ_END

bool offsets_filled = false;

KeywordEntry* find_entry(const char* name) {
    for (KeywordEntry& e : directive_keyword_table)
        if (!e.group_end && std::strcmp(e.name, name) == 0) return &e;
    return nullptr;
}

void ensure_offsets() {
    if (!offsets_filled) fill_keyword_offsets();
}

char upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// One word of an option line; 0 ran, 1 refused, -1 unknown.
int process_directive_keyword(const char* word, std::size_t length) {
    std::string text(word, length);
    std::size_t open = text.find('(');
    std::string written = text.substr(0, open);
    std::string upper_text;
    for (char ch : text) upper_text += upper(ch);
    std::string key = upper_text.substr(0, open);

    // A group starts at the entry after a group end (or the table's start).
    const KeywordEntry* group = nullptr;
    bool at_start = true;
    for (const KeywordEntry& e : directive_keyword_table) {
        if (at_start && !key.empty() && e.name[0] == key[0]) {
            group = &e;
            break;
        }
        at_start = e.group_end != 0;
    }
    if (!group) {
        report_option_line_error(41, written.c_str(), nullptr);
        return -1;
    }
    const KeywordEntry* taken = nullptr;
    int matches = 0;
    const KeywordEntry* only = nullptr;
    for (const KeywordEntry* e = group; !e->group_end; ++e) {
        std::size_t n = static_cast<std::size_t>(e->length);
        if (key.size() == n && key == e->name) {
            taken = e;
            break;
        }
        if (key.size() < n && std::strncmp(e->name, key.c_str(), key.size()) == 0) {
            ++matches;
            only = e;
        }
    }
    if (!taken && matches == 1) taken = only;
    if (!taken) {
        report_option_line_error(41, written.c_str(), nullptr);
        return -1;
    }
    const char kind = ctx().option_line_kind;
    const bool has_argument = open != std::string::npos;
    if ((kind == 'F' && taken->allowed == 0) ||
        (kind == 'O' && (taken->allowed == 0 || taken->allowed == 2))) {
        report_option_line_error(52, written.c_str(), nullptr);
        return 1;
    }
    if (has_argument && !taken->takes_argument) {
        report_option_line_error(53, written.c_str(), nullptr);
        return 1;
    }
    if (!has_argument && taken->takes_argument && !taken->argument_optional) {
        report_option_line_error(43, written.c_str(), nullptr);
        return 1;
    }
    KeywordCall call{false, taken->field, has_argument ? upper_text.substr(open) : std::string(),
                     written};
    taken->handler(call);
    return 0;
}

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

void fill_keyword_offsets() {
    static const struct {
        const char* name;
        std::size_t field;
    } kFields[] = {
        {"ALIGNC", offsetof(OptionBlock, alignc)},
        {"NOALIGNC", offsetof(OptionBlock, alignc)},
        {"ASTER", offsetof(OptionBlock, aster)},
        {"BYNAME", offsetof(OptionBlock, byname)},
        {"NOBYNAME", offsetof(OptionBlock, byname)},
        {"CONDINF", offsetof(OptionBlock, condinf)},
        {"NOCONDINF", offsetof(OptionBlock, condinf)},
        {"DEBUG", offsetof(OptionBlock, debug)},
        {"NODEBUG", offsetof(OptionBlock, debug)},
        {"NODOUBLE", offsetof(OptionBlock, double_switch)},
        {"ERRSSN", offsetof(OptionBlock, errssn)},
        {"NOERRSSN", offsetof(OptionBlock, errssn)},
        {"INLINE", offsetof(OptionBlock, inline_switch)},
        {"NOINLINE", offsetof(OptionBlock, inline_switch)},
        {"OPTIMIZE", offsetof(OptionBlock, optimization_level)},
        {"OPT", offsetof(OptionBlock, optimization_level)},
        {"NOOPTIMIZE", offsetof(OptionBlock, optimization_level)},
        {"NOOPT", offsetof(OptionBlock, optimization_level)},
        {"OPTMSG", offsetof(OptionBlock, optmsg)},
        {"NOOPTMSG", offsetof(OptionBlock, optmsg)},
        {"OCL", offsetof(OptionBlock, ocl_lines)},
        {"NOOCL", offsetof(OptionBlock, ocl_lines)},
        {"PR", offsetof(OptionBlock, pr_given)},
        {"NOPR", offsetof(OptionBlock, pr_given)},
        {"SDF", offsetof(OptionBlock, sdf)},
        {"NOSDF", offsetof(OptionBlock, sdf)},
        {"STATIS", offsetof(OptionBlock, statis)},
        {"NOSTATIS", offsetof(OptionBlock, statis)},
        {"XREF", offsetof(OptionBlock, xref)},
        {"NOXREF", offsetof(OptionBlock, xref)},
        {"NOQUAD", offsetof(OptionBlock, quad_switch)},
    };
    for (const auto& f : kFields)
        if (KeywordEntry* e = find_entry(f.name)) e->field = static_cast<std::int16_t>(f.field);
    offsets_filled = true;
}

void command_line_keyword(const char* keyword, const char* argument, std::size_t length) {
    ensure_offsets();
    KeywordEntry* e = find_entry(keyword);
    if (!e) {
        command_line_bad_argument();
        return;
    }
    KeywordCall call{true, e->field, argument ? std::string(argument, length) : std::string(),
                     keyword};
    e->handler(call);
}

void report_option_line_error(int number, const char* insert1, const char* insert2) {
    CompilerContext& c = ctx();
    DiagnosticRecord d{};
    d.number = static_cast<std::uint16_t>(number);
    if (const SourceFileEntry* f = c.last_source_file) {
        d.file_name = f->name;
        d.file_name_length = f->name_length;
    }
    d.line = stacked_line_number();
    d.inserts[0] = insert1;
    d.inserts[1] = insert2;
    d.insert_count = insert2 ? 2 : insert1 ? 1 : 0;
    queue_unit_message(d);
}

void process_option_line(const char* text, int at_file_head) {
    ensure_offsets();
    CompilerContext& c = ctx();
    c.option_line_kind = 0;
    const char* p = text;
    auto prefix = [text](const char* word) { return std::strncmp(text, word, 8) == 0; };
    if (prefix("@FORTRAN") || prefix("@fortran")) {
        c.option_line_kind = 'F';
        if (at_file_head && !c.unit_line_seen)
            c.fortran_line_seen = 1;
        else
            report_option_line_error(51, nullptr, nullptr);
        p = text + 8;
    } else {
        if (!c.unit_line_seen && !at_file_head) *c.current_options = *c.saved_options;
        if (prefix("@OPTIONS") || prefix("@options") || prefix("@PROCESS") ||
            prefix("@process") || prefix("*PROCESS") || prefix("*process")) {
            c.option_line_kind = 'O';
            if (!c.unit_line_seen && c.fortran_line_seen) {
                settle_option_block(text);
                *c.current_options = *c.saved_options;
            }
            c.unit_line_seen = 1;
            p = text + 8;
        }
    }
    for (;;) {
        while (blank(*p) || *p == ',') ++p;
        if (!*p) break;
        const char* start = p;
        const char* open = nullptr;
        int depth = 0;
        while (*p) {
            if (*p == '(') {
                if (!open) open = p;
                ++depth;
            } else if (*p == ')' && depth > 0) {
                if (--depth == 0) {
                    ++p;
                    break;
                }
            } else if (depth == 0 && (blank(*p) || *p == ',')) {
                break;
            }
            ++p;
        }
        if (depth > 0) {
            std::string key(start, static_cast<std::size_t>(open - start));
            report_option_line_error(44, key.c_str(), nullptr);
            break;
        }
        process_directive_keyword(start, static_cast<std::size_t>(p - start));
    }
    settle_option_block(text);
    if (c.fortran_line_seen && !c.unit_line_seen) *c.current_options = *c.saved_options;
}

}  // namespace rzq::driver
