// INQUIRE statement: by unit, by file and IOLENGTH=; the answers of each
// situation of a unit or file, and the console's window answers.
#include "rzv/parallel.h"
#include "inquire.h"

#include "platform/rt_platform.h"
#include "runtime.h"
#include "unit.h"

#ifdef RZQ_WINDOW_BUILD
#include "window/window_console.h"
#endif

#include <cstring>

using namespace rzv;

namespace {

// The argument of the current call, the first error recorded in the
// statement, and the IOLENGTH state kept between calls.
const std::uint8_t *inquire_ctl;
std::int32_t inquire_error;
void *iolength_target;
bool iolength_typed;
std::int32_t iolength_total;
std::int32_t iolength_line;
std::uint8_t iolength_stmt_id;
std::uint8_t iolength_open; // an IOLENGTH= list waits for its next call

std::uint8_t form_of()
{
    return inquire_ctl[ioctl::at_flags_b];
}

bool by_unit_form(std::uint8_t f)
{
    return f == ioctl::form_inq_unit || f == ioctl::form_inq_title || f == ioctl::form_inq_unit_binary ||
           f == ioctl::form_inq_unit_carriage || f == ioctl::form_inq_unit_convert;
}

bool by_file_form(std::uint8_t f)
{
    return f == ioctl::form_inq_file || f == ioctl::form_inq_file_binary || f == ioctl::form_inq_file_carriage ||
           f == ioctl::form_inq_file_convert;
}

bool typed()
{
    return (inquire_ctl[ioctl::at_flags_a] & ioctl::a_typed_targets) != 0;
}

// The highest specifier word of a form.
std::uint32_t last_word(std::uint8_t f)
{
    switch (f) {
    case ioctl::form_inq_title:
        return ioctl::at_inq_focus;
    case ioctl::form_inq_unit_binary:
    case ioctl::form_inq_file_binary:
        return ioctl::at_inq_binary;
    case ioctl::form_inq_unit_carriage:
    case ioctl::form_inq_file_carriage:
        return ioctl::at_inq_flen;
    case ioctl::form_inq_unit_convert:
    case ioctl::form_inq_file_convert:
        return ioctl::at_inq_convert;
    default:
        return ioctl::at_inq_readwrite;
    }
}

// The address a specifier word holds, null when the form has no such word
// or the specifier is absent.
void *target(std::uint32_t at)
{
    std::uint8_t f = form_of();
    if (at > last_word(f))
        return nullptr;
    if ((at == ioctl::at_inq_title || at == ioctl::at_inq_focus) && f != ioctl::form_inq_title)
        return nullptr;
    if (at >= ioctl::at_inq_blocksize && !typed())
        return nullptr;
    return read_at<void *>(inquire_ctl, at);
}

std::int32_t length_of(std::uint32_t length_at)
{
    const auto *lengths = read_at<const std::int32_t *>(inquire_ctl, ioctl::at_lengths);
    return lengths ? lengths[length_at] : 0;
}

// The answer texts.
enum Answer : std::uint8_t {
    sequential, direct, yes, no, formatted, unformatted, null_, zero, rewind, append, asis, read_, write_, both,
    readwrite, apostrophe, quote, none, undefined, unknown, binary, transparent_, fortran, list, little_endian,
    big_endian, ibm, native,
    blank_answer,
    computed,
};
const char *const answer_texts[] = {
    "SEQUENTIAL", "DIRECT", "YES",        "NO",    "FORMATTED",  "UNFORMATTED", "NULL",    "ZERO",
    "REWIND",     "APPEND", "ASIS",       "READ",  "WRITE",      "BOTH",        "READWRITE", "APOSTROPHE",
    "QUOTE",      "NONE",   "UNDEFINED",  "UNKNOWN", "BINARY",   "TRANSPARENT", "FORTRAN", "LIST",
    "LITTLE_ENDIAN", "BIG_ENDIAN", "IBM", "NATIVE",
};

// The character specifiers: rzv_iiqc's codes with their words and names.
struct CharacterSpecifier {
    std::int32_t code;
    std::uint32_t at;
    std::uint32_t length_at;
    const char *name;
};
enum : std::int32_t {
    q_access = 1, q_sequential, q_direct, q_form, q_formatted, q_unformatted, q_blank, q_pad, q_action, q_read,
    q_write, q_readwrite, q_delim, q_position, q_binary = 17, q_carriage, q_convert,
};
constexpr CharacterSpecifier character_specifiers[] = {
    {q_access, ioctl::at_inq_access, ioctl::len_inq_access, "ACCESS"},
    {q_sequential, ioctl::at_inq_sequential, ioctl::len_inq_sequential, "SEQUENTIAL"},
    {q_direct, ioctl::at_inq_direct, ioctl::len_inq_direct, "DIRECT"},
    {q_form, ioctl::at_inq_form, ioctl::len_inq_form, "FORM"},
    {q_formatted, ioctl::at_inq_formatted, ioctl::len_inq_formatted, "FORMATTED"},
    {q_unformatted, ioctl::at_inq_unformatted, ioctl::len_inq_unformatted, "UNFORMATTED"},
    {q_blank, ioctl::at_inq_blank, ioctl::len_inq_blank, "BLANK"},
    {q_pad, ioctl::at_inq_pad, ioctl::len_inq_pad, "PAD"},
    {q_action, ioctl::at_inq_action, ioctl::len_inq_action, "ACTION"},
    {q_read, ioctl::at_inq_read, ioctl::len_inq_read, "READ"},
    {q_write, ioctl::at_inq_write, ioctl::len_inq_write, "WRITE"},
    {q_readwrite, ioctl::at_inq_readwrite, ioctl::len_inq_readwrite, "READWRITE"},
    {q_delim, ioctl::at_inq_delim, ioctl::len_inq_delim, "DELIM"},
    {q_position, ioctl::at_inq_position, ioctl::len_inq_position, "POSITION"},
    {q_binary, ioctl::at_inq_binary, ioctl::len_inq_binary, "BINARY"},
    {q_carriage, ioctl::at_inq_carriage, ioctl::len_inq_carriage, "CARRIAGECONTROL"},
    {q_convert, ioctl::at_inq_convert, ioctl::len_inq_convert, "CONVERT"},
};

const CharacterSpecifier *specifier_of(std::int32_t code)
{
    for (const CharacterSpecifier &s : character_specifiers)
        if (s.code == code)
            return &s;
    return nullptr;
}

// The worked-out answer of a connected unit.
Answer computed_answer(const UnitControlBlock *u, std::int32_t code)
{
    bool x = rzv_lca.opt_X != 0;
    bool transparent = u->transparent == 1;
    bool fmt = u->form == form_formatted;
    switch (code) {
    case q_access:
        return u->access == access_sequential ? sequential
               : u->access == access_direct   ? (transparent ? transparent_ : direct)
                                              : undefined;
    case q_sequential:
        return u->access == 0 ? unknown : u->access == access_sequential ? yes : no;
    case q_direct:
        return u->access == 0 ? unknown : u->access == access_direct ? yes : no;
    case q_form:
        return u->form == form_formatted     ? formatted
               : u->form == form_unformatted ? unformatted
               : u->form == form_binary      ? (transparent ? unformatted : binary)
                                             : undefined;
    case q_formatted:
        return fmt ? yes : (u->form == form_unformatted || u->form == form_binary) ? no : unknown;
    case q_unformatted:
        return fmt                            ? no
               : u->form == form_unformatted ? yes
               : u->form == form_binary      ? (transparent ? yes : no)
                                             : unknown;
    case q_binary:
        return fmt || u->form == form_unformatted ? no
               : u->form == form_binary          ? (transparent ? no : yes)
                                                 : unknown;
    case q_blank:
        return !fmt ? undefined : u->blank == blank_null ? null_ : u->blank == blank_zero ? zero : undefined;
    case q_pad:
        if (!fmt)
            return undefined;
        if (x)
            return u->pad == pad_yes ? yes : no;
        return u->pad == pad_no ? no : yes;
    case q_action:
        return u->action == action_read        ? read_
               : u->action == action_write     ? write_
               : u->action == action_readwrite ? (x ? both : readwrite)
                                               : undefined;
    case q_read:
        return u->action == action_read || u->action == action_readwrite ? yes : no;
    case q_write:
        return u->action == action_write || u->action == action_readwrite ? yes : no;
    case q_readwrite:
        return u->action == action_readwrite ? yes : no;
    case q_delim:
        return !fmt                               ? undefined
               : u->delim == delim_apostrophe ? apostrophe
               : u->delim == delim_quote      ? quote
               : u->delim == delim_none       ? none
                                              : undefined;
    case q_position:
        return u->access != access_sequential ? undefined
               : u->position == position_rewind ? rewind
               : u->position == position_append ? append
               : u->position == position_asis   ? asis
                                                : unknown;
    case q_carriage:
        return u->access == access_sequential && fmt ? (u->carriage == carriage_fortran ? fortran : list)
                                                     : undefined;
    case q_convert:
        if (fmt)
            return native;
        return u->convert == 1 ? little_endian : u->convert == 2 ? big_endian : u->convert == 3 ? ibm : native;
    default:
        return undefined;
    }
}

bool by_unit_statement()
{
    return by_unit_form(form_of()) && read_at<const void *>(inquire_ctl, ioctl::at_unit) != nullptr;
}

// Fills a variable with blanks.
void blank_fill(char *text, std::int32_t length)
{
    if (text && length > 0)
        std::memset(text, ' ', static_cast<std::size_t>(length));
}

// The size of a named file; 0 when there is none.
std::int32_t named_file_size(const char *name)
{
    platform::FileStatus st;
    if (!name || !*name || !platform::path_status(name, &st))
        return 0;
    return static_cast<std::int32_t>(st.size);
}

// FLEN= of a connected unit.
std::int32_t rzv_ifls(UnitControlBlock *u)
{
    if (u->device == device_terminal)
        return 0;
    if (u->access == access_sequential) {
        if (u->last_stmt == stmt_write && u->opened == state_yes) {
            if (u->keep_line && u->end_record && !u->end_record())
                return 0;
            if (u->flush_output && !u->flush_output())
                return 0;
            u->end_saved = 1;
            u->saved_end_pos = u->end_pos;
        }
        return static_cast<std::int32_t>(u->end_known ? u->end_pos : u->file_size);
    }
    if (u->access == access_direct) {
        if (u->opened != state_yes)
            return named_file_size(u->file_name);
        return static_cast<std::int32_t>(u->transparent ? u->dir_rec_count : u->dir_rec_count * u->recl);
    }
    return 0;
}

// FLEN= of a unit preconnected through its environment variable.
std::int32_t rzv_ifse()
{
    FileName n{nullptr, 0};
    if (!rzv_ienv(&n) || !n.text)
        return 0;
    std::int32_t size = named_file_size(n.text);
    free_storage(n.text);
    return size;
}

void answer_integer(std::uint32_t at, std::int32_t value)
{
    if (void *t = target(at))
        rzv_iiqi(t, value);
}

void answer_name(const FileListEntry *entry, const char *name, std::int32_t length)
{
    auto *var = static_cast<char *>(target(ioctl::at_inq_name));
    std::int32_t room = length_of(ioctl::len_inq_name);
    if (!var || room <= 0)
        return;
    blank_fill(var, room);
    if (entry && entry->entry_kind == entry_temporary)
        return;
    if (!name)
        return;
    if (length > room) {
        if (by_unit_statement())
            rzv_iiqe(84, 0, nullptr);
        else
            rzv_iiqe(85, length, name);
        return;
    }
    std::memcpy(var, name, static_cast<std::size_t>(length));
}

// Stores every answer of a situation. fixed gives the character answer
// of each code.
template <class F>
void answer_all(bool exist, bool opened, std::int32_t number, bool named, F fixed)
{
    answer_integer(ioctl::at_inq_exist, exist ? 1 : 0);
    answer_integer(ioctl::at_inq_opened, opened ? 1 : 0);
    answer_integer(ioctl::at_inq_number, number);
    answer_integer(ioctl::at_inq_named, named ? 1 : 0);
    for (const CharacterSpecifier &s : character_specifiers)
        rzv_iiqc(s.code, fixed(s.code));
}

// The character answers of the situations without a connection.
Answer unconnected_answer(std::int32_t code, bool pad_rule_of_nonexistent, bool blank_with_x)
{
    bool x = rzv_lca.opt_X != 0;
    switch (code) {
    case q_access:
    case q_form:
    case q_blank:
    case q_position:
    case q_action:
    case q_delim:
        return blank_with_x && x ? blank_answer : undefined;
    case q_pad:
        return pad_rule_of_nonexistent && x ? blank_answer : undefined;
    case q_binary:
    case q_carriage:
    case q_convert:
        return unknown;
    default:
        return blank_with_x && x ? blank_answer : unknown;
    }
}

void answer_focus_false()
{
    if (target(ioctl::at_inq_focus))
        rzv_wiqf();
}

// The answers shared by the situations without a connection: a file that
// does not exist takes the nonexistent rules of the character answers.
void answer_unconnected(bool exist, bool opened, bool named, const char *name, std::int32_t length)
{
    answer_all(exist, opened, -1, named,
               [exist](std::int32_t code) -> std::int32_t { return unconnected_answer(code, !exist, !exist); });
    answer_name(nullptr, name, length);
    answer_integer(ioctl::at_inq_recl, 0);
    rzv_iiqt(1);
    answer_integer(ioctl::at_inq_blocksize, 0);
}

} // namespace

