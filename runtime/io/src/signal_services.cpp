// Signal and alarm service routines: signal_, kill_ and alarm_.
#include "platform/rt_platform.h"
#include "services.h"

#include <cerrno>
#include <csignal>

namespace {

using namespace rzv;

using Routine = void(RZV_CDECL *)();
using SignalHandler = void (*)(int);

// The flag of the previous signal_ call (-1 when it installed a routine)
// and the routine of the last call that installed one.
std::int32_t flg_old;
std::intptr_t address;

// The pending alarm (under the service lock): its seconds (0 none), its
// timer and when it was set.
std::int32_t lastSecond;
platform::Timer *timer;
std::uint32_t sCount;

void rzv_salm(void *routine)
{
    reinterpret_cast<Routine>(routine)();
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t signal_(const std::int32_t *sig, Routine proc, const std::int32_t *flag)
{
    ensure_started();
    std::int32_t f = rzv_lca.opt_Ls ? -1 : *flag;
    SignalHandler disposition;
    if (f < 0)
        disposition = reinterpret_cast<SignalHandler>(proc);
    else if (f == 0)
        disposition = SIG_DFL;
    else if (f == 1)
        disposition = SIG_IGN;
    else
        disposition = reinterpret_cast<SignalHandler>(static_cast<std::intptr_t>(f));
    errno = 0;
    SignalHandler old_handler = std::signal(*sig, disposition);
    if ((!rzv_lca.opt_Ls && f > 1) || old_handler == SIG_ERR || *sig <= 0)
        return -(errno != 0 ? errno : EINVAL);
    std::int32_t old = flg_old;
    flg_old = f;
    if (old < 0) {
        std::intptr_t previous = address;
        address = reinterpret_cast<std::intptr_t>(proc);
        return static_cast<std::int32_t>(previous);
    }
    if (f < 0)
        address = reinterpret_cast<std::intptr_t>(proc);
    return old;
}

RZV_CDECL std::int32_t kill_(const std::int32_t *pid, const std::int32_t *sig)
{
    ensure_started();
    std::int32_t s = *sig;
    if (s < 1 || s > 15)
        return 22;
    if (*pid == platform::process_id()) {
        if (s != 2 && s != 4 && s != 8 && s != 9 && s != 11 && s != 15)
            return 22;
        std::raise(s);
        platform::exit_process(3);
    }
    if (s != 9)
        return 22;
    return platform::terminate_process(*pid) ? 0 : 3;
}

RZV_CDECL std::int32_t alarm_(const std::int32_t *seconds, Routine proc)
{
    ensure_started();
    struct Hold {
        Hold() { platform::service_lock(); }
        ~Hold() { platform::service_unlock(); }
    } hold;
    if (*seconds != 0) {
        if (lastSecond != 0)
            return lastSecond;
        platform::Timer *t = platform::start_timer(static_cast<std::uint32_t>(*seconds) * 1000u, rzv_salm,
                                                   reinterpret_cast<void *>(proc));
        if (!t)
            return 0;
        timer = t;
        lastSecond = *seconds;
        sCount = platform::tick_count();
        return 0;
    }
    if (lastSecond == 0)
        return 0;
    std::uint32_t elapsed = (platform::tick_count() - sCount) / 1000u;
    std::int32_t remaining = elapsed < static_cast<std::uint32_t>(lastSecond)
                                 ? lastSecond - static_cast<std::int32_t>(elapsed)
                                 : 0;
    lastSecond = 0;
    platform::stop_timer(timer);
    timer = nullptr;
    return remaining;
}

} // extern "C"
