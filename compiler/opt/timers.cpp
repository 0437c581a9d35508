#include "opt/timers.h"

#include <cstdio>

#include "il/backend_env.h"
#include "il/constants.h"
#include "il/il_dump.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"
#include "opt/load_to_move.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

namespace {
struct TimerEntry {
    long start;
    long end;
    const char* title;
};
TimerEntry timer_stack[kTimerDepth];
int depth = 0;
}  // namespace

int timer_depth() { return depth; }
void reset_timers() { depth = 0; }

void MP_timer_start(const char* title) {
    if (!mpa_switches().mpa_timing) return;
    std::FILE* f = il::error_stream();
    std::fprintf(f, "MP:start %s \n", title);
    timer_stack[depth].start = il::read_clock();
    timer_stack[depth].title = title;
    ++depth;
    if (depth >= kTimerDepth) {
        std::fprintf(f, " MP:timer routine stack over flow \n");
        il::backend_internal_error(0x420256);
    }
}

void MP_timer_stop() {
    if (!mpa_switches().mpa_timing || depth == 0) return;
    std::FILE* f = il::error_stream();
    TimerEntry& t = timer_stack[--depth];
    std::fprintf(f, "MP:end   %s ", t.title);
    t.end = il::read_clock();
    // The clock counts milliseconds; the line shows seconds.
    std::fprintf(f, "%f\n", static_cast<double>(t.end - t.start) * 0.001);
}

namespace {
void dump_header(const char* title) {
    std::fprintf(il::get_dump_stream(), "MP SYSDBG: %s (sysdbg option:-zmpb=z%x)\n", title,
                 mpa_switches().mpa_sysdbg_mask);
}
bool short_form() { return (mpa_switches().mpa_sysdbg_mask & 0x80000000u) != 0; }
}  // namespace

void MP_sysdbg_dump_cud(il::Cud* cud, const char* title) {
    dump_header(title);
    il::dump_all_puds();
    if (!short_form()) il::dump_cud(cud);
}

void MP_sysdbg_dump_pud(il::Pud* unit, const char* title) {
    dump_header(title);
    il::dump_pud_code(unit);
    if (!short_form()) il::dump_pud(unit);
}

void MP_sysdbg_dump_scr(il::Pud* listing, il::Scr* region, const char* title) {
    dump_header(title);
    il::dump_function_listing(listing, region);
    if (!short_form()) il::dump_scr_record(region);
}

void MP_print_var_gen(il::Var* v) {
    if (!v || v->kind != il::kind::kVar) return;
    std::FILE* f = il::get_dump_stream();
    if (v->flags & il::var_flag::kNumbered) {
        std::fprintf(f, "GEN%d/%d", static_cast<int>(v->name.number), static_cast<int>(v->other_word));
    } else {
        std::fprintf(f, "'%s'/%d", v->name.spelling ? v->name.spelling->text() : "",
                     static_cast<int>(v->other_word));
    }
    std::fputc(',', f);
}

int source_line(il::Oud* block) {
    il::Gen* begin = block ? block->begin_marker() : nullptr;
    il::Record* r = begin && il::operand_count(begin->opcode) >= 1 ? begin->operand(1) : nullptr;
    if (r && r->kind == il::kind::kCnt) return static_cast<int>(static_cast<il::Cnt*>(r)->word(0));
    return 0;
}

// ---- Recursive Optimize --------------------------------------------------------------

namespace {
struct Counts {
    int edges = 0, blocks = 0, gens = 0;
    bool operator==(const Counts&) const = default;
};

bool swept_unit(const il::Pud* u) { return u->unit_kind != 2 && u->unit_kind != 7; }

Counts count_program() {
    Counts c;
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (!swept_unit(u)) continue;
        auto* root = static_cast<il::Scr*>(u->region_root);
        for (il::Scr* s = root; s; s = il::next_scr_node(0, s))
            for (il::Oud* b = s->first_member; b; b = b->next_in_region) {
                ++c.blocks;
                if (b->optimizer_word & oud_flag2::kPseudoEntry) continue;
                c.edges += b->successor_count;
                for (il::Record* g = b->begin; g; g = g->link) ++c.gens;
            }
    }
    return c;
}

