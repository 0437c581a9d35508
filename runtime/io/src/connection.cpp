// File connection: names, the file list, existence and consistency,
// creation, the physical open with its buffers and record routines, and
// the closes at CLOSE and at program end.
#include "runtime.h"
#include "unit.h"

#ifdef RZQ_WINDOW_BUILD
#include "window/window_console.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace rzv;

namespace {

bool is_blank_text(const char *text, std::int32_t length)
{
    for (std::int32_t i = 0; i < length; ++i)
        if (text[i] != ' ')
            return false;
    return true;
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_absolute(const char *text, std::int32_t length)
{
    if (length > 0 && is_separator(text[0]))
        return true;
    return length > 2 && is_letter(text[0]) && text[1] == ':' && is_separator(text[2]);
}

// The unit's name as the platform calls take it (NUL-terminated).
const char *name_of(const UnitControlBlock *u)
{
    return u->file_name;
}

void set_name(UnitControlBlock *u, const FileName &n)
{
    u->file_name = n.text;
    u->file_name_len = n.length;
}

// Gives the unit its default name (none under the F option).
void take_default_name(UnitControlBlock *u)
{
    FileName n{nullptr, 0};
    if (!rzv_lca.opt_F)
        rzv_iftx(&n);
    if (n.text) {
        set_name(u, n);
        u->name_kind = name_given;
    } else {
        u->name_kind = name_none;
    }
}

// Names the unit from its environment variable, else by default; false
// (with the error raised) when the variable holds no usable name.
bool take_environment_name(UnitControlBlock *u)
{
    FileName n{nullptr, 0};
    if (!rzv_ienv(&n))
        return false;
    if (!u->env_name) {
        take_default_name(u);
        return true;
    }
    FileName checked;
    if (!check_environment_name(n, &checked)) {
        unit_error(1111);
        return false;
    }
    set_name(u, checked);
    u->name_kind = name_given;
    return true;
}

// The current directory, fetched once.
const char *current_directory()
{
    LibraryCommonArea &l = rzv_lca;
    if (l.file_name_work)
        return l.file_name_work;
    constexpr std::int32_t size = 1024;
    char *work = static_cast<char *>(get_storage(size));
    if (!work)
        return nullptr;
    if (!platform::current_directory(work, size)) {
        rzv_ioec(call_getcwd, 0);
        free_storage(work);
        return nullptr;
    }
    l.file_name_work = work;
    return work;
}

// The unit is the standard error unit.
bool is_error_unit(const UnitControlBlock *u)
{
    return u->unit_no == rzv_lca.error_unit;
}

// Pending output of a statement code: WRITE, nonadvancing WRITE, byte put.
bool output_code(std::uint8_t code)
{
    return is_write_statement(code) || code == stmt_byte_put;
}

// The written end lies beyond the position of a nonadvancing record left
// open by the byte-stream put service: the open line is not ended.
bool position_before_end(const UnitControlBlock *u)
{
    return u->end_known ? u->file_pos < u->end_pos : u->file_pos < u->file_size;
}

// A size that rounds past the 32-bit range gives the largest one, which no
// buffer ring can have (message 911).
std::int32_t round_up_k(std::int32_t size)
{
    std::int64_t k = (static_cast<std::int64_t>(size) + 1023) / 1024 * 1024;
    return k > 0x7fffffff ? 0x7fffffff : static_cast<std::int32_t>(k);
}

} // namespace

bool rzv::build_ring(UnitControlBlock *u, std::int32_t count, std::int32_t size)
{
    // The headers follow the data, at their own alignment (a record length
    // need not be a multiple of it).
    constexpr std::int64_t align = alignof(BufferHeader);
    const std::int64_t data = static_cast<std::int64_t>(count) * size;
    const std::int64_t at = (data + align - 1) / align * align;
    std::int64_t total = std::max(static_cast<std::int64_t>(count) * (size + buffer_header_room),
                                  at + static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(BufferHeader)));
    if (count < 1 || size < 1)
        return false;
    // More than the storage service can give in one request.
    if (total > 0x7fffffff) {
        report_work_area_shortage();
        return false;
    }
    char *area = static_cast<char *>(get_storage(static_cast<std::int32_t>(total)));
    if (!area)
        return false;
    auto *headers = reinterpret_cast<BufferHeader *>(area + at);
    for (std::int32_t i = 0; i < count; ++i) {
        BufferHeader &h = headers[i];
        std::memset(&h, 0, sizeof h);
        h.prev = &headers[(i + 1) % count];
        h.next = &headers[(i + count - 1) % count];
        h.first = i == 0 ? &h : nullptr;
        h.data_ptr = area + static_cast<std::int64_t>(i) * size;
    }
    u->buf_base = area;
    u->buf_size = size;
    u->buf_count = count;
    u->cur_buf = headers;
    char fill = buffer_fill(u);
    std::memset(area, fill, static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
    return true;
}

namespace {

// The unit's buffers are the standard units' shared ones.
bool shared_buffers(const UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    return !l.opt_F && !l.opt_Lt && (u->unit_no == l.input_unit || u->unit_no == l.output_unit) &&
           (l.saved_input_ucb || l.saved_output_ucb);
}

void free_buffers(UnitControlBlock *u)
{
    if (!shared_buffers(u))
        free_storage(u->buf_base);
    u->buf_base = nullptr;
    u->cur_buf = nullptr;
}

} // namespace

bool rzv::grow_ring(UnitControlBlock *u)
{
    BufferHeader old = *u->cur_buf;
    char *old_base = u->buf_base;
    std::int32_t old_size = u->buf_size;
    std::int64_t size = std::int64_t{old_size} * 2;
    if (size > 0x7fffffff - buffer_header_room)
        size = 0x7fffffff - buffer_header_room;
    if (u->buf_count != 1 || size <= old_size) {
        rzv_iser(911, 0);
        return false;
    }
    bool shared = shared_buffers(u);
    if (!build_ring(u, 1, static_cast<std::int32_t>(size)))
        return false;
    BufferHeader *b = u->cur_buf;
    std::int32_t used = old.byte_count > old.byte_pos ? old.byte_count : old.byte_pos;
    std::memcpy(b->data_ptr, old.data_ptr, static_cast<std::size_t>(used));
    b->byte_count = old.byte_count;
    b->byte_pos = old.byte_pos;
    b->file_offset = old.file_offset;
    b->modified = old.modified;
    b->at_end = old.at_end;
    if (!shared)
        free_storage(old_base);
    return true;
}

namespace {

void install_sequential_routines(UnitControlBlock *u)
{
    bool formatted = u->form == form_formatted || u->form == 0;
    if (is_standard(u)) {
        u->get_record = rzv_ifga;
        u->formatted_get = rzv_ifgs;
        u->column_position = rzv_ipad;
        u->seq_position = rzv_ipsd;
        if (u->device == device_none) {
            u->put_record = nullptr;
            u->formatted_put = nullptr;
            u->backspace_record = u->rewind_file = u->seek_end = u->flush_output = u->fill_buffer = nullptr;
            u->end_record = nullptr;
            return;
        }
        u->put_record = rzv_ifpa;
        if (u->carriage == carriage_fortran)
            u->formatted_put = u->device == device_terminal ? rzv_icpt : rzv_icps;
        else
            u->formatted_put = (u->std_file & std_file_error) && u->device == device_terminal ? rzv_icep : rzv_ifps;
        u->backspace_record = rzv_ibsd;
        u->rewind_file = rzv_irsd;
        u->seek_end = rzv_issd;
        u->flush_output = rzv_itsd;
        u->fill_buffer = rzv_igsd;
        u->end_record = rzv_itsn;
        return;
    }
    if (u->device == device_none) {
        u->backspace_record = u->rewind_file = u->seek_end = u->flush_output = u->fill_buffer = nullptr;
        u->switch_to_writing = u->end_record = nullptr;
        if (!formatted) {
            u->get_record = u->put_record = nullptr;
            return;
        }
    } else {
        u->backspace_record = rzv_ibfd;
        u->rewind_file = rzv_irfd;
        u->seek_end = rzv_isfd;
        u->flush_output = rzv_itfd;
        u->fill_buffer = rzv_igfd;
        u->switch_to_writing = rzv_iifd;
        u->end_record = rzv_itfn;
    }
    if (u->form == form_unformatted) {
        u->get_record = rzv_iugd;
        u->put_record = rzv_iupd;
    } else if (u->form == form_binary) {
        u->get_record = rzv_ibgd;
        u->put_record = rzv_ibpd;
    } else {
        u->get_record = rzv_ifga;
        u->put_record = rzv_ifpa;
        u->formatted_get = rzv_ifgf;
        u->formatted_put = u->carriage == carriage_fortran ? rzv_icpf : rzv_ifpf;
        u->column_position = rzv_ipad;
        u->seq_position = rzv_ipfd;
    }
}

// Opens the unit's file through its interface; false after the failure was
// reported.
bool open_file(UnitControlBlock *u, bool binary)
{
    const char *name = name_of(u);
    bool direct = u->access == access_direct;
    if (u->carriage == carriage_list) {
        std::uint32_t attributes = platform::file_attributes(name);
        std::uint32_t access;
        if (attributes == platform::no_attributes)
            access = platform::access_read | platform::access_write;
        else if (attributes & platform::attribute_readonly)
            access = platform::access_read;
        else if (u->action == action_read)
            access = platform::access_read;
        else if (u->action == action_write)
            access = direct ? platform::access_read | platform::access_write : platform::access_write;
        else
            access = platform::access_read | platform::access_write;
        std::uint32_t flags = attributes == platform::no_attributes ? 0 : attributes;
        if (binary)
            flags |= platform::flag_posix_semantics;
        platform::Handle h = platform::file_open(name, access, platform::disp_open_always, flags);
        if (h == platform::no_handle && u->action == action_readwrite) {
            h = platform::file_open(name, platform::access_read, platform::disp_open_always, flags);
            if (h == platform::no_handle && !direct)
                h = platform::file_open(name, platform::access_write, platform::disp_open_always, flags);
        }
        if (h == platform::no_handle) {
            rzv_ioec(call_create_file, 0);
            return false;
        }
        u->handle = h;
        if (std::uint32_t type = platform::file_device_type(h))
            u->st_mode = (u->st_mode & 0x1ff) | type;
        return true;
    }
    int flags = u->action == action_read ? platform::fd_read_only : platform::fd_read_write;
    if (binary)
        flags |= platform::fd_binary;
    platform::Handle fd = platform::fd_open(name, flags, 0664);
    if (fd == platform::no_handle && u->action == action_readwrite) {
        fd = platform::fd_open(name, platform::fd_read_only | (flags & platform::fd_binary), 0664);
        // Write-only for a sequential file, keeping what it holds: the
        // logical end cuts it at close.
        if (fd == platform::no_handle && !direct)
            fd = platform::fd_open(name, platform::fd_write_only | (flags & platform::fd_binary), 0664);
    }
    if (fd == platform::no_handle) {
        rzv_ioec(call_open, 0);
        return false;
    }
    u->handle = fd;
    platform::FileStatus st;
    if (platform::fd_status(fd, &st)) {
        u->st_mode = st.mode;
        u->file_size = st.size;
    }
    return true;
}

bool physical_close(UnitControlBlock *u)
{
    if (is_standard(u) || u->handle == platform::no_handle)
        return true;
    bool ok = unit_close_file(u);
    u->handle = platform::no_handle;
    return ok;
}

void after_close(UnitControlBlock *u)
{
    free_buffers(u);
    if (rzv_lca.open_file_count > 0)
        --rzv_lca.open_file_count;
    u->opened = 0;
    u->dirty = 0;
}

// A file reached by name for the truncation copy.
struct CopyFile {
    std::uint8_t carriage;
    platform::Handle h = platform::no_handle;
};

bool copy_open(CopyFile &f, const char *name, bool create_empty)
{
    if (f.carriage == carriage_list) {
        f.h = platform::file_open(name, platform::access_read | platform::access_write,
                                  create_empty ? platform::disp_create_always : platform::disp_open_existing, 0);
        if (f.h == platform::no_handle) {
            rzv_ioec(call_create_file, 0);
            return false;
        }
        return true;
    }
    int flags = platform::fd_read_write | platform::fd_binary;
    if (create_empty)
        flags |= platform::fd_create | platform::fd_truncate;
    f.h = platform::fd_open(name, flags, 0664);
    if (f.h == platform::no_handle) {
        rzv_ioec(call_open, 0);
        return false;
    }
    return true;
}

bool copy_close(CopyFile &f)
{
    if (f.h == platform::no_handle)
        return true;
    bool ok = f.carriage == carriage_list ? platform::file_close(f.h) : platform::fd_close(f.h);
    f.h = platform::no_handle;
    if (!ok)
        rzv_ioec(f.carriage == carriage_list ? call_close_handle : call_close, 0);
    return ok;
}

// Copies count bytes from the start of from to the start of to through
// buffer.
bool copy_bytes(CopyFile &from, CopyFile &to, std::int64_t count, char *buffer, std::int32_t size)
{
    bool list = from.carriage == carriage_list;
    while (count > 0) {
        std::int32_t piece = count < size ? static_cast<std::int32_t>(count) : size;
        std::int32_t got;
        if (list) {
            std::uint32_t done = 0;
            if (!platform::file_read(from.h, buffer, static_cast<std::uint32_t>(piece), &done)) {
                rzv_ioec(call_read_file, 0);
                return false;
            }
            got = static_cast<std::int32_t>(done);
        } else {
            long n = platform::fd_read(from.h, buffer, static_cast<std::size_t>(piece));
            if (n < 0) {
                rzv_ioec(call_read, 0);
                return false;
            }
            got = static_cast<std::int32_t>(n);
        }
        if (got == 0)
            return true;
        std::int32_t written = 0;
        while (written < got) {
            std::int32_t n;
            if (list) {
                std::uint32_t done = 0;
                bool ok = platform::file_write(to.h, buffer + written, static_cast<std::uint32_t>(got - written),
                                               &done);
                n = ok ? static_cast<std::int32_t>(done) : -1;
            } else {
                long w = platform::fd_write(to.h, buffer + written, static_cast<std::size_t>(got - written));
                n = static_cast<std::int32_t>(w);
            }
            if (n <= 0) {
                rzv_ioec(list ? call_write_file : call_write, 0);
                return false;
            }
            written += n;
        }
        count -= got;
    }
    return true;
}

// Cuts the unit's file at end_pos: the bytes before it go to a new
// temporary file and back into the re-created file. The unit's handle is
// closed first.
bool truncate_file(UnitControlBlock *u)
{
    const char *name = name_of(u);
    if (!physical_close(u))
        return false;
    CopyFile file{u->carriage}, temp{u->carriage};
    if (u->end_pos == 0) {
        if (!copy_open(file, name, true))
            return false;
        return copy_close(file);
    }
    char *temp_name = platform::create_temporary(nullptr, "tFxxx");
    if (!temp_name) {
        rzv_ioec(call_open, 0);
        return false;
    }
    std::int32_t size = u->buf_base ? u->buf_count * u->buf_size : 0;
    char *buffer = u->buf_base;
    char *own = nullptr;
    if (!buffer) {
        size = 4096;
        own = static_cast<char *>(get_storage(size));
        buffer = own;
    }
    bool ok = buffer && copy_open(temp, temp_name, false) && copy_open(file, name, false) &&
              copy_bytes(file, temp, u->end_pos, buffer, size);
    ok = copy_close(file) && ok;
    if (ok && copy_open(file, name, true)) {
        bool back = (temp.carriage == carriage_list ? platform::file_seek(temp.h, 0, platform::seek_set, nullptr)
                                                    : platform::fd_seek(temp.h, 0, platform::seek_set) == 0);
        if (!back)
            rzv_ioec(temp.carriage == carriage_list ? call_set_file_pointer : call_lseek, 0);
        ok = back && copy_bytes(temp, file, u->end_pos, buffer, size);
        ok = copy_close(file) && ok;
    } else {
        ok = false;
    }
    ok = copy_close(temp) && ok;
    bool deleted = u->carriage == carriage_list ? platform::file_delete(temp_name) : platform::fd_unlink(temp_name);
    if (!deleted) {
        rzv_ioec(u->carriage == carriage_list ? call_delete_file : call_unlink, 0);
        ok = false;
    }
    platform::heap_free(temp_name);
    free_storage(own);
    return ok;
}

// The current size of the unit's open file, or -1.
std::int64_t open_file_size(UnitControlBlock *u)
{
    std::int64_t size = -1;
    if (u->carriage == carriage_list) {
        if (!platform::file_size(u->handle, &size))
            return -1;
        return size;
    }
    platform::FileStatus st;
    return platform::fd_status(u->handle, &st) ? st.size : -1;
}

// Ends an open line of a standard-stream unit at the end of the I/O.
bool end_standard_line(UnitControlBlock *u)
{
    if (u->last_stmt == stmt_nonadv_write || u->last_stmt == stmt_byte_put || u->keep_line ||
        terminal_line_pending(u))
        return call_slot(u->end_record) == 1;
    return true;
}

} // namespace

namespace rzv {

std::int32_t unit_buffer_size(UnitControlBlock *u, bool device_kind_rule)
{
    if (u->blocksize > 0)
        return round_up_k(u->blocksize);
    char value[64];
    std::int32_t kb = 0;
    if (unit_environment(u->unit_no, "bf", value, sizeof value) >= 0)
        kb = std::atoi(value);
    if (kb < 0)
        kb = 0;
    u->bf_value = kb;
    if (kb > 0 && kb <= 2097151)
        return kb * 1024;
    if (device_kind_rule && u->device == device_none)
        return rzv_lca.device_buffer_size;
    std::int32_t size = round_up_k(rzv_lca.file_buffer_size);
    return size == 0 ? 4096 : size;
}

long unit_environment(std::int32_t unit, const char *suffix, char *buffer, std::size_t size)
{
    char name[64];
    if (rzv_lca.env_name_prefix)
        std::snprintf(name, sizeof name, "%.40s%.2d%s", rzv_lca.env_name_prefix, unit, suffix);
    else
        std::snprintf(name, sizeof name, "fu%.2d%s", unit, suffix);
    return platform::environment_value(name, buffer, size);
}

bool check_environment_name(FileName raw, FileName *checked)
{
    bool ok = rzv_ifck(raw.text, raw.length, checked) && checked->text;
    free_storage(raw.text);
    return ok;
}

// The physical open of a sequential unit: a window unit's window, or the
// file.
static std::int32_t physical_open(UnitControlBlock *u)
{
#ifdef RZQ_WINDOW_BUILD
    if (u->is_window && window_mode())
        return rzv_wfop();
#else
    (void)u;
#endif
    return rzv_ifop();
}

// A window unit is closed by the window console, its last text drawn
// first: 1 when it was one (closed tells how it went).
static bool close_window(UnitControlBlock *u, std::int32_t *closed)
{
#ifdef RZQ_WINDOW_BUILD
    if (!u->is_window || !window_mode() || !u->window)
        return false;
    bool drawn = u->opened != state_yes || call_slot(u->flush_output) != 0;
    *closed = rzv_wclw(u) && drawn ? 1 : 0;
    return true;
#else
    (void)u;
    (void)closed;
    return false;
#endif
}

bool terminal_line_pending(const UnitControlBlock *u)
{
    return u->device == device_terminal && rzv_lca.terminal_line_open && u->action != action_read;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_ifck(const char *text, std::int32_t length, FileName *out)
{
    if (!text || length <= 0 || is_blank_text(text, length)) {
        *out = FileName{nullptr, 0};
        return 1;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        if (!is_separator(text[i]))
            continue;
        if (i == length - 1 || text[i + 1] == '/' || (i > 0 && text[i - 1] == ' '))
            return 0;
    }
    std::int32_t n = length;
    while (n > 0 && text[n - 1] == ' ')
        --n;
    if (n > 32767)
        return 0;
    char *copy = copy_text(text, n);
    if (!copy)
        return 0;
    *out = FileName{copy, static_cast<std::int16_t>(n)};
#ifdef RZQ_WINDOW_BUILD
    if (window_mode() && rzv_iuia)
        rzv_iuia->is_window = rzv_wfck(copy, n) ? 1 : 0;
#endif
    return 1;
}

RZV_CDECL std::int32_t rzv_ienv(FileName *out)
{
    UnitControlBlock *u = rzv_iuia;
    constexpr std::size_t size = 1024;
    char *value = static_cast<char *>(get_storage(size));
    if (!value)
        return 0;
    long n = unit_environment(u->unit_no, "", value, size);
    if (n > 0) {
        *out = FileName{value, static_cast<std::int16_t>(n)};
        u->env_name = 1;
        return 1;
    }
    free_storage(value);
    u->env_name = 0;
    if (rzv_lca.opt_F && (u->cur_stmt == stmt_read || u->cur_stmt == stmt_nonadv_read)) {
        unit_error(28);
        return 0;
    }
    return 1;
}

RZV_CDECL void rzv_iftx(FileName *out)
{
    UnitControlBlock *u = rzv_iuia;
    *out = FileName{nullptr, 0};
    u->default_name_made = 0;
    if (u->status == status_scratch)
        return;
    char value[16];
    if (platform::environment_value("RUVI_TMPFILE", value, sizeof value) >= 0 && std::strcmp(value, "UNNAMED") == 0)
        return;
    if (!u->default_name_buf) {
        u->default_name_buf = static_cast<char *>(get_storage(default_name_size));
        if (!u->default_name_buf)
            return;
    }
    int n = std::snprintf(u->default_name_buf, default_name_size, "fort.%d", u->unit_no);
    *out = FileName{u->default_name_buf, static_cast<std::int16_t>(n)};
    u->default_name_made = 1;
}

RZV_CDECL std::int32_t rzv_iefn()
{
    UnitControlBlock *u = rzv_iuia;
    auto *e = static_cast<FileListEntry *>(get_storage(sizeof(FileListEntry)));
    if (!e)
        return 0;
    std::memset(e, 0, sizeof *e);
    if (u->name_kind == name_none) {
        char dir[1024];
        bool has_dir = platform::environment_value("TMP", dir, sizeof dir) >= 0;
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "tF%03d", static_cast<int>(u->unit_no % 1000));
        char *made = platform::create_temporary(has_dir ? dir : nullptr, prefix);
        char *name = made ? copy_text(made, static_cast<std::int32_t>(std::strlen(made))) : nullptr;
        if (made)
            platform::heap_free(made);
        else
            rzv_ioec(call_open, 0);
        if (!name) {
            free_storage(e);
            return 0;
        }
        e->entry_kind = entry_temporary;
        u->file_name = name;
        u->file_name_len = static_cast<std::int16_t>(std::strlen(name));
        // The file was made new and empty.
        u->exists = state_yes;
        platform::FileStatus st;
        if (platform::path_status(name, &st)) {
            u->st_mode = st.mode;
            u->file_size = st.size;
        }
    } else {
        e->entry_kind = entry_named;
        if (const NameInfo *info = rzv_ifan(u->file_name, u->file_name_len))
            e->name_info = *info;
    }
    e->name = u->file_name;
    e->name_len = u->file_name_len;
    e->entry_state = entry_in_use;
    e->ucb = u;
    LibraryCommonArea &l = rzv_lca;
    if (l.file_list_tail)
        static_cast<FileListEntry *>(l.file_list_tail)->next = e;
    else
        l.file_list_head = e;
    l.file_list_tail = e;
    u->file_entry = e;
    return 1;
}

RZV_CDECL std::int32_t rzv_igfn()
{
    UnitControlBlock *u = rzv_iuia;
    char line[257];
    platform::Stream in = platform::standard_stream(platform::std_input);
    platform::Stream out = platform::standard_stream(platform::std_output);
    for (;;) {
        std::fprintf(out, "Please enter file name\n UNIT %d:", u->unit_no);
        std::fflush(out);
        if (!platform::read_line(in, line, 256)) {
            // End of standard input: the statement fails.
            rzv_ioec(call_fgets, 0);
            return 0;
        }
        if (char *lf = std::strchr(line, '\n'))
            *lf = '\0';
        FileName n;
        if (rzv_ifck(line, static_cast<std::int32_t>(std::strlen(line)), &n) && n.text) {
            set_name(u, n);
            u->name_kind = name_given;
            return 1;
        }
    }
}

RZV_CDECL const NameInfo *rzv_ifan(const char *text, std::int32_t length)
{
    static NameInfo info;
    info = NameInfo{0, 0, 0};
    if (is_absolute(text, length))
        return &info;
    const char *dir = current_directory();
    if (!dir)
        return &info;
    std::int32_t prefix = static_cast<std::int32_t>(std::strlen(dir));
    info.relative = 1;
    if (length == 0 || text[0] != '.') {
        info.prefix = prefix;
        return &info;
    }
    std::int32_t i = 0;
    std::int32_t levels = 0;
    while (i + 2 < length && text[i] == '.' && text[i + 1] == '.' && is_separator(text[i + 2])) {
        i += 3;
        ++levels;
    }
    while (i + 1 < length && text[i] == '.' && is_separator(text[i + 1]))
        i += 2;
    for (std::int32_t k = 0; k < levels; ++k) {
        while (prefix > 0 && !is_separator(dir[prefix - 1]))
            --prefix;
        if (prefix > 0)
            --prefix;
    }
    info.prefix = prefix;
    info.skip = i;
    return &info;
}

RZV_CDECL FileName *rzv_icfn(const char *text, std::int32_t length)
{
    auto *n = static_cast<FileName *>(get_storage(sizeof(FileName)));
    if (!n)
        return nullptr;
    const NameInfo info = *rzv_ifan(text, length);
    if (!info.relative) {
        n->text = copy_text(text, length);
        n->length = static_cast<std::int16_t>(length);
        return n->text ? n : nullptr;
    }
    const char *dir = rzv_lca.file_name_work ? rzv_lca.file_name_work : "";
    std::int32_t rest = length - info.skip;
    std::int32_t total = info.prefix + 1 + rest;
    char *full = static_cast<char *>(get_storage(total + 1));
    if (!full)
        return nullptr;
    std::memcpy(full, dir, static_cast<std::size_t>(info.prefix));
    full[info.prefix] = platform::path_separator;
    std::memcpy(full + info.prefix + 1, text + info.skip, static_cast<std::size_t>(rest));
    full[total] = '\0';
    n->text = full;
    n->length = static_cast<std::int16_t>(total);
    return n;
}

RZV_CDECL std::int32_t rzv_ifnc()
{
    UnitControlBlock *u = rzv_iuia;
    FileListEntry *e = u->file_entry;
    if (!e || e->entry_state == entry_released || !u->file_name || !e->name)
        return 1;
    auto full = [](const char *text, std::int32_t length, const NameInfo &info, char *out,
                   std::int32_t room) -> std::int32_t {
        const char *dir = rzv_lca.file_name_work ? rzv_lca.file_name_work : "";
        std::int32_t n = 0;
        auto put = [&](const char *s, std::int32_t k) {
            for (std::int32_t i = 0; i < k && n < room; ++i)
                out[n++] = s[i];
        };
        if (!info.relative) {
            if (platform::names_have_drives && length > 0 && is_separator(text[0]) && std::strlen(dir) >= 2)
                put(dir, 2);
            put(text, length);
        } else {
            put(dir, info.prefix);
            put(&platform::path_separator, 1);
            put(text + info.skip, length - info.skip);
        }
        return n;
    };
    constexpr std::int32_t room = 2048;
    char *a = static_cast<char *>(get_storage(2 * room));
    if (!a)
        return 1;
    char *b = a + room;
    NameInfo now = *rzv_ifan(u->file_name, u->file_name_len);
    std::int32_t na = full(u->file_name, u->file_name_len, now, a, room);
    std::int32_t nb = full(e->name, e->name_len, e->name_info, b, room);
    std::int32_t result = 1;
    if (na == nb) {
        result = 2;
        for (std::int32_t i = 0; i < na; ++i) {
            char x = a[i], y = b[i];
            if (is_separator(x))
                x = '\\';
            if (is_separator(y))
                y = '\\';
            if (platform::names_ignore_case) {
                if (x >= 'A' && x <= 'Z')
                    x = static_cast<char>(x - 'A' + 'a');
                if (y >= 'A' && y <= 'Z')
                    y = static_cast<char>(y - 'A' + 'a');
            }
            if (x != y) {
                result = 1;
                break;
            }
        }
    }
    free_storage(a);
    return result;
}

RZV_CDECL void rzv_iflo()
{
    UnitControlBlock *u = rzv_iuia;
    platform::FileStatus st;
    if (u->file_name && platform::path_status(u->file_name, &st)) {
        u->exists = state_yes;
        u->st_mode = st.mode;
        u->file_size = st.size;
        if (u->status == status_unknown)
            u->status = status_old;
        return;
    }
    u->exists = 0;
    if (u->status == status_unknown)
        u->status = u->name_kind == name_given ? status_new : status_scratch;
}

RZV_CDECL std::int32_t rzv_iflc()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    bool writes = u->direction == dir_write;
    if (((u->std_file & std_file_input) && writes) ||
        ((u->std_file & (std_file_output | std_file_error)) && u->direction == dir_read)) {
        bool write_code = is_write_statement(u->cur_stmt);
        unit_error(112, {text_insert(statement_name(u, u->cur_stmt, false)), text_insert(write_code ? "READ" : "WRITE")});
        return 0;
    }
    bool named = u->name_kind == name_given;
    std::uint8_t s = u->status;
    if ((named && s == status_scratch && l.opt_F) ||
        (!named && (s == status_new || s == status_old || s == status_shr || s == status_replace))) {
        unit_error(88);
        return 0;
    }
    if (u->action == action_read &&
        ((l.opt_F && (s == status_new || s == status_replace)) || (s == status_scratch && u->exists != state_yes))) {
        unit_error(89);
        return 0;
    }
    bool exists = u->exists == state_yes;
    if (((s == status_old || s == status_shr) && !exists) || (s == status_new && exists)) {
        unit_error(105, {}, true);
        return 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_ifcr()
{
    UnitControlBlock *u = rzv_iuia;
    if (!u->file_name)
        return 0;
    // Only STATUS=REPLACE empties a file that exists by now.
    int flags = platform::fd_write_only | platform::fd_create | platform::fd_binary;
    if (u->status == status_replace)
        flags |= platform::fd_truncate;
    platform::Handle fd = platform::fd_open(u->file_name, flags, 0664);
    if (fd == platform::no_handle) {
        rzv_ioec(call_open, 0);
        return 0;
    }
    platform::FileStatus st;
    if (platform::fd_status(fd, &st)) {
        u->st_mode = st.mode;
        u->file_size = st.size;
    }
    if (!platform::fd_close(fd)) {
        rzv_ioec(call_close, 0);
        return 0;
    }
    u->exists = state_yes;
    return 1;
}

RZV_CDECL std::int32_t rzv_ifcf()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    if (u->access == access_direct)
        u->next_rec = 1;
    if (u->last_stmt == stmt_none) {
        if (u->file_name) {
            u->name_kind = name_given;
            u->std_file = 0;
            rzv_iflo();
        } else if (!is_standard(u)) {
            if (!take_environment_name(u))
                return 0;
            rzv_iflo();
        } else {
            u->name_kind = name_none;
            u->action = (u->std_file & std_file_input) ? action_read : action_write;
        }
    } else if (u->last_stmt == stmt_close && !l.opt_F) {
        if (u->file_name)
            u->name_kind = name_given;
        else
            take_default_name(u);
        u->std_file = 0;
        rzv_iflo();
    } else {
        u->name_kind = u->file_name ? name_given : name_none;
        u->std_file = 0;
        rzv_iflo();
    }
    if (!rzv_iflc())
        return 0;
    // A window has no file to find or create.
    if (u->is_window && window_mode())
        return 1;
    if (!is_standard(u)) {
        // A directory fails the OPEN, not the first transfer.
        if (u->exists == state_yes && (u->st_mode & mode_type_bits) == mode_directory) {
            unit_error(72);
            return 0;
        }
        if (!rzv_iefn())
            return 0;
        if ((u->exists != state_yes || u->status == status_replace) && !rzv_ifcr())
            return 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_ifal()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    if (u->access == access_direct)
        return rzv_ifop();
    if (u->last_stmt == stmt_open || u->last_stmt == stmt_define_file)
        return physical_open(u);
    if (!u->recl_given)
        u->recl = no_recl;
    if (u->last_stmt == stmt_close && !l.opt_F) {
        FileName n{nullptr, 0};
        rzv_iftx(&n);
        if (n.text) {
            set_name(u, n);
            u->name_kind = name_given;
        } else {
            u->file_name = nullptr;
            u->file_name_len = 0;
            u->name_kind = name_none;
        }
        u->std_file = 0;
    } else if (!is_standard(u)) {
        if (!take_environment_name(u))
            return 0;
    } else {
        u->name_kind = name_none;
        u->action = (u->std_file & std_file_input) ? action_read : action_write;
    }
    if (!is_standard(u))
        rzv_iflo();
    // A READ never creates the file it reads.
    if (!is_standard(u) && u->exists != state_yes && u->direction == dir_read) {
        unit_error(28);
        return 0;
    }
    if (!rzv_iflc())
        return 0;
    if (!is_standard(u)) {
        if (!rzv_iefn())
            return 0;
        if (u->exists != state_yes && !rzv_ifcr())
            return 0;
    }
    return physical_open(u);
}

RZV_CDECL std::int32_t rzv_ifop()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    bool standard = is_standard(u);
    bool direct = u->access == access_direct;
    if (standard) {
        platform::StdStream which = (u->std_file & std_file_input)    ? platform::std_input
                                    : (u->std_file & std_file_output) ? platform::std_output
                                                                      : platform::std_error;
        u->std_stream = platform::standard_stream(which);
        u->handle = platform::stream_descriptor(u->std_stream);
        platform::FileStatus st;
        if (platform::fd_status(u->handle, &st)) {
            u->st_mode = st.mode;
            u->file_size = st.size;
        }
    }
    std::uint32_t type = u->st_mode & mode_type_bits;
    if (type == mode_directory || (direct && type != mode_regular)) {
        std::int32_t number = type == mode_directory ? 72 : 71;
        u->svc_error = number;
        unit_error(number);
        if (u->error_no != number && u->file_entry) {
            u->file_entry->entry_state = entry_released;
            u->file_entry = nullptr;
        }
        return 0;
    }
    bool formatted_seq = !direct && (u->form == form_formatted || u->form == 0);
    bool binary = !formatted_seq || (l.opt_b && (!l.opt_b_units || unit_listed(l.opt_b_units, u->unit_no)));
    u->line_end_mode = formatted_seq && binary ? line_end_lf : line_end_crlf;
    if (!standard) {
        if (!open_file(u, binary))
            return 0;
    }
    type = u->st_mode & mode_type_bits;
    bool terminal = (!standard && u->carriage == carriage_list) ? platform::is_terminal(u->handle)
                                                                : platform::fd_is_terminal(u->handle);
    u->is_regular = 0;
    if (type == mode_regular) {
        u->device = device_disk;
        u->is_regular = 1;
    } else if (type == mode_fifo) {
        u->device = device_pipe;
    } else {
        u->device = terminal ? device_terminal : device_other;
    }
    bool unformatted_seq = !direct && (u->form == form_unformatted || u->form == form_binary);
    if (unformatted_seq && u->device == device_terminal) {
        bool nul = u->direction == dir_write && u->file_name && std::strcmp(u->file_name, "NUL") == 0;
        if (!nul)
            unit_error(62);
        if (nul || u->error_no != 62)
            physical_close(u);
        return 0;
    }
    if (direct) {
        std::int32_t recl = u->recl > 0 ? u->recl : 1;
        std::int32_t per_buffer;
        char value[64];
        if (l.opt_d > 0)
            per_buffer = l.opt_d;
        else if (unit_environment(u->unit_no, "bf", value, sizeof value) >= 0 && std::atoi(value) > 0)
            per_buffer = std::atoi(value);
        else
            per_buffer = 4096 / recl > 0 ? 4096 / recl : 1;
        u->bf_value = per_buffer;
        std::int64_t size = u->transparent ? 8192 : static_cast<std::int64_t>(recl) * per_buffer;
        if (size > 0x7fffffff - buffer_header_room)
            report_work_area_shortage();
        if (size > 0x7fffffff - buffer_header_room || !build_ring(u, 1, static_cast<std::int32_t>(size))) {
            physical_close(u);
            return 0;
        }
        u->buf_first_rec = 0;
        if (u->file_size == 0) {
            u->dir_rec_count = 0;
        } else if (u->transparent) {
            u->dir_rec_count = u->file_size;
        } else {
            u->dir_rec_count = (u->file_size + recl - 1) / recl;
            std::int64_t rest = u->file_size % recl;
            u->last_rec_len = rest ? rest : recl;
        }
        if (u->transparent) {
            u->get_record = rzv_idgt;
            u->put_record = rzv_idpt;
            u->flush_output = rzv_idft;
        } else {
            u->get_record = rzv_idga;
            u->put_record = rzv_idpa;
            u->flush_output = rzv_idpb;
        }
        u->column_position = rzv_ipid;
    } else {
        // Unformatted records on a file that cannot seek are held whole
        // in one buffer.
        bool single = standard || u->device == device_terminal || u->device == device_none ||
                      (unformatted_seq && !u->is_regular);
        std::int32_t count = single ? 1 : (l.file_buffer_count > 0 ? l.file_buffer_count : 1);
        u->buffered = standard || u->device == device_terminal ? 0 : 1;
        if ((u->std_file & std_file_output) && u->device == device_terminal) {
            std::fflush(u->std_stream);
            std::setvbuf(u->std_stream, nullptr, _IONBF, 512);
        }
        std::int32_t size = unit_buffer_size(u, true);
        if (!build_ring(u, count, size)) {
            physical_close(u);
            return 0;
        }
        install_sequential_routines(u);
    }
    u->end_known = 0;
    u->end_pos = 0;
    u->opened = state_yes;
    ++l.open_file_count;
    if (!direct) {
        if (u->position == position_append && u->is_regular) {
            if (!call_slot(u->seek_end))
                return 0;
        } else if (u->is_regular) {
            u->file_pos = standard ? std::ftell(u->std_stream) : 0;
        }
    }
    if (!u->convert) {
        u->ibm_float = l.opt_C && (!l.opt_C_units || unit_listed(l.opt_C_units, u->unit_no)) ? 1 : 0;
        u->big_endian = l.opt_T_units && unit_listed(l.opt_T_units, u->unit_no) ? 1 : 0;
    }
    u->g_flag = l.opt_G_units && unit_listed(l.opt_G_units, u->unit_no) ? 1 : 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_ifcc()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    bool standard = is_standard(u);
    if (u->cur_stmt != stmt_close) {
        if (standard) {
            u->close_disp = disp_keep;
            return rzv_ifcs();
        }
        return rzv_ifcl();
    }
    if (u->last_stmt != stmt_none) {
        if (standard) {
            u->close_disp = disp_keep;
            if (u->last_stmt == stmt_open)
                return rzv_ifcs();
        }
        return standard ? rzv_ifcs() : rzv_ifcl();
    }
    if (standard) {
        u->close_disp = disp_keep;
        return rzv_ifcs();
    }
    FileName n{nullptr, 0};
    if (!rzv_ienv(&n))
        return 0;
    if (u->env_name) {
        FileName checked;
        if (!check_environment_name(n, &checked)) {
            unit_error(1111);
            return 0;
        }
        set_name(u, checked);
    } else if (!l.opt_F) {
        rzv_iftx(&n);
        if (!n.text)
            return 1;
        set_name(u, n);
    } else {
        return 1;
    }
    u->name_kind = name_given;
    rzv_iflo();
    if (u->exists == state_yes) {
        if (!rzv_iefn())
            return 0;
        return rzv_ifcl();
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_ifcs()
{
    UnitControlBlock *u = rzv_iuia;
    std::int32_t result = 1;
    if (close_window(u, &result))
        return result;
    if (u->last_stmt == stmt_byte_put) {
        if (!position_before_end(u) && !call_slot(u->end_record))
            result = 0;
    } else if (u->last_stmt == stmt_nonadv_write || u->keep_line ||
               (terminal_line_pending(u) && !(u->std_file & std_file_input))) {
        if (!call_slot(u->end_record))
            result = 0;
        else if (rzv_lca.opt_Bo && !call_slot(u->flush_output))
            result = 0;
    } else if (is_advancing_write(u->last_stmt) && rzv_lca.opt_Bo) {
        if (!call_slot(u->flush_output))
            result = 0;
    }
    u->std_file = 0;
    u->opened = 0;
    return result;
}

RZV_CDECL std::int32_t rzv_ifcl()
{
    UnitControlBlock *u = rzv_iuia;
    if (std::int32_t closed; close_window(u, &closed))
        return closed;
    bool open = u->opened == state_yes;
    bool standard = is_standard(u);
    // A failed step ends the connection all the same: the unit is left
    // disconnected, its buffers and file entry released.
    bool ok = true;
    if (u->close_disp != disp_delete) {
        if (open && u->access != access_direct) {
            std::uint8_t last = u->last_stmt, cur = u->cur_stmt;
            // Output is pending only when the last statement done wrote: a
            // WRITE that failed before its transfer left nothing, and a
            // refused positioning statement left the output in place.
            bool pending = output_code(last) && (output_code(cur) || cur == stmt_open || cur == stmt_close ||
                                                 cur == stmt_read || cur == stmt_nonadv_read ||
                                                 cur == stmt_rewind || cur == stmt_backspace || cur == stmt_endfile);
            std::uint8_t code = last;
            if (pending) {
                if (code == stmt_nonadv_write || u->keep_line || terminal_line_pending(u))
                    ok = call_slot(u->end_record) && call_slot(u->flush_output);
                else if (code == stmt_byte_put)
                    ok = position_before_end(u) || (call_slot(u->end_record) && call_slot(u->flush_output));
                else if (is_advancing_write(code))
                    ok = call_slot(u->flush_output);
            }
            if (ok && !standard && u->is_regular && u->end_known &&
                rzv_ifac(access_check_write, check_quietly) == 0) {
                std::int64_t size = open_file_size(u);
                if (size > u->end_pos)
                    ok = truncate_file(u);
            }
        } else if (open && u->dirty) {
            ok = call_slot(u->flush_output);
        }
        if (open) {
            ok = physical_close(u) && ok;
            after_close(u);
        }
    } else {
        if (open) {
            ok = physical_close(u);
            after_close(u);
        }
        if (ok && u->file_name) {
            bool list = u->carriage == carriage_list;
            bool deleted = list ? platform::file_delete(u->file_name) : platform::fd_unlink(u->file_name);
            if (!deleted) {
                rzv_ioec(list ? call_delete_file : call_unlink, 0);
                ok = false;
            }
        }
    }
    u->end_saved = 0;
    if (FileListEntry *e = u->file_entry) {
        e->entry_state = entry_released;
        if (u->cur_stmt == stmt_close) {
            LibraryCommonArea &l = rzv_lca;
            FileListEntry *prev = nullptr;
            for (auto *p = static_cast<FileListEntry *>(l.file_list_head); p; prev = p, p = p->next) {
                if (p != e)
                    continue;
                if (prev)
                    prev->next = p->next;
                else
                    l.file_list_head = p->next;
                if (l.file_list_tail == p)
                    l.file_list_tail = prev;
                break;
            }
            free_storage(e);
        }
        u->file_entry = nullptr;
    }
    return ok ? 1 : 0;
}

RZV_CDECL std::int32_t rzv_iend_stdfile(UnitControlBlock *ucb)
{
    rzv_iuia = ucb;
    if (!end_standard_line(ucb))
        return 1;
    if (ucb->opened == state_yes && rzv_lca.opt_Bo && ucb->device != device_terminal &&
        !call_slot(ucb->flush_output))
        return 1;
    return 0;
}

RZV_CDECL std::int32_t rzv_iged(std::int32_t)
{
    LibraryCommonArea &l = rzv_lca;
    std::int32_t result = 1;
    auto end_unit = [&](UnitControlBlock *u) {
        rzv_iuia = u;
        bool standard = is_standard(u);
        // Windows stay on the screen when the program ends.
        if (u->is_window)
            u->close_disp = disp_keep;
        if (std::int32_t closed; u->opened == state_yes && close_window(u, &closed)) {
            if (!closed)
                result = 0;
        } else if (u->opened == state_yes && !standard && !is_error_unit(u)) {
            u->close_disp = u->status == status_scratch ? disp_delete : disp_keep;
            if (!rzv_ifcl())
                result = 0;
        } else if (u->opened == state_yes && standard) {
            if (!end_standard_line(u))
                result = 0;
            else if (l.opt_Bo && (u->std_file & std_file_output) && u->device != device_terminal &&
                     !call_slot(u->flush_output))
                result = 0;
        } else if (u->opened != state_yes && u->last_stmt != stmt_close && !standard && !is_error_unit(u) &&
                   (u->status == status_scratch || u->name_kind == name_none) && u->file_entry) {
            u->close_disp = disp_delete;
            if (!rzv_ifcl())
                result = 0;
        }
    };
    for (UnitControlBlock *u : l.unit_table)
        if (u)
            end_unit(u);
    for (auto *n = static_cast<UnitListNode *>(l.unit_list_head); n; n = n->next)
        end_unit(&n->ucb);
    if (l.saved_output_ucb && rzv_iend_stdfile(l.saved_output_ucb) != 0)
        result = 0;
    if (l.saved_input_ucb && rzv_iend_stdfile(l.saved_input_ucb) != 0)
        result = 0;
    return result;
}

RZV_CDECL std::int32_t rzv_ieed(std::int32_t)
{
    LibraryCommonArea &l = rzv_lca;
    if (UnitControlBlock *u = find_unit(l.error_unit)) {
        rzv_iuia = u;
        if (u->opened == state_yes && (u->keep_line || terminal_line_pending(u)))
            call_slot(u->end_record);
        if (u->opened == state_yes && !(u->std_file & std_file_error)) {
            u->close_disp = u->status == status_scratch ? disp_delete : disp_keep;
            rzv_ifcl();
        }
    }
    if (l.terminal_handle) {
        platform::fd_close(l.terminal_handle);
        l.terminal_handle = 0;
    }
    return 1;
}

RZV_CDECL void rzv_ifss()
{
    static const platform::StdStream streams[] = {platform::std_input, platform::std_output,
                                                  platform::std_error};
    int saved = platform::c_errno();
    for (int i = 0; i < 3; ++i)
        rzv_lca.std_file_info[i].available =
            window_mode() || platform::handle_usable(platform::standard_handle(streams[i])) ? 1 : 0;
    platform::set_c_errno(saved);
}

RZV_CDECL std::int32_t rzv_ifch()
{
    UnitControlBlock *u = rzv_iuia;
    std::int64_t limit = u->end_pos ? u->end_pos : u->file_size;
    if (u->file_pos <= limit)
        return 1;
    const char *what = u->cur_stmt == stmt_backspace ? "BACKSPACE statement"
                       : u->cur_stmt == stmt_read    ? "READ statement"
                                                     : "GETC function";
    unit_error(1141, {text_insert(what)});
    return 0;
}

RZV_CDECL std::int32_t rzv_ifpa()
{
    UnitControlBlock *u = rzv_iuia;
    if (!u->formatted_put)
        return 0;
    if (u->rec_phase == phase_first) {
        if (!u->formatted_put())
            return 0;
        u->rec_ptr = u->rec_start_ptr = u->rec_base + u->rec_offset;
        return 1;
    }
    std::int64_t used = u->rec_ptr - u->rec_start_ptr;
    std::int64_t column = static_cast<std::int64_t>(u->rec_offset) + used;
    u->put_overflow = column > 0x7fffffff ? static_cast<std::int32_t>(used) : 0;
    u->rec_offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(column));
    std::int32_t ok = u->formatted_put();
    u->put_overflow = 0;
    if (!ok)
        return 0;
    if (u->rec_phase == phase_next)
        u->rec_ptr = u->rec_start_ptr = u->rec_base + u->rec_offset;
    return 1;
}

RZV_CDECL std::int32_t rzv_ipad(std::int32_t a, std::int32_t b)
{
    UnitControlBlock *u = rzv_iuia;
    return u->seq_position && u->seq_position(a, b) ? 1 : 0;
}

RZV_CDECL std::int32_t rzv_iedp()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    if (!l.opt_n || l.prompt_state) {
        u->prompt_end = nullptr;
        u->prompt_buffer = nullptr;
        return 1;
    }
    if (l.prompt_routine == &rzv_prf) {
        // The prompt that zc_prompt set: shown for the first record alone.
        u->prompt_buffer = rzv_prf.text;
        u->prompt_count = rzv_prf.length;
        u->prompt_flag = static_cast<std::uint8_t>(rzv_prf.kind);
        u->prompt_end = nullptr;
        return 1;
    }
    constexpr std::int32_t size = 46;
    if (!u->prompt_buffer || u->prompt_buffer == rzv_prf.text) {
        u->prompt_buffer = static_cast<char *>(get_storage(size));
        if (!u->prompt_buffer)
            return 1;
    }
    char *p = u->prompt_buffer;
    std::memset(p, ' ', size);
    std::int32_t line = u->stmt_line < 0 ? 0 : u->stmt_line;
    int n = std::snprintf(p, size, line > 99999 ? "%08d " : "%05d ", static_cast<int>(line % 100000000));
    if (u->stmt_id)
        n += std::snprintf(p + n, static_cast<std::size_t>(size - n), "%03d ", u->stmt_id);
    p[n] = '?';
    u->prompt_end = p + n;
    u->prompt_count = n + 1;
    u->prompt_flag = 1;
    return 1;
}

} // extern "C"
