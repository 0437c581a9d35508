// Message lines: the line of an error ("rzv" + number + level letter, the
// line number, the text with its inserts), its case conversion and its
// output channels (the error unit, the console, the message log, the
// message box of window programs).
#include "catalogue.h"
#include "platform/rt_platform.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

extern "C" {
MessageState rzv_efca;
}

namespace {

// Levels of the system messages 900-923.
constexpr std::int32_t c_syselv[24] = {16, 16, 16, 16, 16, 8, 8, 8, 4, 4, 0,  16,
                                       16, 8,  8,  0,  16, 12, 0, 16, 0, 16, 0, 16};
constexpr char level_letters[] = "IWESU";
constexpr char relative_position_text[] = "(THE RELATIVE POSITION CAUSING AN ERROR IN A RECORD = ";

// The buffer of messages without a table entry.
constexpr std::int32_t system_buffer_size = 600;
char system_buffer[system_buffer_size];

// The pseudo unit block that insert editing writes through.
UnitControlBlock edo_iuia;
// Work area used when none has been made yet.
FormatWorkArea fallback_area;

std::int32_t put_decimal(char *out, std::uint32_t value, int min_digits = 1)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 || n < min_digits);
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}

// The text of a unit insert.
std::int32_t unit_insert(const UnitControlBlock *u, char *out, std::int32_t room)
{
    if (!u)
        return 0;
    if (u->file_kind != 4) {
        std::memcpy(out, "INTERNAL", 8);
        return 8;
    }
    std::int32_t n = 0;
    std::uint32_t number = static_cast<std::uint32_t>(u->unit_no < 0 ? 0 : u->unit_no);
    if (u->unit_no < 0)
        out[n++] = '-', number = static_cast<std::uint32_t>(-static_cast<std::int64_t>(u->unit_no));
    else if (number < 10)
        out[n++] = ' ';
    n += put_decimal(out + n, number);
    if (rzv_lca.opt_E && u->file_name && u->file_name_len > 0 && n + 6 + u->file_name_len <= room) {
        out[n++] = ',';
        std::memcpy(out + n, "file=", 5);
        n += 5;
        std::memcpy(out + n, u->file_name, static_cast<std::size_t>(u->file_name_len));
        n += u->file_name_len;
    }
    return n;
}

InsertText *new_insert(std::int32_t length)
{
    auto *t = static_cast<InsertText *>(get_storage(2 + length));
    if (t)
        t->length = static_cast<std::uint16_t>(length);
    return t;
}

// The prefix of a message line: identifier, line and position.
std::int32_t build_prefix(const ErrorBlock &block, std::int32_t level, char *out)
{
    std::int32_t n = 0;
    std::memcpy(out, "RZV", 3);
    n = 3;
    std::uint32_t number = static_cast<std::uint32_t>(block.ep_number) % 10000;
    n += put_decimal(out + n, number, 4);
    out[n++] = 'I';
    out[n++] = '-';
    std::int32_t index = level / 4;
    out[n++] = level_letters[index < 0 ? 0 : (index > 4 ? 4 : index)];
    out[n++] = ' ';
    if (block.ep_line != 0) {
        std::memcpy(out + n, "LINE ", 5);
        n += 5;
        n += put_decimal(out + n, static_cast<std::uint32_t>(block.ep_line) % 100000000);
        if (block.ep_position != 0) {
            out[n++] = '-';
            n += put_decimal(out + n, block.ep_position);
        }
        out[n++] = ' ';
    }
    return n;
}

// Grows the main buffer to at least size bytes.
bool main_buffer_for(std::int32_t size)
{
    MessageState &m = rzv_efca;
    if (m.main_buffer && m.main_size >= size)
        return true;
    free_storage(m.main_buffer);
    m.main_buffer = nullptr;
    m.main_size = 0;
    std::int32_t want = size < 256 ? 256 : size;
    m.main_buffer = static_cast<char *>(get_storage(want));
    if (!m.main_buffer)
        return false;
    m.main_size = want;
    return true;
}