extern "C" {

RZV_CDECL void rzv_iiqi(void *descriptor, std::int32_t value)
{
    if (!descriptor)
        return;
    if (!typed()) {
        std::memcpy(descriptor, &value, 4);
        return;
    }
    const auto *d = static_cast<const std::uint8_t *>(descriptor);
    void *address = read_at<void *>(d, ioctl::target_address);
    if (!address)
        return;
    std::uint8_t type = d[ioctl::target_type];
    if (type == 3 || type == 16) {
        std::memcpy(address, &value, 4);
    } else if (type == 4 || type == 26) {
        std::int64_t wide = value;
        std::memcpy(address, &wide, 8);
    }
}

RZV_CDECL void rzv_iiqe(std::int32_t number, std::int32_t length, const char *text)
{
    UnitControlBlock *u = rzv_iuia;
    const void *iostat = read_at<const void *>(inquire_ctl, ioctl::at_iostat);
    bool err = read_at<std::int32_t>(inquire_ctl, ioctl::at_err) != 0;
    if (!rzv_lca.opt_Rq && (iostat || err)) {
        if (inquire_error == 0)
            inquire_error = number;
        return;
    }
    UnitControlBlock *unit = by_unit_statement() ? u : nullptr;
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, number);
    b.ep_flags = unit ? ep_unit_error : 0;
    b.ep_unit_block = unit;
    b.ep_line = read_at<std::int32_t>(inquire_ctl, ioctl::at_line);
    b.ep_position = inquire_ctl[ioctl::at_stmt_id];
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    if (number == 84) {
        b.ep_inserts[b.ep_insert_count++] = the_unit;
    } else if (number == 83 || number == 85) {
        b.ep_inserts[b.ep_insert_count++] = text_insert(text, length);
    }
    rzv_lca.error_monitor(&b.ep_number);
}

