// Unit identification, completion, preparation and the end of I/O.
//
// Placeholder of the unit layer (see unit.h): units are found and created
// as unit identification does; a standard unit is connected on its first
// formatted WRITE with a one-record buffer whose put routine writes each
// record and its line end to the standard stream at once. Other units
// cannot be connected yet: their preparation fails.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

extern "C" {
UnitControlBlock *rzv_iuia = nullptr;
}

namespace {

constexpr std::int32_t record_buffer_size = 1024;

void report_unit_out_of_range(std::int32_t unit, std::int32_t line)
{
    static std::int32_t number;
    number = unit;
    ErrorParameterBlock &b = rzv_lca.epb;
    b.ep_data[0] = &number;
    start_error_report(b, 81);
    b.ep_line = line;
    b.ep_record_info = nullptr;
    b.ep_insert_count = 1;
    b.ep_inserts[0] = ErrorInsert{&number, insert_int4, 0};
    rzv_lca.error_monitor(&b.ep_number);
}

UnitControlBlock *create_unit(std::int32_t number)
{
    UnitControlBlock *ucb;
    if (number >= 0 && number < 100) {
        ucb = static_cast<UnitControlBlock *>(get_storage(sizeof(UnitControlBlock)));
        if (!ucb)
            return nullptr;
        std::memset(ucb, 0, sizeof *ucb);
        rzv_lca.unit_table[number] = ucb;
    } else {
        auto *node = static_cast<UnitListNode *>(get_storage(sizeof(UnitListNode)));
        if (!node)
            return nullptr;
        std::memset(node, 0, sizeof *node);
        if (rzv_lca.unit_list_tail)
            static_cast<UnitListNode *>(rzv_lca.unit_list_tail)->next = node;
        else
            rzv_lca.unit_list_head = node;
        rzv_lca.unit_list_tail = node;
        ucb = &node->ucb;
    }
    rzv_lca.units_created = 1;
    ucb->unit_no = number;
    ucb->file_kind = 4;
    ucb->handle = platform::no_handle;
    if (number == rzv_lca.input_unit && rzv_lca.std_file_info[0].available)
        ucb->std_file |= std_file_input;
    if (number == rzv_lca.output_unit && rzv_lca.std_file_info[1].available)
        ucb->std_file |= std_file_output;
    if (number == rzv_lca.error_unit && rzv_lca.std_file_info[2].available)
        ucb->std_file |= std_file_error;
    return ucb;
}

// Writes the record and its line end; the next record starts empty.
RZV_CDECL std::int32_t put_standard_record()
{
    UnitControlBlock *u = rzv_iuia;
    if (!u || !u->rec_base)
        return 0;
    if (u->rec_phase == phase_first)
        return 1;
    std::memcpy(u->rec_base + u->rec_offset, platform::line_end, platform::line_end_size);
    bool ok = platform::write_all(u->handle, u->rec_base,
                                  static_cast<std::size_t>(u->rec_offset) + platform::line_end_size);
    u->rec_ptr = u->rec_base;
    u->rec_offset = 0;
    u->piece_space = u->buf_size - static_cast<std::int32_t>(platform::line_end_size);
    return ok ? 1 : 0;
}

// Connects a standard unit for output.
bool connect_standard(UnitControlBlock *u)
{
    platform::StdStream stream;
    if (u->std_file & std_file_output)
        stream = platform::std_output;
    else if (u->std_file & std_file_error)
        stream = platform::std_error;
    else
        return false;
    u->handle = platform::standard_handle(stream);
    if (u->handle == platform::no_handle)
        return false;
    u->buf_base = static_cast<char *>(get_storage(record_buffer_size));
    if (!u->buf_base)
        return false;
    u->buf_size = record_buffer_size;
    u->rec_base = u->buf_base;
    u->rec_ptr = u->buf_base;
    u->rec_offset = 0;
    // Room stays free for the line end.
    u->piece_space = u->buf_size - static_cast<std::int32_t>(platform::line_end_size);
    u->device = platform::is_terminal(u->handle) ? device_terminal : device_other;
    u->put_record = put_standard_record;
    u->opened = 4;
    return true;
}

void store_integer(void *target, bool typed, std::int32_t value)
{
    if (!target)
        return;
    if (!typed) {
        *static_cast<std::int32_t *>(target) = value;
        return;
    }
    const auto *desc = static_cast<const std::uint8_t *>(target);
    void *address;
    std::memcpy(&address, desc + 4, sizeof address);
    if (!address)
        return;
    auto *words = static_cast<std::int32_t *>(address);
    words[0] = value;
    if (desc[3] != 3)
        words[1] = value < 0 ? -1 : 0;
}

} // namespace

