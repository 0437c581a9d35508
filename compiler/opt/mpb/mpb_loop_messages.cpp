// The loop optimization messages issued at the end of MPB: 8202 to 8204
// for every innermost DO loop and, with the tuning word "loop-msg", one
// line per loop transformation on the dump stream.
#include <cstdio>

#include "il/il_dump.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/gen_utils.h"
#include "opt/mpb/mpb_late.h"
#include "opt/mpb/mpb_late_util.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/opt_messages.h"
#include "opt/switches.h"
#include "opt/unit_prepare.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Record;
using il::Scr;

namespace {

const char* local_text(int code) {
    switch (code) {
        case 8202: return "The loop was unrolled %s times.";
        case 8203: return "The loop was unrolled completely.";
        case 8204: return "The loop was software-pipelined.";
        case -2: return "Optimization results are not shown for this loop: it comes from an array statement.";
        case -3: return "The loop was tiled.";
        case -4: return "The loop was fused.";
        case -5: return "The loop indexes were exchanged.";
        case -8: return "The rotation of the loop was reversed.";
        case -9: return "The loop was unswitched.";
        case -1: return "Neither loop unrolling nor software pipelining could be applied to the loop.";
        default: return nullptr;
    }
}

// Set by the MPA tuning word "loop-msg" (its switch, or MPB's setter).
bool local_messages() { return mpb_switches().loop_msg || mpa_switches().loop_msg == 1; }

bool message_wanted(Scr* s, Record* statement) {
    if (!s->loop || s->loop->kind != il::kind::kIod || s->first_child) return false;
    const std::uint32_t kind = mpb_loop_kind(s->loop);
    if (kind == il::iod_kind::kNoMessage) return false;
    if (kind == il::iod_kind::kArrayStatement) {
        if (local_messages()) MPB_print_local_message(-2, statement, nullptr);
        return false;
    }
    return true;
}

void report_transforms(const il::Iod* loop, Record* statement) {
    const std::uint32_t done = loop->lowering_words[il::iod_slot::kDone];
    if (local_messages()) {
        const std::pair<std::uint32_t, int> lines[] = {{il::iod_done::kTiled, -3},
                                                       {il::iod_done::kFused, -4},
                                                       {il::iod_done::kIndexExchanged, -5},
                                                       {il::iod_done::kRotationReversed, -8},
                                                       {il::iod_done::kUnswitched, -9}};
        for (const auto& [bit, code] : lines)
            if (done & bit) MPB_print_local_message(code, statement, nullptr);
    }
    if (done & il::iod_done::kPipelined) {
        if (local_messages()) MPB_print_local_message(8204, statement, nullptr);
        MP_issue_opt_message(8204, statement, nullptr);
    } else if (done & il::iod_done::kUnrolled) {
        char count[16];
        std::snprintf(count, sizeof count, "%u", loop->lowering_words[il::iod_slot::kUnrollCount]);
        if (local_messages()) MPB_print_local_message(8202, statement, count);
        MP_issue_opt_message(8202, statement, count);
    } else if (local_messages()) {
        MPB_print_local_message(-1, statement, nullptr);
    }
}

Record* region_statement(Scr* s) {
    if (Record* statement = MP_scr_iod_statement(s)) return statement;
    il::Oud* b = s->first_member;
    il::Gen* g = b ? mpb_late::first_gen(b) : nullptr;
    return g ? MP_gen_statement(g) : nullptr;
}

void report_full_unrolls(il::Iod* loop) {
    for (; loop; loop = static_cast<il::Iod*>(loop->link)) {
        if ((loop->lowering_words[il::iod_slot::kAttributes] & il::iod_attribute::kFullyUnrolled) &&
            mpb_loop_kind(loop) != il::iod_kind::kArrayStatement) {
            if (Record* statement = MP_iod_statement(loop)) {
                if (local_messages()) MPB_print_local_message(8203, statement, nullptr);
                MP_issue_opt_message(8203, statement, nullptr);
            }
        }
        report_full_unrolls(loop->first_child);
    }
}

}  // namespace

std::uint32_t mpb_loop_kind(const Record* loop) {
    return loop && loop->kind == il::kind::kIod ? static_cast<const il::Iod*>(loop)->lowering_words[il::iod_slot::kLoopKind]
                                                : 0;
}

void MPB_print_local_message(int code, Record* statement, const char* insert) {
    const char* text = local_text(code);
    if (!text) return;
    std::FILE* out = il::get_dump_stream();
    if (!out) out = stdout;
    const char* file = MP_statement_file_name(statement);
    const int line = MP_statement_line(statement);
    if (code > 0) std::fprintf(out, "#  rzq%di-i  \"%s\", line %d: ", code, file, line);
    else std::fprintf(out, "#  local-msg  \"%s\", line %d: ", file, line);
    if (code == 8202) std::fprintf(out, text, insert ? insert : "");
    else std::fputs(text, out);
    std::fputc('\n', out);
}

void MPB_unit_loop_messages(il::Pud* unit) {
    auto* root = static_cast<Scr*>(unit->region_root);
    if (root) {
        // Post-order ends with the root, after which the walk would start again.
        for (Scr* s = il::next_scr_node(1, root); s && s != root; s = il::next_scr_node(1, s)) {
            Record* statement = region_statement(s);
            if (message_wanted(s, statement)) report_transforms(s->loop, statement);
        }
    }
    report_full_unrolls(static_cast<il::Iod*>(unit->root_iod));
}

int& mpb_loop_message_rounds() {
    static int rounds = 0;
    return rounds;
}

void MPB_issue_loop_messages() {
    ++mpb_loop_message_rounds();
    // They report what MPA counted already; the count is the next unit's.
    const int counted = MP_optimization_count();
    il::Pud* saved = current_pud();
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (!u->first_block) continue;
        current_pud() = u;
        MPB_unit_loop_messages(u);
    }
    current_pud() = saved;
    MP_optimization_count() = counted;
}

}  // namespace rzq::opt