RZV_CDECL void rzv_iiqc(std::int32_t code, std::int32_t answer)
{
    const CharacterSpecifier *s = specifier_of(code);
    if (!s)
        return;
    auto *var = static_cast<char *>(target(s->at));
    std::int32_t room = length_of(s->length_at);
    if (!var)
        return;
    if (answer == blank_answer || answer >= computed) {
        blank_fill(var, room);
        return;
    }
    const char *text = answer_texts[answer];
    auto n = static_cast<std::int32_t>(std::strlen(text));
    LibraryCommonArea &l = rzv_lca;
    bool lower = l.opt_X ? !l.opt_q : l.opt_Ll != 0;
    std::int32_t stored = n <= room ? n : (room > 0 ? room : 0);
    for (std::int32_t i = 0; i < stored; ++i) {
        char c = text[i];
        if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        var[i] = c;
    }
    if (stored < room)
        std::memset(var + stored, ' ', static_cast<std::size_t>(room - stored));
    if (n > room)
        rzv_iiqe(83, static_cast<std::int32_t>(std::strlen(s->name)), s->name);
}

RZV_CDECL void rzv_wiqt()
{
    auto *var = static_cast<char *>(target(ioctl::at_inq_title));
    std::int32_t length = length_of(ioctl::len_inq_title);
    if (!var || length <= 0)
        return;
    blank_fill(var, length);
#ifdef RZQ_WINDOW_BUILD
    const UnitControlBlock *u = rzv_iuia;
    if (!window_mode() || !u || !u->is_window || !u->window)
        return;
    const char *title = static_cast<const window::UnitWindowDevice *>(u->window)->title_text;
    if (!title)
        return;
    std::size_t n = std::strlen(title);
    std::memcpy(var, title, n < static_cast<std::size_t>(length) ? n : static_cast<std::size_t>(length));
#endif
}

