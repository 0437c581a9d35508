// READ and WRITE on internal files: the statement entry rzv_iinf, the
// record routines of a character variable (rzv_iifg, rzv_iifp) and of a
// character array (rzv_iipg, whose elements are the records).
#include "rzv/parallel.h"
#include "format_control.h"
#include "namelist.h"

#include <cstring>

using namespace rzv;

namespace {


// transfer_kind of list-directed transfer.
inline constexpr std::uint8_t transfer_list = 8;


// The state of an array internal file.
struct ArrayState {
    std::int32_t rank;
    std::int32_t element_length;
    std::uint8_t derived;
    char *element;
    std::int32_t counter[max_dims];
    std::int32_t bound[max_dims];
    std::int32_t advance[max_dims];
};

// The array descriptor of the statement being set up.
const std::uint8_t *array_descriptor;

std::int32_t word(const std::uint8_t *p, std::uint32_t at)
{
    return read_at<std::int32_t>(p, at);
}

// The end of the internal file: error_no -1; reported as message 131
// unless the statement has IOSTAT= or END=.
void internal_end_of_file()
{
    UnitControlBlock *u = rzv_iuia;
    u->error_no = -1;
    if (u->iostat_target || u->end_branch)
        return;
    report_unit_error(u, 131, {}, false);
}

// The record of the current element becomes the window.
void element_window(UnitControlBlock *u, ArrayState *s)
{
    FormatWorkArea &a = wa();
    u->rec_offset = 0;
    if (u->direction == dir_read) {
        u->rec_ptr = u->rec_start_ptr = s->element;
        u->piece_length = s->element_length;
    } else {
        a.copy_target = s->element;
        std::memset(a.record_buffer, ' ', static_cast<std::size_t>(s->element_length));
        u->rec_ptr = u->rec_start_ptr = a.record_buffer;
        u->piece_space = s->element_length;
    }
}

// Output: the record buffer into the current record.
void copy_back()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (a.record_buffer && a.copy_target && u->piece_space > 0)
        std::memcpy(a.copy_target, a.record_buffer, static_cast<std::size_t>(u->piece_space));
}

void free_record_buffer()
{
    FormatWorkArea &a = wa();
    free_storage(a.record_buffer);
    a.record_buffer = nullptr;
    a.copy_target = nullptr;
}

void finish_array()
{
    FormatWorkArea &a = wa();
    if (a.array_active) {
        rzv_iuia->rec_phase = phase_end;
        rzv_iipg();
    }
}

// The statement fails: output is copied back, then error completion.
std::int32_t fail_statement()
{
    FormatWorkArea &a = wa();
    a.stmt_failed = 1;
    copy_back();
    free_record_buffer();
    finish_array();
    release_private_format();
    return rzv_lca.statement_error_end();
}

std::int32_t end_statement()
{
    copy_back();
    free_record_buffer();
    finish_array();
    release_private_format();
    report_mismatch();
    if (rzv_iuia->error_no != 0)
        return rzv_lca.statement_error_end();
    rzv_lca.statement_end();
    return 0;
}

std::int32_t items(std::uint8_t *batch)
{
    FormatWorkArea &a = wa();
    bool list = rzv_iuia->transfer_kind == transfer_list;
    if (!(list ? a.ld_batch_routine(batch) : rzv_ifct(batch)))
        return fail_statement();
    return a.list_done ? end_statement() : 0;
}

// A namelist READ or WRITE of the group the control block names, from the
// file's first record (of length bytes).
std::int32_t namelist_statement(const std::uint8_t *control, bool read, std::int32_t length)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    const auto *group = read_at<const std::uint8_t *>(control, ioctl::at_format);
    if (!group) {
        not_supported();
        return fail_statement();
    }
    u->transfer_kind = transfer_namelist;
    u->namelist_group = const_cast<std::uint8_t *>(group);
    a.ld_char_pending = 0;
    bool ok;
    if (read) {
        list_input_start();
        ok = namelist_read(group);
    } else {
        a.ld_delim = static_cast<std::uint8_t>(namelist_delimiter(u));
        a.ld_sep_char = ',';
        a.rec_start = u->rec_start_ptr;
        a.ld_end = u->rec_start_ptr + length;
        a.ld_out_pos = u->rec_ptr + (length == 0 ? 0 : 1);
        a.rec_pos = a.ld_out_pos;
        // A value longer than a record is message 133.
        const auto recl = u->recl;
        const auto recl_given = u->recl_given;
        u->recl = length;
        u->recl_given = 1;
        NamelistOutputForms forms;
        ok = namelist_write(group);
        u->recl = recl;
        u->recl_given = recl_given;
    }
    return ok ? end_statement() : fail_statement();
}

} // namespace

