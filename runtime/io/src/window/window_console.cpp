// The window console: unit windows inside the window-console application's
// frame. The logic runs over WindowPlatform; the Win32 form draws.
#include "window_console.h"

#include "../runtime.h"

#include <cstdio>
#include <cstring>

using namespace rzv;
using namespace rzv::window;

extern "C" {
RZV_IO_DATA WindowFrameRecord *GXN_MainFRAMEpr = nullptr;
#if defined(_WIN32) && defined(RZQ_STATIC_BUILD)
// The application reaches the frame record through the import-address cell
// of the DLL build; the static library serves the cell itself.
extern void *const _imp__GXN_MainFRAMEpr = &GXN_MainFRAMEpr;
#endif
}

namespace rzv::window {

namespace {

WindowPlatform *installed_platform;

bool in_window_mode()
{
    return rzv_lca.window_console == 1 && GXN_MainFRAMEpr && window_platform();
}

// The string resource id of the application's module ("" when missing).
void load_text(std::int32_t id, char *buffer, std::int32_t size)
{
    buffer[0] = '\0';
    if (window_platform()->load_string(GXN_MainFRAMEpr->module_instance, id, buffer, size) <= 0)
        buffer[0] = '\0';
    buffer[size - 1] = '\0';
}

UnitWindowDevice *device_of(const UnitControlBlock *u)
{
    return static_cast<UnitWindowDevice *>(u->window);
}

// The device made by unit, not closed.
UnitWindowDevice *window_made_by(std::int32_t unit)
{
    for (UnitWindowDevice *d = GXN_MainFRAMEpr->first_device; d; d = d->next_device)
        if (d->owner_unit == unit && !d->closed)
            return d;
    return nullptr;
}

// Scrolls the bitmap by one line when the next line would pass its bottom.
void make_room(UnitWindowDevice *d, std::int32_t width, std::int32_t height)
{
    if (d->text_y + d->line_height > height)
        rzv_wsct(d, width, height, d->line_height);
}

void new_line(UnitWindowDevice *d)
{
    d->text_y += d->line_height;
    d->text_x = 0;
}

std::int32_t ceiling_ratio(std::int32_t value, std::int32_t unit)
{
    if (unit <= 0 || value <= 0)
        return 0;
    return value / unit + (value % unit > 0 ? 1 : 0);
}

// Draws the buffer's bytes up to byte_pos, then empties it.
std::int32_t draw_buffer(UnitControlBlock *u, bool newline)
{
    return rzv_wfps1(u, u->cur_buf, newline ? 1 : 0);
}

// The end of a READ statement's record (advancing input).
std::int32_t end_input_record(UnitControlBlock *u)
{
    if (u->advance_state == advance_no) {
        u->record_pending = 1;
        return 1;
    }
    u->record_pending = 0;
    BufferHeader *b = u->cur_buf;
    u->rec_offset = b->byte_pos - u->record_origin;
    while (b->byte_pos < 0 || b->byte_pos >= u->buf_size || b->data_ptr[b->byte_pos] != '\n') {
        if (!call_slot(u->fill_buffer))
            return 0;
    }
    rzv_lca.last_record_length = u->rec_offset;
    return 1;
}

std::int32_t RZV_CDECL keep_position()
{
    return 1;
}

// Ends the line a nonadvancing WRITE left open: its text drawn, then a new
// line.
std::int32_t RZV_CDECL end_open_line()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->record_pending != 1 && u->keep_line != 1)
        return 1;
    u->record_pending = 0;
    u->keep_line = 0;
    return draw_buffer(u, true);
}

// The resource text with its first "%d" replaced by the unit number; the
// rest is copied as it is.
void unit_question(const char *format, std::int32_t unit, char *out, std::size_t size)
{
    const char *at = std::strstr(format, "%d");
    if (!at) {
        std::snprintf(out, size, "%s", format);
        return;
    }
    std::snprintf(out, size, "%.*s%d%s", static_cast<int>(at - format), format, static_cast<int>(unit), at + 2);
}

} // namespace

WindowPlatform *window_platform()
{
    if (!installed_platform)
        installed_platform = system_window_platform();
    return installed_platform;
}

void set_window_platform(WindowPlatform *platform)
{
    installed_platform = platform;
}

} // namespace rzv::window

