// OPEN, CLOSE and INQUIRE control blocks built by hand from the shared
// layout: the specifier words, the CHARACTER length list, typed targets.
#ifndef RZV_TEST_OPEN_STATEMENT_H
#define RZV_TEST_OPEN_STATEMENT_H

#include "rzv/io_control.h"

#include <cstdint>
#include <cstring>
#include <string>

struct SpecifierBlock {
    alignas(4) std::uint8_t bytes[192] = {};
    std::int32_t lengths[25] = {};
    std::int32_t unit = 0;
    std::string texts[25];

    // flags_b: the form code; unit: null for none.
    SpecifierBlock(std::uint8_t form, const std::int32_t *unit_number)
    {
        bytes[rzv::ioctl::at_flags_a] = rzv::ioctl::a_first_call;
        bytes[rzv::ioctl::at_flags_b] = form;
        if (unit_number) {
            unit = *unit_number;
            address(rzv::ioctl::at_unit, &unit);
        }
        address(rzv::ioctl::at_lengths, lengths);
    }
    void address(std::uint32_t at, const void *p)
    {
        auto v = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p));
        std::memcpy(bytes + at, &v, 4);
    }
    SpecifierBlock &text(std::uint32_t at, std::uint32_t length_at, const std::string &value)
    {
        texts[length_at] = value;
        address(at, texts[length_at].data());
        lengths[length_at] = static_cast<std::int32_t>(value.size());
        return *this;
    }
    // A CHARACTER variable for an answer.
    SpecifierBlock &variable(std::uint32_t at, std::uint32_t length_at, char *buffer, std::int32_t length)
    {
        address(at, buffer);
        lengths[length_at] = length;
        return *this;
    }
    // A plain INTEGER(4) specifier or target (no typed targets).
    SpecifierBlock &integer(std::uint32_t at, const std::int32_t *p)
    {
        address(at, p);
        return *this;
    }
    SpecifierBlock &iostat(std::int32_t *p) { return integer(rzv::ioctl::at_iostat, p); }
    SpecifierBlock &err()
    {
        std::int32_t one = 1;
        std::memcpy(bytes + rzv::ioctl::at_err, &one, 4);
        return *this;
    }
};

// OPEN (form 0) or CLOSE (form 2) of a unit.
struct OpenBlock : SpecifierBlock {
    explicit OpenBlock(std::int32_t unit_number, std::uint8_t form = rzv::ioctl::form_open)
        : SpecifierBlock(form, &unit_number)
    {
    }
    OpenBlock &file(const std::string &v) { return at(rzv::ioctl::at_open_file, rzv::ioctl::len_open_file, v); }
    OpenBlock &status(const std::string &v)
    {
        return at(rzv::ioctl::at_open_status, rzv::ioctl::len_open_status, v);
    }
    OpenBlock &action(const std::string &v)
    {
        return at(rzv::ioctl::at_open_action, rzv::ioctl::len_open_action, v);
    }
    OpenBlock &access(const std::string &v)
    {
        return at(rzv::ioctl::at_open_access, rzv::ioctl::len_open_access, v);
    }
    OpenBlock &form(const std::string &v) { return at(rzv::ioctl::at_open_form, rzv::ioctl::len_open_form, v); }
    OpenBlock &blank(const std::string &v) { return at(rzv::ioctl::at_open_blank, rzv::ioctl::len_open_blank, v); }
    OpenBlock &at(std::uint32_t word, std::uint32_t length_at, const std::string &v)
    {
        text(word, length_at, v);
        return *this;
    }
    OpenBlock &recl(const std::int32_t *p)
    {
        integer(rzv::ioctl::at_open_recl, p);
        return *this;
    }
    OpenBlock &with_iostat(std::int32_t *p)
    {
        iostat(p);
        return *this;
    }
};

inline OpenBlock close_block(std::int32_t unit_number)
{
    return OpenBlock(unit_number, 2);
}

#endif
