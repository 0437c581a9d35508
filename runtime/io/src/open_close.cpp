// OPEN and CLOSE statements: the statement entry, the OPEN steps (file
// name, specifiers, reconnection), the OPEN of the standard units, CLOSE,
// and the restore of the unit block after a failed statement.
#include "rzv/parallel.h"
#include "open_close.h"

#include "platform/rt_platform.h"
#include "runtime.h"
#include "unit.h"

#ifdef RZQ_WINDOW_BUILD
#include "window/window_console.h"
#endif

#include <cstring>

using namespace rzv;

namespace {

// The control block of the OPEN or CLOSE in progress and the copy of the
// unit block made before the statement changed it.
const std::uint8_t *open_ctl;
UnitControlBlock *saved_unit;

std::uint8_t form_of(const std::uint8_t *ctl)
{
    return ctl[ioctl::at_flags_b];
}

bool has_words(std::uint8_t form, std::uint32_t at)
{
    return at + 4 <= ioctl::open_block_size(form);
}

bool statement_is_open(std::uint8_t form)
{
    return form == ioctl::form_open || form == ioctl::form_open_title || form == ioctl::form_open_blocksize ||
           form == ioctl::form_open_carriage || form == ioctl::form_open_convert;
}

bool statement_opens_standard_units(std::uint8_t form)
{
    return form == ioctl::form_std_open || form == ioctl::form_std_open_title ||
           form == ioctl::form_std_open_blocksize || form == ioctl::form_std_open_carriage;
}

// The text of a character specifier, null when absent.
Specifier specifier(std::uint32_t at, std::uint32_t length_at)
{
    const std::uint8_t *ctl = open_ctl;
    if (!has_words(form_of(ctl), at))
        return {};
    const char *text = read_at<const char *>(ctl, at);
    const auto *lengths = read_at<const std::int32_t *>(ctl, ioctl::at_lengths);
    if (!text)
        return {};
    return Specifier{text, lengths ? lengths[length_at] : 0};
}

// The integer value of RECL=, TOTALREC= or another integer specifier:
// false when absent.
bool integer_specifier(std::uint32_t at, std::int64_t *value)
{
    const std::uint8_t *ctl = open_ctl;
    if (!has_words(form_of(ctl), at))
        return false;
    const auto *p = read_at<const std::uint8_t *>(ctl, at);
    if (!p)
        return false;
    if (!(ctl[ioctl::at_flags_a] & ioctl::a_typed_targets)) {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        *value = v;
        return true;
    }
    const void *address = read_at<const void *>(p, ioctl::target_address);
    if (!address)
        return false;
    if (p[ioctl::target_type] == ioctl::value_int8) {
        std::memcpy(value, address, 8);
    } else {
        std::int32_t v;
        std::memcpy(&v, address, 4);
        *value = v;
    }
    return true;
}

bool typed_targets()
{
    return (open_ctl[ioctl::at_flags_a] & ioctl::a_typed_targets) != 0;
}

// The index of the keyword the value names (case and surrounding blanks
// ignored), -1 for none; -2 when the specifier is absent.
template <std::size_t N> int keyword_of(const Specifier &s, const char *const (&keywords)[N])
{
    if (!s.present())
        return -2;
    const char *upper = rzv_lca.upper_copy(0, s.text, s.length);
    if (!upper)
        return -1;
    for (std::size_t i = 0; i < N; ++i)
        if (rzv_iop3(keywords[i], static_cast<std::int32_t>(std::strlen(keywords[i])), upper, s.length))
            return static_cast<int>(i);
    return -1;
}

// Frees a name unless the unit block still holds it.
void free_name(char *name)
{
    if (name)
        free_storage(name);
}

bool call_slot(RecordRoutine r)
{
    return !r || r() != 0;
}

// OPEN checks of ACTION= against the file's permission: false when the
// statement stops.
bool permission_allows(std::int32_t mode)
{
    std::int32_t r = rzv_ifac(mode, check_query_now);
    if (r == -2) {
        rzv_iop5();
        return false;
    }
    return r != -1;
}

// Specifier 86 of rzv_iopw; false when the statement stops.
bool invalid(const char *keyword)
{
    return rzv_iopw(86, static_cast<std::int32_t>(std::strlen(keyword)), keyword) != 0;
}

bool same_as_stream(UnitControlBlock *u)
{
    platform::StdStream which = (u->std_file & std_file_input)    ? platform::std_input
                                : (u->std_file & std_file_output) ? platform::std_output
                                                                  : platform::std_error;
    platform::FileStatus a, b;
    if (!platform::path_status(u->file_name, &a))
        return false;
    if (!platform::fd_status(platform::stream_descriptor(platform::standard_stream(which)), &b))
        return false;
    return a.size == b.size && a.access_time == b.access_time && a.modify_time == b.modify_time &&
           a.change_time == b.change_time;
}

// Applies FILE= of the statement as the unit's new name: 1 a name was set,
// 0 the statement fails, 2 no FILE= given.
int take_file_name(UnitControlBlock *u)
{
    Specifier file = specifier(ioctl::at_open_file, ioctl::len_open_file);
    if (!file.text)
        return 2;
    if (file.length <= 0 || file.blank()) {
#ifdef RZQ_WINDOW_BUILD
        // In window mode the name comes from the file dialog.
        if (window_mode()) {
            if (!rzv_wgfn()) {
                rzv_iop5();
                return 0;
            }
            return 1;
        }
#endif
        // The name is asked of a user at a terminal only.
        platform::Stream in = platform::standard_stream(platform::std_input);
        if (!platform::fd_is_terminal(platform::stream_descriptor(in))) {
            rzv_iope(102, 0, nullptr, 0, nullptr);
            return 0;
        }
        if (!rzv_igfn()) {
            rzv_iop5();
            return 0;
        }
        return 1;
    }
    FileName n;
    if (!rzv_ifck(file.text, file.length, &n) || !n.text) {
        rzv_iope(102, 0, nullptr, 0, nullptr);
        return 0;
    }
    u->file_name = n.text;
    u->file_name_len = n.length;
    u->name_kind = name_given;
    return 1;
}

// The OPEN changes a connected unit's changeable specifiers only.
std::int32_t reopen()
{
    return rzv_lca.opt_F ? rzv_iop2() : rzv_iop7();
}

// The error unit's fields that rzv_iop4 restores.
void restore_error_unit(UnitControlBlock *u, const UnitControlBlock *s)
{
    u->error_no = s->error_no;
    u->err_branch = s->err_branch;
    u->file_name = s->file_name;
    u->file_name_len = s->file_name_len;
    u->name_kind = s->name_kind;
    u->close_disp = s->close_disp;
    u->status = s->status;
    u->action = s->action;
    u->recl = s->recl;
    u->access = s->access;
    u->form = s->form;
    u->position = s->position;
    u->blank = s->blank;
    u->delim = s->delim;
    u->last_rec_no = s->last_rec_no;
    u->last_stmt = s->last_stmt;
    u->max_record = s->max_record;
}

bool is_error_unit(const UnitControlBlock *u)
{
    return u->unit_no == rzv_lca.error_unit && (u->std_file & std_file_error);
}

// Frees the names of a unit no longer connected.
void release_names(UnitControlBlock *u)
{
    if (u->default_name_buf) {
        if (u->file_name == u->default_name_buf) {
            u->file_name = nullptr;
            u->file_name_len = 0;
        }
        free_storage(u->default_name_buf);
        u->default_name_buf = nullptr;
    }
    if (u->name_kind == name_given && u->file_name) {
        free_storage(u->file_name);
        u->file_name = nullptr;
        u->file_name_len = 0;
    }
}

// The unit's state once its connection has ended, whether or not the
// close succeeded.
void end_connection(UnitControlBlock *u)
{
    u->record_pending = 0;
    u->recl_given = 0;
    u->transparent = 0;
    u->convert = 0;
    u->last_stmt = stmt_close;
    release_names(u);
}

// Identification of a standard unit for the OPEN of the standard units.
UnitControlBlock *identify_standard(const std::uint8_t *ctl, std::int32_t *number, bool by_default)
{
    alignas(4) std::uint8_t head[ioctl::at_lengths] = {};
    std::memcpy(head, ctl, sizeof head);
    const std::int32_t *p = number;
    std::memcpy(head + ioctl::at_unit, &p, sizeof p);
    head[ioctl::at_flags_b] = by_default ? ioctl::b_default_unit : 0;
    if (rzv_icui(head, by_default ? lookup_pause : lookup_inquire) != 1)
        return nullptr;
    return rzv_iuia;
}

// Prepares a standard unit of the standard-unit OPEN as the entry does.
void take_statement(UnitControlBlock *u, const std::uint8_t *ctl)
{
    if (u->opened == state_yes && !is_standard(u) && u->flush_output && u->last_stmt != stmt_close)
        call_slot(u->flush_output);
    std::memcpy(saved_unit, u, sizeof *u);
    u->iostat_target = read_at<void *>(ctl, ioctl::at_iostat);
    u->iostat_typed = ctl[ioctl::at_flags_a] & ioctl::a_typed_targets;
    u->err_branch = read_at<std::int32_t>(ctl, ioctl::at_err);
}

std::int32_t open_standard_units(const std::uint8_t *ctl)
{
    LibraryCommonArea &l = rzv_lca;
    l.io_statement_active = 1;
    std::uint32_t size = ioctl::open_block_size(form_of(ctl));
    auto *copy = static_cast<std::uint8_t *>(get_storage(static_cast<std::int32_t>(size)));
    if (!copy)
        return 0;
    std::memcpy(copy, ctl, size);
    const std::uint8_t *previous = open_ctl;
    open_ctl = copy;
    auto fail = [&] {
        open_ctl = previous;
        free_storage(copy);
        return rzv_lca.statement_error_end();
    };
    bool by_default = !l.opt_F && !l.opt_Lt;
    std::int32_t output = l.output_unit, input = ioctl::default_input;
    UnitControlBlock *out = identify_standard(copy, &output, false);
    if (!out)
        return fail();
    if (by_default && (l.terminal_line_open || out->keep_line)) {
        if (out->device == device_terminal ? !rzv_icep() : (out->opened == state_yes && !call_slot(out->end_record)))
            return fail();
    }
    std::int32_t input_number = by_default ? input : l.input_unit;
    UnitControlBlock *in = identify_standard(copy, &input_number, by_default);
    if (!in)
        return fail();
    take_statement(in, copy);
    in->std_file = std_file_input;
    const char *null_text = nullptr;
    if (specifier(ioctl::at_open_file, ioctl::len_open_file).text) {
        if (!rzv_iopw(1115, 4, "FILE"))
            return fail();
        std::memcpy(copy + ioctl::at_open_file, &null_text, sizeof null_text);
    }
    if (!rzv_iop0(1))
        return fail();
    for (std::uint32_t at : {ioctl::at_open_status, ioctl::at_open_action, ioctl::at_open_recl, ioctl::at_open_access,
                             ioctl::at_open_form, ioctl::at_open_totalrec, ioctl::at_open_position})
        std::memcpy(copy + at, &null_text, sizeof null_text);
    output = by_default ? 2 : l.output_unit;
    out = identify_standard(copy, &output, by_default);
    if (!out)
        return fail();
    take_statement(out, copy);
    out->std_file = std_file_output;
    if (!rzv_iop0(1))
        return fail();
    if (form_of(copy) == ioctl::form_std_open_carriage) {
        Specifier cc = specifier(ioctl::at_open_carriage, ioctl::len_open_carriage);
        if (cc.present()) {
            static const char *const values[] = {"FORTRAN", "LIST"};
            int k = keyword_of(cc, values);
            l.std_cc_fortran = k == 0 ? 1 : 0;
            if (k < 0 && !invalid("CARRIAGECONTROL"))
                return fail();
            std::int32_t error = l.error_unit;
            UnitControlBlock *err = identify_standard(copy, &error, false);
            if (!err)
                return fail();
            if (err->opened == state_yes && !is_standard(err) && err->flush_output && err->last_stmt != stmt_close)
                call_slot(err->flush_output);
            err->std_file = std_file_error;
            rzv_iuia = out;
            rzv_isu1(out, err);
        }
    }
    open_ctl = previous;
    free_storage(copy);
    rzv_lca.statement_end();
    return 0;
}

} // namespace

