// Unit flushing, query and default service routines: zc_flush, getfd_,
// isatty_ and ioinit_.
#include "platform/rt_platform.h"
#include "services.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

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

RZV_CDECL void ioinit_(const std::int32_t *cctl, const std::int32_t *bzro, const std::int32_t *apnd, const char *prefix,
                       const std::int32_t *vrbose, std::int32_t prefix_length)
{
    ensure_started();
    LibraryCommonArea &l = rzv_lca;
    l.default_cc_fortran = *cctl != 0 ? 1 : 0;
    l.default_blank_zero = *bzro != 0 ? 1 : 0;
    l.default_append = *apnd != 0 ? 1 : 0;
    if (prefix_length > 0 && prefix[0] != ' ') {
        std::int32_t n = 0;
        while (n < prefix_length && n < 30 && prefix[n] != ' ')
            ++n;
        if (!l.env_name_prefix)
            l.env_name_prefix = static_cast<char *>(get_storage(31));
        if (l.env_name_prefix) {
            std::memcpy(l.env_name_prefix, prefix, static_cast<std::size_t>(n));
            l.env_name_prefix[n] = '\0';
        }
    }
    if (*vrbose != 0) {
        char line[96];
        int n = std::snprintf(line, sizeof line, "ioinit : cctl= %c, bzro= %c, apnd= %c, prefix= %s",
                              l.default_cc_fortran ? 'T' : 'F', l.default_blank_zero ? 'T' : 'F',
                              l.default_append ? 'T' : 'F', l.env_name_prefix ? l.env_name_prefix : "fu");
        rzv_eprt(n, line, eprt_open | eprt_converted, nullptr, 12);
    }
}

} // extern "C"