RZV_CDECL void rzv_wiqf()
{
    void *t = target(ioctl::at_inq_focus);
    if (!t)
        return;
    const UnitControlBlock *u = rzv_iuia;
    bool focus = window_mode() && u && u->is_window && u->focus == 1;
    rzv_iiqi(t, focus ? 1 : 0);
}

// Connected unit.
RZV_CDECL void rzv_iiq0()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    answer_all(true, true, u->unit_no, u->name_kind == name_given,
               [&](std::int32_t code) -> std::int32_t { return computed_answer(u, code); });
    const FileListEntry *e = u->file_entry;
    if (e)
        answer_name(e, e->name, e->name_len);
    else
        answer_name(nullptr, u->name_kind == name_given ? u->file_name : nullptr, u->file_name_len);
    std::int32_t recl = u->recl;
    if (typed() && u->transparent == 1)
        recl = 1;
    else if (l.opt_X && u->access == access_sequential)
        recl = 0;
    answer_integer(ioctl::at_inq_recl, recl);
    rzv_iiqt(0);
    answer_integer(ioctl::at_inq_blocksize, u->buf_base ? u->buf_size : rzv_iblk());
    if (target(ioctl::at_inq_flen))
        answer_integer(ioctl::at_inq_flen, rzv_ifls(u));
    if (target(ioctl::at_inq_title))
        rzv_wiqt();
    answer_focus_false();
}

