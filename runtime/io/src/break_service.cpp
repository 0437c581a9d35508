// The BREAK and NBREAK service routines: Ctrl+C and Ctrl+Break set the
// user's flag, are ignored, or end the program.
#include "platform/rt_platform.h"
#include "runtime.h"

namespace {

using namespace rzv;

// The user's break flag, or null.
std::int32_t *volatile lvar_sv;
// The handler's answer when it handles an event itself.
volatile std::int32_t CtrlReturn;
// 1 once the handler is installed.
std::uint8_t flag;

constexpr std::int32_t event_ctrl_c = 0;
constexpr std::int32_t event_ctrl_break = 1;

bool rzv_sCtrlHandler(std::int32_t event)
{
    if (event != event_ctrl_c && event != event_ctrl_break)
        return false;
    if (std::int32_t *f = lvar_sv) {
        *f = 1;
        return CtrlReturn != 0;
    }
    if (CtrlReturn)
        return true;
    rzv_lca.exit_code = 16;
    rzv_lca.end_routine();
    return false;
}

// Programs built with -win have no console: message 1581; true then.
bool refused_in_windows(const char *name, std::uint16_t length)
{
    if (!rzv_lca.win_program)
        return false;
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 1581);
    b.ep_record_info = nullptr;
    b.ep_inserts[0] = ErrorInsert{name, insert_text, length};
    b.ep_inserts[1] = ErrorInsert{"Windows", insert_text, 7};
    b.ep_insert_count = 2;
    rzv_lca.error_monitor(&b.ep_number);
    return true;
}

void install_once()
{
    if (flag == 0) {
        platform::install_break_handler(rzv_sCtrlHandler);
        flag = 1;
    }
}

} // namespace

extern "C" {

RZV_CDECL void break_(std::int32_t *variable)
{
    ensure_started();
    if (refused_in_windows("BREAK", 5))
        return;
    if (variable) {
        lvar_sv = variable;
        *variable = 0;
        CtrlReturn = 1;
        install_once();
    } else {
        lvar_sv = nullptr;
        CtrlReturn = 0;
    }
}

RZV_CDECL void nbreak_()
{
    ensure_started();
    if (refused_in_windows("NBREAK", 6))
        return;
    CtrlReturn = 1;
    lvar_sv = nullptr;
    install_once();
}

} // extern "C"