namespace {

// An internal READ or WRITE that starts while another I/O statement is
// between its items (a function referenced in that statement's list runs
// it) works in a work area of its own, one per depth; the other
// statement's work area, unit and error position come back when it ends.
struct OuterStatement {
    FormatWorkArea *area;
    UnitControlBlock *unit;
    std::int32_t ep_line;
    std::uint8_t ep_position;
    std::int32_t last_record_length;
};
constexpr int max_nesting = 8;
OuterStatement outer_statements[max_nesting];
FormatWorkArea *nested_areas[max_nesting];
int nesting = 0;
// A nested statement failed: its later calls do nothing.
bool nested_failed = false;

bool enter_nested()
{
    if (nesting == max_nesting)
        return false;
    FormatWorkArea *&area = nested_areas[nesting];
    if (!area)
        area = rzv_icfc();
    if (!area)
        return false;
    LibraryCommonArea &l = rzv_lca;
    outer_statements[nesting] = {rzv_ifca, rzv_iuia, l.epb.ep_line, l.epb.ep_position, l.last_record_length};
    ++nesting;
    rzv_ifca = area;
    return true;
}

void leave_nested()
{
    const OuterStatement &o = outer_statements[--nesting];
    LibraryCommonArea &l = rzv_lca;
    rzv_ifca = o.area;
    rzv_iuia = o.unit;
    l.epb.ep_line = o.ep_line;
    l.epb.ep_position = o.ep_position;
    l.last_record_length = o.last_record_length;
    l.io_statement_active = 1;
}

} // namespace