extern "C" {

RZV_CDECL void rzv_wtmk(UnitWindowDevice *d, const UnitControlBlock *u)
{
    std::uint8_t mode = storage_report;
    char *title = static_cast<char *>(rzv_lca.block_get(&mode, title_size));
    if (!title)
        return;
    std::memset(title, 0, title_size);
    if (u->title && u->title_len > 0) {
        std::int32_t n = u->title_len < title_size - 1 ? u->title_len : title_size - 1;
        std::memcpy(title, u->title, static_cast<std::size_t>(n));
    } else if (u->std_file & (std_file_input | std_file_output)) {
        load_text(string_standard_title, title, title_size);
    } else {
        std::snprintf(title, title_size, "unit %d", static_cast<int>(u->unit_no));
    }
    d->title_text = title;
}

RZV_CDECL std::int32_t qvgxn_set_device(UnitWindowDevice *d)
{
    WindowFrameRecord *frame = GXN_MainFRAMEpr;
    WindowPlatform *p = window_platform();
    if (!frame || !p || !d)
        return 0;
    if (!frame->hollow_brush)
        frame->hollow_brush = p->hollow_brush();
    if (!frame->frame_font)
        frame->frame_font = p->system_font();
    Surface s{};
    p->create_surface(d->child_window, frame->frame_font, &s);
    d->window_dc = s.window_dc;
    d->memory_dc = s.memory_dc;
    d->bitmap = s.bitmap;
    d->pen = s.pen;
    d->brush = s.brush;
    d->transparent_bk = 1;
    d->bk_colour = 0xFFFFFF;
    d->text_colour = 0;
    d->app_60 = d->app_84 = d->app_100 = d->app_104 = d->app_112 = d->app_116 = 0;
    d->app_120 = 99;
    d->font = frame->frame_font;
    p->invalidate(d->child_window, true);
    WindowMetrics m = p->measure(d->child_window);
    d->char_width = m.char_width;
    d->line_height = m.line_height;
    d->client_width = m.client_width;
    d->client_height = m.client_height;
    d->width_excess = m.device_width - m.client_width;
    d->height_excess = m.device_height - m.client_height;
    d->h_scroll_range = ceiling_ratio(d->width_excess, d->char_width);
    d->v_scroll_range = ceiling_ratio(d->height_excess, d->line_height);
    p->set_scroll_ranges(d->child_window, d->h_scroll_range, d->v_scroll_range);
    d->app_36 = d->app_40 = 0;
    d->text_y = 0;
    d->text_x = 0;
    return 0;
}

RZV_CDECL std::int32_t rzv_wsct(UnitWindowDevice *d, std::int32_t width, std::int32_t height, std::int32_t dy)
{
    if (dy > height)
        dy = height;
    if (dy > 0)
        window_platform()->scroll_up(d->memory_dc, width, height, dy);
    d->text_y -= dy;
    return 0;
}

RZV_CDECL std::int32_t rzv_wprm(StartRecord *record)
{
    rzv_xarg(record);
    return 0;
}

RZV_CDECL std::int32_t rzv_wcmw(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    WindowFrameRecord *frame = GXN_MainFRAMEpr;
    WindowPlatform *p = window_platform();
    if (u->error_window == 1)
        return 0;
    UnitWindowDevice *shared = nullptr;
    if (u->std_file & std_file_input)
        shared = window_made_by(l.output_unit);
    else if (u->std_file & std_file_output)
        shared = window_made_by(l.input_unit);
    if (shared) {
        u->window = shared;
        return 0;
    }
    bool maximized = false;
    WinHandle active = p->active_child(frame->mdi_client, &maximized);
    auto *d = static_cast<UnitWindowDevice *>(get_storage(unit_window_device_size));
    if (!d)
        return 1;
    std::memset(d, 0, sizeof *d);
    rzv_wtmk(d, u);
    if (!d->title_text) {
        free_storage(d);
        return 1;
    }
    d->child_window = p->create_child(frame->mdi_client, frame->module_instance, d->title_text, maximized);
    qvgxn_set_device(d);
    d->closed = 0;
    d->owner_unit = u->unit_no;
    UnitWindowDevice **tail = &frame->first_device;
    while (*tail)
        tail = &(*tail)->next_device;
    *tail = d;
    u->window = d;
    if (u->focus)
        p->set_focus(d->child_window);
    else if (active)
        p->bring_to_top(active);
    frame->current_device = d;
    return 0;
}

RZV_CDECL std::int32_t rzv_wvwr(const char *text, std::int32_t n, UnitWindowDevice *d, std::int32_t newline)
{
    WindowFrameRecord *frame = GXN_MainFRAMEpr;
    WindowPlatform *p = window_platform();
    p->set_focus(d->child_window);
    p->bring_to_top(d->child_window);
    frame->current_device = d;
    std::int32_t width = 0, height = 0;
    p->bitmap_size(d->memory_dc, &width, &height);
    if (n <= 0) {
        if (newline) {
            make_room(d, width, height);
            new_line(d);
        }
        return n;
    }
    if (d->transparent_bk == 0) {
        p->set_transparent(d->memory_dc);
        d->transparent_bk = 1;
    }
    if (d->char_width <= 0)
        return -1;
    const char *t = text;
    std::int32_t left = n;
    if (d->text_x != 0) {
        std::int32_t columns = (width - d->text_x) / d->char_width;
        if (columns < 0) {
            new_line(d);
        } else {
            make_room(d, width, height);
            if (columns < left) {
                if (columns > 0 && !p->text_out(d->memory_dc, d->text_x, d->text_y, t, columns))
                    return -1;
                t += columns;
                left -= columns;
                new_line(d);
            }
        }
    }
    std::int32_t piece = width / d->char_width;
    if (piece <= 0)
        return -1;
    while (left > piece) {
        make_room(d, width, height);
        if (!p->text_out(d->memory_dc, d->text_x, d->text_y, t, piece))
            return -1;
        t += piece;
        left -= piece;
        new_line(d);
    }
    make_room(d, width, height);
    if (!p->text_out(d->memory_dc, d->text_x, d->text_y, t, left))
        return -1;
    if (newline)
        new_line(d);
    else
        d->text_x += p->text_width(d->memory_dc, t, left);
    p->invalidate(d->child_window, false);
    return n;
}

RZV_CDECL std::int32_t rzv_wfop()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    if (u->opened == state_yes)
        return 1;
    if (rzv_wcmw(u) != 0)
        return 0;
    u->is_regular = 0;
    u->device = device_terminal;
    u->buffered = 0;
    std::int32_t size = unit_buffer_size(u, false);
    if (!build_ring(u, 1, size))
        return 0;
    std::memset(u->buf_base, ' ', static_cast<std::size_t>(size));
    u->formatted_get = rzv_wfgs;
    u->get_record = rzv_ifga;
    u->column_position = rzv_ipad;
    u->formatted_put = rzv_wfps;
    u->put_record = rzv_ifpa;
    u->fill_buffer = rzv_wgsd;
    u->flush_output = rzv_wtsd;
    // A window has no file and no stream to position: BACKSPACE, REWIND
    // and the end seek leave it as it is, and a line left open ends with
    // a new line in the window.
    u->backspace_record = keep_position;
    u->rewind_file = keep_position;
    u->seek_end = keep_position;
    u->end_record = end_open_line;
    if (u->std_file & (std_file_input | std_file_output)) {
        u->seq_position = rzv_ipsd;
    } else {
        u->switch_to_writing = rzv_iifd;
        u->seq_position = rzv_ipfd;
    }
    u->end_known = 0;
    u->end_pos = 0;
    u->opened = state_yes;
    ++l.open_file_count;
    return 1;
}

