// The loop optimization messages issued at the end of MPB: 8202 to 8204
// for every innermost DO loop and, with the tuning word "loop-msg", one
// line per loop transformation on the dump stream.
#include <cstdio>
#include <map>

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
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Record;
using il::Scr;

namespace {

std::map<const Record*, LoopTransforms>& transforms() {
    static std::map<const Record*, LoopTransforms> m;
    return m;
}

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
    const LoopTransforms& t = mpb_loop_transforms(s->loop);
    if (t.loop_kind == loop_kind::kNoMessage) return false;
    if (t.loop_kind == loop_kind::kArrayStatement) {
        if (local_messages()) MPB_print_local_message(-2, statement, nullptr);
        return false;
    }
    return true;
}

void report_transforms(const LoopTransforms& t, Record* statement) {
    if (local_messages()) {
        const std::pair<std::uint8_t, int> lines[] = {{loop_attr::kTiled, -3},
                                                      {loop_attr::kFused, -4},
                                                      {loop_attr::kIndexExchanged, -5},
                                                      {loop_attr::kRotationReversed, -8},
                                                      {loop_attr::kUnswitched, -9}};
        for (const auto& [bit, code] : lines)
            if (t.attributes & bit) MPB_print_local_message(code, statement, nullptr);
    }
    if (t.attributes & loop_attr::kPipelined) {
        if (local_messages()) MPB_print_local_message(8204, statement, nullptr);
        MP_issue_opt_message(8204, statement, nullptr);
    } else if (t.attributes & loop_attr::kUnrolled) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", t.unroll_count);
        if (local_messages()) MPB_print_local_message(8202, statement, count);
        MP_issue_opt_message(8202, statement, count);
    } else if (local_messages()) {
        MPB_print_local_message(-1, statement, nullptr);
    }
}

Record* region_statement(Scr* s) {
    il::Oud* b = s->first_member;
    il::Gen* g = b ? mpb_late::first_gen(b) : nullptr;
    return g ? MP_gen_statement(g) : nullptr;
}

void report_full_unrolls(il::Iod* loop) {
    for (; loop; loop = static_cast<il::Iod*>(loop->link)) {
        const LoopTransforms& t = mpb_loop_transforms(loop);
        if ((t.attribute_word & loop_attr::kFullyUnrolled) && t.loop_kind != loop_kind::kArrayStatement) {
            il::Oud* head = loop->operands[0] && loop->operands[0]->kind == il::kind::kOud
                                ? static_cast<il::Oud*>(loop->operands[0])
                                : nullptr;
            il::Gen* g = head ? mpb_late::first_gen(head) : nullptr;
            if (Record* statement = g ? MP_gen_statement(g) : nullptr) {
                if (local_messages()) MPB_print_local_message(8203, statement, nullptr);
                MP_issue_opt_message(8203, statement, nullptr);
            }
        }
        report_full_unrolls(loop->first_child);
    }
}

}  // namespace

LoopTransforms& mpb_loop_transforms(const Record* loop) { return transforms()[loop]; }
void reset_mpb_loop_transforms() { transforms().clear(); }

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
            if (message_wanted(s, statement)) report_transforms(mpb_loop_transforms(s->loop), statement);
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
    il::Pud* saved = current_pud();
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (!u->first_block) continue;
        current_pud() = u;
        MPB_unit_loop_messages(u);
    }
    current_pud() = saved;
}

}  // namespace rzq::opt
