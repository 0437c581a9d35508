// Record routines of the kinds of transfer that are not supported yet:
// the carriage-control writers, the unformatted,
// binary and direct-access records and REWIND of a file report message 921 and fail. The terminal line writer
// of standard error ends an open terminal line and writes as the stream
// line writer does.
#include "runtime.h"
#include "unit.h"

#include <cstdio>

using namespace rzv;

namespace rzv {

bool end_terminal_line(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    if (!l.terminal_line_open && !u->keep_line)
        return true;
    platform::Stream out = platform::standard_stream(platform::std_output);
    if (std::fputc('\n', out) == EOF || std::fflush(out) != 0) {
        std::clearerr(out);
        rzv_ioec(call_fwrite, 0);
        return false;
    }
    l.terminal_line_open = 0;
    u->keep_line = 0;
    return true;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_icep()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->rec_phase == phase_first && !end_terminal_line(u))
        return 0;
    return rzv_ifps();
}

RZV_CDECL std::int32_t rzv_icpf()
{
    return not_supported();
}

RZV_CDECL std::int32_t rzv_icpt()
{
    return not_supported();
}

RZV_CDECL std::int32_t rzv_icps()
{
    return not_supported();
}

} // extern "C"