RZV_CDECL std::int32_t rzv_wgsd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    if (u->record_pending == 1 && u->rec_phase == phase_first) {
        u->piece_length = b->byte_count - (u->record_done == 1 ? 1 : 0) - u->record_origin - u->rec_offset;
        return 1;
    }
    std::int32_t old = b->byte_count + 1;
    if (old > u->buf_size)
        old = u->buf_size;
    if (old > 0)
        std::memset(b->data_ptr, ' ', static_cast<std::size_t>(old));
    const char *line = nullptr;
    WindowPlatform *p = window_platform();
    p->send_command(device_of(u)->child_window, command_read_line, &line);
    p->suspend_thread(GXN_MainFRAMEpr->program_thread);
    std::size_t length = line ? std::strlen(line) : 0;
    // A line longer than the buffer keeps what fits before its line feed.
    if (length > static_cast<std::size_t>(u->buf_size - 1))
        length = static_cast<std::size_t>(u->buf_size - 1);
    auto n = static_cast<std::int32_t>(length);
    if (n > 0)
        std::memcpy(b->data_ptr, line, length);
    u->record_done = 1;
    b->byte_count = n;
    b->data_ptr[n] = '\n';
    b->at_end = 0;
    u->rec_ptr = u->rec_base = b->data_ptr - u->rec_offset;
    u->record_origin = -u->rec_offset;
    u->piece_length = n;
    b->byte_pos = n;
    return 1;
}

RZV_CDECL std::int32_t rzv_wfgs()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_first:
        if (u->record_pending) {
            u->record_start_column = u->rec_offset;
        } else {
            u->rec_offset = 0;
            u->record_start_column = 0;
        }
        if (!call_slot(u->fill_buffer))
            return 0;
        u->rec_phase = phase_next;
        return 1;
    case phase_next:
        if (u->record_done == 1) {
            std::uint8_t saved = u->advance_state;
            u->advance_state = 0;
            std::int32_t ended = end_input_record(u);
            u->advance_state = saved;
            if (!ended)
                return 0;
            u->rec_offset = 0;
            u->record_start_column = 0;
        }
        return call_slot(u->fill_buffer);
    default:
        return end_input_record(u);
    }
}

