// Unit flushing and query service routines: zc_flush, getfd_ and isatty_.
#include "platform/rt_platform.h"
#include "services.h"
#include "unit.h"

namespace {

using namespace rzv;

// The unit's block without identifying it as a statement does; null for a
// number out of range or a unit without a block.
UnitControlBlock *unit_block(std::int32_t number)
{
    if (number < 0 || number > rzv_lca.max_unit)
        return nullptr;
    return find_unit(number);
}

} // namespace

extern "C" {

RZV_CDECL void zc_flush(const std::int32_t *unit)
{
    ensure_started();
    UnitControlBlock *u = unit_block(*unit);
    if (!u || u->opened == 0)
        return;
    u->stmt_line = 0;
    u->iostat_target = nullptr;
    u->err_branch = 0;
    bool written = u->access == access_sequential && (u->last_stmt == stmt_write || u->last_stmt == stmt_nonadv_write);
    if (written || (u->access == access_direct && u->dirty == 1)) {
        rzv_iuia = u;
        call_slot(u->flush_output);
    }
}

RZV_CDECL std::int32_t getfd_(const std::int32_t *unit)
{
    ensure_started();
    UnitControlBlock *u = unit_block(*unit);
    if (!u || u->opened == 0)
        return -1;
    return static_cast<std::int32_t>(u->handle);
}

RZV_CDECL std::int32_t isatty_(const std::int32_t *unit)
{
    ensure_started();
    // A unit on a standard stream answers whether that stream is a
    // terminal (so a unit that was used answers as one that was not).
    platform::StdStream which;
    UnitControlBlock *u = unit_block(*unit);
    if (u && u->opened != 0) {
        if (u->std_file & std_file_input)
            which = platform::std_input;
        else if (u->std_file & std_file_output)
            which = platform::std_output;
        else if (u->std_file & std_file_error)
            which = platform::std_error;
        else
            return 0;
    } else if (*unit == rzv_lca.input_unit) {
        which = platform::std_input;
    } else if (*unit == rzv_lca.output_unit) {
        which = platform::std_output;
    } else if (*unit == rzv_lca.error_unit) {
        which = platform::std_error;
    } else {
        return 0;
    }
    if (!rzv_lca.std_file_info[which].available)
        return 0;
    return platform::is_terminal(platform::standard_handle(which)) ? 1 : 0;
}

} // extern "C"