// Standard unit not used yet.
RZV_CDECL void rzv_iiqs()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    bool input = (u->std_file & std_file_input) != 0;
    answer_all(true, true, u->unit_no, u->name_kind == name_given, [&](std::int32_t code) -> std::int32_t {
        switch (code) {
        case q_access:
            return sequential;
        case q_sequential:
        case q_formatted:
            return yes;
        case q_form:
            return formatted;
        case q_blank:
            return l.opt_x ? zero : null_;
        case q_position:
            return asis;
        case q_action:
            return input ? read_ : write_;
        case q_delim:
            return none;
        case q_pad:
            return l.opt_Q ? yes : no;
        case q_read:
            return input ? yes : no;
        case q_write:
            return input ? no : yes;
        case q_carriage:
            return l.std_cc_fortran ? fortran : list;
        case q_convert:
            return native;
        default:
            return no;
        }
    });
    answer_name(nullptr, u->name_kind == name_given ? u->file_name : nullptr, u->file_name_len);
    answer_integer(ioctl::at_inq_recl, l.opt_X ? 0 : no_recl);
    rzv_iiqt(1);
    answer_integer(ioctl::at_inq_blocksize, u->buf_base ? u->buf_size : rzv_iblk());
    answer_integer(ioctl::at_inq_flen, 0);
    if (target(ioctl::at_inq_title))
        rzv_wiqt();
    answer_focus_false();
}

// Unit preconnected through its environment variable (1), not connected
// (2), nonexistent (3).
RZV_CDECL void rzv_iiq1()
{
    answer_unconnected(true, true, false, nullptr, 0);
    if (target(ioctl::at_inq_flen))
        answer_integer(ioctl::at_inq_flen, rzv_ifse());
    rzv_wiqt();
    answer_focus_false();
}

RZV_CDECL void rzv_iiq2()
{
    answer_unconnected(true, false, false, nullptr, 0);
    answer_integer(ioctl::at_inq_flen, 0);
    rzv_wiqt();
    answer_focus_false();
}