RZV_CDECL std::int32_t rzv_wfps1(UnitControlBlock *u, BufferHeader *b, std::int32_t newline)
{
    b->byte_count = b->byte_pos;
    if (b->byte_count > 0 || newline) {
        if (rzv_wvwr(b->data_ptr, b->byte_count, device_of(u), newline) == -1) {
            rzv_ioec(call_fwrite, 0);
            return 0;
        }
    }
    std::int32_t n = b->byte_count;
    b->byte_pos = 0;
    b->modified = 0;
    if (n > 0)
        std::memset(b->data_ptr, ' ', static_cast<std::size_t>(n));
    return 1;
}

RZV_CDECL std::int32_t rzv_wfps()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    auto mark_position = [&] {
        b->byte_pos = u->rec_offset + u->record_origin;
        if (b->byte_pos > 0)
            b->modified = 1;
    };
    std::int32_t result = 1;
    switch (u->rec_phase) {
    case phase_first:
        if (u->record_pending) {
            u->piece_space = u->buf_size - u->rec_offset - u->record_origin;
            u->record_start_column = u->rec_offset;
            u->rec_ptr = u->rec_base = b->data_ptr - u->rec_offset;
            u->record_origin = -u->rec_offset;
            u->back_seek_pending = 0;
        } else {
            u->record_pending = u->advance_state == advance_no ? 1 : 0;
            u->piece_space = u->buf_size;
            u->rec_ptr = u->rec_base = b->data_ptr;
            b->byte_pos = 0;
            u->record_origin = 0;
            u->rec_offset = 0;
            u->position_behind = 0;
            u->record_start_column = 0;
        }
        u->rec_phase = phase_next;
        u->high_water = 0;
        break;
    case phase_next:
        if (!u->record_done) {
            b->byte_pos = u->rec_offset + u->record_origin;
            b->modified = 1;
            result = draw_buffer(u, false);
            u->record_origin = -u->rec_offset;
            u->rec_ptr = u->rec_base = b->data_ptr - u->rec_offset;
            u->piece_space = u->buf_size;
        } else {
            mark_position();
            result = draw_buffer(u, true);
            u->rec_ptr = u->rec_base = b->data_ptr;
            u->rec_offset = 0;
            u->record_origin = 0;
            u->position_behind = 0;
            u->record_start_column = 0;
            u->high_water = 0;
            u->piece_space = u->buf_size;
        }
        break;
    default:
        mark_position();
        if (u->advance_state == advance_no) {
            if (b->modified)
                result = draw_buffer(u, false);
        } else {
            u->back_seek_pending = 0;
            u->record_pending = 0;
            result = draw_buffer(u, !u->suppress_newline);
        }
        break;
    }
    u->record_done = 0;
    return result;
}