namespace {

std::int32_t internal_statement(std::uint8_t *control)
{
    FormatWorkArea &a = wa();
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t flags_a = control[0];
    if (!(flags_a & ioctl::a_first_call) || (flags_a & ioctl::a_end_only)) {
        if (a.stmt_failed)
            return 0;
        if (flags_a & ioctl::a_end_only)
            return end_statement();
        return items(control);
    }
    l.io_statement_active = 1;
    if (!a.private_unit) {
        l.epb.ep_line = read_at<std::int32_t>(control, ioctl::at_line);
        l.epb.ep_position = control[ioctl::at_stmt_id];
        a.private_unit = static_cast<UnitControlBlock *>(get_storage(sizeof(UnitControlBlock)));
        if (!a.private_unit) {
            a.stmt_failed = 1;
            return 0;
        }
    }
    UnitControlBlock *u = a.private_unit;
    std::memset(u, 0, sizeof *u);
    rzv_iuia = u;
    a.unit = u;
    std::uint8_t flags_b = control[ioctl::at_flags_b];
    bool read = (flags_b & ioctl::b_transfer_kind) == ioctl::kind_read;
    bool advance = (flags_b & ioctl::b_extended) != 0;
    std::uint8_t kind = flags_b & ioctl::b_format_kind;
    u->file_kind = 8;
    u->blank = l.opt_x ? blank_zero : blank_null;
    u->pad = l.opt_Q ? pad_yes : pad_no;
    u->stmt_line = read_at<std::int32_t>(control, ioctl::at_line);
    u->stmt_id = control[ioctl::at_stmt_id];
    u->iostat_target = read_at<void *>(control, ioctl::at_iostat);
    u->iostat_typed = flags_a & ioctl::a_typed_targets;
    u->err_branch = read_at<std::int32_t>(control, ioctl::at_err);
    u->end_branch = read_at<std::int32_t>(control, ioctl::at_end);
    if (advance)
        u->extra_target_3 = read_at<std::int32_t *>(control, ioctl::at_unfilled);
    u->cur_form = form_formatted;
    u->direction = read ? dir_read : dir_write;
    u->cur_stmt = read ? stmt_read : stmt_write;
    u->record_done = 1;
    u->column_position = rzv_ipid;
    a.stmt_failed = 0;
    a.list_done = 0;
    a.records_left = 0;
    a.array_active = 0;
    a.array_state = nullptr;
    a.record_buffer = nullptr;
    a.copy_target = nullptr;
    const std::uint8_t *descriptor = read_at<const std::uint8_t *>(control, ioctl::at_unit);
    std::int32_t length;
    char *address;
    bool array = (descriptor[0] & ioctl::ifd_array) != 0;
    if (array) {
        array_descriptor = read_at<const std::uint8_t *>(descriptor, ioctl::at_ifd_address);
        u->rec_phase = phase_first;
        if (!rzv_iipg())
            return fail_statement();
        auto *s = static_cast<ArrayState *>(a.array_state);
        length = s->element_length;
        address = s->element;
    } else {
        length = read_at<std::int32_t>(descriptor, ioctl::at_ifd_length);
        address = read_at<char *>(descriptor, ioctl::at_ifd_address);
        if (descriptor[ioctl::at_ifd_attributes] & ioctl::item_counted) {
            std::int32_t records = read_at<std::int32_t>(descriptor, ioctl::at_ifd_count);
            a.records_left = records > 1 ? records - 1 : 0;
        }
    }
    if (length < 0)
        length = 0;
    if (read) {
        u->rec_ptr = u->rec_start_ptr = address;
        u->piece_length = length;
        u->get_record = array ? rzv_iipg : rzv_iifg;
        a.edit_routine = rzv_iedi;
        l.last_record_length = 0;
    } else {
        a.record_buffer = static_cast<char *>(get_storage(length > 0 ? length : 1));
        if (!a.record_buffer)
            return fail_statement();
        std::memset(a.record_buffer, ' ', static_cast<std::size_t>(length));
        u->rec_ptr = u->rec_start_ptr = a.record_buffer;
        u->piece_space = length;
        u->put_record = array ? rzv_iipg : rzv_iifp;
        a.copy_target = address;
        a.edit_routine = rzv_iedo;
    }
    u->rec_phase = phase_next;
    u->transfer_kind = form_formatted;
    a.edit_modes = 0;
    a.format_flags = 0;
    a.format_flags2 = 0;
    a.scale_factor = 0;
    a.radix = 0;
    a.desc_slot[2] = 0;
    a.elem_count = 0;
    a.tab_pending = 0;
    a.tab_limit = 0;
    a.field_width = 0;
    a.rec_pos = a.rec_start = a.rec_high = u->rec_ptr;
    a.rec_end = u->rec_ptr + length;
    if (kind == ioctl::format_namelist)
        return namelist_statement(control, read, length);
    if (kind == ioctl::format_list) {
        u->transfer_kind = transfer_list;
        a.ld_slash = 4;
        a.ld_items_done = 0;
        a.ld_char_pending = 0;
        if (read) {
            list_input_start();
        } else {
            a.ld_batch_routine = rzv_ildo;
            a.ld_delim = ' ';
            a.ld_sep_char = ' ';
            a.rec_start = u->rec_start_ptr;
            a.ld_end = u->rec_start_ptr + length;
            a.ld_out_pos = u->rec_ptr + (l.opt_F || length == 0 ? 0 : 1);
            a.rec_pos = a.ld_out_pos;
            a.ld_first_addr = static_cast<const std::uint8_t *>(a.item_addr);
        }
    } else if (!start_format(control)) {
        return fail_statement();
    }
    if (!(flags_a & ioctl::a_no_items))
        return items(control + (advance ? ioctl::at_items_extended : ioctl::at_items));
    if (flags_a & ioctl::a_ends)
        return end_statement();
    return 0;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_iipg()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    auto *s = static_cast<ArrayState *>(a.array_state);
    switch (u->rec_phase) {
    case phase_first: {
        // The file's array item: its extents, then one group.
        const std::uint8_t *d = array_descriptor;
        std::int32_t n = d[ioctl::at_array_levels];
        if (n < 1 || n > max_dims || d[ioctl::at_array_groups] != 1) {
            internal_end_of_file();
            return 0;
        }
        s = static_cast<ArrayState *>(get_storage(sizeof(ArrayState)));
        if (!s)
            return 0;
        std::memset(s, 0, sizeof *s);
        a.array_state = s;
        a.array_active = 1;
        std::int64_t count = 1;
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t extent = word(d, ioctl::at_array_counts + 4 * i);
            if (extent < 1) {
                internal_end_of_file();
                return 0;
            }
            count *= extent;
            s->bound[i] = extent - 1;
        }
        a.elements_left = count > 0x7fffffff ? 0x7fffffff : static_cast<std::int32_t>(count);
        const std::uint8_t *group = d + ioctl::at_array_counts + 4 * n;
        s->rank = n;
        s->element_length = word(group, ioctl::at_group_length);
        s->element = read_at<char *>(group, ioctl::at_group_address);
        s->derived = group[ioctl::at_item_type] == type_derived;
        for (std::int32_t i = 0; i < n; ++i)
            s->advance[i] = s->derived ? 0 : word(group, ioctl::at_group_advance + 4 * i);
        --a.elements_left;
        return 1;
    }
    case phase_next: {
        if (!s || a.elements_left <= 0) {
            internal_end_of_file();
            return 0;
        }
        if (u->direction != dir_read)
            copy_back();
        std::int32_t i = 0;
        for (; i < s->rank; ++i) {
            if (s->counter[i] < s->bound[i]) {
                ++s->counter[i];
                // The advance word goes on from the inner dimensions' last
                // elements.
                s->element += s->advance[i];
                for (std::int32_t j = 0; j < i; ++j)
                    s->counter[j] = 0;
                break;
            }
        }
        if (i == s->rank) {
            internal_end_of_file();
            return 0;
        }
        --a.elements_left;
        element_window(u, s);
        return 1;
    }
    default:
        a.array_active = 0;
        free_storage(s);
        a.array_state = nullptr;
        return 1;
    }
}

