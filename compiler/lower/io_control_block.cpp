#include "lower/io_control_block.h"

#include <algorithm>

#include "rzv/io_control.h"

namespace rzq::lower {

namespace ioctl = rzv::ioctl;

namespace {

bool is_open_close_inquire(std::uint8_t s) { return s == 46 || s == 47 || s == 48; }

bool one_of(std::uint8_t v, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

bool is_keyed_statement(std::uint8_t s) { return s == 45 || (s >= 154 && s <= 157) || s == 170 || s == 171; }

bool is_typed_target(std::uint8_t code, bool addr64) {
    return one_of(code, {4, 10, 38, 39, 40, 43, 44, 61, 70}) || (code == io_spec::kFocus && !addr64);
}

// The index type of the addressing mode.
std::uint8_t index_type(bool addr64) { return addr64 ? 4 : 3; }

// An operand converted to a type code: its own name when it has the type.
std::string converted(const IoOperand& v, std::uint8_t type) {
    if (v.type == type) return v.name;
    return (type == 4 ? "int8(" : "int4(") + v.name + ")";
}

struct Builder {
    const IoControlInput& in;
    IoControlBlock out;
    bool failed = false;

    explicit Builder(const IoControlInput& i) : in(i) {}

    bool addr64() const { return in.addr64; }
    std::uint8_t word_width() const { return addr64() ? io_width::kDouble : io_width::kWord; }
    IoList& block() { return out.lists[0]; }

    // Entry k of the block by its 32-bit number.
    IoEntry* entry(int k32) {
        const auto k = static_cast<std::size_t>(addr64() && k32 >= 4 ? k32 + 1 : k32);
        if (k >= block().entries.size()) {
            failed = true;
            return nullptr;
        }
        return &block().entries[k];
    }
    void set(int k32, IoEntry e) {
        if (IoEntry* p = entry(k32)) *p = std::move(e);
    }
    // A side block; its address as an entry.
    IoEntry side(IoList list, std::uint8_t ref_class = io_ref::kRead) {
        out.lists.push_back(std::move(list));
        return io_address(io_list_operand(out.lists.size() - 1), ref_class);
    }
    // The head of a typed block: bytes 0-2 zero, byte 3 the type code.
    void typed_head(IoList& l, std::uint8_t type) {
        l.entries = {io_byte(0), io_byte(0), io_byte(0), io_byte(type)};
        if (addr64()) l.entries.push_back(io_immediate(io_width::kWord, 0));
    }
    IoEntry typed_target(const IoOperand& v) {
        IoList l;
        l.mode = 1;
        typed_head(l, v.type);
        l.entries.push_back(io_address(v.name, io_ref::kUpdated));
        return side(std::move(l));
    }
    IoEntry typed_value(const IoOperand& v, bool always_int4) {
        const std::uint8_t t = (v.type == 4 && !always_int4) ? 4 : 3;
        IoList l;
        l.mode = 1;
        typed_head(l, t);
        l.entries.push_back(io_address(converted(v, t), io_ref::kRead));
        return side(std::move(l));
    }
};

// The CHARACTER length list size of OPEN, CLOSE and INQUIRE; 0 for none.
std::uint32_t length_list_size(const IoControlInput& in, std::uint8_t last) {
    if (in.statement == 47) return ioctl::lengths_close;
    if (in.statement == 48 && last == io_spec::kNum) return 0;
    std::uint8_t decider = 0;
    for (const IoSpecifier& s : in.specifiers)
        if (one_of(s.code, {59, 62, 69, 71})) decider = s.code;
    if (in.statement == 46) {
        switch (decider) {
        case io_spec::kTitle:
            return in.addr64 ? ioctl::lengths_open : ioctl::lengths_open_title;
        case io_spec::kCarriage:
            return ioctl::lengths_open_carriage;
        case io_spec::kConvert:
            return ioctl::lengths_open_convert;
        default:
            return ioctl::lengths_open;
        }
    }
    switch (decider) {
    case io_spec::kTitle:
        return in.addr64 ? ioctl::lengths_inquire + 1 : ioctl::lengths_inquire_title;
    case io_spec::kBinary:
        return ioctl::lengths_inquire_binary;
    case io_spec::kCarriage:
        return ioctl::lengths_inquire_carriage;
    case io_spec::kConvert:
        return ioctl::lengths_inquire_convert;
    default:
        return in.addr64 ? ioctl::lengths_inquire + 1 : ioctl::lengths_inquire;
    }
}

std::uint8_t flags_b_of(const IoControlInput& in, std::uint8_t last, std::uint8_t format_kind, bool default_unit) {
    const std::uint8_t s = in.statement;
    switch (s) {
    case 43:
        return ioctl::form_find;
    case 47:
        return ioctl::form_close;
    case 49:
        return ioctl::form_backspace;
    case 50:
        return ioctl::form_endfile;
    case 51:
        return ioctl::form_rewind;
    case 46:
        if ((last == io_spec::kTitle || last == io_spec::kFocus) && !in.addr64)
            return default_unit ? ioctl::form_std_open_title : ioctl::form_open_title;
        if (last == io_spec::kBlocksize)
            return default_unit ? ioctl::form_std_open_blocksize : ioctl::form_open_blocksize;
        if (last == io_spec::kCarriage)
            return default_unit ? ioctl::form_std_open_carriage : ioctl::form_open_carriage;
        if (last == io_spec::kConvert) return ioctl::form_open_convert;
        return default_unit ? ioctl::form_std_open : ioctl::form_open;
    case 48: {
        const bool unit = !in.specifiers.empty() && in.specifiers.front().code == io_spec::kUnit;
        if (last == io_spec::kNum) return ioctl::form_inq_iolength;
        if ((last == io_spec::kTitle || last == io_spec::kFocus) && !in.addr64) return ioctl::form_inq_title;
        if (last == io_spec::kBlocksize || last == io_spec::kBinary)
            return unit ? ioctl::form_inq_unit_binary : ioctl::form_inq_file_binary;
        if (last == io_spec::kCarriage || last == io_spec::kFlen)
            return unit ? ioctl::form_inq_unit_carriage : ioctl::form_inq_file_carriage;
        if (last == io_spec::kConvert) return unit ? ioctl::form_inq_unit_convert : ioctl::form_inq_file_convert;
        return unit ? ioctl::form_inq_unit : ioctl::form_inq_file;
    }
    default:
        break;
    }
    std::uint8_t b = format_kind;
    if (default_unit) b |= ioctl::b_default_unit;
    for (const IoSpecifier& sp : in.specifiers)
        if (sp.code >= io_spec::kKey && sp.code <= io_spec::kKeyAccess) b |= ioctl::b_keyed;
    if (last >= io_spec::kNum && last <= io_spec::kEor) b |= ioctl::b_extended;
    if (s == 170 || s == 171)
        b |= ioctl::kind_keyed;
    else if (one_of(s, {52, 151, 153, 155, 157, 159, 161, 163, 165, 167, 169, 179, 180}) || (s >= 172 && s <= 177))
        b |= ioctl::kind_write;
    return b;
}

}  // namespace

int io_statement_direction(std::uint8_t s) {
    if (one_of(s, {40, 53, 150, 152, 154, 156, 158, 160, 162, 164, 166, 168, 178, 181})) return 1;
    if (one_of(s, {41, 42, 52, 151, 153, 155, 157, 159, 161, 163, 165, 167, 179, 180, 182}) || (s >= 169 && s <= 174))
        return 2;
    return 0;
}

std::int32_t io_star_unit(std::uint8_t s) {
    if (one_of(s, {150, 152, 154, 156, 158, 160, 162, 164, 166, 168, 178, 181})) return 1;
    if (s >= 175 && s <= 177) return 3;
    if (s == 170 || s == 171 || s == 183 || s < 150) return 0;
    return 2;
}

std::uint8_t io_last_specifier(const IoControlInput& in) {
    const auto& sp = in.specifiers;
    if (sp.empty()) return 0;
    std::size_t n = sp.size();
    std::uint8_t last = sp[n - 1].code;
    const std::uint8_t before = n >= 2 ? sp[n - 2].code : 0;
    if (in.statement == 46 || in.statement == 48) {
        if (last == io_spec::kPassword && before > 34) last = before;
        else if (last == io_spec::kId && before > 6) last = before;
    } else if (is_keyed_statement(in.statement) && last == io_spec::kKey && before == io_spec::kNum) {
        last = before;
    }
    return last;
}

std::uint32_t io_entry_count(std::uint8_t s, std::uint8_t last, bool addr64) {
    const std::uint32_t extra = addr64 ? 1 : 0;
    if (one_of(s, {43, 47, 49, 50, 51})) return ioctl::entries_position + extra;
    // The keyed statements get room for their last entry in both modes.
    if (is_keyed_statement(s)) return ioctl::entries_keyed + extra;
    if (s == 46) {
        if ((last == io_spec::kTitle || last == io_spec::kFocus) && !addr64) return ioctl::entries_open_title;
        if (last == io_spec::kBlocksize) return ioctl::entries_open_blocksize + extra;
        if (last == io_spec::kCarriage) return ioctl::entries_open_carriage + extra;
        if (last == io_spec::kConvert) return ioctl::entries_open_convert + extra;
        return ioctl::entries_open + extra;
    }
    if (s == 48) {
        if (last == io_spec::kNum) return ioctl::entries_iolength + extra;
        if ((last == io_spec::kTitle || last == io_spec::kFocus) && !addr64) return ioctl::entries_inquire_title;
        if (last == io_spec::kBlocksize || last == io_spec::kBinary) return ioctl::entries_inquire_binary + extra;
        if (last == io_spec::kCarriage || last == io_spec::kFlen) return ioctl::entries_inquire_carriage + extra;
        if (last == io_spec::kConvert) return ioctl::entries_inquire_convert + extra;
        return ioctl::entries_inquire + extra;
    }
    if (last == io_spec::kFmt || last == io_spec::kNml) return ioctl::entries_formatted + extra;
    if (last >= io_spec::kNum && last <= io_spec::kEor) return ioctl::entries_extended + extra;
    return ioctl::entries_unformatted + extra;
}

int io_specifier_entry(std::uint8_t s, std::uint8_t code) {
    const bool open = s == 46;
    switch (code) {
    case 3: return 5;
    case 4: return 6;
    case 5: return 7;
    case 6: return 8;
    case 7: return 9;
    case 8: case 9: return 10;
    case 10: return 11;
    case 11: case 12: return 12;
    case 13: return 14;
    case 14: case 15: case 16: case 22: case 23: case 24: case 55: case 57: return 9;
    case 17: return 13;
    case 18: return 14;
    case 19: return 15;
    case 20: case 21: return 16;
    case 25: return 10;
    case 26: return 11;
    case 27: return 12;
    case 53: return 40;
    case 54: return 41;
    case 56: return 21;
    case 58: return 43;
    case 59: return open ? 23 : 44;
    case 60: return open ? 24 : 45;
    case 61: return open ? 25 : 46;
    case 62: return open ? 26 : 48;
    case 69: return 47;
    case 70: return 49;
    case 71: return open ? 27 : 50;
    default:
        break;
    }
    if (code == 35) return 22;
    if (code >= 28 && code <= 52) return code - 14;  // ACCESS 14 .. LASTKEY 38
    return -1;
}

int io_specifier_length_position(std::uint8_t s, std::uint8_t code) {
    const bool open = s == 46;
    switch (code) {
    case 23: case 24: return 0;
    case 26: return 1;
    case 27: return 2;
    case 28: return 3;
    case 29: return 4;
    case 30: return 5;
    case 31: return 6;
    case 32: return 7;
    case 33: return 8;
    case 56: return 9;
    case 36: return 10;
    case 37: return 11;
    case 41: return 12;
    case 42: return 13;
    case 45: return 14;
    case 46: return 15;
    case 47: return 16;
    case 48: return 17;
    case 52: return 18;
    case 54: return 19;
    case 58: return 20;
    case 59: return open ? 10 : 21;
    case 62: return open ? 11 : 23;
    case 69: return 22;
    case 71: return open ? 12 : 24;
    default:
        return -1;
    }
}

IoControlBlock build_io_control_list(const IoControlInput& in) {
    Builder b(in);
    const std::uint8_t s = in.statement;
    const std::uint8_t last = io_last_specifier(in);
    b.out.entries = io_entry_count(s, last, in.addr64);
    const std::uint8_t idx = index_type(in.addr64);

    // Zero-filled entries at their widths.
    IoList block;
    block.mode = 2;
    for (std::uint32_t k = 0; k < b.out.entries; ++k) {
        if (k < 4) block.entries.push_back(io_byte(0));
        else if (in.addr64 && k == 4) block.entries.push_back(io_immediate(io_width::kWord, 0));
        else block.entries.push_back(io_immediate(b.word_width(), 0));
    }
    b.out.lists.push_back(std::move(block));

    b.out.flags_a = ioctl::a_typed_targets | ioctl::a_first_call;
    if (!in.has_items) b.out.flags_a |= ioctl::a_no_items;
    // With items, the last item carries the statement's end.
    if (in.complete && !in.has_items) b.out.flags_a |= ioctl::a_ends;

    // The CHARACTER length list.
    std::size_t lengths = 0;
    const std::uint32_t length_count = is_open_close_inquire(s) ? length_list_size(in, last) : 0;
    if (length_count) {
        IoList l;
        l.mode = 1;
        for (std::uint32_t i = 0; i < length_count; ++i) l.entries.push_back(io_immediate(b.word_width(), 0));
        b.set(8, b.side(std::move(l), io_ref::kUpdated));
        lengths = b.out.lists.size() - 1;
    }
    b.set(4, io_immediate(b.word_width(), in.line));

    // The unit.
    bool default_unit = false;
    const bool names_unit = !in.specifiers.empty() && in.specifiers.front().code == io_spec::kUnit;
    if (in.internal_unit) {
        IoList l;
        l.mode = 1;
        l.entries = {io_byte(in.internal.array ? ioctl::ifd_array : 0), io_byte(in.internal.file.type),
                     io_half(static_cast<std::uint16_t>(in.internal.attributes |
                                                        (in.internal.count.name.empty() ? 0 : ioctl::item_counted)))};
        if (in.addr64) l.entries.push_back(io_immediate(io_width::kWord, 0));
        l.entries.push_back(io_value(in.internal.file.length, idx));
        l.entries.push_back(io_address(in.internal.file.name, io_statement_direction(s) == 2 ? io_ref::kUpdated
                                                                                              : io_ref::kRead));
        if (!in.internal.count.name.empty()) l.entries.push_back(io_value(converted(in.internal.count, idx), idx));
        b.set(5, b.side(std::move(l)));
    } else if (!names_unit && (one_of(s, {150, 158, 162, 166}) || (s >= 172 && s <= 177))) {
        default_unit = true;
        const char* unit = one_of(s, {150, 158, 162, 166}) ? "default_input_unit"
                           : s <= 174                  ? "default_output_unit"
                                                       : "unit:3";
        b.set(5, io_address(unit, io_ref::kRead));
    }

    std::uint8_t format_kind = ioctl::format_code;
    std::size_t advance_block = 0;
    for (const IoSpecifier& sp : in.specifiers) {
        const std::uint8_t c = sp.code;
        if (c == io_spec::kNum || c == io_spec::kSize || c == io_spec::kEor) b.out.num_size_eor = true;
        const int k = io_specifier_entry(s, c);
        if (k < 0) {
            b.failed = true;
            continue;
        }
        if (c == io_spec::kUnit) {
            if (sp.star) {
                default_unit = true;
                b.set(k, io_address("unit:" + std::to_string(io_star_unit(s)), io_ref::kRead));
            } else {
                b.set(k, io_address(converted(sp.value, idx), io_ref::kRead));
            }
        } else if (c == io_spec::kErr || c == io_spec::kEnd || c == io_spec::kEor) {
            b.set(k, io_address("zero", io_ref::kRead));
        } else if (c == io_spec::kRec) {
            b.set(k, io_address(converted(sp.value, idx), io_ref::kRead));
        } else if (c == io_spec::kFmt) {
            const IoFormat& f = in.format;
            switch (f.form) {
            case 0:
                format_kind = ioctl::format_code;
                b.set(k, io_address(f.operand.name, io_ref::kRead));
                break;
            case 1:
                format_kind = ioctl::format_list;
                break;
            case 2:
            case 3: {
                format_kind = ioctl::format_text;
                IoList l;
                l.mode = 1;
                l.entries = {io_byte(f.private_copy ? ioctl::fd_private_copy : 0), io_byte(0), io_half(0)};
                if (in.addr64) l.entries.push_back(io_immediate(io_width::kWord, 0));
                l.entries.push_back(io_address(f.operand.name, io_ref::kRead));
                if (f.length_unknown) l.entries.push_back(io_immediate(b.word_width(), ioctl::fd_unknown_length));
                else l.entries.push_back(io_value(f.operand.length, idx));
                b.set(k, b.side(std::move(l)));
                break;
            }
            case 5:
                format_kind = ioctl::format_namelist;
                b.set(k, io_address(f.operand.name, io_ref::kRead));
                break;
            case 6:
                format_kind = ioctl::format_code;
                b.set(k, io_value(converted(f.operand, idx), idx));
                break;
            default:
                b.failed = true;
                break;
            }
        } else if (c == io_spec::kNml) {
            format_kind = ioctl::format_namelist;
            b.set(k, io_address(sp.value.name, io_ref::kRead));
        } else if (c == io_spec::kAdvance || c == io_spec::kSize) {
            if (!advance_block) {
                IoList l;
                l.mode = 1;
                for (int i = 0; i < 3; ++i) l.entries.push_back(io_immediate(b.word_width(), 0));
                b.set(k, b.side(std::move(l)));
                advance_block = b.out.lists.size() - 1;
            }
            if (c == io_spec::kAdvance) {
                b.out.lists[advance_block].entries[0] = io_address(sp.value.name, io_ref::kRead);
                b.out.lists[advance_block].entries[1] = io_value(sp.value.length, idx);
            } else {
                // The target block is a further list: no reference into the lists across it.
                IoEntry target = b.typed_target(sp.value);
                b.out.lists[advance_block].entries[2] = std::move(target);
            }
        } else if (c == io_spec::kRecl || c == io_spec::kTotalrec) {
            b.set(k, b.typed_value(sp.value, c == io_spec::kTotalrec && !in.addr64));
        } else if (is_typed_target(c, in.addr64)) {
            b.set(k, b.typed_target(sp.value));
        } else {
            const bool keep_read = s == 46 && !in.addr64 && (c == io_spec::kTitle || c == io_spec::kFocus);
            b.set(k, io_address(sp.value.name, keep_read ? io_ref::kRead : io_ref::kUpdated));
            const int pos = io_specifier_length_position(s, c);
            if (!sp.value.length.empty() && pos >= 0 && lengths) {
                IoList& l = b.out.lists[lengths];
                if (static_cast<std::size_t>(pos) >= l.entries.size()) b.failed = true;
                else l.entries[static_cast<std::size_t>(pos)] = io_value(sp.value.length, idx,
                                                                         keep_read ? io_ref::kRead : io_ref::kUpdated);
            }
        }
    }

    b.out.flags_b = flags_b_of(in, last, format_kind, default_unit);
    b.set(0, io_byte(b.out.flags_a));
    b.set(1, io_byte(b.out.flags_b));
    b.out.refused = b.failed;
    return b.out;
}

}  // namespace rzq::lower