RZV_CDECL std::int32_t rzv_wtsd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    b->byte_count = b->byte_pos;
    if (!b->modified)
        return 1;
    if (b->byte_count > 0 && rzv_wvwr(b->data_ptr, b->byte_count, device_of(u), 0) == -1) {
        rzv_ioec(call_fwrite, 0);
        return 0;
    }
    if (b->byte_count > 0)
        std::memset(b->data_ptr, u->form == form_formatted ? ' ' : 0, static_cast<std::size_t>(b->byte_count));
    b->file_offset = 0;
    b->byte_pos = 0;
    b->byte_count = 0;
    b->modified = 0;
    b->at_end = 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_wclw(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    UnitWindowDevice *d = device_of(u);
    if (!d || d->closed == 1)
        return 1;
    WindowFrameRecord *frame = GXN_MainFRAMEpr;
    WindowPlatform *p = window_platform();
    if (u->close_disp == disp_delete) {
        p->release_surface(d->child_window, Surface{d->window_dc, d->memory_dc, d->bitmap, d->pen, d->brush});
        p->destroy_child(frame->mdi_client, d->child_window);
        for (UnitWindowDevice **link = &frame->first_device; *link; link = &(*link)->next_device) {
            if (*link == d) {
                *link = d->next_device;
                break;
            }
        }
        if (frame->current_device == d)
            frame->current_device = nullptr;
        for (UnitControlBlock *other : l.unit_table)
            if (other && other != u && other->window == d)
                other->window = nullptr;
        std::uint8_t mode = storage_quiet;
        l.storage_free(&mode, d->title_text);
        l.storage_free(&mode, d);
        u->window = nullptr;
    } else {
        static constexpr char suffix[] = "-Closed";
        std::size_t used = std::strlen(d->title_text);
        if (used + sizeof suffix <= static_cast<std::size_t>(title_size))
            std::memcpy(d->title_text + used, suffix, sizeof suffix);
        p->set_title(d->child_window, d->title_text);
        if (frame->current_device)
            p->invalidate(frame->current_device->child_window, true);
        d->closed = 1;
    }
    u->is_window = 0;
    free_storage(u->buf_base);
    u->buf_base = nullptr;
    u->cur_buf = nullptr;
    if (l.open_file_count > 0)
        --l.open_file_count;
    u->opened = 0;
    u->dirty = 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_wfck(const char *name, std::int32_t length)
{
    static constexpr char window_name[] = "window";
    if (!name || length != static_cast<std::int32_t>(sizeof window_name - 1))
        return 0;
    for (std::int32_t i = 0; i < length; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != window_name[i])
            return 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_wgfn()
{
    UnitControlBlock *u = rzv_iuia;
    WindowFrameRecord *frame = GXN_MainFRAMEpr;
    WindowPlatform *p = window_platform();
    char resource[51];
    load_text(string_dialog_title, resource, sizeof resource);
    char title[80];
    std::snprintf(title, sizeof title, "Unit %d:%s", static_cast<int>(u->unit_no), resource);
    for (;;) {
        char file[256] = {};
        if (p->open_file_dialog(frame->frame_window, frame->module_instance, title, file, sizeof file)) {
            file[sizeof file - 1] = '\0';
            auto n = static_cast<std::int32_t>(std::strlen(file));
            std::uint8_t mode = storage_report;
            auto *copy = static_cast<char *>(rzv_lca.block_get(&mode, n + 1));
            if (!copy)
                return 0;
            std::memcpy(copy, file, static_cast<std::size_t>(n) + 1);
            u->file_name = copy;
            u->file_name_len = static_cast<std::int16_t>(n);
            u->name_kind = name_given;
            return 1;
        }
        char format[256];
        load_text(string_dialog_cancelled, format, sizeof format);
        char question[320];
        unit_question(format, u->unit_no, question, sizeof question);
        if (p->ask_yes_no(frame->mdi_client, question, title, WindowPlatform::BoxIcon::none))
            return 0;
    }
}

RZV_CDECL void rzv_wend()
{
    LibraryCommonArea &l = rzv_lca;
    if (!in_window_mode())
        return;
    WindowFrameRecord *frame = GXN_MainFRAMEpr;
    WindowPlatform *p = window_platform();
    if (!l.opt_Rv) {
        char first[256], second[256], text[600];
        load_text(string_end_question, first, sizeof first);
        load_text(string_end_question_tail, second, sizeof second);
        std::snprintf(text, sizeof text, "%s%d\n%s\n", first, static_cast<int>(l.exit_code), second);
        if (p->ask_yes_no(frame->frame_window, text, "Fortran", WindowPlatform::BoxIcon::warning_default_no)) {
            p->send_destroy(frame->frame_window);
            p->exit_thread(l.exit_code);
            return;
        }
    }
    p->grey_menu_item(frame->menu, menu_item_run);
    p->send_command(frame->frame_window, command_program_ended, nullptr);
    p->exit_thread(l.exit_code);
}

} // extern "C"

namespace rzv {

void show_window_messages(const char *text)
{
    WindowFrameRecord *frame = GXN_MainFRAMEpr;
    WindowPlatform *p = window::window_platform();
    char question[256];
    load_text(string_error_question, question, sizeof question);
    std::size_t n = std::strlen(text), q = std::strlen(question);
    auto *joined = static_cast<char *>(get_storage(static_cast<std::int32_t>(n + q + 3), storage_quiet));
    bool yes;
    if (joined) {
        std::memcpy(joined, text, n);
        std::memcpy(joined + n, "\r\n", 2);
        std::memcpy(joined + n + 2, question, q + 1);
        yes = p->ask_yes_no(frame->frame_window, joined, "Fortran", WindowPlatform::BoxIcon::information);
        free_storage(joined);
    } else {
        yes = p->ask_yes_no(frame->frame_window, text, "Fortran", WindowPlatform::BoxIcon::information);
    }
    if (!yes) {
        rzv_iged(0);
        rzv_wend();
    }
}

bool window_mode()
{
    return window::in_window_mode();
}

void end_window_console()
{
    rzv_wend();
}

} // namespace rzv
