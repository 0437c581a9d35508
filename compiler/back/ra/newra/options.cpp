// The "rah" and "ran" option words and the trace stream.
#include "back/ra/newra/options.h"

#include <cstdarg>
#include <cstdlib>

#include "il/backend_env.h"

namespace rzq::back::ra::newra {

namespace {

struct OptionState {
    RahSwitches rah;
    RanSwitches ran;
    std::FILE* trace_file = nullptr;
    bool write_failed = false;
};
OptionState& state() {
    static OptionState s;
    return s;
}

constexpr const char* kTraceName = "rah.debug.out";

void open_trace_file() {
    rah_close_trace();
    state().trace_file = std::fopen(kTraceName, "w");
}

// A decimal number at p; p moves past it.
int read_decimal(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
    return n;
}

void toggle(int& flag) { flag = !flag; }

}  // namespace

RahSwitches& rah_switches() { return state().rah; }
RanSwitches& ran_switches() { return state().ran; }

void rah_parse_options(const char* text) {
    if (!text) return;
    RahSwitches& s = state().rah;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '1': toggle(s.no_partial_subset); break;
        case '2': toggle(s.no_equal_crossing); break;
        case '3': toggle(s.narrowing_keeps_form); break;
        case '4': toggle(s.renaming_letter); break;
        case '5': toggle(s.rotate_colours); break;
        case '6': toggle(s.move_preferences); break;
        case 'A': toggle(s.preferences_any_move); break;
        case 'C': toggle(s.cleanup_retry); break;
        case 'c': toggle(s.cleanup_final); break;
        case 'M': ++s.memory_dumps; break;
        case 'P': toggle(s.finish_moves); break;
        case 'R': toggle(s.rename_ranges); break;
        case 'S': ++s.spill_dumps; break;
        case 'X': toggle(s.cancel_half_spilled); break;
        case 'd':
            ++s.trace_level;
            open_trace_file();
            break;
        case 'p': ++s.progress; break;
        case 'r': toggle(s.pooled); break;
        case 's': ++s.spill_strategy; break;
        case 't': toggle(s.trace_routines); break;
        case 'x': toggle(s.default_strategy_x); break;
        case 'y': toggle(s.replace_memory); break;
        case 'z': {
            // z ends the word: zr<n> the scratch offset, zR<n> the renaming
            // limit; 0 keeps the setting.
            const char* q = p + 1;
            if (*q != 'r' && *q != 'R') return;
            int* target = *q == 'r' ? &s.scratch_offset : &s.rename_limit;
            ++q;
            int n = read_decimal(q);
            if (n != 0) *target = n;
            return;
        }
        default: break;  // other characters are ignored
        }
    }
}

void ran_parse_options(const char* text) {
    if (!text) return;
    RanSwitches& s = state().ran;
    for (const char* p = text; *p; ++p) {
        if (*p == 'p') {
            toggle(s.no_byte_globals);
        } else if (*p == 'r') {
            const char* q = p + 1;
            int a = read_decimal(q);
            int b = s.global_count;
            if (*q == ':') {
                ++q;
                b = read_decimal(q);
            }
            if (a == 0) a = b = 128;
            s.local_count = a;
            s.global_count = b;
            p = q - 1;
        }
    }
}

std::FILE* rah_trace_stream() { return state().trace_file ? state().trace_file : stdout; }

void rah_trace(const char* format, ...) {
    std::FILE* f = rah_trace_stream();
    va_list args;
    va_start(args, format);
    int n = std::vfprintf(f, format, args);
    va_end(args);
    if (n < 0 && f == state().trace_file && !state().write_failed) {
        state().write_failed = true;
        std::fprintf(il::error_stream(), "rah: cannot write %s\n", kTraceName);
    }
}

void rah_close_trace() {
    std::FILE* f = state().trace_file;
    if (!f) return;
    state().trace_file = nullptr;
    bool failed = std::ferror(f) != 0;
    failed |= std::fclose(f) != 0;
    if (failed && !state().write_failed) std::fprintf(il::error_stream(), "rah: cannot write %s\n", kTraceName);
    state().write_failed = false;
}

void reset_newra_options() {
    rah_close_trace();
    state().rah = RahSwitches{};
    state().ran = RanSwitches{};
}

}  // namespace rzq::back::ra::newra