void print_table(int round, const Counts* history) {
    std::FILE* f = il::error_stream();
    static const char* const headers[3][2] = {
        {"                  (1回目)  \n", "         入力時   出力時   \n"},
        {"                  (1回目)  (2回目)\n", "         入力時   出力時   出力時 \n"},
        {"                  (1回目)  (2回目)  (3回目) \n", "         入力時   出力時   出力時   出力時  \n"},
    };
    std::fputc('\n', f);
    std::fputs(headers[round - 1][0], f);
    std::fputs(headers[round - 1][1], f);
    const char* names[3] = {"IS    ", "OUD   ", "LGH   "};
    for (int row = 0; row < 3; ++row) {
        std::fprintf(f, "     %s", names[row]);
        for (int i = 0; i <= round; ++i) {
            const Counts& c = history[i];
            int v = row == 0 ? c.edges : row == 1 ? c.blocks : c.gens;
            std::fprintf(f, i == 0 ? "%d" : "       %d", v);
        }
        std::fputs(round == 1 ? "     \n" : round == 2 ? "   \n" : "    \n", f);
    }
    std::fputc('\n', f);
}
}  // namespace

void MP_recursive_optimize() {
    MpaSwitches& s = mpa_switches();
    std::FILE* f = il::error_stream();
    const bool trace = s.recursive_trace != 0;
    int n = s.recursive_optimize_count;
    if (n == -1) {
        if (trace) std::fprintf(f, "\n***** 繰り返しの最適化は抑止されました *****\n\n");
        return;
    }
    if (n > 0 && trace) std::fprintf(f, "\n* 繰り返し回数の上限は %d 回です.\n", n);
    if (n == 0) {
        n = s.mpa_recursive_opt;
        if (n != 0 && trace) std::fprintf(f, "\n* 繰り返し回数の上限は 3 回です.\n");
    }
    Counts history[4];
    Counts now, previous;
    for (int r = 1;; ++r) {
        // Counted before each iteration and once more after the last.
        previous = now;
        now = count_program();
        if (r - 1 <= 3) history[r - 1] = now;
        if (trace && r >= 2 && r - 1 <= 3) print_table(r - 1, history);
        if (r > n || (r > 1 && now == previous)) break;
        if (!(s.recursive_optimize_sweep && r == 1)) {
            reset_scratch_chain();
            MP_reset_dataflow_vectors();
            MP_recycle_edges();
            if (trace) std::fprintf(f, "     - Control,Data Flow の再収集 開始\n");
            MP_control_flow_all();
            MP_dataflow_all();
            if (trace) std::fprintf(f, "     - Control,Data Flow の再収集 終了\n\n");
        }
        if (s.recursive_dump) {
            std::printf("繰り返し %d 回目 の直前 s-%d\n", r, r);
            il::dump_all_puds();
        }
        if (trace) std::fprintf(f, "\n繰り返し %d 回目\n\n     ** 最適化を動かします %d 回目 *******************\n", r, r);
        if (s.recursive_optimize_load_switch && r <= 2) MP_load_to_move();
        for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
            if (!swept_unit(u) || !u->first_block || effective_level(u) == 0) continue;
            current_pud() = u;
            if (trace) std::fprintf(f, "\n     ++ 処理中 PUD == %x\n",
                                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(u)));
            MP_restore_unit_state(u);
            MP_Sweep_DeadCode(u, r);
            MP_save_unit_state(u);
        }
        if (trace) std::fprintf(f, "     ** 最適化が終了しました *************************\n");
        if (s.recursive_dump) {
            std::printf("繰り返し %d 回目 の直後 e-%d\n", r, r);
            il::dump_all_puds();
        }
    }
}

}  // namespace rzq::opt