RZV_CDECL void rzv_iiq3()
{
    answer_unconnected(false, false, false, nullptr, 0);
    answer_integer(ioctl::at_inq_flen, 0);
    rzv_wiqt();
    answer_integer(ioctl::at_inq_focus, 0);
}

// File that exists and is not connected (4), file that does not exist (5).
RZV_CDECL void rzv_iiq4(const FileName *record)
{
    answer_unconnected(true, false, true, record->text, record->length);
    answer_integer(ioctl::at_inq_flen, named_file_size(record->text));
}

RZV_CDECL void rzv_iiq5(const FileName *record)
{
    answer_unconnected(false, false, true, record->text, record->length);
    answer_integer(ioctl::at_inq_flen, 0);
}

RZV_CDECL void rzv_iiqt(std::int32_t flag)
{
    void *t = target(ioctl::at_inq_nextrec);
    if (!t)
        return;
    const UnitControlBlock *u = rzv_iuia;
    if (flag || !u || u->access != access_direct) {
        rzv_iiqi(t, 0);
        return;
    }
    if (typed()) {
        const auto *d = static_cast<const std::uint8_t *>(t);
        void *address = read_at<void *>(d, ioctl::target_address);
        if (!address)
            return;
        if (d[ioctl::target_type] == 3) {
            auto low = static_cast<std::int32_t>(u->next_rec);
            std::memcpy(address, &low, 4);
        } else if (d[ioctl::target_type] == 4) {
            std::memcpy(address, &u->next_rec, 8);
        }
        return;
    }
    auto low = static_cast<std::int32_t>(u->next_rec);
    std::memcpy(t, &low, 4);
}

RZV_CDECL std::int32_t rzv_iunt()
{
    LibraryCommonArea &l = rzv_lca;
    if (rzv_icui(const_cast<std::uint8_t *>(inquire_ctl), lookup_inquire) != 1)
        return 0;
    UnitControlBlock *u = rzv_iuia;
    u->iostat_target = read_at<void *>(inquire_ctl, ioctl::at_iostat);
    u->iostat_typed = inquire_ctl[ioctl::at_flags_a] & ioctl::a_typed_targets;
    u->err_branch = read_at<std::int32_t>(inquire_ctl, ioctl::at_err);
    bool positioned = u->cur_stmt == stmt_backspace || u->cur_stmt == stmt_endfile;
    if (u->last_stmt == stmt_none && is_standard(u)) {
        if (u->std_attrs_done)
            rzv_iiq0();
        else
            rzv_iiqs();
        return 1;
    }
    if (!l.opt_F && positioned) {
        rzv_iiq0();
        return 1;
    }
    if (u->last_stmt != stmt_none) {
        if (u->last_stmt == stmt_close)
            rzv_iiq2();
        else
            rzv_iiq0();
        return 1;
    }
    FileName n{nullptr, 0};
    if (!rzv_ienv(&n))
        return 0;
    free_storage(n.text);
    if (u->env_name)
        rzv_iiq1();
    else
        rzv_iiq2();
    return 1;
}

