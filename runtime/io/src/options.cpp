// Run-time options: read once at start-up from the environment variable
// DIRE90V and then from the " -Wl" and "/Wl" groups of the command line;
// each option sets a field of the common area.
#include "platform/rt_platform.h"
#include "runtime.h"

#include <cstdio>
#include <cstring>

namespace rzv {

ExplicitOptions explicit_options;

} // namespace rzv

namespace {

using namespace rzv;

// Value kinds of the option table.
enum OptionKind : std::uint16_t {
    kind_flag = 0,          // no value: the entry's value byte
    kind_unit = 1,          // a unit number
    kind_short = 2,         // at most 32767
    kind_level = 3,         // e, i, s or w
    kind_count4 = 5,        // 1-9999
    kind_group = 6,         // a sub-option of the group's table
    kind_positive = 7,      // 1-2147483647
    kind_kilobytes = 9,     // 1-2097151 KB
    kind_unit_list = 10,    // nothing, or one unit of a list
    kind_standard = 11,     // 7 or 9
    kind_file_mode = 12,    // f or s
    kind_accepted = 16,     // no value, no effect
    kind_unit_list_b = 17,
    kind_file_name = 18,    // ":" and a file name
    kind_unit_list_t = 19,
};

struct OptionTable;

// One option: its letter, value byte, kind, target field and, for unit
// lists, the list word; a group names its sub-table.
struct OptionEntry {
    char letter;
    std::uint8_t value;
    std::uint16_t kind;
    void *target;
    void **list;
    const OptionTable *group;
    std::uint8_t *explicit_flag;
};

struct OptionTable {
    const OptionEntry *entries;
    std::int32_t count;
};

constexpr OptionEntry B_optstbl[] = {
    {'L', 1, kind_flag, &rzv_lca.opt_BL, nullptr, nullptr, nullptr},
    {'c', 1, kind_flag, &rzv_lca.opt_Bc, nullptr, nullptr, nullptr},
    {'i', 1, kind_flag, &rzv_lca.opt_Bi, nullptr, nullptr, &explicit_options.Bi},
    {'l', 1, kind_flag, &rzv_lca.opt_Ll, nullptr, nullptr, nullptr},
    {'n', 1, kind_flag, &rzv_lca.opt_Ln, nullptr, nullptr, nullptr},
    {'o', 1, kind_flag, &rzv_lca.opt_Bo, nullptr, nullptr, &explicit_options.Bo},
    {'p', 0, kind_accepted, nullptr, nullptr, nullptr, nullptr},
    {'s', 1, kind_flag, &rzv_lca.opt_Bs, nullptr, nullptr, &explicit_options.Bs},
};

constexpr OptionEntry L_optstbl[] = {
    {'b', 1, kind_flag, &rzv_lca.opt_Lb, nullptr, nullptr, nullptr},
    {'f', 1, kind_flag, &rzv_lca.opt_Lf, nullptr, nullptr, nullptr},
    {'g', 1, kind_flag, &rzv_lca.opt_Lg, nullptr, nullptr, nullptr},
    {'i', 1, kind_flag, &rzv_lca.opt_Li, nullptr, nullptr, nullptr},
    {'l', 1, kind_flag, &rzv_lca.opt_Ll, nullptr, nullptr, nullptr},
    {'n', 1, kind_flag, &rzv_lca.opt_Ln, nullptr, nullptr, nullptr},
    {'o', 1, kind_flag, &rzv_lca.opt_Lo, nullptr, nullptr, nullptr},
    {'q', 1, kind_flag, &rzv_lca.opt_Lq, nullptr, nullptr, nullptr},
    {'r', 1, kind_flag, &rzv_lca.opt_Lr, nullptr, nullptr, nullptr},
    {'s', 1, kind_flag, &rzv_lca.opt_Ls, nullptr, nullptr, nullptr},
    {'t', 1, kind_flag, &rzv_lca.opt_Lt, nullptr, nullptr, nullptr},
    {'u', 1, kind_flag, &rzv_lca.opt_Lu, nullptr, nullptr, nullptr},
};

constexpr OptionEntry R_optstbl[] = {
    {'a', 1, kind_flag, &rzv_lca.opt_Ra, nullptr, nullptr, nullptr},
    {'e', 1, kind_flag, &rzv_lca.opt_Re, nullptr, nullptr, nullptr},
    {'f', 1, kind_flag, &rzv_lca.opt_Rf, nullptr, nullptr, nullptr},
    {'i', 1, kind_flag, &rzv_lca.opt_Ri, nullptr, nullptr, &explicit_options.Ri},
    {'m', 0, kind_file_name, &rzv_lca.message_log_name, nullptr, nullptr, nullptr},
    {'n', 1, kind_flag, &rzv_lca.opt_Rn, nullptr, nullptr, &explicit_options.Rn},
    {'p', 1, kind_flag, &rzv_lca.opt_Rp, nullptr, nullptr, nullptr},
    {'q', 1, kind_flag, &rzv_lca.opt_Rq, nullptr, nullptr, nullptr},
    {'s', 1, kind_flag, &rzv_lca.opt_Rs, nullptr, nullptr, nullptr},
    {'v', 1, kind_flag, &rzv_lca.opt_Rv, nullptr, nullptr, nullptr},
    {'y', 1, kind_flag, &rzv_lca.opt_Ry, nullptr, nullptr, nullptr},
};

constexpr OptionEntry O_optstbl[] = {
    {'i', 1, kind_flag, &rzv_lca.opt_Oi, nullptr, nullptr, nullptr},
    {'p', 1, kind_flag, &rzv_lca.opt_Op, nullptr, nullptr, nullptr},
};

constexpr OptionTable B_subinf{B_optstbl, 8};
constexpr OptionTable L_subinf{L_optstbl, 12};
constexpr OptionTable R_subinf{R_optstbl, 11};
constexpr OptionTable O_subinf{O_optstbl, 2};

// Sorted by letter code: capitals before small letters.
constexpr OptionEntry optstbl[] = {
    {'B', 0, kind_group, nullptr, nullptr, &B_subinf, nullptr},
    {'C', 1, kind_unit_list, &rzv_lca.opt_C, &rzv_lca.opt_C_units, nullptr, nullptr},
    {'E', 1, kind_flag, &rzv_lca.opt_E, nullptr, nullptr, nullptr},
    {'F', 0, kind_file_mode, &rzv_lca.opt_F, nullptr, nullptr, &explicit_options.F},
    {'G', 1, kind_unit_list, nullptr, &rzv_lca.opt_G_units, nullptr, nullptr},
    {'L', 0, kind_group, nullptr, nullptr, &L_subinf, nullptr},
    {'M', 1, kind_flag, &rzv_lca.opt_M, nullptr, nullptr, nullptr},
    {'O', 0, kind_group, nullptr, nullptr, &O_subinf, nullptr},
    {'Q', 0, kind_flag, &rzv_lca.opt_Q, nullptr, nullptr, nullptr},
    {'R', 0, kind_group, nullptr, nullptr, &R_subinf, nullptr},
    {'T', 1, kind_unit_list_t, nullptr, &rzv_lca.opt_T_units, nullptr, nullptr},
    {'X', 0, kind_standard, &rzv_lca.opt_X, nullptr, nullptr, &explicit_options.X},
    {'a', 1, kind_flag, &rzv_lca.opt_a, nullptr, nullptr, nullptr},
    {'b', 1, kind_unit_list_b, &rzv_lca.opt_b, &rzv_lca.opt_b_units, nullptr, nullptr},
    {'d', 0, kind_short, &rzv_lca.opt_d, nullptr, nullptr, nullptr},
    {'e', 0, kind_short, &rzv_lca.error_limit, nullptr, nullptr, nullptr},
    {'f', 0, kind_positive, &rzv_lca.file_buffer_count, nullptr, nullptr, nullptr},
    {'g', 0, kind_kilobytes, &rzv_lca.file_buffer_size, nullptr, nullptr, &explicit_options.g},
    {'i', 0, kind_flag, &rzv_lca.fp_trap, nullptr, nullptr, nullptr},
    {'j', 0, kind_kilobytes, &rzv_lca.device_buffer_size, nullptr, nullptr, nullptr},
    {'k', 1, kind_flag, &rzv_lca.opt_k, nullptr, nullptr, nullptr},
    {'l', 0, kind_level, &rzv_lca.message_level, nullptr, nullptr, nullptr},
    {'m', 0, kind_unit, &rzv_lca.error_unit, nullptr, nullptr, nullptr},
    {'n', 1, kind_flag, &rzv_lca.opt_n, nullptr, nullptr, nullptr},
    {'p', 0, kind_unit, &rzv_lca.output_unit, nullptr, nullptr, nullptr},
    {'q', 1, kind_flag, &rzv_lca.opt_q, nullptr, nullptr, nullptr},
    {'r', 0, kind_unit, &rzv_lca.input_unit, nullptr, nullptr, nullptr},
    {'t', 0, kind_count4, &rzv_lca.opt_t, nullptr, nullptr, nullptr},
    {'u', 1, kind_flag, &rzv_lca.opt_u, nullptr, nullptr, nullptr},
    {'x', 1, kind_flag, &rzv_lca.opt_x, nullptr, nullptr, nullptr},
};
constexpr std::int32_t optcont = 30;
static_assert(sizeof optstbl / sizeof optstbl[0] == optcont);

// The reading position in the option text.
const char *optpr;

// Every option read, as written, each followed by a tab.
char *data;
char *data_pr;
char *data_end;

bool is_separator(char c)
{
    return c == ',' || c == ' ' || c == '/' || c == '\0';
}

// A decimal number at optpr of at most max_digits digits (after leading
// zeros) and not above limit (compared as text when it has all the
// digits); advances optpr past it. False when there is no digit, too many,
// a greater value or no separator after it.
bool read_number(std::int32_t max_digits, const char *limit, std::int32_t *value)
{
    const char *p = optpr;
    if (*p < '0' || *p > '9')
        return false;
    while (*p == '0')
        ++p;
    const char *digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    std::int32_t n = static_cast<std::int32_t>(p - digits);
    if (n > max_digits || !is_separator(*p))
        return false;
    if (n == max_digits && std::strncmp(digits, limit, static_cast<std::size_t>(n)) > 0)
        return false;
    std::int32_t v = 0;
    for (const char *d = digits; d < p; ++d)
        v = v * 10 + (*d - '0');
    *value = v;
    optpr = p;
    return true;
}

// Marks a unit in a list of blocks of 101 words: 100 units, then the next
// block.
bool mark_unit(void **list, std::int32_t unit)
{
    void **link = list;
    for (std::int32_t base = 0;; base += 100) {
        if (!*link) {
            void *block = rzv_lca.array_get(&storage_report, 101 * 4);
            if (!block)
                return false;
            std::memset(block, 0, 101 * 4);
            *link = block;
        }
        auto *words = static_cast<std::int32_t *>(*link);
        if (unit < base + 100) {
            words[unit - base] = 1;
            return true;
        }
        link = reinterpret_cast<void **>(words + 100);
    }
}

// Appends text and a tab to the record buffer, growing it by 1024 bytes as
// needed.
void record_option(const char *text, std::size_t size)
{
    std::size_t used = static_cast<std::size_t>(data_pr - data);
    std::size_t capacity = static_cast<std::size_t>(data_end - data);
    if (used + size + 1 > capacity) {
        std::size_t grown = capacity;
        while (used + size + 1 > grown)
            grown += 1024;
        auto *bigger = static_cast<char *>(get_storage(static_cast<std::int32_t>(grown)));
        if (!bigger)
            return;
        std::memcpy(bigger, data, used);
        free_storage(data);
        data = bigger;
        data_pr = data + used;
        data_end = data + grown;
    }
    std::memcpy(data_pr, text, size);
    data_pr += size;
    *data_pr++ = '\t';
}

// The value of a unit-list option: nothing (every unit) or one unit.
bool read_unit_list(const OptionEntry &e)
{
    auto *flag = static_cast<std::uint8_t *>(e.target);
    if (is_separator(*optpr)) {
        if (flag)
            *flag = 1;
        *e.list = nullptr;
        return true;
    }
    // Given before for every unit: a number is not read.
    if (flag && *flag && !*e.list)
        return false;
    std::int32_t unit;
    if (!read_number(10, "2147483647", &unit) || unit > rzv_lca.max_unit)
        return false;
    if (flag)
        *flag = 1;
    return mark_unit(e.list, unit);
}

bool read_value(const OptionEntry &e);

// One option at optpr against a table; false when it is invalid.
bool rzv_xsch(const OptionTable &table)
{
    static bool rec_flag;
    if (!data) {
        data = static_cast<char *>(get_storage(1024));
        if (!data)
            return false;
        data_pr = data;
        data_end = data + 1024;
    }
    bool outermost = !rec_flag;
    const char *start = optpr - 1;
    rec_flag = true;
    const OptionEntry *found = nullptr;
    std::int32_t low = 0, high = table.count - 1;
    while (low <= high) {
        std::int32_t mid = (low + high) / 2;
        char c = table.entries[mid].letter;
        if (c == *optpr) {
            found = &table.entries[mid];
            break;
        }
        if (static_cast<unsigned char>(c) < static_cast<unsigned char>(*optpr))
            low = mid + 1;
        else
            high = mid - 1;
    }
    bool valid = found && *optpr != '\0';
    if (valid) {
        ++optpr;
        valid = read_value(*found);
    }
    if (outermost) {
        rec_flag = false;
        if (valid)
            record_option(start, static_cast<std::size_t>(optpr - start));
    }
    return valid;
}

bool read_value(const OptionEntry &e)
{
    auto *byte = static_cast<std::uint8_t *>(e.target);
    auto *word = static_cast<std::int32_t *>(e.target);
    std::int32_t v = 0;
    switch (e.kind) {
    case kind_flag:
        if (!is_separator(*optpr))
            return false;
        *byte = e.value;
        if (e.explicit_flag)
            *e.explicit_flag = 1;
        return true;
    case kind_accepted:
        return is_separator(*optpr);
    case kind_unit:
        if (!read_number(10, "2147483647", &v) || v > rzv_lca.max_unit)
            return false;
        *word = v;
        return true;
    case kind_short:
        if (!read_number(5, "32767", &v) || v > 32767 || (e.letter == 'd' && v == 0))
            return false;
        *word = v;
        return true;
    case kind_count4:
        if (!read_number(4, "9999", &v) || v < 1)
            return false;
        *word = v;
        return true;
    case kind_positive:
        if (!read_number(10, "2147483647", &v) || v < 1)
            return false;
        *word = v;
        return true;
    case kind_kilobytes:
        if (!read_number(7, "2097151", &v) || v < 1)
            return false;
        *word = v * 1024;
        if (e.explicit_flag)
            *e.explicit_flag = 1;
        return true;
    case kind_level: {
        static constexpr struct {
            char letter;
            std::uint8_t level;
        } levels[] = {{'e', level_e}, {'i', level_i}, {'s', level_s}, {'w', level_w}};
        for (const auto &lv : levels)
            if (*optpr == lv.letter && is_separator(optpr[1])) {
                *byte = lv.level;
                ++optpr;
                return true;
            }
        return false;
    }
    case kind_standard:
    case kind_file_mode: {
        char on = e.kind == kind_standard ? '7' : 'f';
        char off = e.kind == kind_standard ? '9' : 's';
        if ((*optpr != on && *optpr != off) || !is_separator(optpr[1]))
            return false;
        *byte = *optpr == on ? 1 : 0;
        ++optpr;
        *e.explicit_flag = 1;
        return true;
    }
    case kind_group:
        return rzv_xsch(*e.group);
    case kind_unit_list:
    case kind_unit_list_b:
    case kind_unit_list_t:
        return read_unit_list(e);
    case kind_file_name: {
        if (*optpr != ':')
            return false;
        const char *name = ++optpr;
        while (!is_separator(*optpr))
            ++optpr;
        auto size = static_cast<std::int32_t>(optpr - name);
        auto *copy = static_cast<char *>(get_storage(size + 1));
        if (!copy)
            return false;
        std::memcpy(copy, name, static_cast<std::size_t>(size));
        copy[size] = '\0';
        *static_cast<char **>(e.target) = copy;
        return true;
    }
    default:
        return false;
    }
}

// The groups of a text: from each place where one of the markers begins,
// options separated by commas up to the end, a blank or "/". False at the
// first invalid option.
bool read_groups(const char *text, const char *const *markers, std::size_t marker_count)
{
    const OptionTable main_table{optstbl, optcont};
    for (const char *p = text; *p;) {
        std::size_t skip = 0;
        for (std::size_t m = 0; m < marker_count && !skip; ++m)
            if (std::strncmp(p, markers[m], std::strlen(markers[m])) == 0)
                skip = std::strlen(markers[m]);
        if (!skip) {
            ++p;
            continue;
        }
        optpr = p + skip;
        while (*optpr != '\0' && *optpr != ' ' && *optpr != '/') {
            if (*optpr != ',')
                return false;
            ++optpr;
            if (*optpr == '-')
                ++optpr;
            if (!rzv_xsch(main_table))
                return false;
        }
        p = optpr;
    }
    return true;
}

// Option Op: the options read, separated by tabs, on standard output.
void print_recorded()
{
    if (!data || data_pr == data)
        return;
    data_pr[-1] = '\0';
    std::FILE *out = platform::standard_stream(platform::std_output);
    if (out) {
        std::fputs("specified run-time options\n", out);
        std::fprintf(out, "%s\n", data);
        std::fflush(out);
    }
}

} // namespace

extern "C" RZV_CDECL std::int32_t rzv_xopt()
{
    static const char *const env_markers[] = {"-Wl", "/Wl"};
    static const char *const line_markers[] = {" -Wl", "/Wl"};
    bool valid = true;
    static char value[4096];
    if (platform::environment_value("DIRE90V", value, sizeof value) >= 0)
        valid = read_groups(value, env_markers, 2);
    if (valid) {
        const char *line = platform::command_line();
        const char *rest = std::strchr(line, ' ');
        if (rest)
            valid = read_groups(rest, line_markers, 2);
    }
    if (rzv_lca.opt_BL)
        rzv_lca.opt_q = 1;
    if (rzv_lca.opt_Op)
        print_recorded();
    free_storage(data);
    data = data_pr = data_end = nullptr;
    return valid ? 0 : 1;
}
