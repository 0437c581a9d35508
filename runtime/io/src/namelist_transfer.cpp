// The namelist statement entry rzv_inam: one call reads or writes the
// whole group the control block names.
#include "rzv/parallel.h"
#include "namelist.h"

#include "runtime.h"
#include "rzv/entity_descriptor.h"

using namespace rzv;

extern "C" RZV_CDECL std::int32_t rzv_xrcp();

namespace {

// The compile-option word's bit that keeps the case of names.
constexpr std::int32_t names_keep_case_bit = 0x8;

bool finish_record(bool read)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->rec_phase = phase_end;
    if (read) {
        u->rec_ptr = list_unit_position();
        return u->get_record() != 0;
    }
    u->record_done = 1;
    u->rec_ptr = a.ld_out_pos;
    return u->put_record() != 0;
}

} // namespace

namespace rzv {

std::int64_t namelist_element_offset(const std::uint8_t *object, std::int32_t e)
{
    namespace ent = rzv::entity;
    if (!(object[ent::at_attributes] & ent::attr_array))
        return 0;
    const std::uint32_t components =
        object[ent::at_type] == type_derived ? read_at<std::uint32_t>(object, ent::at_components) : 0;
    const std::uint32_t rank = object[ent::at_rank];
    std::int64_t offset = 0, rest = e;
    for (std::uint32_t d = 0; d < rank; ++d) {
        const std::uint32_t at = ent::triples_offset(components) + ent::triple_bytes * d;
        const std::int64_t lower = read_at<std::int32_t>(object, at);
        const std::int64_t upper = read_at<std::int32_t>(object, at + 4);
        const std::int64_t multiplier = read_at<std::int32_t>(object, at + 8);
        const std::int64_t extent = upper >= lower ? upper - lower + 1 : 0;
        if (extent <= 0)
            return 0;
        const std::int64_t index = d + 1 < rank ? rest % extent : rest;
        offset += index * multiplier;
        rest /= extent;
    }
    return offset;
}

bool namelist_names_keep_case()
{
    return (rzv_xrcp() & names_keep_case_bit) != 0;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_inam(std::uint8_t *control)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (refuse_recursive_statement(control))
        return 0;
    FormatWorkArea &a = wa();
    LibraryCommonArea &l = rzv_lca;
    const std::uint8_t flags_b = control[ioctl::at_flags_b];
    const auto *group = read_at<const std::uint8_t *>(control, ioctl::at_format);
    a.ld_char_pending = 0;
    if (!group) {
        a.stmt_failed = 1;
        rzv_iist(control, 921);
        return not_supported();
    }
    std::int32_t r = l.unit_lookup(control, lookup_transfer);
    if (r != 1) {
        a.stmt_failed = 1;
        rzv_iist(control, r);
        return read_at<std::int32_t>(control, ioctl::at_err) ? 2 : 0;
    }
    UnitControlBlock *u = rzv_iuia;
    l.io_statement_active = 1;
    const bool read = (flags_b & ioctl::b_transfer_kind) == ioctl::kind_read;
    u->direction = read ? dir_read : dir_write;
    u->cur_stmt = read ? stmt_read : stmt_write;
    if (read)
        l.last_record_length = 0;
    u->cur_form = form_formatted;
    u->transfer_kind = transfer_namelist;
    take_statement_targets(u, control);
    u->namelist_group = const_cast<std::uint8_t *>(group);
    const std::uint8_t previous = u->last_stmt;
    if (!rzv_iscf(control)) {
        a.stmt_failed = 1;
        return l.statement_error_end();
    }
    u->stmt_flag = u->carriage == carriage_fortran ? 1 : 0;
    start_record_transfer(u);
    bool ok;
    if (read) {
        list_input_start();
        ok = list_join_pieces() && namelist_read(group);
    } else {
        a.edit_routine = rzv_iedo;
        a.ld_delim = static_cast<std::uint8_t>(namelist_delimiter(u));
        a.ld_sep_char = ',';
        NamelistOutputForms forms;
        list_window(previous != stmt_nonadv_write);
        a.rec_pos = a.ld_out_pos;
        ok = namelist_write(group);
    }
    if (!ok) {
        a.stmt_failed = 1;
        if (u->error_no != 1 && u->error_no != -1)
            finish_record(read);
        return l.statement_error_end();
    }
    if (!finish_record(read) || u->error_no != 0)
        return l.statement_error_end();
    l.statement_end();
    return 0;
}

} // extern "C"