RZV_CDECL std::int32_t rzv_ifil()
{
    LibraryCommonArea &l = rzv_lca;
    const char *text = read_at<const char *>(inquire_ctl, ioctl::at_inq_file);
    std::int32_t length = length_of(ioctl::len_inq_file);
    FileName r{nullptr, 0};
    if (text && length > 0 && !rzv_ifck(text, length, &r)) {
        rzv_iiqe(103, 0, nullptr);
        return 0;
    }
    static char empty[] = "";
    if (!r.text)
        r = FileName{empty, 0};
    auto release = [&] {
        if (r.text != empty)
            free_storage(r.text);
    };
    if (r.length == 0 || rzv_ista(r.text) != 0) {
        if (l.opt_F)
            rzv_iiq3();
        else
            rzv_iiq5(&r);
        release();
        return 0;
    }
    FileName *wanted = rzv_icfn(r.text, r.length);
    for (auto *e = static_cast<FileListEntry *>(l.file_list_head); wanted && e; e = e->next) {
        if (e->entry_state != entry_in_use || !e->name || !e->ucb)
            continue;
        FileName *have = rzv_icfn(e->name, e->name_len);
        bool same = have && have->length == wanted->length;
        for (std::int32_t i = 0; same && i < have->length; ++i) {
            char a = have->text[i], b = wanted->text[i];
            a = a == '/' ? '\\' : static_cast<char>(a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a);
            b = b == '/' ? '\\' : static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
            same = a == b;
        }
        if (have) {
            free_storage(have->text);
            free_storage(have);
        }
        if (!same)
            continue;
        free_storage(wanted->text);
        free_storage(wanted);
        release();
        std::int32_t number = e->ucb->unit_no;
        alignas(4) std::uint8_t head[ioctl::at_lengths] = {};
        std::memcpy(head, inquire_ctl, sizeof head);
        const std::int32_t *p = &number;
        std::memcpy(head + ioctl::at_unit, &p, sizeof p);
        if (rzv_icui(head, lookup_inquire) != 1)
            return 0;
        UnitControlBlock *u = rzv_iuia;
        u->iostat_target = read_at<void *>(inquire_ctl, ioctl::at_iostat);
        u->iostat_typed = inquire_ctl[ioctl::at_flags_a] & ioctl::a_typed_targets;
        u->err_branch = read_at<std::int32_t>(inquire_ctl, ioctl::at_err);
        rzv_iiq0();
        return 1;
    }
    if (wanted) {
        free_storage(wanted->text);
        free_storage(wanted);
    }
    if (l.opt_F)
        rzv_iiq2();
    else
        rzv_iiq4(&r);
    release();
    return 0;
}

RZV_CDECL const std::uint8_t *rzv_iils(const std::uint8_t *p, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint16_t attributes = read_at<std::uint16_t>(p, ioctl::at_item_attributes);
        if (p[1] == type_derived) {
            std::int32_t inner = read_at<std::int32_t>(p, ioctl::at_derived_components);
            p = rzv_iils(p + ioctl::item_bytes(ioctl::derived_entries), inner);
        } else {
            p += ioctl::item_bytes((attributes & ioctl::item_counted) ? ioctl::counted_entries : ioctl::scalar_entries);
        }
    }
    return p;
}

RZV_CDECL void rzv_iiol()
{
    const std::uint8_t *p = inquire_ctl;
    auto final_store = [&](std::uint8_t flags) {
        if (iolength_target) {
            if ((flags & ioctl::a_typed_targets) || iolength_typed) {
                const auto *d = static_cast<const std::uint8_t *>(iolength_target);
                void *address = read_at<void *>(d, ioctl::target_address);
                if (address) {
                    if (d[ioctl::target_type] == 3) {
                        std::memcpy(address, &iolength_total, 4);
                    } else {
                        std::int64_t wide = iolength_total;
                        std::memcpy(address, &wide, 8);
                    }
                }
            } else {
                std::memcpy(iolength_target, &iolength_total, 4);
            }
        }
        iolength_line = 0;
        iolength_stmt_id = 0;
        iolength_open = 0;
    };
    auto add = [&](std::int64_t bytes) {
        std::int64_t total = static_cast<std::int64_t>(iolength_total) + bytes;
        if (total < 0 || total > no_recl) {
            ErrorParameterBlock &b = rzv_lca.epb;
            start_error_report(b, 1163);
            b.ep_line = iolength_line;
            b.ep_position = iolength_stmt_id;
            b.ep_record_info = nullptr;
            b.ep_insert_count = 0;
            rzv_lca.error_monitor(&b.ep_number);
            total = no_recl;
        }
        iolength_total = static_cast<std::int32_t>(total);
    };
    std::uint8_t flags = p[0];
    if (flags & ioctl::a_first_call) {
        iolength_stmt_id = p[ioctl::at_stmt_id];
        iolength_line = read_at<std::int32_t>(p, ioctl::at_line);
        iolength_target = read_at<void *>(p, ioctl::at_inq_iolength);
        iolength_typed = (flags & ioctl::a_typed_targets) != 0;
        iolength_total = 0;
        iolength_open = 1;
        if (flags & item_end_marker || flags & item_list_end) {
            final_store(flags);
            return;
        }
        if (flags & item_batch_end)
            return;
        p += ioctl::at_inq_iolength_items;
    }
    for (;;) {
        flags = p[0];
        if (flags & item_end_marker) {
            final_store(flags);
            return;
        }
        if (flags & item_array) {
            std::int32_t levels = p[2], groups = p[3];
            const std::uint8_t *q = p + 4;
            std::int64_t product = 1;
            bool empty = false;
            for (std::int32_t i = 0; i < levels; ++i) {
                std::int32_t c = read_at<std::int32_t>(q, 4 * static_cast<std::uint32_t>(i));
                if (c < 1)
                    empty = true;
                product = static_cast<std::int32_t>(product * c);
            }
            q += 4 * levels;
            for (std::int32_t g = 0; g < groups; ++g) {
                std::int32_t length = read_at<std::int32_t>(q, 4);
                if (!empty && length > 0)
                    add(static_cast<std::int64_t>(length) * product);
                bool derived = q[1] == type_derived;
                q += 12 + 4 * levels;
                if (derived) {
                    std::int32_t count = read_at<std::int32_t>(q, 0);
                    q = rzv_iils(q + 4, count);
                }
            }
            p = q;
        } else {
            std::uint16_t attributes = read_at<std::uint16_t>(p, ioctl::at_item_attributes);
            std::int32_t length = read_at<std::int32_t>(p, ioctl::at_item_length);
            std::int64_t bytes = length > 0 ? length : 0;
            const std::uint8_t *next = p + ioctl::item_bytes(ioctl::scalar_entries);
            if (attributes & ioctl::item_counted) {
                bytes *= read_at<std::int32_t>(p, ioctl::at_item_count);
                next = p + 16;
            }
            add(bytes);
            if (p[1] == type_derived) {
                std::int32_t count = read_at<std::int32_t>(p, 16);
                next = rzv_iils(p + 20, count);
            }
            p = next;
        }
        if (flags & item_list_end) {
            final_store(flags);
            return;
        }
        if (flags & item_batch_end)
            return;
    }
}

