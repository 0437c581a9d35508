#include "opt/switches.h"

#include <cstring>

#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/unit_records.h"

namespace rzq::opt {

MpaSwitches& mpa_switches() {
    static MpaSwitches switches;
    return switches;
}

void reset_mpa_switches() { mpa_switches() = MpaSwitches{}; }

namespace {

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::uint32_t read_hex(const char*& p) {
    std::uint32_t v = 0;
    for (; is_hex_digit(*p); ++p) {
        char c = *p;
        int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

// Digits appended to what the switch holds; answers whether any was read.
bool append_decimal(const char*& p, int& value) {
    bool any = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        any = true;
    }
    return any;
}

int read_decimal(const char*& p) {
    int v = 0;
    append_decimal(p, v);
    return v;
}

bool take(const char*& p, const char* word) {
    std::size_t n = std::strlen(word);
    if (std::strncmp(p, word, n) != 0) return false;
    p += n;
    return true;
}

void set_int(int* field, int value) { *field = value; }

struct TuningWord {
    const char* word;
    int* field;
    int value;
};

void tuning_word(const char* word) {
    MpaSwitches& s = mpa_switches();
    int ignored = 0;
    const TuningWord table[] = {
        {"noprl2", &s.no_auto_parallel, 1},
        {"novfunc", &ignored, 1},
        {"noprg", &s.no_prg, 1},
        {"ls-msg", &ignored, 1},
        {"ls-msg2", &ignored, 1},
        {"ls", &ignored, 1},
        {"ls2", &ignored, 1},
        {"nols", &ignored, 1},
        {"peep-branch2-msg", &s.peep_branch2_msg, 1},
        {"peep-branch2", &s.peep_branch2, 1},
        {"peep-branch22", &s.peep_branch2, 2},
        {"nopeep-branch2", &s.peep_branch2, 0},
        {"loop-msg", &s.loop_msg, 1},
        {"fma-opt", &s.fma_opt, 1},
        {"fma-msg", &s.fma_msg, 1},
        {"inv-ext-opt", &ignored, 1},
        {"inv-ext-msg", &ignored, 1},
        {"liv-mpa", &s.liv_mpa, 1},
        {"liv-mpb", &s.liv_mpb, 1},
        {"liv-loop", &s.liv_loop, 1},
        {"noliv-mpa", &s.liv_mpa, 0},
        {"noliv-mpb", &s.liv_mpb, 0},
        {"liv-msg", &s.liv_msg, 1},
        {"lcse", &s.lcse, 1},
        {"nolcse", &s.lcse, 0},
        {"lcse-f1", &s.lcse_form, 0x1},
        {"lcse-f2", &s.lcse_form, 0x2},
        {"lcse-f3", &s.lcse_form, 0x4},
        {"lcse-f4", &s.lcse_form, 0x10},
        {"exlcse", &s.exlcse, 1},
        {"lcse-msg", &s.lcse_msg, 1},
        {"lcse-dump1", &s.lcse_dump, 1},
        {"lcse-dump2", &s.lcse_dump, 2},
        {"fmath", &s.fmath, 1},
        {"fmath-msg", &s.fmath_msg, 1},
        {"all-ilfunc", &s.all_ilfunc, 1},
        {"ilfunc-msg", &ignored, 1},
        {"nopcf", &s.pcf, 0},
        {"pcf-msg", &s.pcf_msg, 1},
        {"sincos", &ignored, 1},
        {"nosincos", &ignored, 1},
        {"bct", &s.loop_body_copy, 1},
        {"exrename", &s.exrename, 1},
        {"noexrename", &s.exrename, 0},
        {"thrcse", &s.thrcse, 1},
        {"nothrcse", &s.thrcse, 0},
        {"thrcse-msg", &s.thrcse_msg, 1},
        {"xalc", &s.mpv_allocation, 1},
        {"xadt", &s.mpv_allocation, 0},
    };
    for (const TuningWord& t : table) {
        if (std::strcmp(t.word, word) == 0) {
            set_int(t.field, t.value);
            return;
        }
    }
}

void special_word(const char* word) {
    MpaSwitches& s = mpa_switches();
    if (std::strcmp(word, "net") == 0)
        s.mpa_managed = 1;
    else if (std::strcmp(word, "test") == 0)
        s.mpa_restrict_test = 1;
    else if (std::strcmp(word, "net-transform-lgs-msg") == 0)
        s.mpv_lgs_message = 1;
}

// The if-diamond words; answers nothing, the parse resumes after W.
void if_diamond_word(const char* word) {
    MpaSwitches& s = mpa_switches();
    const char* switches[] = {"1", "2", "4", "5"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(word, switches[i]) == 0) s.if_diamond[i] = 1;
    if (std::strcmp(word, "6") == 0) s.if_diamond_select = 2;
    if (std::strcmp(word, "7") == 0) s.if_diamond_select = 3;
    if (std::strcmp(word, "-") == 0 || std::strcmp(word, "no-select") == 0)
        s.if_diamond_select = 1;
    if (std::strcmp(word, "no-imovecc") == 0) s.no_imovecc = 1;
    if (std::strcmp(word, "no-fmovecc") == 0) s.no_fmovecc = 1;
}

void reverse_rotation_word(const char*& p) {
    MpaSwitches& s = mpa_switches();
    if (take(p, "stop")) {
        if (take(p, ":1")) {
            s.revloop_stop1 = 1;
        } else if (take(p, ":2")) {
            s.mpa_no_reverse_rotation = 1;
        } else if (take(p, ":line=")) {
            s.revloop_line = read_decimal(p);
        } else {
            s.revloop_stop1 = 1;
            s.mpa_no_reverse_rotation = 1;
        }
    } else if (take(p, "exec")) {
        if (take(p, ":1")) {
            s.revloop_stop1 = 0;
        } else if (take(p, ":2")) {
            s.mpa_no_reverse_rotation = 0;
        } else if (take(p, ":peeling")) {
            s.revloop_stop1 = 0;
            s.revloop_peeling = 1;
        } else {
            int* chosen = take(p, ":inner")          ? &s.revloop_inner
                          : take(p, ":outer")        ? &s.revloop_outer
                          : take(p, ":except_inner") ? &s.revloop_except_inner
                                                     : nullptr;
            s.revloop_stop1 = s.mpa_no_reverse_rotation = 0;
            if (chosen) *chosen = 1;
        }
    } else if (take(p, "force")) {
        if (take(p, ":1")) {
            s.revloop_stop1 = 0;
            s.revloop_force1 = 1;
        } else if (take(p, ":2")) {
            s.mpa_no_reverse_rotation = 0;
            s.revloop_force2 = 1;
        } else if (take(p, ":peeling")) {
            s.revloop_stop1 = 0;
            s.revloop_force1 = s.revloop_peeling = 1;
        } else if (take(p, ":except_inner")) {
            s.revloop_stop1 = s.mpa_no_reverse_rotation = 0;
            s.revloop_except_inner = 1;
        } else {
            int* chosen = take(p, ":inner") ? &s.revloop_inner
                          : take(p, ":outer") ? &s.revloop_outer
                                              : nullptr;
            s.revloop_stop1 = s.mpa_no_reverse_rotation = 0;
            s.revloop_force1 = s.revloop_force2 = 1;
            if (chosen) *chosen = 1;
        }
    } else if (take(p, "local:")) {
        if (take(p, "1")) s.revloop_local1 = 1;
        else if (take(p, "2")) s.revloop_local2 = 1;
    } else if (take(p, "message")) {
        s.revloop_message = 1;
    }
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '@' || c == '_';
}

void loop_targets(const char*& p) {
    MpaSwitches& s = mpa_switches();
    for (int i = 1; i <= 8; ++i) s.loop_target[i] = 1;
    const char* clears = nullptr;
    switch (*p) {
        case 'D': clears = "123478"; break;
        case 'F': clears = "1234567"; break;
        case 'I': clears = "123458"; break;
        case 'L': clears = "1345678"; break;
        case 'P': clears = "125678"; break;
        default: break;
    }
    if (clears) {
        ++p;
        for (const char* c = clears; *c; ++c) s.loop_target[*c - '0'] = 0;
    }
    if (*p == ':') {
        ++p;
        if (*p >= '0' && *p <= '9') {
            s.loop_target_number = read_decimal(p);
        } else {
            std::size_t n = 0;
            while (is_name_char(*p)) {
                if (n + 1 < sizeof s.loop_target_name) s.loop_target_name[n++] = *p;
                ++p;
            }
            s.loop_target_name[n] = '\0';
        }
        if (*p == ':') {
            ++p;
            s.loop_target_number2 = read_decimal(p);
        }
    }
}

void message_group(const char*& p) {
    MpaSwitches& s = mpa_switches();
    while (*p >= 'a' && *p != '{' && *p <= 'z') {
        char c = *p++;
        s.message_group |= 1u << (c - 'a');
        if (c == 'c') {
            s.mpa_reserve_dump = 1;
            if (*p >= '1' && *p <= '9') s.mpa_reserve_dump = 1 + (*p++ - '0');
        } else if (c == 'i') {
            s.loop_transformation_message = 1;
            if (*p >= '0' && *p <= '9') {
                s.loop_transformation_message = read_hex(p);
                return;
            }
        }
    }
}

}  // namespace

void MPA_parse_options(const char* text) {
    MpaSwitches& s = mpa_switches();
    const char* p = text;
    while (p && *p) {
        char c = *p++;
        switch (c) {
            case '.': special_word(p); return;
            case 'A': tuning_word(p); return;
            case 'n': {
                if (take(p, "cse_max_oud=")) s.cse_max_oud = read_decimal(p);
                return;
            }
            case '@': s.scaling_switch = read_hex(p); break;
            case 'B': s.thr_trace_mask = read_hex(p); break;
            case 'C': break;
            case 'D':
                if (*p == 'a') {
                    ++p;
                    int v = read_decimal(p);
                    s.register_candidate_limit = v == 0 ? 3 : v;
                    s.register_candidate_switch2 = 0;
                } else {
                    s.unroll_plan_switch = read_hex(p);
                }
                break;
            case 'E': s.scr_construction = read_hex(p); break;
            case 'F':
                s.region_analysis_enabled = 1;
                append_decimal(p, s.region_analysis_limit);
                if (s.region_analysis_limit == 0) s.region_analysis_limit = 100000;
                break;
            case 'G':
                if (take(p, "ene:")) {
                    if (take(p, "swpl")) {
                    } else if (take(p, "swp")) {
                        s.loop_body_copy = 1;
                    } else if (!take(p, "noswpl")) {
                        take(p, "unroll-swpl");
                    }
                }
                break;
            case 'H':
            case 'I': {
                int& v = s.unroll_params[c == 'I'];
                bool negative = *p == '-';
                if (negative) ++p;
                append_decimal(p, v);
                if (negative) v = -v;
                break;
            }
            case 'J': s.load_motion_mask = read_hex(p); break;
            case 'K':
                if (*p == 'K') {
                    ++p;
                    s.mpv_unit_mask = read_hex(p);
                } else {
                    s.mpv_skip_mask = read_hex(p);
                }
                break;
            case 'L': loop_targets(p); break;
            case 'M':
                if (take(p, "PV:svt="))
                    s.mpv_scalar_expansion_limit = read_decimal(p);
                else
                    s.mpv_exec_gen_limit = read_decimal(p);
                break;
            case 'N': s.unroll_limit = read_decimal(p); break;
            case 'O': s.branch_rewrite_mask = read_hex(p); break;
            case 'P':
                s.thr_max_num = read_decimal(p);
                for (int i = 0; i < 3 && *p == ':'; ++i) {
                    ++p;
                    while (is_name_char(*p)) ++p;
                }
                if (*p == '.') {
                    ++p;
                    read_decimal(p);
                }
                break;
            case 'Q': read_decimal(p); break;
            case 'R':
                if (take(p, "evLoop:")) reverse_rotation_word(p);
                else if (!*p) s.no_reroll = 1;
                break;
            case 'S': {
                if (!*p) return;
                char d = *p++;
                if (d >= '1' && d <= '8') s.sweep_switches[d - '0'] = 1;
                else if (d == 'g') s.recursive_dump = 1;
                else if (d == 'i') s.recursive_trace = 1;
                else if (d == 'l') s.loop_transformation_trace = 1;
                break;
            }
            case 'T': s.mpa_timing = 1; break;
            case 'U':
                if (take(p, "nroll:")) {
                    s.unroll_count = read_decimal(p);
                    s.unroll_count2 = 0;
                    if (*p == '/') {
                        ++p;
                        s.unroll_count2 = read_decimal(p);
                    }
                } else {
                    s.mpa_unit_mask |= read_hex(p);
                }
                break;
            case 'V': break;
            case 'W': if_diamond_word(p); break;
            case 'X': s.cmcc_peephole_mask |= read_hex(p); break;
            case 'Z': s.mpa_sysdbg_mask = read_hex(p); break;
            case 'a': {
                if (!*p) return;
                switch (*p) {
                    case '1': s.mpa_stop_after_mpv = 1; break;
                    case 'I': s.mpa_inline = -1; break;
                    case 'g':
                        s.mpv_general_optimize = 1;
                        s.mpv_general_optimize_letter = true;
                        break;
                    case 'i': s.register_candidate_switch = 1; break;
                    case 'p': s.mpa_precise_indirect = 1; break;
                    case 'u': s.register_candidate_switch2 = 1; break;
                    case 't':
                        ++p;
                        s.bct_scaling_iifu_mask = read_hex(p);
                        continue;
                    case '2': s.mpa2_stop_after_dataflow = 1; break;
                    case 'C': case 'J': case 'c': break;
                    default: continue;  // not consumed
                }
                ++p;
                break;
            }
            case 'b': s.branch_opt_mask = read_hex(p); break;
            case 'c': s.unrolling_mask = read_hex(p); break;
            case 'd': s.mpa_innermost_only = 1; break;
            case 'e':
                if (*p == 'A' || *p == 'a') ++p;
                else s.trigger_branch_mask = read_hex(p);
                break;
            case 'f': {
                if (!*p) return;
                char d = *p++;
                if (d >= '0' && d <= '9') s.mpa2_switches[d - '0'] = 1;
                else if (d >= 'a' && d <= 'n') s.mpa2_switches[10 + d - 'a'] = 1;
                break;
            }
            case 'g':
                if (take(p, "ene:cfg")) {
                    if (*p == ':') {
                        ++p;
                        read_decimal(p);
                    }
                } else if (take(p, "ene:dot")) {
                } else if (*p == '0') {
                    s.mpa_gene = 0;
                    ++p;
                } else if ((*p >= '1' && *p <= '9') || (*p >= 'a' && *p <= 'z') ||
                           (*p >= 'A' && *p <= 'Z')) {
                    s.mpa_gene = static_cast<unsigned char>(*p++);
                } else {
                    s.mpa_gene = 1;
                }
                break;
            case 'h': {
                if (!*p) return;
                char d = *p;
                if (d == 'A' || d == 'B' || d == 'C') {
                    ++p;
                    int& v = d == 'A' ? s.aegt_limit : s.snipe_limits[d - 'B'];
                    append_decimal(p, v);
                } else if (std::strchr("abcdevwxyz", d)) {
                    ++p;
                    if (d == 'a') s.mpa_no_loop_shape_a = 1;
                    if (d == 'd') s.mpa_no_loop_shape_b = 1;
                    if (d == 'b') s.loop_shape_no_bottom_test = 1;
                    if (d == 'c' || d == 'z') s.loop_shape_no_top_test = 1;
                } else {
                    append_decimal(p, s.unroll_limit);
                }
                break;
            }
            case 'i': append_decimal(p, s.unroll_limit); break;
            case 'j':
                if (!*p) return;
                s.single_use_forwarding = *p++ == '2' ? 2 : 1;
                break;
            case 'k':
                if (*p == 'k') {
                    ++p;
                    s.mpv_general_dump_mask = read_hex(p);
                } else {
                    s.mpv_dump_mask = read_hex(p);
                }
                break;
            case 'l':
                if (take(p, "ap")) s.pcon_fold = 1;
                else if (take(p, "icse_c")) s.li_cse_c = read_hex(p);
                else if (take(p, "icse_m")) s.li_cse_m = read_hex(p);
                else if (take(p, "icse_o")) s.li_cse_o = read_hex(p);
                else s.loop_region_step = 1;
                break;
            case 'm': message_group(p); break;
            case 'o':
                if (*p == 'V') {
                } else if (*p == 'c') {
                    ++p;
                    s.per_unit_state = 0;
                } else if (*p == 'd') {
                    ++p;
                    s.innermost_pair_limit = read_decimal(p);
                } else if (*p == 'e') {
                    ++p;
                    s.cid_sizing_switch = 1;
                } else if (*p == 'o') {
                    ++p;
                    s.flow_graph_check = 1;
                } else {
                    int v = read_decimal(p);
                    s.coordinate_id_limit = v == 0 ? 2047 : v;
                }
                break;
            case 'p':
                if (take(p, "eeling:")) {
                    if (take(p, "off")) s.peeling = 0;
                    if (take(p, "on")) s.peeling = 1;
                    if (take(p, "msg")) s.peeling_message = 1;
                    if (take(p, "last")) s.peeling_last = 1;
                } else {
                    s.cmcc_mask |= read_hex(p);
                }
                break;
            case 'q': s.stop_instead_of_exit = 1; break;
            case 's': {
                append_decimal(p, s.mpa_recursive_opt);
                s.recursive_optimize_count = s.mpa_recursive_opt == 0 ? -1 : s.mpa_recursive_opt;
                break;
            }
            case 't':
                if (!*p) return;
                if (*p == 't') {
                    s.mpa_tail_recursion = 1;
                } else if (*p == 'i') {
                    ++p;
                    s.mpa_inline_recursive = 1;
                } else if (*p == 'l') {
                    ++p;
                    s.mpa_inline_levels = read_decimal(p);
                } else {
                    ++p;
                }
                break;
            case 'u': {
                int v = read_decimal(p);
                s.unroll_plan_parameter = v == 0 ? 5 : v;
                break;
            }
            case 'v':
                if (*p == 'v') {
                    ++p;
                    s.mpa_extra_mask = read_hex(p);
                } else {
                    s.mpa_pass_mask = read_hex(p);
                }
                break;
            case 'w': {
                if (!*p) return;
                char d = *p++;
                if (d >= '1' && d <= '6') s.traces[d - '1'] = 1;
                else if (d == 'c') s.traces[6] = 1;
                break;
            }
            case 'x': s.mpa_skip_mask |= read_hex(p); break;
            case 'y': s.mvcc_switch = !s.mvcc_switch; break;
            case 'z': s.mpa_general_dump_mask |= read_hex(p); break;
            default: break;
        }
    }
}

namespace {

const driver::OptionBlock* option_block_of(const il::Pud* unit) {
    return static_cast<const driver::OptionBlock*>(unit ? unit->option_block : nullptr);
}

int level_of(const driver::OptionBlock& b) { return b.optimization_level > 3 ? 3 : b.optimization_level; }

}  // namespace

MpUnitOptions mp_unit_options(const il::Pud* unit) {
    MpUnitOptions o;
    const driver::OptionBlock* b = option_block_of(unit);
    if (!b) return o;
    o.level = level_of(*b);
    o.unroll = b->unroll != 0;
    o.loop = b->loop_optimization != 0;
    o.inline_request = b->inline_switch != 0;
    o.inline_limit = b->inline_size_limit;
    o.copyarg = b->copy_arguments != 0;
    o.processor_code = static_cast<unsigned char>(b->target_processor[1]);
    o.processor_class = b->target_processor[0];
    o.mathlib = b->mathlib != 0;
    o.simple_eval = b->fsimple != 0;
    o.fap = b->fap != 0;
    o.exopt = b->exopt != 0;
    o.managed = b->managed_target != 0;
    o.auto_storage = b->automatic_storage != 0;
    o.reciprocal = b->reciprocal != 0;
    o.eval = b->eval != 0;
    o.preex = b->preex != 0;
    o.sp_given = b->sp_given != 0;
    o.sp_value = b->sp_value;
    return o;
}

int effective_level(const il::Pud* unit) {
    if (!unit || (unit->flag_byte & il::pud_byte::kNotOptimized)) return 0;
    // Only the level: the whole option set is read per unit by many walks.
    const driver::OptionBlock* b = option_block_of(unit);
    return b ? level_of(*b) : 0;
}

void MP_restrict_for_managed() {
    MpaSwitches& s = mpa_switches();
    if (!s.mpa_restrict_test) s.mpa_managed = 1;
    s.peeling = 0;
    s.mpv_skip_mask |= 3;
    s.mpa_loop_opt = 0;
    s.mpa_skip_mask |= 0x860;
    s.no_auto_parallel = 1;
    s.mpa_no_loop_shape_b = s.mpa_no_loop_shape_a = 1;
    s.mpa_unit_mask |= 0x1800066c;
    s.mpa2_level = 0;
    s.load_motion_mask |= 0x200;
    s.mpa_extra_mask |= 0x2011;
    s.mpa_pass_mask |= 0x219;
    s.mpa_recursive_opt = 0;
    s.mpa_optimizing = 0;
    s.no_prg = 1;
}

void MP_set_flags_from_options() {
    MpaSwitches& s = mpa_switches();
    il::Cud* cud = il::current_compile_unit();
    MpUnitOptions o = mp_unit_options(cud->first_unit);
    const int level = o.level;
    s.recursive_optimize_sweep = o.unroll;
    s.mpa_loop_opt = o.loop;
    s.mpa_optimizing = level >= 1;
    if (level >= 2) {
        s.mpa_branch_opt = 1;
    } else {
        s.mpa_branch_opt = 0;
        s.mpa_tail_recursion = 0;
    }
    if (level >= 3) {
        s.mpa_if_opt = s.mpa2_level = s.constant_branch = 1;
        s.mpa_recursive_opt = 3;
        s.mpa_renaming = (s.mpb_mask & 0x2000) != 0;
        s.recursive_optimize_load_switch = (s.load_motion_mask & 0x800) == 0;
        s.mpv_general_optimize = s.mpv_general_optimize_letter ? 0 : 1;
    } else {
        s.mpa_if_opt = s.mpa2_level = s.constant_branch = 0;
        s.mpa_recursive_opt = 0;
        s.mpa_renaming = 0;
        s.recursive_optimize_load_switch = 0;
        s.mpv_general_optimize = (s.mpv_unit_mask & 0x4) != 0;
    }
    if (o.inline_request && s.mpa_inline != -1) {
        s.mpa_inline = 1;
        if (s.mpa_inline_limit == 0) s.mpa_inline_limit = o.inline_limit ? o.inline_limit : 50;
    }
    s.copyarg = o.copyarg;
    switch (o.processor_code) {
        case 5: case 6: case 12: case 15: case 11: case 14: case 24:
        case 30: case 31: case 32: case 34:
            s.processor_switch = o.processor_code;
            break;
        case 10: case 13:
            s.processor_switch = 10;
            if (o.vector_extension) s.v_switch = 1;
            break;
        default: break;
    }
    if (o.processor_class == '(' || o.processor_class == '0' || o.processor_class == '1')
        s.processor_class_switch = o.processor_class;
    s.unroll_plan_c = level <= 2;
    s.peephole_switch = 0;
    s.mpv_fusion_method = level == 0 ? 2 : 1;
    if (s.mpv_skip_mask & 0x10000) s.mpv_fusion_method = 2;
    else if (s.mpv_skip_mask & 0x20000) s.mpv_fusion_method = 1;
    s.pair_pass = 0;
    s.scalar_pass_switches[0] = 1;
    s.scalar_pass_switches[1] = 0;
    s.scalar_pass_switches[2] = 1;
    s.scalar_pass_switches[3] = 0;
    if (o.mathlib) s.math_library = 1;
    s.pcon_switch = o.simple_eval;
    s.peephole_move = 0;
    if (o.bct) s.bct_switch = 1;
    s.unroll_param1 = 0;
    s.unroll_param2 = 3;
    if (level >= 1 && o.fap) s.lap = 1;
    if (level >= 3 && o.exopt) s.mpa_high_level = 1;
    if (s.innermost_pair_limit == 0) s.innermost_pair_limit = s.mpa_high_level ? 2000 : 1000;
    if (o.memory_reopt) s.memory_reopt = 1;
    if (o.managed || s.mpa_managed || s.mpa_restrict_test) MP_restrict_for_managed();
}

int MP_unroll_param1() { return mpa_switches().unroll_param1; }
int MP_unroll_param2() { return mpa_switches().unroll_param2; }

}  // namespace rzq::opt
