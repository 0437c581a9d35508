// The library common area, the initialisation state and _fdivflag.
#include "runtime.h"
#include "unit.h"

using namespace rzv;

extern "C" {

std::int32_t rzv_x_init = 0;
std::int8_t _fdivflag = 0;

} // extern "C"

namespace {

// The load-time contents: zero except the fields below; the routine vector
// is filled statically.
constexpr LibraryCommonArea initial_area()
{
    LibraryCommonArea a{};
    a.xpr_word = -1;
    a.byte_549 = 1;
    a.epb.ep_exit_args = &rzv_lca.epb.ep_result_cell;
    a.opt_X = 1;
    a.message_level = level_w;
    a.input_unit = 5;
    a.output_unit = 6;
    a.error_unit = 0;
    a.file_buffer_count = 1;
    a.device_buffer_size = 512;
    a.fp_trap = 1;
    a.opt_Q = 1;
    a.opt_Lg = 1;
    a.max_unit = 2147483647;
    a.end_routine = rzv_xend;
    a.storage_get = rzv_xbsg;
    a.storage_free = rzv_xbfh;
    a.array_get = rzv_xbsg;
    a.array_free = rzv_xbfh;
    a.block_get = rzv_xbsg;
    a.check_get = rzv_xbsg;
    a.error_monitor = rzv_eerm;
    a.unit_lookup = rzv_icui;
    a.statement_end = rzv_iosf;
    a.statement_error_end = rzv_ioef;
    a.upper_copy = rzv_iluc;
    return a;
}

} // namespace

extern "C" {

constinit LibraryCommonArea rzv_lca = initial_area();

// Stores the address of the common area in *out.
RZV_CDECL void rzv_xpro(LibraryCommonArea **out)
{
    ensure_started();
    *out = &rzv_lca;
}

// pair[1] goes to xpr_word, the address of the common area to pair[0].
RZV_CDECL std::int32_t *rzv_xprx(std::int32_t *pair)
{
    ensure_started();
    rzv_lca.xpr_word = pair[1];
    pair[0] = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(&rzv_lca));
    return pair;
}

#if !defined(_WIN32) || defined(RZQ_STATIC_BUILD)
// Compiled code reaches exported data through the import-address cells
// "__imp__name" of the DLL build; a static library serves them itself (the
// i386 ELF link sees the names without their leading underscore).
extern void *const _imp__rzv_lca = &rzv_lca;
extern void *const _imp__rzv_x_init = &rzv_x_init;
extern void *const _imp___fdivflag = &_fdivflag;
#endif

} // extern "C"
