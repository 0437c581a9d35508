// Formatted READ and WRITE statements built by hand as compiled code
// builds them: the statement control block, its inline items and the
// FORMAT (byte code or FormatDescriptor), laid out from the run time's
// shared headers. The programs run without the start-up rzv_xrt0 and end
// through rzv_xend.
#ifndef RT_FORMAT_H
#define RT_FORMAT_H

#include "rzv/format_code.h"
#include "rzv/io_control.h"

#include <cstdint>

extern "C" {
int printf(const char *format, ...);
int setenv(const char *name, const char *value, int overwrite);
int fflush(void *stream);
void *fopen(const char *name, const char *mode);
unsigned fread(void *data, unsigned size, unsigned count, void *stream);
int fclose(void *stream);
std::int32_t rzv_isfm(void *control);
std::int32_t rzv_iinf(void *control);
std::int32_t rzv_iocf(void *control);
std::int32_t rzv_xcop(const std::int32_t *word, const std::int32_t *size);
void rzv_xend();
// The Win32 compiler's main calls this for static constructors.
void __main() {}
}

namespace rt {

using namespace rzv;

template <class T> void put(std::uint8_t *at, T value)
{
    __builtin_memcpy(at, &value, sizeof value);
}

// The transfer kinds of flags B.
inline constexpr std::uint8_t read_kind = ioctl::kind_read, write_kind = ioctl::kind_write;

// A FormatDescriptor of a FORMAT text.
struct FormatText {
    alignas(4) std::uint8_t bytes[12] = {};
    explicit FormatText(const char *text)
    {
        std::int32_t n = 0;
        while (text[n])
            ++n;
        put(bytes + 4, text);
        put(bytes + 8, n);
    }
};

// A statement control block with its inline items.
struct Statement {
    alignas(4) std::uint8_t bytes[512] = {};
    std::uint32_t next = ioctl::at_items;
    std::uint8_t *last = nullptr;

    Statement(std::uint8_t flags_b, const void *unit, const void *format, std::int32_t *iostat = nullptr)
    {
        bytes[ioctl::at_flags_a] = ioctl::a_first_call | ioctl::a_no_items | ioctl::a_ends;
        bytes[ioctl::at_flags_b] = flags_b;
        put(bytes + ioctl::at_line, std::int32_t{10});
        put(bytes + ioctl::at_unit, unit);
        put(bytes + ioctl::at_iostat, iostat);
        put(bytes + ioctl::at_format, format);
    }
    // ADVANCE= (and SIZE=): the extended words; call before the items.
    Statement &advance(const char *value, std::int32_t *size = nullptr)
    {
        bytes[ioctl::at_flags_b] |= ioctl::b_extended;
        std::uint8_t *d = bytes + 400;
        std::int32_t n = 0;
        while (value[n])
            ++n;
        put(d + ioctl::advance_text, value);
        put(d + ioctl::advance_length, n);
        put(d + ioctl::advance_size, size);
        put(bytes + ioctl::at_advance, static_cast<const std::uint8_t *>(d));
        next = ioctl::at_items_extended;
        return *this;
    }
    // Appends a scalar item of count elements (1: no count word).
    Statement &item(std::uint8_t type, std::int32_t length, const void *address, std::int32_t count = 1)
    {
        bytes[ioctl::at_flags_a] &= static_cast<std::uint8_t>(~ioctl::a_no_items);
        if (last)
            last[0] = 0;
        std::uint8_t *p = bytes + next;
        p[0] = 0x40 | 0x20;
        p[1] = type;
        p[2] = count == 1 ? 0 : 0x04;
        put(p + 4, length);
        put(p + 8, address);
        if (count != 1)
            put(p + 12, count);
        next += count == 1 ? 12 : 16;
        last = p;
        return *this;
    }
};

// Writes the characters of a buffer between brackets.
inline void show(const char *label, const char *text, std::int32_t n)
{
    printf("%s[%.*s]\n", label, static_cast<int>(n), text);
    fflush(nullptr);
}

inline void flush()
{
    fflush(nullptr);
}

// Value type codes of the items.
inline constexpr std::uint8_t int4 = 3, real4 = 9, real8 = 10, character = 17;
// Flags B: the FORMAT is a FormatDescriptor.
inline constexpr std::uint8_t text_format = 0x40;

} // namespace rt

#endif