RZV_CDECL std::int32_t rzv_iinq(const void *control)
{
    // An IOLENGTH= list over several calls holds the lock from its first to its last.
    rzv::parallel::StatementLock team_lock(static_cast<const std::uint8_t *>(control)[ioctl::at_flags_a] &
                                               ioctl::a_first_call,
                                           iolength_open);
    ensure_started();
    if (refuse_recursive_statement(static_cast<const std::uint8_t *>(control)))
        return 0;
    LibraryCommonArea &l = rzv_lca;
    inquire_ctl = static_cast<const std::uint8_t *>(control);
    inquire_error = 0;
    l.io_statement_active = 1;
    std::int32_t result = 0;
    std::uint8_t f = form_of();
    auto *ctl = const_cast<void *>(control);
    if (!(inquire_ctl[ioctl::at_flags_a] & ioctl::a_first_call) || f == ioctl::form_inq_iolength) {
        rzv_iiol();
    } else if (by_unit_form(f) || by_file_form(f)) {
        rzv_iist(ctl, 0);
        const auto *unit = read_at<const std::int32_t *>(inquire_ctl, ioctl::at_unit);
        bool complete_through_unit = false;
        if (by_unit_form(f) && unit) {
            if (*unit < 0 || *unit > l.max_unit) {
                rzv_iuia = nullptr;
                rzv_iiq3();
                rzv_iist(ctl, 0);
            } else if (!rzv_iunt()) {
                result = l.statement_error_end();
            } else {
                complete_through_unit = true;
            }
        } else if (rzv_ifil()) {
            complete_through_unit = true;
        } else {
            rzv_iist(ctl, inquire_error);
            result = inquire_error && read_at<std::int32_t>(inquire_ctl, ioctl::at_err) ? 2 : 0;
        }
        if (complete_through_unit) {
            if (inquire_error) {
                rzv_iuia->error_no = inquire_error;
                result = l.statement_error_end();
            } else {
                l.statement_end();
                result = 0;
            }
        }
    }
    if (l.statement_hook_on == 1 && l.statement_hook2)
        l.statement_hook2();
    else if (l.statement_hook1_on == 1 && l.statement_hook1)
        l.statement_hook1();
    l.io_statement_active = 0;
    return result;
}

} // extern "C"