namespace rzv {

bool Specifier::blank() const
{
    for (std::int32_t i = 0; i < length; ++i)
        if (text[i] != ' ')
            return false;
    return true;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_iop3(const char *keyword, std::int32_t keyword_length, const char *value,
                                std::int32_t value_length)
{
    std::int32_t i = 0;
    while (i < value_length && value[i] == ' ')
        ++i;
    if (keyword_length > value_length - i)
        return 0;
    if (std::memcmp(keyword, value + i, static_cast<std::size_t>(keyword_length)) != 0)
        return 0;
    for (i += keyword_length; i < value_length; ++i)
        if (value[i] != ' ')
            return 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_iop6(const char *value, std::int32_t length)
{
    return length >= 6 && rzv_iop3("DIRECT", 6, value, length);
}

RZV_CDECL void rzv_iop4()
{
    UnitControlBlock *u = rzv_iuia;
    if (!u || !saved_unit)
        return;
    if (is_error_unit(u))
        restore_error_unit(u, saved_unit);
    else
        std::memcpy(u, saved_unit, sizeof *u);
}

RZV_CDECL void rzv_iop5()
{
    UnitControlBlock *u = rzv_iuia;
    if (!u || !saved_unit)
        return;
    if (u->error_no == 0) {
        rzv_iop4();
        return;
    }
    UnitControlBlock *s = saved_unit;
    s->cur_stmt = u->cur_stmt;
    s->error_no = u->error_no;
    s->err_branch = u->err_branch;
    s->end_branch = u->end_branch;
    s->iostat_target = u->iostat_target;
    s->extra_target_1 = u->extra_target_1;
    s->extra_target_2 = u->extra_target_2;
    s->extra_target_3 = u->extra_target_3;
    s->extra_value_1 = u->extra_value_1;
    s->extra_value_2 = u->extra_value_2;
    s->extra_value_3 = u->extra_value_3;
    s->stmt_line = u->stmt_line;
    s->last_stmt = u->last_stmt;
    s->iostat_typed = u->iostat_typed;
    std::memcpy(u, s, sizeof *u);
}

RZV_CDECL std::int32_t rzv_iopw(std::int32_t number, std::int32_t length, const char *keyword)
{
    UnitControlBlock *u = rzv_iuia;
    if ((number == 1115 || !rzv_lca.opt_Rq) && has_iostat_or_err(u)) {
        u->error_no = number;
        rzv_iop5();
        return 0;
    }
    const char *statement = statement_is_open(form_of(open_ctl)) ||
                                    statement_opens_standard_units(form_of(open_ctl))
                                ? "OPEN"
                                : "CLOSE";
    // Form 26 shows the unit as "*".
    bool star = form_of(open_ctl) == ioctl::form_std_open;
    ErrorInsert unit = star ? text_insert("*", 1) : the_unit;
    if (number == 86)
        report_unit_error(u, number, {text_insert(keyword, length), text_insert(statement), unit}, false);
    else if (number == 1115)
        report_unit_error(u, number, {text_insert(keyword, length), unit}, false);
    else
        report_unit_error(u, number, {unit}, false);
    return 1;
}

RZV_CDECL void rzv_iope(std::int32_t number, std::int32_t length, const char *keyword, std::int32_t length2,
                        const char *keyword2)
{
    UnitControlBlock *u = rzv_iuia;
    if ((number == 111 || !rzv_lca.opt_Rq) && has_iostat_or_err(u)) {
        u->error_no = number;
        rzv_iop5();
        return;
    }
    rzv_iop4();
    ErrorInsert unit = form_of(open_ctl) == ioctl::form_std_open ? text_insert("*", 1) : the_unit;
    if (number == 111)
        report_unit_error(u, number, {text_insert(keyword, length), text_insert(keyword2, length2), unit}, false);
    else
        report_unit_error(u, number, {unit}, false);
}

RZV_CDECL void rzv_iops(std::int32_t number)
{
    UnitControlBlock *u = rzv_iuia;
    if (!rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = number;
        rzv_iop5();
        return;
    }
    report_unit_error(u, number, {});
}

RZV_CDECL std::int32_t rzv_iop1()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t form = form_of(open_ctl);

    static const char *const statuses[] = {"NEW", "OLD", "SCRATCH", "UNKNOWN", "SHR", "REPLACE"};
    static const std::uint8_t status_codes[] = {status_new, status_old, status_scratch,
                                                status_unknown, status_shr, status_replace};
    int k = keyword_of(specifier(ioctl::at_open_status, ioctl::len_open_status), statuses);
    u->status = k >= 0 ? status_codes[k] : std::uint8_t{status_unknown};
    if (k == -1 && !invalid("STATUS"))
        return 0;

    static const char *const actions[] = {"READ", "WRITE", "READWRITE", "BOTH"};
    k = keyword_of(specifier(ioctl::at_open_action, ioctl::len_open_action), actions);
    if (k == 0) {
        if (u->std_file & (std_file_output | std_file_error)) {
            u->action = action_write;
            if (!invalid("ACTION"))
                return 0;
        } else {
            u->action = action_read;
            if (!permission_allows(access_check_read))
                return 0;
        }
    } else if (k == 1) {
        if (u->std_file & std_file_input) {
            u->action = action_read;
            if (!invalid("ACTION"))
                return 0;
        } else {
            u->action = action_write;
            if (!permission_allows(access_check_write))
                return 0;
        }
    } else {
        u->action = action_readwrite;
        if (k == -1 && !invalid("ACTION"))
            return 0;
    }

    std::int64_t recl = 0;
    u->recl = no_recl;
    u->recl_given = 0;
    if (integer_specifier(ioctl::at_open_recl, &recl)) {
        if (recl < 1 || recl > no_recl) {
            if (!invalid("RECL"))
                return 0;
        } else {
            u->recl = static_cast<std::int32_t>(recl);
            u->recl_given = 1;
        }
    }

    bool standard_unnamed = is_standard(u) && u->last_stmt != stmt_close && !u->file_name;
    bool append_access = false;
    u->transparent = 0;
    static const char *const accesses[] = {"SEQUENTIAL", "DIRECT", "APPEND", "TRANSPARENT"};
    Specifier access = specifier(ioctl::at_open_access, ioctl::len_open_access);
    k = keyword_of(access, accesses);
    if (k == 3 && !l.no_message_id)
        k = -1;
    auto drop_recl_when_x = [&] {
        if (u->recl_given && l.opt_X) {
            u->recl_given = 0;
            u->recl = no_recl;
            return rzv_iopw(97, 0, nullptr) != 0;
        }
        return true;
    };
    switch (k) {
    case 0:
    case 2:
        u->access = access_sequential;
        append_access = k == 2;
        if (!drop_recl_when_x())
            return 0;
        break;
    case 1:
        u->access = access_direct;
        if (!u->recl_given) {
            rzv_iope(87, 0, nullptr, 0, nullptr);
            return 0;
        }
        if (standard_unnamed) {
            rzv_iope(55, 0, nullptr, 0, nullptr);
            return 0;
        }
        break;
    case 3:
        u->access = access_direct;
        u->transparent = 1;
        if (u->recl_given && u->recl != 1) {
            u->recl = no_recl;
            if (!rzv_iopw(97, 0, nullptr))
                return 0;
        }
        u->recl = no_recl;
        break;
    default:
        u->access = u->recl_given && l.opt_X ? access_direct : access_sequential;
        if (k == -1 && !invalid("ACCESS"))
            return 0;
        break;
    }

    static const char *const forms[] = {"FORMATTED", "UNFORMATTED", "BINARY"};
    static const std::uint8_t form_codes[] = {form_formatted, form_unformatted, form_binary};
    k = keyword_of(specifier(ioctl::at_open_form, ioctl::len_open_form), forms);
    if (u->transparent)
        u->form = form_unformatted;
    else
        u->form = k >= 0 ? form_codes[k] : static_cast<std::uint8_t>(u->access == access_direct ? form_unformatted : form_formatted);
    if (k == -1 && !invalid("FORM"))
        return 0;
    if (u->form == form_unformatted && standard_unnamed) {
        rzv_iope(74, 0, nullptr, 0, nullptr);
        return 0;
    }

    std::int64_t total = 0;
    u->max_record = INT64_MAX;
    if (integer_specifier(ioctl::at_open_totalrec, &total)) {
        if (u->access == access_direct ? total < 1 : (!typed_targets() || total < 1)) {
            if (!invalid("TOTALREC"))
                return 0;
        } else {
            u->max_record = total;
        }
    }

    static const char *const positions[] = {"REWIND", "APPEND", "ASIS"};
    static const std::uint8_t position_codes[] = {position_rewind, position_append, position_asis};
    Specifier position = specifier(ioctl::at_open_position, ioctl::len_open_position);
    k = keyword_of(position, positions);
    if (k != -2 && u->access == access_direct) {
        rzv_iope(104, 0, nullptr, 0, nullptr);
        return 0;
    }
    if (k == -2) {
        u->position = append_access || l.default_append ? position_append : position_asis;
    } else {
        u->position = k >= 0 ? position_codes[k] : std::uint8_t{position_asis};
        if (k == -1 && !invalid("POSITION"))
            return 0;
        if (append_access && u->position != position_append) {
            rzv_iope(104, 0, nullptr, 0, nullptr);
            return 0;
        }
    }

    u->title = nullptr;
    u->title_len = 0;
    u->focus = 1;
    if (has_words(form, ioctl::at_open_focus)) {
        Specifier title = specifier(ioctl::at_open_title, ioctl::len_open_title);
        if (title.present()) {
            u->title = copy_text(title.text, title.length);
            u->title_len = u->title ? title.length : 0;
        }
        std::int64_t focus;
        if (integer_specifier(ioctl::at_open_focus, &focus))
            u->focus = static_cast<std::int32_t>(focus);
    }
    std::int64_t blocksize;
    u->blocksize = 0;
    if (has_words(form, ioctl::at_open_blocksize) && integer_specifier(ioctl::at_open_blocksize, &blocksize) &&
        blocksize > 0 && blocksize <= no_recl)
        u->blocksize = static_cast<std::int32_t>(blocksize);
    if (has_words(form, ioctl::at_open_carriage)) {
        static const char *const carriages[] = {"FORTRAN", "LIST"};
        k = keyword_of(specifier(ioctl::at_open_carriage, ioctl::len_open_carriage), carriages);
        std::uint8_t fallback = l.default_cc_fortran ? carriage_fortran : carriage_list;
        u->carriage = k == 0 ? std::uint8_t{carriage_fortran} : k == 1 ? std::uint8_t{carriage_list} : fallback;
        if (k == -1 && !invalid("CARRIAGECONTROL"))
            return 0;
    } else {
        u->carriage = l.default_cc_fortran ? carriage_fortran : carriage_list;
    }
    u->convert = 0;
    if (has_words(form, ioctl::at_open_convert)) {
        static const char *const converts[] = {"LITTLE_ENDIAN", "BIG_ENDIAN", "IBM", "NATIVE"};
        k = keyword_of(specifier(ioctl::at_open_convert, ioctl::len_open_convert), converts);
        if (k >= 0) {
            u->convert = static_cast<std::uint8_t>(k + 1);
            u->big_endian = k == 1 ? 1 : 0;
            u->ibm_float = k == 2 ? 1 : 0;
        } else if (k == -1 && !invalid("CONVERT")) {
            return 0;
        }
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_iop2()
{
    UnitControlBlock *u = rzv_iuia;
    static const char *const blanks[] = {"ZERO", "NULL"};
    int k = keyword_of(specifier(ioctl::at_open_blank, ioctl::len_open_blank), blanks);
    u->blank = k == 0 ? blank_zero : k == 1 ? blank_null : (k == -2 && rzv_lca.default_blank_zero ? blank_zero : blank_null);
    if (k == -1 && !invalid("BLANK"))
        return 0;
    static const char *const delims[] = {"APOSTROPHE", "QUOTE", "NONE"};
    static const std::uint8_t delim_codes[] = {delim_apostrophe, delim_quote, delim_none};
    k = keyword_of(specifier(ioctl::at_open_delim, ioctl::len_open_delim), delims);
    u->delim = k >= 0 ? delim_codes[k] : std::uint8_t{delim_none};
    if (k == -1 && !invalid("DELIM"))
        return 0;
    static const char *const pads[] = {"NO", "YES"};
    k = keyword_of(specifier(ioctl::at_open_pad, ioctl::len_open_pad), pads);
    u->pad = k == 0 ? pad_no : pad_yes;
    if (k == -1 && !invalid("PAD"))
        return 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_iop8()
{
    UnitControlBlock *u = rzv_iuia;
    auto differs = [](const char *keyword) { return rzv_iopw(1115, static_cast<std::int32_t>(std::strlen(keyword)), keyword) != 0; };
    Specifier action = specifier(ioctl::at_open_action, ioctl::len_open_action);
    if (action.present()) {
        static const char *const actions[] = {"READ", "WRITE", "READWRITE", "BOTH"};
        int k = keyword_of(action, actions);
        bool same = (u->action == action_read && k == 0) || (u->action == action_write && k == 1) ||
                    (u->action == action_readwrite && (k == 2 || k == 3));
        if (!same && !differs("ACTION"))
            return 0;
    }
    std::int64_t v;
    if (integer_specifier(ioctl::at_open_recl, &v) && v != u->recl && !differs("RECL"))
        return 0;
    Specifier access = specifier(ioctl::at_open_access, ioctl::len_open_access);
    if (access.present()) {
        static const char *const accesses[] = {"DIRECT", "SEQUENTIAL", "APPEND"};
        int k = keyword_of(access, accesses);
        bool same = u->access == access_direct ? k == 0 : (k == 1 || k == 2);
        if (!same && !differs("ACCESS"))
            return 0;
    }
    Specifier form = specifier(ioctl::at_open_form, ioctl::len_open_form);
    if (form.present()) {
        static const char *const forms[] = {"UNFORMATTED", "FORMATTED"};
        int k = keyword_of(form, forms);
        bool same = u->form == form_unformatted ? k == 0 : k == 1;
        if (!same && !differs("FORM"))
            return 0;
    }
    if (integer_specifier(ioctl::at_open_totalrec, &v) && v != u->max_record && !differs("TOTALREC"))
        return 0;
    Specifier carriage = specifier(ioctl::at_open_carriage, ioctl::len_open_carriage);
    if (carriage.present()) {
        static const char *const carriages[] = {"FORTRAN", "LIST"};
        int k = keyword_of(carriage, carriages);
        bool same = (k == 0 && u->carriage == carriage_fortran) || (k == 1 && u->carriage == carriage_list);
        if (!same && !differs("CARRIAGECONTROL"))
            return 0;
    }
    Specifier position = specifier(ioctl::at_open_position, ioctl::len_open_position);
    if (position.present()) {
        static const char *const positions[] = {"ASIS", "REWIND", "APPEND"};
        int k = keyword_of(position, positions);
        bool same = k == 0 || (k == 1 && u->position == position_rewind) || (k == 2 && u->position == position_append);
        if (!same && !differs("POSITION"))
            return 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_iop7()
{
    UnitControlBlock *u = rzv_iuia;
    if (!rzv_lca.opt_X && !rzv_lca.opt_Rq && !rzv_iop8())
        return 0;
    static const char *const blanks[] = {"ZERO", "NULL"};
    int k = keyword_of(specifier(ioctl::at_open_blank, ioctl::len_open_blank), blanks);
    if (k >= 0)
        u->blank = k == 0 ? blank_zero : blank_null;
    else if (k == -1 && !invalid("BLANK"))
        return 0;
    static const char *const delims[] = {"APOSTROPHE", "QUOTE", "NONE"};
    static const std::uint8_t delim_codes[] = {delim_apostrophe, delim_quote, delim_none};
    k = keyword_of(specifier(ioctl::at_open_delim, ioctl::len_open_delim), delims);
    if (k >= 0)
        u->delim = delim_codes[k];
    else if (k == -1 && !invalid("DELIM"))
        return 0;
    static const char *const pads[] = {"NO", "YES"};
    k = keyword_of(specifier(ioctl::at_open_pad, ioctl::len_open_pad), pads);
    if (k >= 0)
        u->pad = k == 0 ? pad_no : pad_yes;
    else if (k == -1 && !invalid("PAD"))
        return 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_iopc()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    bool named = u->file_name && u->file_name_len > 0;
    if (!l.opt_F) {
        if (u->status == status_scratch && named && !l.opt_Rq) {
            rzv_iope(1117, 0, nullptr, 0, nullptr);
            return 0;
        }
        if (u->status != status_scratch && !named && !is_standard(u)) {
            FileName n{nullptr, 0};
            rzv_iftx(&n);
            if (n.text) {
                u->file_name = n.text;
                u->file_name_len = n.length;
                u->name_kind = name_given;
            } else {
                u->name_kind = name_none;
            }
        } else if (!named) {
            u->name_kind = name_none;
        }
    } else if ((u->status == status_new || u->status == status_scratch) && u->action == action_read) {
        rzv_iope(89, 0, nullptr, 0, nullptr);
        return 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_iop0(std::uint8_t standard_reopen)
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    u->cur_stmt = stmt_open;
    char *old_name = u->file_name;
    std::int16_t old_length = u->file_name_len;
    std::uint8_t old_kind = u->name_kind;
    bool replace = false;
    switch (u->last_stmt) {
    case stmt_define_file:
        rzv_iope(111, 4, "OPEN", 11, "DEFINE FILE");
        return 0;
    case stmt_close: {
        u->file_name = nullptr;
        u->file_name_len = 0;
        if (take_file_name(u) == 0)
            return 0;
        break;
    }
    case stmt_none: {
        Specifier file = specifier(ioctl::at_open_file, ioctl::len_open_file);
        if (is_standard(u)) {
            if (!file.text || file.length <= 0 || file.blank()) {
                rzv_isui(u);
                return reopen();
            }
            if (take_file_name(u) == 0)
                return 0;
            replace = true;
            break;
        }
        if (file.text) {
            if ((file.length <= 0 || file.blank()) && l.win_program && !window_mode()) {
                rzv_iops(1145);
                return 0;
            }
            if (take_file_name(u) == 0)
                return 0;
            break;
        }
        FileName n{nullptr, 0};
        if (!rzv_ienv(&n)) {
            rzv_iop5();
            return 0;
        }
        if (u->env_name) {
            FileName checked;
            if (!check_environment_name(n, &checked)) {
                rzv_iope(1111, 0, nullptr, 0, nullptr);
                return 0;
            }
            u->file_name = checked.text;
            u->file_name_len = checked.length;
            u->name_kind = name_given;
        }
        break;
    }
    default: {
        int taken = take_file_name(u);
        if (taken == 0)
            return 0;
        if (taken == 2)
            return reopen();
        bool same = false;
        if (is_standard(u) && !u->file_entry)
            same = same_as_stream(u);
        else
            same = u->file_entry && u->file_entry->entry_state != entry_released && rzv_ifnc() == 2;
        if (same) {
            if (u->file_name != old_name)
                free_name(u->file_name);
            u->file_name = old_name;
            u->file_name_len = old_length;
            u->name_kind = old_kind;
            return reopen();
        }
        replace = true;
        break;
    }
    }
    if (!rzv_iop1() || !rzv_iop2() || !rzv_iopc())
        return 0;
    if (replace) {
        char *new_name = u->file_name;
        std::int16_t new_length = u->file_name_len;
        u->name_kind = name_given;
        rzv_iflo();
        if (!rzv_iflc()) {
            rzv_iop5();
            return 0;
        }
        // The old connection is closed under its own name: a named file or
        // a standard stream is kept, a temporary file deleted.
        u->file_name = old_name;
        u->file_name_len = old_length;
        u->close_disp = old_kind == name_given || is_standard(u) ? disp_keep : disp_delete;
        bool closed = rzv_ifcc() != 0;
        u->file_name = new_name;
        u->file_name_len = new_length;
        u->name_kind = name_given;
        if (!closed) {
            // A file's buffers are gone: the unit stays disconnected.
            if (!is_standard(u) && u->opened != state_yes)
                end_connection(u);
            else
                rzv_iop5();
            return 0;
        }
    }
    if (standard_reopen != 1 && !rzv_ifcf()) {
        rzv_iop5();
        return 0;
    }
    u->record_pending = 0;
    u->last_stmt = stmt_open;
    return 1;
}

RZV_CDECL std::int32_t rzv_iocl()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t previous = u->cur_stmt;
    u->cur_stmt = stmt_close;
    static const char *const dispositions[] = {"KEEP", "DELETE"};
    int k = keyword_of(specifier(ioctl::at_open_status, ioctl::len_open_status), dispositions);
    bool scratch = u->status == status_scratch;
    if (k == 0) {
        if (scratch && (u->name_kind != name_given || l.opt_F)) {
            u->close_disp = disp_delete;
            if (!l.opt_X && !invalid("STATUS"))
                return 0;
        } else {
            u->close_disp = disp_keep;
        }
    } else if (k == 1) {
        u->close_disp = disp_delete;
    } else {
        u->close_disp = scratch ? disp_delete : disp_keep;
        if (k == -1 && !invalid("STATUS"))
            return 0;
    }
    // A unit never used: rzv_ifcc reads its environment variable.
    if (u->last_stmt == stmt_close && (l.opt_F || (previous != stmt_backspace && previous != stmt_endfile))) {
        release_names(u);
        return 1;
    }
    if (is_standard(u))
        u->close_disp = disp_keep;
    bool was_open = u->opened == state_yes;
    bool closed = rzv_ifcc() != 0;
    // A connection ended by a failed close stays ended: the error goes to
    // IOSTAT= or ERR=.
    if (closed || (was_open && u->opened != state_yes)) {
        end_connection(u);
        return closed ? 1 : 0;
    }
    rzv_iop5();
    return 0;
}

RZV_CDECL std::int32_t rzv_iocf(const void *control)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (refuse_recursive_statement(static_cast<const std::uint8_t *>(control)))
        return 0;
    const auto *ctl = static_cast<const std::uint8_t *>(control);
    LibraryCommonArea &l = rzv_lca;
    rzv_iist(const_cast<void *>(control), 0);
    if (!saved_unit) {
        saved_unit = static_cast<UnitControlBlock *>(get_storage(sizeof(UnitControlBlock)));
        if (!saved_unit)
            return 0;
    }
    std::uint8_t form = form_of(ctl);
    if (statement_opens_standard_units(form))
        return open_standard_units(ctl);
    std::int32_t r = rzv_icui(const_cast<void *>(control), lookup_open);
    if (r != 1) {
        rzv_iist(const_cast<void *>(control), r);
        return r != 0 && read_at<std::int32_t>(ctl, ioctl::at_err) ? 2 : 0;
    }
    UnitControlBlock *u = rzv_iuia;
    std::memcpy(saved_unit, u, sizeof *u);
    l.io_statement_active = 1;
    u->iostat_target = read_at<void *>(ctl, ioctl::at_iostat);
    u->iostat_typed = ctl[ioctl::at_flags_a] & ioctl::a_typed_targets;
    u->err_branch = read_at<std::int32_t>(ctl, ioctl::at_err);
    open_ctl = ctl;
    if (statement_is_open(form)) {
        if (!rzv_iop0(0))
            return l.statement_error_end();
        l.statement_end();
        return 0;
    }
    if (!rzv_iocl())
        return l.statement_error_end();
    l.statement_end();
    return 0;
}

} // extern "C"
