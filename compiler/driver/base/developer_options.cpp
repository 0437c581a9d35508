#include "driver/base/developer_options.h"

#include <cstdio>
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/option_block.h"

namespace rzq::driver {

DeveloperSwitches developer_switches{};
CheckState check_state{};

namespace {

constexpr int kZoptionCount = 33;
constexpr int kDbgWord = 5;

struct ZWord {
    const char* word;
    std::size_t length;
};

constexpr ZWord zoption_table[kZoptionCount] = {
    {"dump", 4},  {"com", 3},     {"options", 7}, {"fe", 2},     {"debug", 5},  {"dbg", 3},
    {"opt", 3},   {"file", 4},    {"nodebug", 7}, {"src", 3},    {"ze", 2},     {"noAm", 4},
    {"ffe", 3},   {"noinline", 8}, {"mpa", 3},    {"alo", 3},    {"ie", 2},     {"mpb", 3},
    {"ra", 2},    {"sa", 2},      {"co", 2},      {"ilo", 3},    {"gs", 2},     {"fra", 3},
    {"sse2", 4},  {"rah", 3},     {"ran", 3},     {"palo", 4},   {"prl", 3},    {"obj", 3},
    {"check", 5}, {"obe", 3},     {"zzz", 3},
};

// The handlers by word: the services' own, and those the frame sets.
DeveloperWordHandler zoption_handlers[kZoptionCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, parse_zffe_option, parse_znoinline_option, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, parse_zcheck_option, nullptr, nullptr,
};

void select_dump(const char* value) {
    static const struct {
        const char* name;
        std::uint32_t mask;
    } kDumps[] = {
        {"ffe", 0x80000000u}, {"mpa2", 0x10000000u}, {"alo", 0x20000000u}, {"mpa", 0x40000000u},
        {"ie", 0x08000000u},  {"mpb", 0x04000000u},  {"sa", 0x02000000u},  {"ilo", 0x01000000u},
        {"ra", 0x02000000u},  {"co", 0x01000000u},   {"gs", 0x00800000u},  {"fra", 0x00400000u},
        {"sse2", 0x00200000u},
    };
    for (const auto& d : kDumps) {
        if (std::strncmp(value, d.name, std::strlen(d.name)) == 0) {
            ctx().current_options->dump_word |= d.mask;
            return;
        }
    }
}

std::uint32_t decimal_value(const char* text) {
    std::uint32_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) v = v * 10 + static_cast<std::uint32_t>(*text - '0');
    return v;
}

// Checkpoints of the IL checker: word, check bit and default mask.
struct Checkpoint {
    const char* word;
    std::uint8_t bit;
    std::uint32_t mask;
};
constexpr Checkpoint kCheckpoints[kCheckpointCount] = {
    {"fe", 0x01, 1753}, {"mpa", 0x02, 2015}, {"mpa2", 0x04, 1737},
    {"ie", 0x08, 1624}, {"mpb", 0x10, 2015}, {"ra", 0x20, 1119},
};

}  // namespace

void parse_developer_option(const char* text) {
    for (int i = 0; i < kZoptionCount; ++i) {
        const ZWord& z = zoption_table[i];
        if (std::strncmp(text, z.word, z.length) != 0) continue;
        const char* after = text + z.length;
        if (i >= 12) {
            if (*after != '=') continue;
            if (zoption_handlers[i]) zoption_handlers[i](after + 1);
            return;
        }
        const char* value = *after ? after + 1 : after;
        CompilerContext& c = ctx();
        switch (i) {
            case 0: select_dump(value); break;
            case 1:
                if (value[0] == 's') c.statistics = 1;
                else if (value[0] == 't') c.timing = 1;
                break;
            case 2: developer_switches.option_lines_trace = 1; break;
            case 3: c.fe_trace_level = decimal_value(value); break;
            case 4: c.z_debug = 1; break;
            case kDbgWord:
                if (zoption_handlers[kDbgWord]) zoption_handlers[kDbgWord](value);
                break;
            case 8: c.z_nodebug = 1; break;
            case 9: developer_switches.src = 1; break;
            case 10:
                c.current_options->extension_language = 1;
                c.current_options->carriage_control = 1;
                break;
            case 11:
                if (!c.list_mode) {
                    c.whole_file = 0;
                    c.current_options->whole_file_scan = 0;
                }
                break;
            default: break;   // "opt", "file"
        }
        return;
    }
}

void parse_zffe_option(const char* text) {
    CompilerContext& c = ctx();
    for (const char* p = text; *p; ++p) {
        const char* at = std::strchr(kFfeLetters, *p);
        if (!at) continue;
        c.ffe_switches[at - kFfeLetters] = 1;
        if (*p == 'U') c.ffe_switches[std::strchr(kFfeLetters, 'u') - kFfeLetters] = 1;
    }
}

void parse_znoinline_option(const char* text) {
    OptionBlock& b = *ctx().current_options;
    for (const char* p = text; *p; ++p) {
        if (*p >= '1' && *p <= '9') {
            developer_switches.no_inline[*p - '1'] = 1;
        } else if (*p == 'a') {
            b.inline_switch = 0;
            b.inline_internal = 0;
            b.inline_external = 0;
            b.inline_names = nullptr;
            b.inline_size_limit = 0;
            b.inline_count_limit = 0;
        }
    }
}

std::uint32_t parse_hex(const char** cursor) {
    std::uint32_t v = 0;
    const char* p = *cursor;
    for (;; ++p) {
        char ch = *p;
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) break;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    *cursor = p;
    return v;
}

void parse_zcheck_option(const char* text) {
    char word[7] = {};
    std::size_t n = 0;
    const char* p = text;
    while (n < 6 && *p && *p != ' ' && *p != ',' && *p != '-' && *p != '=') word[n++] = *p++;
    const bool with_value = *p == '=';
    if (with_value) ++p;

    if (std::strcmp(word, "all") == 0) {
        check_state.request |= 0x3f;
        if (with_value) {
            std::uint32_t mpa = check_state.masks[1] | parse_hex(&p);
            for (std::uint32_t& m : check_state.masks) m = mpa;
        } else {
            for (int i = 0; i < kCheckpointCount; ++i) check_state.masks[i] = kCheckpoints[i].mask;
        }
        return;
    }
    for (int i = 0; i < kCheckpointCount; ++i) {
        if (std::strcmp(word, kCheckpoints[i].word) != 0) continue;
        check_state.request |= kCheckpoints[i].bit;
        if (with_value)
            check_state.masks[i] |= parse_hex(&p);
        else
            check_state.masks[i] = kCheckpoints[i].mask;
        return;
    }
    if (std::strcmp(word, "p") == 0) {
        check_state.listing = 1;
    } else if (std::strcmp(word, "offmsg") == 0) {
        check_state.header = 0;
    } else if (std::strcmp(word, "a") == 0 || std::strcmp(word, "unswit") == 0) {
    } else {
        std::fprintf(stderr, "Invalid option: ??? -zcheck=%s ???\n", word);
    }
}

void set_developer_word_handler(const char* word, DeveloperWordHandler handler) {
    for (int i = 0; i < kZoptionCount; ++i)
        if (std::strcmp(zoption_table[i].word, word) == 0) zoption_handlers[i] = handler;
}

}  // namespace rzq::driver
