// Error-control and error-report service routines.
#include "catalogue.h"
#include "platform/rt_platform.h"
#include "services.h"
#include "unit.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

using namespace rzv;

// The error number being processed.
std::int32_t rzv_strn;

// Message m with the error number n as four digits.
void rzv_smsg(std::int32_t message, std::int32_t number)
{
    static char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(number % 10000));
    report_service_message(message, {text_insert(digits, 4)});
}

enum : std::int32_t { mode_save = 0, mode_restore = 1, mode_set = 2 };

// The entry of an error number for a mode; null after message 905 or 906.
ErrorEntry *rzv_scom(std::int32_t mode, std::int32_t number)
{
    rzv_strn = number;
    ErrorEntry *e = entry_of(number);
    if (!e) {
        rzv_smsg(905, number);
        return nullptr;
    }
    if (mode != mode_set && !(e->flags & entry_changeable)) {
        rzv_smsg(906, number);
        return nullptr;
    }
    return e;
}

std::uint8_t reversed_bits(std::uint8_t b)
{
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r = static_cast<std::uint8_t>(r | (0x80u >> i));
    return r;
}

// The IOSTAT texts that are not run-time messages.
struct IostatText {
    std::int32_t number;
    const char *text;
};
constexpr IostatText own_texts[] = {
    {-1, "An endfile record was detected in a READ statement."},
    {-2, "The end of a record was detected in nonadvancing read statement."},
    {26, "The PAUSE statement was executed."},
    {1, "An I/O error was detected."},
    {2, "The STOP statement was executed."},
    {19, "The program was terminated abnormally with signal number."},
    {20, "An error was detected during an abnormal termination process."},
    {1551, "In the service function FSEEK, the third argument is invalid."},
    {1581, "The service routine is not implemented in Windows 95 or Windows 98."},
};

// The numbers of the IOSTAT table, as ranges.
constexpr std::int32_t iostat_ranges[][2] = {
    {-2, -1},     {1, 2},       {11, 14},     {18, 22},     {26, 26},     {28, 28},     {42, 42},
    {55, 55},     {62, 62},     {64, 65},     {71, 72},     {74, 74},     {80, 89},     {97, 97},
    {102, 105},   {111, 115},   {120, 120},   {122, 122},   {131, 134},   {140, 147},   {151, 159},
    {162, 162},   {171, 176},   {182, 190},   {202, 257},   {259, 282},   {292, 292},   {301, 301},
    {304, 304},   {306, 306},   {308, 308},   {311, 318},   {320, 320},   {322, 324},   {329, 330},
    {900, 901},   {903, 906},   {909, 912},   {1001, 1001}, {1003, 1006}, {1071, 1072}, {1111, 1113},
    {1115, 1117}, {1141, 1145}, {1161, 1164}, {1181, 1181}, {1201, 1203}, {1301, 1305}, {1355, 1373},
    {1375, 1378}, {1381, 1387}, {1390, 1399}, {1402, 1419}, {1551, 1551}, {1561, 1561}, {1563, 1566},
    {1569, 1575}, {1581, 1582},
};

bool in_iostat_table(std::int32_t number)
{
    for (const auto &r : iostat_ranges)
        if (number >= r[0] && number <= r[1])
            return true;
    return false;
}

// The sentence of a message without its inserts: a parenthesised part that
// holds an insert goes, as does an insert with the blank after it.
std::size_t sentence_of(std::string_view text, char *out, std::size_t size)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size() && n < size; ++i) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == '(') {
            std::size_t close = text.find(')', i);
            if (close != std::string_view::npos && text.substr(i, close - i).find('%') != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        if (text[i] == '%') {
            ++i;
            if (i < text.size() && text[i] == 'K')
                ++i;
            while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                ++i;
            if (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
            continue;
        }
        out[n++] = text[i];
    }
    return n;
}

} // namespace

extern "C" {

RZV_CDECL void errset_(const std::int32_t *ierno, const std::int32_t *inoal, const std::int32_t *inomes,
                       const std::int32_t *itrace, const std::int32_t *iusadr, const std::int32_t *irange)
{
    ensure_started();
    if (rzv_lca.opt_Re)
        return;
    std::int32_t number = *ierno;
    ErrorEntry *e = rzv_scom(mode_set, number);
    if (!e)
        return;
    std::int32_t last = number == 132 ? number : (*irange > number ? *irange : number);
    for (;;) {
        if (!(e->flags & entry_changeable)) {
            rzv_smsg(906, number);
        } else {
            if (*inoal > 255)
                e->stop_limit = 0;
            else if (*inoal >= 1)
                e->stop_limit = static_cast<std::uint8_t>(*inoal);
            if (*inomes > 255) {
                e->flags |= entry_print_always;
                e->print_limit = static_cast<std::uint8_t>(*inomes % 256);
            } else if (*inomes < 0) {
                e->flags = static_cast<std::uint8_t>(e->flags & ~entry_print_always);
                e->print_limit = 0;
            } else if (*inomes >= 1) {
                e->print_limit = static_cast<std::uint8_t>(*inomes);
            }
            if (*itrace == 2)
                e->flags |= entry_traceback;
            else if (*itrace == 1)
                e->flags = static_cast<std::uint8_t>(e->flags & ~entry_traceback);
            std::uint32_t exit_word;
            std::memcpy(&exit_word, iusadr, sizeof exit_word);
            if (exit_word == 1)
                e->user_exit = no_user_exit;
            else if (exit_word != 0)
                e->user_exit = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(iusadr));
            if (number == 132) {
                if (*irange == 1)
                    e->flags |= entry_continue_record;
                else
                    e->flags = static_cast<std::uint8_t>(e->flags & ~entry_continue_record);
            }
        }
        if (number >= last)
            break;
        ++number;
        e = entry_of(number);
        if (!e) {
            rzv_smsg(905, number);
            break;
        }
    }
}

