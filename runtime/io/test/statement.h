// Runs a formatted sequential statement as the statement entries do:
// identification with code 11, the statement's code, direction and form,
// the preparation, the record window, the end of the record, completion.
// The control block is built by hand from the shared layout.
#ifndef RZV_TEST_STATEMENT_H
#define RZV_TEST_STATEMENT_H

#include "rzv/common_area.h"
#include "rzv/io_control.h"
#include "unit.h"

#include <cstring>
#include <string>

struct StatementOptions {
    void *iostat = nullptr;  // IOSTAT= target
    bool typed = false;      // the target is a TypedIntegerTarget
    bool err = false;        // ERR= given
    bool end = false;        // END= given
    bool advance_no = false; // ADVANCE='NO'
    bool dollar = false;     // the FORMAT ends with the dollar edit descriptor
    std::int32_t line = 0;
    std::uint8_t flags_b = rzv::ioctl::kind_write; // WRITE; with b_default_unit PRINT
};

// The statement control block, laid out byte by byte as compiled code
// lays it out.
struct ControlBlock {
    alignas(4) std::uint8_t bytes[48] = {};
    std::int32_t unit = 0;

    ControlBlock(std::int32_t unit_number, const StatementOptions &o, std::uint8_t kind)
    {
        using namespace rzv::ioctl;
        unit = unit_number;
        bytes[at_flags_a] = static_cast<std::uint8_t>(a_first_call | (o.typed ? a_typed_targets : 0));
        bytes[at_flags_b] = kind;
        put(at_line, o.line);
        put(at_unit, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(&unit)));
        put(at_iostat, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(o.iostat)));
        put(at_err, o.err ? 1 : 0);
        put(at_end, o.end ? 1 : 0);
    }
    void put(std::uint32_t at, std::int32_t value) { std::memcpy(bytes + at, &value, 4); }
    template <class T> T get(std::uint32_t at) const
    {
        T v;
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    }
};

// The start of a data transfer; the unit is current after it. Returns
// -1 when the statement goes on, else the code it ends with.
inline std::int32_t begin_transfer(ControlBlock &cb, const StatementOptions &o, bool read)
{
    using namespace rzv;
    ensure_started();
    std::int32_t r = rzv_lca.unit_lookup(cb.bytes, lookup_transfer);
    if (r != 1) {
        rzv_iist(cb.bytes, r);
        return o.err ? 2 : 0;
    }
    UnitControlBlock *u = rzv_iuia;
    rzv_lca.io_statement_active = 1;
    // WRITE is a transfer of control-block kind 2.
    u->cur_stmt = read ? (o.advance_no ? stmt_nonadv_read : stmt_read)
                       : (o.advance_no ? stmt_nonadv_write : stmt_write);
    u->direction = read ? dir_read : dir_write;
    u->cur_form = form_formatted;
    u->transfer_kind = form_formatted;
    u->stmt_flag = u->carriage == carriage_fortran ? 1 : 0;
    u->iostat_target = cb.get<void *>(ioctl::at_iostat);
    u->iostat_typed = cb.bytes[ioctl::at_flags_a] & ioctl::a_typed_targets;
    u->err_branch = cb.get<std::int32_t>(ioctl::at_err);
    u->advance_state = o.advance_no ? advance_no : 0;
    u->end_branch = cb.get<std::int32_t>(ioctl::at_end);
    if (!rzv_iscf(cb.bytes))
        return rzv_lca.statement_error_end();
    u->stmt_flag = u->carriage == carriage_fortran ? 1 : 0;
    return -1;
}

inline std::int32_t complete(rzv::UnitControlBlock *u)
{
    if (u->error_no != 0)
        return rzv_lca.statement_error_end();
    rzv_lca.statement_end();
    return 0;
}

// WRITE (UNIT=unit, FMT='(A)') text; the branch code.
inline std::int32_t write_line(std::int32_t unit, const std::string &text, const StatementOptions &o = {})
{
    using namespace rzv;
    ControlBlock cb(unit, o, o.flags_b);
    if (std::int32_t r = begin_transfer(cb, o, false); r >= 0)
        return r;
    UnitControlBlock *u = rzv_iuia;
    std::size_t done = 0;
    while (done < text.size()) {
        std::int32_t room = u->piece_space - static_cast<std::int32_t>(u->rec_ptr - u->rec_start_ptr);
        std::size_t piece = text.size() - done;
        if (static_cast<std::size_t>(room) < piece)
            piece = room > 0 ? static_cast<std::size_t>(room) : 0;
        std::memcpy(u->rec_ptr, text.data() + done, piece);
        u->rec_ptr += piece;
        done += piece;
        if (done < text.size()) {
            u->record_done = 0;
            u->rec_phase = phase_next;
            if (!u->put_record())
                return rzv_lca.statement_error_end();
        }
    }
    u->suppress_newline = o.dollar ? 1 : 0;
    u->rec_phase = phase_end;
    if (!u->put_record())
        return rzv_lca.statement_error_end();
    return complete(u);
}

// READ (UNIT=unit, FMT='(A)') text: the whole record; the branch code.
inline std::int32_t read_line(std::int32_t unit, std::string *text, const StatementOptions &o = {})
{
    using namespace rzv;
    ControlBlock cb(unit, o, 0);
    text->clear();
    if (std::int32_t r = begin_transfer(cb, o, true); r >= 0)
        return r;
    UnitControlBlock *u = rzv_iuia;
    for (;;) {
        std::int32_t left = u->piece_length - static_cast<std::int32_t>(u->rec_ptr - u->rec_start_ptr);
        if (left > 0) {
            text->append(u->rec_ptr, static_cast<std::size_t>(left));
            u->rec_ptr += left;
        }
        if (u->record_done)
            break;
        u->rec_phase = phase_next;
        if (!u->get_record())
            return rzv_lca.statement_error_end();
    }
    u->rec_phase = phase_end;
    if (!u->get_record())
        return rzv_lca.statement_error_end();
    return complete(u);
}

#endif
