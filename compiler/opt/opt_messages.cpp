#include "opt/opt_messages.h"

#include <cstdio>

#include "driver/base/option_block.h"
#include "front/const/diagnostic_api.h"
#include "il/internal_error.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/gen_utils.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

const driver::OptionBlock* unit_options() {
    il::Pud* u = current_pud();
    return u ? static_cast<const driver::OptionBlock*>(u->option_block) : nullptr;
}

// Whether the options show the number's class; internal error 0x42000a for
// a number outside the groups.
bool class_enabled(const driver::OptionBlock& o, int number) {
    if ((number >= 8101 && number <= 8104) || number == 2456) return o.inline_messages != 0;
    if (number == 8201) return o.preex_messages != 0;
    if (number >= 8202 && number <= 8204) return o.unroll_messages != 0;
    if ((number >= 8206 && number <= 8209) || number == 8213) return o.eval_messages != 0;
    if (number == 8210 || number == 8211) return o.ef_messages != 0;
    if (number == 8220) return o.eval_messages != 0 || o.preex_messages != 0;
    il::backend_internal_error(0x42000a);
    return false;
}

// The unit the message is reported against: the first one up the chain that
// the optimizer did not make.
il::Pud* reporting_unit() {
    il::Pud* u = current_pud();
    while (u && (u->prl_marks & il::pud_prl::kOutlined) && u->parent) u = u->parent;
    return u;
}

bool made_by_optimizer(const il::Pud* u) { return u && (u->prl_marks & il::pud_prl::kOutlined); }

// The statement of a loop: that of the last statement marker of its initial block.
il::Gen* loop_marker(il::Iod* loop) {
    if (!loop || !loop->operands[0] || loop->operands[0]->kind != il::kind::kOud) return nullptr;
    auto* b = static_cast<il::Oud*>(loop->operands[0]);
    return b->end ? MP_prev_statement_marker(b->end) : nullptr;
}

}  // namespace

int& MP_optimization_count() {
    static int count = 0;
    return count;
}

il::Gen*& MP_current_statement_marker() {
    static il::Gen* marker = nullptr;
    return marker;
}

void MP_issue_opt_message(int number, il::Record* statement, const char* text) {
    if (number != 8220) ++MP_optimization_count();
    if (number == 8101 && text) MP_record_message_text(statement, text);
    const driver::OptionBlock* o = unit_options();
    if (!o || !o->optmsg) return;
    if (!class_enabled(*o, number)) return;
    const auto* at = statement && statement->kind == il::kind::kSib
                         ? reinterpret_cast<const front::StatementPosition*>(statement)
                         : nullptr;
    front::issue_backend_diagnostic(number, at, reporting_unit(), text ? 1 : 0, text, nullptr, nullptr);
}

void MP_issue_opt_message_at_gen(int number, il::Record* marker, const char* text) {
    il::Gen* m = marker && marker->kind == il::kind::kGen ? MP_prev_statement_marker(static_cast<il::Gen*>(marker))
                                                           : nullptr;
    MP_issue_opt_message(number, m ? m->operand(1) : nullptr, text);
}

void MP_issue_opt_message_current(int number, const char* text) {
    MP_issue_opt_message_at_gen(number, MP_current_statement_marker(), text);
}

void MP_issue_opt_message_name(int number, const il::Spl* spelling) {
    MP_issue_opt_message_current(number, spelling ? spelling->text() : nullptr);
}

void MP_issue_opt_message_near(int number, il::Gen* gen) {
    if (il::Gen* m = MP_prev_statement_marker(gen)) MP_current_statement_marker() = m;
    MP_issue_opt_message_current(number, nullptr);
}

void MP_issue_loop_pair_message(int number, il::Iod* a, il::Iod* b) {
    MP_issue_loop_pair_message_at(number, loop_marker(a), loop_marker(b));
}

void MP_issue_loop_pair_message_at(int number, il::Gen* ma, il::Gen* mb) {
    if (number != 8210 && number != 8211) il::backend_internal_error(0x42000a);
    if (made_by_optimizer(current_pud())) return;
    const int la = MP_marker_line(ma), lb = MP_marker_line(mb);
    char text[16];
    std::snprintf(text, sizeof text, "%d", la > lb ? la : lb);
    MP_issue_opt_message_at_gen(number, la <= lb ? ma : mb, text);
}

}  // namespace rzq::opt