void free_inserts()
{
    for (InsertText *&t : rzv_efca.inserts) {
        free_storage(t);
        t = nullptr;
    }
}

// Writes the position lines of a record error.
bool print_position_lines(const ErrorBlock &block)
{
    const RecordPosition *r = block.ep_record_text;
    bool relative = (block.ep_flags & ep_relative_position) != 0;
    char line[80];
    if (relative) {
        std::int32_t n = sizeof relative_position_text - 1;
        std::memcpy(line, relative_position_text, static_cast<std::size_t>(n));
        std::int32_t value = r->relative;
        if (value < 0) {
            line[n++] = '-';
            value = -value;
        }
        n += put_decimal(line + n, static_cast<std::uint32_t>(value));
        line[n++] = ')';
        if (!rzv_eprt(n, line, 0, nullptr, 8))
            return false;
    }
    std::int32_t length = r->length > 0 ? r->length : 0;
    char *copy = static_cast<char *>(get_storage(length + 1));
    if (!copy)
        return false;
    if (length)
        std::memcpy(copy, r->text, static_cast<std::size_t>(length));
    bool ok = rzv_eprt(length, copy, eprt_converted, nullptr, relative ? 8 : 12) != nullptr;
    free_storage(copy);
    if (!ok || !relative)
        return ok;
    std::int32_t column = r->column > 0 ? r->column : 0;
    char *marker = static_cast<char *>(get_storage(column + 1));
    if (!marker)
        return false;
    std::memset(marker, ' ', static_cast<std::size_t>(column));
    marker[column] = '?';
    ok = rzv_eprt(column + 1, marker, eprt_converted, nullptr, 12) != nullptr;
    free_storage(marker);
    return ok;
}

} // namespace