RZV_CDECL std::int32_t rzv_iifg()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (u->rec_phase != phase_next)
        return 1;
    if (a.records_left <= 0) {
        internal_end_of_file();
        return 0;
    }
    --a.records_left;
    u->rec_ptr = u->rec_start_ptr = u->rec_start_ptr + u->piece_length;
    u->rec_offset = 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_iifp()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (u->rec_phase != phase_next)
        return 1;
    copy_back();
    if (a.records_left <= 0) {
        u->error_no = -1;
        if (!u->iostat_target)
            report_unit_error(u, 131, {}, false);
        return 0;
    }
    --a.records_left;
    a.copy_target += u->piece_space;
    std::memset(a.record_buffer, ' ', static_cast<std::size_t>(u->piece_space));
    u->rec_ptr = u->rec_start_ptr = a.record_buffer;
    u->rec_offset = 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_iinf(std::uint8_t *control)
{
    rzv::parallel::StatementLock team_lock(control[0], rzv_lca.io_statement_active);
    ensure_started();
    std::uint8_t flags_a = control[0];
    bool first = (flags_a & ioctl::a_first_call) && !(flags_a & ioctl::a_end_only);
    if (!first && nested_failed)
        return 0;
    int depth = nesting;
    if (first) {
        nested_failed = false;
        depth = 0;
        if (rzv_lca.io_statement_active) {
            if (enter_nested())
                depth = nesting;
            else if (refuse_recursive_statement(control))
                return 0;
        }
    }
    std::int32_t result = internal_statement(control);
    // The nested statement of this depth has ended.
    if (depth > 0 && nesting == depth && (!rzv_lca.io_statement_active || wa().stmt_failed)) {
        bool failed = wa().stmt_failed != 0;
        leave_nested();
        // Later calls of a failed nested statement cannot be the other
        // statement's when that one is not internal.
        nested_failed = failed && !(rzv_iuia && rzv_iuia->file_kind == 8);
    }
    return result;
}

} // extern "C"
