#include "opt/mpb/mpb_options.h"

#include <cstring>

#include "driver/base/developer_options.h"
#include "opt/switches.h"

namespace rzq::opt {

MpbSwitches& mpb_switches() {
    static MpbSwitches s;
    return s;
}

void reset_mpb_switches() { mpb_switches() = MpbSwitches{}; }

int mpb_prefetch_distance() {
    int d = mpb_switches().prefetch_stride;
    return d == 0 ? 64 : d;
}

std::uint32_t MPB_parse_hex(const char** cursor) { return driver::parse_hex(cursor); }

void MPB_set_loop_msg(int value) { mpb_switches().loop_msg = value == 1; }

namespace {

int parse_decimal(const char** cursor) {
    const char* p = *cursor;
    int v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v < 100000000) v = v * 10 + (*p - '0');
        ++p;
    }
    *cursor = p;
    return v;
}

bool take_word(const char** cursor, const char* word) {
    std::size_t n = std::strlen(word);
    if (std::strncmp(*cursor, word, n) != 0) return false;
    *cursor += n;
    return true;
}

void parse_prefetch_word(const char** cursor) {
    MpbSwitches& s = mpb_switches();
    const char*& p = *cursor;
    if (take_word(cursor, "on")) s.prefetch_on = true;
    else if (take_word(cursor, "all")) s.prefetch_mode = 1;
    else if (take_word(cursor, "top")) s.prefetch_mode = 2;
    else if (take_word(cursor, "grp")) s.prefetch_mode = 0;
    else if (take_word(cursor, "spill")) {}
    else if (take_word(cursor, "load")) s.prefetch_load = true;
    else if (take_word(cursor, "mem")) s.prefetch_mem = true;
    else if (take_word(cursor, "msg")) s.prefetch_msg = true;
    else if (take_word(cursor, "up")) s.prefetch_up = true;
    else if (take_word(cursor, "var")) {}
    else if (take_word(cursor, "unroll")) {}
    else if (take_word(cursor, "first")) s.prefetch_first = true;
    else if (take_word(cursor, "stride:")) s.prefetch_stride = parse_decimal(&p);
    else if (take_word(cursor, "num")) {}
}

}  // namespace

void MPB_parse_options(const char* text) {
    MpbSwitches& s = mpb_switches();
    const char* p = text;
    while (*p) {
        char c = *p++;
        switch (c) {
            case 'C': s.no_index_fold = true; break;
            case 'I': s.licm_loop_bodies = true; break;
            case 'P': parse_prefetch_word(&p); break;
            case 'V': s.prepass = true; break;
            case 'Z':
            case 'z': mpa_switches().mpa_sysdbg_mask = MPB_parse_hex(&p); break;
            case 'a':
                // The letter takes the next character; at the end there is none.
                if (!*p) return;
                if (*p == '0') s.check_only = true;
                ++p;
                break;
            case 'b': s.branch_opt_rounds = true; break;
            case 'c': s.no_block_opt = true; break;
            case 'd': s.busy_dump = true; break;
            case 'h': s.no_hoist_restriction = true; break;
            case 'i': s.count_i = parse_decimal(&p); break;
            case 'j': parse_decimal(&p); break;
            case 'S': s.s_switch = true; break;
            case 'o': s.inner_only = s.second_o = true; break;
            case 'p': s.parallel = true; break;
            case 'q':
                s.off[2] = s.off[5] = s.off[6] = s.off[7] = true;
                s.second_o = true;
                break;
            case 'r':
                s.r_mask = MPB_parse_hex(&p);
                s.s_switch = true;
                break;
            case 't': s.real4_as_int4 = true; break;
            case 'u':
                if (!*p) return;
                if (*p >= '1' && *p <= '8') s.off[*p - '0'] = true;
                ++p;
                break;
            case 'v': s.renaming = true; break;
            case 'x': mpa_switches().mpb_mask = MPB_parse_hex(&p); break;
            case 'y': s.no_preheader_moves = true; break;
            default: break;  // e, g, k, l, m and unknown letters
        }
    }
}

}  // namespace rzq::opt