RZV_CDECL void errsav_(const std::int32_t *ierno, std::uint8_t *save)
{
    ensure_started();
    if (rzv_lca.opt_Re)
        return;
    ErrorEntry *e = rzv_scom(mode_save, *ierno);
    if (!e)
        return;
    save[0] = e->stop_limit;
    save[1] = e->print_limit;
    save[2] = e->count;
    save[3] = reversed_bits(e->flags);
    std::memcpy(save + 4, &e->user_exit, 4);
}

RZV_CDECL void errstr_(const std::int32_t *ierno, const std::uint8_t *save)
{
    ensure_started();
    if (rzv_lca.opt_Re)
        return;
    ErrorEntry *e = rzv_scom(mode_restore, *ierno);
    if (!e)
        return;
    e->stop_limit = save[0];
    e->print_limit = save[1];
    e->count = save[2];
    e->flags = reversed_bits(save[3]);
    std::memcpy(&e->user_exit, save + 4, 4);
}

// Keeps its frame so that the traceback finds its caller.
__attribute__((optimize("no-omit-frame-pointer"), noinline)) RZV_CDECL void errtra_()
{
    ensure_started();
    traceback_passes_over("_errtra_");
    rzv_etbm();
    traceback_passes_over(nullptr);
    rzv_epmp();
}

} // extern "C"

namespace {

// Writes the text on the standard output unit as a formatted WRITE writes
// a record; false when the unit or its record routine fails.
bool write_on_output(const char *text, std::int32_t length)
{
    LibraryCommonArea &l = rzv_lca;
    std::int32_t number = l.output_unit;
    IoControlHead ctl{};
    ctl.flags_a = ioctl::a_first_call;
    ctl.flags_b = ioctl::kind_write;
    ctl.unit = &number;
    if (l.unit_lookup(&ctl, lookup_console_message) != 1)
        return false;
    UnitControlBlock *u = rzv_iuia;
    u->cur_stmt = stmt_write;
    u->direction = dir_write;
    u->cur_form = form_formatted;
    u->transfer_kind = 4;
    u->iostat_target = nullptr;
    u->err_branch = 0;
    if (!rzv_iscf(&ctl))
        return false;
    std::int32_t left = length < 0 ? 0 : length;
    const char *p = text;
    do {
        std::int32_t room = u->piece_space - static_cast<std::int32_t>(u->rec_ptr - u->rec_start_ptr);
        std::int32_t piece = left < room ? left : (room > 0 ? room : 0);
        std::memcpy(u->rec_ptr, p, static_cast<std::size_t>(piece));
        u->rec_ptr += piece;
        p += piece;
        left -= piece;
        u->record_done = left > 0 ? 0 : 1;
        u->rec_phase = left > 0 ? phase_next : phase_end;
        if (!u->put_record || !u->put_record())
            return false;
        if (piece == 0 && left > 0)
            return false;
    } while (left > 0);
    return true;
}

} // namespace

extern "C" {

RZV_CDECL void rzv_serr(const char *text, std::int32_t length)
{
    write_on_output(text, length);
}

__attribute__((optimize("no-omit-frame-pointer"), noinline)) RZV_CDECL void zc_error(const char *text,
                                                                                     std::int32_t length)
{
    ensure_started();
    rzv_serr(text, length);
    traceback_passes_over("_zc_error");
    rzv_etbm();
    traceback_passes_over(nullptr);
    rzv_epmp();
}

RZV_CDECL std::int32_t ierrno_()
{
    ensure_started();
    return platform::c_errno();
}

RZV_CDECL void perror_(const char *text, std::int32_t length)
{
    ensure_started();
    if (length < 0)
        length = 0;
    int number = platform::c_errno();
    const char *system = number != 0 ? platform::c_error_text(number) : nullptr;
    std::size_t extra = system ? std::strlen(system) : 0;
    auto *line = static_cast<char *>(get_storage(static_cast<std::int32_t>(length + extra + 1)));
    if (!line)
        return;
    std::memcpy(line, text, static_cast<std::size_t>(length));
    if (system)
        std::memcpy(line + length, system, extra);
    rzv_eprt(static_cast<std::int32_t>(length + extra), line, eprt_open | eprt_converted, nullptr, 12);
    free_storage(line);
    rzv_epmp();
}

RZV_CDECL std::int32_t zc_iosmsg(const std::int32_t *iostat, char *text, std::int32_t length)
{
    ensure_started();
    store_text(text, length, "", 0);
    std::int32_t number = *iostat;
    if (!in_iostat_table(number))
        return 9999;
    char sentence[300];
    std::size_t n = 0;
    bool own = false;
    for (const IostatText &t : own_texts)
        if (t.number == number) {
            n = std::strlen(t.text);
            std::memcpy(sentence, t.text, n);
            own = true;
        }
    if (!own)
        n = sentence_of(message_text(number), sentence, sizeof sentence);
    if (n == 0)
        return 9999;
    store_text(text, length, sentence, n);
    return n > static_cast<std::size_t>(length) ? 0 : static_cast<std::int32_t>(n);
}

} // extern "C"