namespace rzv {

// The level of a message: its entry's, a system message's, or u.
std::int32_t message_level_of(std::int32_t number, const ErrorEntry *entry)
{
    if (entry)
        return entry->level;
    if (number == 910)
        return rzv_lca.service_error_level;
    if (number >= 900 && number <= 923)
        return c_syselv[number - 900];
    return level_u;
}

std::int32_t build_message(const ErrorBlock &block, std::uint8_t mode)
{
    MessageState &m = rzv_efca;
    ErrorEntry *entry = entry_of(block.ep_number);
    std::int32_t level = message_level_of(block.ep_number, entry);
    char prefix[40];
    std::int32_t prefix_length = build_prefix(block, level, prefix);
    std::int32_t insert_length = rzv_eied(&block, m.inserts, rzv_iedo);
    const MessageRecord *record = rzv_etxt(block.ep_number);
    std::int32_t needed = prefix_length + (record ? record->total_length : 0) + insert_length;

    char *buffer;
    std::int32_t size;
    if (entry) {
        if (!main_buffer_for(needed)) {
            free_inserts();
            return 0;
        }
        buffer = m.main_buffer;
        size = m.main_size;
    } else {
        buffer = system_buffer;
        size = system_buffer_size;
        m.system_buffer = system_buffer;
    }
    // Bounded copy: a system line longer than its buffer is cut.
    std::int32_t n = 0;
    auto append = [&](const char *text, std::int32_t length) {
        if (length > size - n)
            length = size - n;
        if (length > 0) {
            std::memcpy(buffer + n, text, static_cast<std::size_t>(length));
            n += length;
        }
    };
    if (!rzv_lca.no_message_id)
        append(prefix, prefix_length);
    if (record && record->fragment[0]) {
        for (int f = 0; f < 6 && record->fragment[f]; ++f) {
            append(record->fragment[f], record->fragment_length[f]);
            if (f < record->insert_count && m.inserts[f])
                append(m.inserts[f]->text, m.inserts[f]->length);
        }
    }
    free_inserts();
    if (entry) {
        m.main_length = n;
        m.main_converted = 0;
    } else {
        m.system_length = n;
        m.system_converted = 0;
    }
    m.state1 |= line_built;
    m.print_mode = mode;

    if (mode == print_build)
        return 1;
    // The line is converted where it lies, so that a line that cannot be
    // written stays pending in its printed form.
    std::int32_t *pending = entry ? &m.main_length : &m.system_length;
    buffer = pending_line(!entry, &n);
    if (mode == print_console) {
        if (!rzv_etpt(n, buffer))
            return 0;
    } else if (entry) {
        bool lines_follow = (entry->flags & entry_position_lines) && (block.ep_flags & ep_position_lines) &&
                            block.ep_origin != origin_exception && block.ep_record_text;
        if (!rzv_eprt(0, nullptr, eprt_open_only, nullptr, 12))
            return 0;
        if (!rzv_eprt(n, buffer, 0x10 | eprt_converted, nullptr, lines_follow ? 8 : 12))
            return 0;
        *pending = 0;
        m.state1 |= line_printed;
        if (lines_follow && !print_position_lines(block))
            return 0;
        return 1;
    } else {
        if (!rzv_eprt(n, buffer, eprt_open | 0x10 | eprt_converted, nullptr, 12))
            return 0;
    }
    *pending = 0;
    m.state1 |= line_printed;
    return 1;
}

char *pending_line(bool system, std::int32_t *length)
{
    MessageState &m = rzv_efca;
    char *buffer = system ? m.system_buffer : m.main_buffer;
    std::int32_t *pending = system ? &m.system_length : &m.main_length;
    std::uint8_t *converted = system ? &m.system_converted : &m.main_converted;
    if (!buffer || *pending <= 0) {
        *length = 0;
        return nullptr;
    }
    if (!*converted) {
        rzv_ecnv(buffer, pending, convert_message);
        *converted = 1;
    }
    *length = *pending;
    return buffer;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_emsg()
{
    return build_message(rzv_eprm.current, rzv_efca.print_mode);
}

RZV_CDECL std::int32_t rzv_eied(const ErrorBlock *block, InsertText **table, EditRoutine edit)
{
    FormatWorkArea *area = rzv_ifca ? rzv_ifca : &fallback_area;
    FormatWorkArea *saved = rzv_ifca;
    rzv_ifca = area;
    UnitControlBlock *saved_unit = area->unit;
    area->unit = &edo_iuia;
    std::int32_t total = 0;
    std::int32_t count = block->ep_insert_count;
    if (count > 5)
        count = 5;
    for (std::int32_t i = 0; i < count; ++i) {
        const ErrorInsert &ins = block->ep_inserts[i];
        free_storage(table[i]);
        table[i] = nullptr;
        InsertText *t = nullptr;
        switch (ins.type) {
        case insert_text:
        case insert_dbcs:
            t = new_insert(ins.address ? ins.length : 0);
            if (t && t->length)
                std::memcpy(t->text, ins.address, t->length);
            break;
        case insert_unit: {
            char text[300];
            std::int32_t n = unit_insert(block->ep_unit_block, text, sizeof text);
            t = new_insert(n);
            if (t)
                std::memcpy(t->text, text, static_cast<std::size_t>(n));
            break;
        }
        default: {
            std::uint8_t code = 0, width = 0, digits = 0, exponent = 0;
            std::int32_t length = 0;
            switch (ins.type) {
            case insert_int1:
            case insert_int1_value:
                code = edit_I, width = 4, length = 1;
                break;
            case insert_int2:
                code = edit_I, width = 6, length = 2;
                break;
            case insert_int4:
                code = edit_I, width = 11, length = 4;
                break;
            case insert_int8:
                code = edit_I, width = 20, length = 8;
                break;
            case insert_real4:
                code = edit_E, width = 16, digits = 9, length = 4;
                break;
            case insert_real8:
                code = edit_D, width = 23, digits = 16, length = 8;
                break;
            case insert_real16:
                code = edit_E_e, width = 44, digits = 35, exponent = 4, length = 16;
                break;
            case insert_logical1:
                code = edit_L, width = 1, length = 1;
                break;
            case insert_logical4:
                code = edit_L, width = 1, length = 4;
                break;
            default:
                break;
            }
            if (code == 0 || !ins.address)
                break;
            if (ins.length != 0 && ins.length <= 255)
                width = static_cast<std::uint8_t>(ins.length);
            t = new_insert(width);
            if (!t)
                break;
            area->desc_slot[0] = code;
            area->desc_slot[1] = width;
            area->desc_slot[2] = digits;
            area->desc_slot[3] = exponent;
            area->cur_desc = area->desc_slot;
            area->item_type = static_cast<std::uint8_t>(ins.type);
            area->item_len = length;
            area->item_addr = ins.address;
            area->rec_pos = t->text;
            edit();
            break;
        }
        }
        table[i] = t;
        if (t)
            total += t->length;
    }
    area->unit = saved_unit;
    rzv_ifca = saved;
    return total;
}

RZV_CDECL char *rzv_ecnv(char *text, std::int32_t *length, std::int32_t mode)
{
    std::int32_t n = *length;
    std::int32_t out = 0;
    bool keep = false;
    for (std::int32_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\xff') {
            keep = !keep;
            continue;
        }
        if (!keep && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        text[out++] = c;
    }
    *length = out;
    if (mode != convert_message)
        return text;
    if (rzv_lca.no_message_id) {
        if (out > 0 && is_lower(text[0]))
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        return text;
    }
    std::int32_t i = 11;
    if (i + 5 <= out && std::memcmp(text + i, "line ", 5) == 0) {
        i += 5;
        while (i < out && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i < out && text[i] == '-') {
            ++i;
            while (i < out && text[i] >= '0' && text[i] <= '9')
                ++i;
        }
    }
    while (i < out && text[i] == ' ')
        ++i;
    if (i < out && is_lower(text[i]))
        text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return text;
}

RZV_CDECL UnitControlBlock *rzv_eprt(std::int32_t length, char *text, std::int32_t flags,
                                     UnitControlBlock *unit, std::int32_t end_code)
{
    LibraryCommonArea &l = rzv_lca;
    MessageState &m = rzv_efca;
    if (l.program_subsystem == 0)
        rzv_xtyp();
    bool open = (flags & (eprt_open | eprt_open_only)) != 0;

    // Writing must not disturb the failing unit when it is the error unit.
    UnitControlBlock *failing = rzv_eprm.current.ep_unit_block;
    UnitControlBlock *target = open ? find_unit(l.error_unit) : (unit ? unit : m.unit);
    struct Saved {
        std::int32_t unit_no, stmt_line;
        std::uint8_t last_stmt, cur_stmt, direction, cur_form, transfer_kind;
    } saved{};
    UnitControlBlock *restore = failing && failing == target ? failing : nullptr;
    if (restore)
        saved = {restore->unit_no,  restore->stmt_line, restore->last_stmt,    restore->cur_stmt,
                 restore->direction, restore->cur_form,  restore->transfer_kind};
    auto finish = [&](UnitControlBlock *result) {
        if (restore) {
            restore->unit_no = saved.unit_no;
            restore->stmt_line = saved.stmt_line;
            restore->last_stmt = saved.last_stmt;
            restore->cur_stmt = saved.cur_stmt;
            restore->direction = saved.direction;
            restore->cur_form = saved.cur_form;
            restore->transfer_kind = saved.transfer_kind;
        }
        return result;
    };

    UnitControlBlock *u = unit ? unit : m.unit;
    if (open) {
        std::int32_t number = l.error_unit;
        IoControlHead ctl{};
        ctl.unit = &number;
        if (l.unit_lookup(&ctl, lookup_console_message) != 1)
            return finish(nullptr);
        u = rzv_iuia;
        m.unit = u;
        u->cur_stmt = stmt_write;
        u->direction = 8;
        u->cur_form = 4;
        u->transfer_kind = 4;
        if (l.program_subsystem == 3 && !rzv_iscf(&ctl))
            return finish(nullptr);
        if (flags & eprt_open_only)
            return finish(u);
    }
    if (!u)
        return finish(nullptr);
    if (!(flags & eprt_converted))
        rzv_ecnv(text, &length, (flags & eprt_capitalise) ? convert_message : convert_lower);
    if (l.message_log_name)
        platform::append_line(l.message_log_name, text, static_cast<std::size_t>(length));

    if (l.program_subsystem == 3) {
        rzv_iuia = u;
        std::int32_t left = length;
        const char *p = text;
        bool continued = false;
        do {
            // The window takes piece_space bytes from its start.
            std::int32_t room = u->piece_space - static_cast<std::int32_t>(u->rec_ptr - u->rec_start_ptr);
            std::int32_t piece = left < room ? left : room;
            if (piece < 0)
                piece = 0;
            if (piece == 0 && left > 0) {
                // A full window: the line continues in a new one.
                if (room > 0 || continued)
                    return finish(nullptr);
                continued = true;
                u->record_done = 0;
                u->rec_phase = phase_next;
                if (!u->put_record || !u->put_record())
                    return finish(nullptr);
                continue;
            }
            continued = false;
            std::memcpy(u->rec_ptr, p, static_cast<std::size_t>(piece));
            u->rec_ptr += piece;
            p += piece;
            left -= piece;
            // A full window continues the line; the last piece ends it.
            u->record_done = left > 0 ? 0 : 1;
            u->rec_phase = static_cast<std::uint8_t>(left > 0 ? phase_next : end_code);
            if (!u->put_record || !u->put_record())
                return finish(nullptr);
        } while (left > 0);
        return finish(u);
    }

    // Window program, or the kind is not known: the line waits for the
    // message box.
    auto *node = static_cast<BoxLine *>(l.array_get(&storage_report, sizeof(BoxLine) + length + 2));
    if (!node)
        return finish(nullptr);
    node->next = nullptr;
    node->text = reinterpret_cast<char *>(node + 1);
    std::memcpy(node->text, text, static_cast<std::size_t>(length));
    node->text[length] = '\r';
    node->text[length + 1] = '\n';
    node->length = length + 2;
    BoxLine **tail = &l.pending_box_lines;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    return finish(u);
}

RZV_CDECL std::int32_t rzv_etpt(std::int32_t length, const char *text)
{
    return platform::console_line(text, static_cast<std::size_t>(length < 0 ? 0 : length)) ? 1 : 0;
}

RZV_CDECL void rzv_epmp()
{
    LibraryCommonArea &l = rzv_lca;
    if (!l.pending_box_lines)
        return;
    std::int32_t total = 4;
    for (BoxLine *b = l.pending_box_lines; b; b = b->next)
        total += b->length;
    char *text = static_cast<char *>(l.array_get(&storage_quiet, total));
    if (text) {
        std::int32_t n = 0;
        for (BoxLine *b = l.pending_box_lines; b; b = b->next) {
            std::memcpy(text + n, b->text, static_cast<std::size_t>(b->length));
            n += b->length;
        }
        text[n] = '\0';
#ifdef RZQ_WINDOW_BUILD
        if (window_mode())
            show_window_messages(text);
        else
#endif
            // The console build shows the messages and goes on.
            platform::message_box(text, "Fortran");
        l.array_free(&storage_quiet, text);
    }
    BoxLine *b = l.pending_box_lines;
    l.pending_box_lines = nullptr;
    while (b) {
        BoxLine *next = b->next;
        l.array_free(&storage_quiet, b);
        b = next;
    }
}

RZV_CDECL std::int32_t rzv_xtyp()
{
    LibraryCommonArea &l = rzv_lca;
    l.program_subsystem = -1;
    std::int32_t subsystem = platform::executable_subsystem();
    if (subsystem < 0)
        return 0;
    if (subsystem == 0)
        subsystem = rzv_x_init == 1 ? 3 : (rzv_x_init == 2 ? 2 : -1);
    l.program_subsystem = subsystem;
    return 1;
}

} // extern "C"
