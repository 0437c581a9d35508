// Formatted statements built by hand as compiled code builds them, run in
// a child process: WRITE or READ on a unit or an internal file with a
// FORMAT given as byte code or as text, and scalar items.
#ifndef RZV_TEST_FORMAT_STATEMENT_H
#define RZV_TEST_FORMAT_STATEMENT_H

#include "child.h"
#include "open_close.h"
#include "rzv/io_control.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

struct Item {
    std::uint8_t type;
    std::int32_t length;
    const void *address;
    std::int32_t count = 1;
};

struct FormatRun {
    std::string out;       // standard output and standard error
    std::int32_t iostat;   // the IOSTAT= value, -99 without IOSTAT=
    std::string record;    // an internal file's text after the statement
};

struct FormatStatement {
    FormatStatement(const void *f, bool t, std::vector<Item> i) : format(f), text(t), items(std::move(i)) {}
    const void *format;
    bool text;
    std::vector<Item> items;
    bool read = false;
    bool with_iostat = false;
    std::int32_t unit = 6;
    char *internal = nullptr;  // an internal file of internal_length characters
    std::int32_t internal_length = 0;
    std::int32_t records = 0;  // records of the internal file (0: one)
    // Storage whose bytes the run returns after the internal file's.
    std::vector<std::pair<const void *, std::int32_t>> dump;
    const char *folder = nullptr;    // the child's working folder
    const char *file_back = nullptr; // a file returned after CLOSE of the unit
    bool list_directed = false;      // an internal file's list-directed transfer
    bool namelist = false;           // an internal file's namelist transfer
};

inline FormatRun run_statement(const FormatStatement &s)
{
    using namespace rzv;
    static const FormatStatement *current;
    current = &s;
    char result[] = "/tmp/rzv_fmt_result_XXXXXX";
    int fd = mkstemp(result);
    static const char *result_name;
    result_name = result;
    ChildResult r = run_child([] {
        const FormatStatement &c = *current;
        if (c.folder && chdir(c.folder) != 0)
            _exit(3);
        ensure_started();
        static std::int32_t unit;
        static std::int32_t iostat;
        alignas(4) static std::uint8_t block[512];
        alignas(4) static std::uint8_t descriptor[12];
        alignas(4) static std::uint8_t file[16];
        unit = c.unit;
        iostat = -99;
        std::memset(block, 0, sizeof block);
        const void *format = c.format;
        block[ioctl::at_flags_a] = ioctl::a_first_call;
        block[ioctl::at_flags_b] = c.read ? ioctl::kind_read : ioctl::kind_write;
        if (c.list_directed || c.namelist)
            block[ioctl::at_flags_b] |= c.namelist ? 0xc0 : 0x80;
        if (c.text) {
            const char *t = static_cast<const char *>(c.format);
            std::int32_t n = static_cast<std::int32_t>(std::strlen(t));
            std::memcpy(descriptor + 4, &t, 4);
            std::memcpy(descriptor + 8, &n, 4);
            format = descriptor;
            block[ioctl::at_flags_b] |= 0x40;
        }
        const void *where = &unit;
        if (c.internal) {
            std::memset(file, 0, sizeof file);
            file[1] = type_character;
            std::memcpy(file + 4, &c.internal_length, 4);
            std::memcpy(file + 8, &c.internal, 4);
            if (c.records) {
                file[2] = 0x04;
                std::memcpy(file + 12, &c.records, 4);
            }
            where = file;
        }
        std::memcpy(block + ioctl::at_unit, &where, 4);
        if (c.with_iostat) {
            std::int32_t *p = &iostat;
            std::memcpy(block + ioctl::at_iostat, &p, 4);
        }
        std::memcpy(block + ioctl::at_format, &format, 4);
        std::uint8_t *p = block + ioctl::at_items;
        std::uint8_t *last = nullptr;
        for (const Item &i : c.items) {
            p[1] = i.type;
            std::memcpy(p + 4, &i.length, 4);
            std::memcpy(p + 8, &i.address, 4);
            last = p;
            if (i.count != 1) {
                p[2] = item_counted;
                std::memcpy(p + 12, &i.count, 4);
                p += 16;
            } else {
                p += 12;
            }
        }
        if (last)
            last[0] = item_batch_end | item_list_end;
        else
            block[ioctl::at_flags_a] |= ioctl::a_no_items | ioctl::a_ends;
        if (c.internal)
            rzv_iinf(block);
        else
            rzv_isfm(block);
        std::string back;
        if (c.file_back) {
            alignas(4) static std::uint8_t close[100];
            static std::int32_t lengths[32];
            std::memset(close, 0, sizeof close);
            close[ioctl::at_flags_a] = ioctl::a_first_call;
            close[ioctl::at_flags_b] = 2;
            const std::int32_t *u = &unit;
            const std::int32_t *l = lengths;
            std::memcpy(close + ioctl::at_unit, &u, 4);
            std::memcpy(close + ioctl::at_lengths, &l, 4);
            rzv_iocf(close);
            back = read_file(c.file_back);
        }
        std::fflush(nullptr);
        if (FILE *f = std::fopen(result_name, "wb")) {
            std::fwrite(&iostat, 4, 1, f);
            if (c.internal)
                std::fwrite(c.internal, 1, static_cast<std::size_t>(c.internal_length * (c.records ? c.records : 1)), f);
            for (const auto &d : c.dump)
                std::fwrite(d.first, 1, static_cast<std::size_t>(d.second), f);
            std::fwrite(back.data(), 1, back.size(), f);
            std::fclose(f);
        }
        _exit(0);
    });
    FormatRun run{r.out + r.err, -99, ""};
    std::string data = read_file(result);
    if (data.size() >= 4) {
        std::memcpy(&run.iostat, data.data(), 4);
        run.record = data.substr(4);
    }
    if (fd >= 0)
        close(fd);
    unlink(result);
    return run;
}

// WRITE (6, format) items.
inline FormatRun run_format(const void *format, bool text, const std::vector<Item> &items)
{
    return run_statement({format, text, items});
}

#endif