namespace rzv {

UnitControlBlock *find_unit(std::int32_t number)
{
    if (number >= 0 && number < 100)
        return rzv_lca.unit_table[number];
    for (auto *n = static_cast<UnitListNode *>(rzv_lca.unit_list_head); n; n = n->next)
        if (n->ucb.unit_no == number)
            return &n->ucb;
    return nullptr;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_icui(void *control, std::int32_t code)
{
    const auto *ctl = static_cast<const IoControlHead *>(control);
    std::int32_t number;
    bool default_unit = (ctl->flags_b & 0x20) && code != lookup_inquire && code != lookup_position &&
                        code != lookup_open;
    if (default_unit) {
        number = ctl->unit && *ctl->unit == 1 ? rzv_lca.input_unit : rzv_lca.output_unit;
    } else {
        if (!ctl->unit)
            return 0;
        number = *ctl->unit;
        if (number < 0 || number > rzv_lca.max_unit) {
            bool recorded = (code == lookup_position || code == lookup_transfer || code == lookup_open) &&
                            (ctl->iostat || ctl->err_given);
            if (!rzv_lca.opt_Rq && recorded)
                return 81;
            report_unit_out_of_range(number, ctl->line);
            return 0;
        }
    }
    UnitControlBlock *u = find_unit(number);
    if (!u) {
        u = create_unit(number);
        if (!u)
            return 0;
    }
    u->iostat_typed = ctl->flags_a & 0x01;
    u->iostat_target = nullptr;
    u->err_branch = 0;
    u->end_branch = 0;
    u->eor_branch = 0;
    u->error_no = 0;
    u->rec_error = 0;
    u->advance_state = 0;
    u->stmt_line = ctl->line;
    u->stmt_id = ctl->stmt_id;
    rzv_iuia = u;
    if (rzv_ifca)
        rzv_ifca->unit = u;
    return 1;
}

RZV_CDECL std::int32_t rzv_iosf()
{
    UnitControlBlock *u = rzv_iuia;
    if (u)
        store_integer(u->iostat_target, u->iostat_typed, u->error_no);
    rzv_lca.epb.ep_line = 0;
    rzv_lca.epb.ep_flags = 0;
    if (rzv_lca.statement_hook_on && rzv_lca.statement_hook2)
        rzv_lca.statement_hook2();
    else if (rzv_lca.statement_hook1_on && rzv_lca.statement_hook1)
        rzv_lca.statement_hook1();
    rzv_lca.io_statement_active = 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_ioef()
{
    rzv_iosf();
    UnitControlBlock *u = rzv_iuia;
    if (!u)
        return 0;
    switch (u->error_no) {
    case 0:
        return 0;
    case -2:
        if (u->eor_branch) {
            u->eor_branch = 0;
            return 3;
        }
        return 0;
    case -1:
        u->last_stmt = 18;
        if (u->end_branch) {
            u->end_branch = 0;
            return 1;
        }
        return 0;
    default:
        if (u->err_branch) {
            u->err_branch = 0;
            return 2;
        }
        return 0;
    }
}

RZV_CDECL std::int32_t rzv_iscf(void *)
{
    UnitControlBlock *u = rzv_iuia;
    if (!u || u->direction != 8)
        return 0;
    if (u->opened != 4 && !connect_standard(u))
        return 0;
    u->last_stmt = u->cur_stmt;
    u->rec_phase = phase_first;
    return u->put_record();
}

RZV_CDECL void rzv_ifss()
{
    static const platform::StdStream streams[] = {platform::std_input, platform::std_output,
                                                  platform::std_error};
    for (int i = 0; i < 3; ++i)
        rzv_lca.std_file_info[i].available =
            platform::handle_usable(platform::standard_handle(streams[i])) ? 1 : 0;
}

// Records are written as they end: nothing is left to flush or close.
RZV_CDECL std::int32_t rzv_iged(std::int32_t)
{
    return 1;
}

RZV_CDECL std::int32_t rzv_ieed(std::int32_t)
{
    return 1;
}

} // extern "C"
