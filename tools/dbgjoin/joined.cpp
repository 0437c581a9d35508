#include "tools/dbgjoin/joined.h"

#include <cstring>

#include "platform/platform.h"

namespace rzq::dbgjoin {

namespace {

// A part of a side file; false when it lies outside the file.
bool take_part(const std::vector<std::uint8_t> &file, const std::uint8_t *header,
               std::vector<std::uint8_t> &part)
{
    std::uint64_t offset = get_u32(header);
    std::uint64_t size = get_u32(header + 4);
    if (offset + size > file.size())
        return false;
    part.assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
                file.begin() + static_cast<std::ptrdiff_t>(offset + size));
    return true;
}

void load_one(const Context &cx, const std::string &object, const std::string &side_file, SideFiles &sides)
{
    int error = 0;
    auto object_bytes = read_whole_file(object, &error);
    if (!object_bytes)
        cx.fail(object + " file open error.(" + std::to_string(error) + ")");
    auto side = read_whole_file(side_file, &error);
    if (!side) {
        cx.warning(side_file + " file open error.(" + std::to_string(error) + ") Can not debug " + object +
                   " file.");
        return;
    }
    std::uint8_t header[side_header_size] = {};
    if (!side->empty())  // an empty file's buffer may be null
        std::memcpy(header, side->data(), std::min(side->size(), side_header_size));
    std::memcpy(sides.version_tag.data(), header + side_version_tag, 4);
    if (object_bytes->size() < 8)
        cx.fail(object + " read error.");
    if (get_u32(object_bytes->data() + 4) != get_u32(header + side_time_stamp)) {
        if (!side->empty())
            cx.warning(side_file + " file newest " + object + " file. Can not debug " + object + " file.");
        return;
    }
    SideFileEntry entry;
    if (!take_part(*side, header + side_first_part, entry.first_part) ||
        !take_part(*side, header + side_second_part, entry.second_part))
        cx.fail(side_file + " read error.");
    const char *name = reinterpret_cast<const char *>(header + side_identification);
    entry.identification.assign(name, strnlen(name, identification_length));
    sides.entries.push_back(std::move(entry));
}

// Thrown by the walk with the text of its Dwarf error.
struct DwarfError {
    const char *text;
};

constexpr const char *form_zero = "Dwarf error.(tag_name(0))";
constexpr const char *form_unknown = "Dwarf error.(tag_name(*))";
constexpr const char *format_unknown = "Dwarf error.(fmt_name(0))";
constexpr const char *outside_entry = "Dwarf error.(length)";

// A cursor over [pos, end) of a part.
struct Walk {
    std::vector<std::uint8_t> &bytes;
    std::uint32_t shift;

    void need(std::size_t pos, std::size_t count, std::size_t end) const
    {
        if (pos > end || end - pos < count)
            throw DwarfError{outside_entry};
    }
    std::uint16_t u16(std::size_t pos, std::size_t end) const
    {
        need(pos, 2, end);
        return get_u16(&bytes[pos]);
    }
    void relocate(std::size_t pos, std::size_t end) const
    {
        need(pos, 4, end);
        put_u32(&bytes[pos], get_u32(&bytes[pos]) + shift);
    }
    // A block with a u16 length at pos whose last 4 bytes are a
    // reference; the position after it.
    std::size_t reference_block(std::size_t pos, std::size_t end) const
    {
        std::size_t length = u16(pos, end);
        need(pos + 2, length, end);
        if (length < 4)
            throw DwarfError{outside_entry};
        relocate(pos + 2 + length - 4, end);
        return pos + 2 + length;
    }
    // A bound or a low/high value: a 4-byte constant or a u16-length
    // block.
    std::size_t bound(std::size_t pos, bool block, std::size_t end) const
    {
        if (!block) {
            need(pos, 4, end);
            return pos + 4;
        }
        std::size_t length = u16(pos, end);
        need(pos + 2, length, end);
        return pos + 2 + length;
    }

    void subscripts(std::uint16_t name, std::size_t pos, std::size_t end) const
    {
        for (;;) {
            need(pos, 1, end);
            unsigned code = bytes[pos++];
            if (code == 8) {
                std::uint16_t type = u16(pos, end);
                pos += 2;
                if (type == 0x0072)
                    relocate(pos, end);
                else if (type == 0x0083)
                    reference_block(pos, end);
                else if (type == 0x0055)
                    need(pos, 2, end);
                else if (type == 0x0063)
                    bound(pos, true, end);
                else
                    throw DwarfError{format_unknown};
                return;
            }
            if (name == 0x00A3 && code <= 7) {
                // Index type: a fundamental type or a user-defined type's
                // reference (left as it is), then the two bounds.
                std::size_t type_size = (code & 4) ? 4 : 2;
                need(pos, type_size, end);
                pos += type_size;
                pos = bound(pos, code & 2, end);
                pos = bound(pos, code & 1, end);
            } else if (name == 0x3003 && code >= 16 && code <= 23) {
                unsigned c = code - 16;
                need(pos, 2, end);
                pos += 2;
                pos = bound(pos, c & 4, end);
                pos = bound(pos, c & 2, end);
                pos = bound(pos, c & 1, end);
            } else {
                throw DwarfError{format_unknown};
            }
        }
    }

    void attributes(std::size_t pos, std::size_t end) const
    {
        while (pos < end) {
            std::uint16_t name = u16(pos, end);
            pos += 2;
            switch (name & 0xF) {
            case 1:
            case 6:
                need(pos, 4, end);
                pos += 4;
                break;
            case 2:
                relocate(pos, end);
                pos += 4;
                break;
            case 3: {
                std::size_t length = u16(pos, end);
                need(pos + 2, length, end);
                if (name == 0x0083)
                    reference_block(pos, end);
                else if (name == 0x00A3 || name == 0x3003)
                    subscripts(name, pos + 2, pos + 2 + length);
                pos += 2 + length;
                break;
            }
            case 4: {
                need(pos, 4, end);
                std::size_t length = get_u32(&bytes[pos]);
                need(pos + 4, length, end);
                pos += 4 + length;
                break;
            }
            case 5:
                need(pos, 2, end);
                pos += 2;
                break;
            case 7:
                need(pos, 8, end);
                pos += 8;
                break;
            case 8: {
                auto first = bytes.begin() + static_cast<std::ptrdiff_t>(pos);
                auto last = bytes.begin() + static_cast<std::ptrdiff_t>(end);
                auto zero = std::find(first, last, std::uint8_t{0});
                if (zero == last)
                    throw DwarfError{outside_entry};
                pos = static_cast<std::size_t>(zero - bytes.begin()) + 1;
                break;
            }
            case 0:
                throw DwarfError{form_zero};
            default:
                throw DwarfError{form_unknown};
            }
        }
    }

    void entries() const
    {
        std::size_t pos = 0, size = bytes.size();
        while (pos < size) {
            need(pos, 4, size);
            std::size_t length = get_u32(&bytes[pos]);
            if (length <= 4) {
                pos += 4;
                continue;
            }
            need(pos, length, size);
            std::size_t end = pos + length;
            // A 5-byte entry (the compiler's padding) holds no tag.
            if (length >= 6 && u16(pos + 4, end) != 0)
                attributes(pos + 6, end);
            pos = end;
        }
    }
};

}  // namespace

SideFiles load_side_files(const Context &cx, const std::vector<std::string> &objects,
                          const std::vector<std::string> &side_files)
{
    SideFiles sides;
    try {
        for (std::size_t i = 0; i < objects.size(); ++i)
            load_one(cx, objects[i], side_files[i], sides);
    } catch (const Failure &) {
        cx.error("Debug file get error.");
        throw;
    }
    return sides;
}

bool relocate_debug_references(const Context &cx, std::vector<std::uint8_t> &part, std::uint32_t shift)
{
    try {
        Walk{part, shift}.entries();
        return true;
    } catch (const DwarfError &e) {
        cx.error(e.text);
        return false;
    }
}

std::vector<std::uint8_t> build_joined_debug_file(const Context &cx, std::string_view image,
                                                  const SideFiles &sides)
{
    int error = 0;
    auto image_bytes = read_whole_file(image, &error);
    if (!image_bytes) {
        cx.error(std::string(image) + " file open error.(" + std::to_string(error) + ")");
        cx.fail("Debug struct put error.");
    }
    if (image_bytes->size() < 64)
        cx.fail(std::string(image) + " read error.");
    std::uint64_t stamp_at = std::uint64_t{get_u32(&(*image_bytes)[60])} + 8;
    if (stamp_at + 4 > image_bytes->size())
        cx.fail(std::string(image) + " read error.");

    std::uint32_t n = static_cast<std::uint32_t>(sides.entries.size());
    std::uint64_t s1 = 0, s2 = 0;
    for (const SideFileEntry &e : sides.entries) {
        s1 += e.first_part.size();
        s2 += e.second_part.size();
    }
    std::uint64_t first_at = joined_header_size + std::uint64_t{joined_entry_size} * n;
    if (first_at + s1 + s2 > 0xFFFFFFFFu)
        cx.fail("Debug struct put error.");
    std::vector<std::uint8_t> out(joined_header_size + joined_entry_size * n, 0);
    std::memcpy(out.data(), joined_marker, 24);
    std::memcpy(&out[24], &(*image_bytes)[stamp_at], 4);
    std::memcpy(&out[28], sides.version_tag.data(), 4);
    put_u32(&out[32], n);
    std::memset(&out[36], '*', 14);
    put_u32(&out[50], static_cast<std::uint32_t>(first_at));
    put_u32(&out[54], static_cast<std::uint32_t>(s1));
    put_u32(&out[58], static_cast<std::uint32_t>(first_at + s1));
    put_u32(&out[62], static_cast<std::uint32_t>(s2));
    std::uint64_t first = first_at, second = first_at + s1;
    for (std::uint32_t k = 0; k < n; ++k) {
        const SideFileEntry &e = sides.entries[k];
        std::uint8_t *d = &out[joined_header_size + joined_entry_size * k];
        put_u32(d, static_cast<std::uint32_t>(first));
        put_u32(d + 4, static_cast<std::uint32_t>(e.first_part.size()));
        put_u32(d + 8, static_cast<std::uint32_t>(second));
        put_u32(d + 12, static_cast<std::uint32_t>(e.second_part.size()));
        std::memcpy(d + 16, e.identification.data(), std::min<std::size_t>(e.identification.size(), 19));
        std::memset(d + 36, '*', 12);
        first += e.first_part.size();
        second += e.second_part.size();
    }
    for (const SideFileEntry &e : sides.entries)
        out.insert(out.end(), e.first_part.begin(), e.first_part.end());
    std::uint32_t shift = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        std::vector<std::uint8_t> part = sides.entries[k].second_part;
        if (k > 0 && !relocate_debug_references(cx, part, shift)) {
            cx.error("Dwarf sibling set error.");
            cx.fail("Debug struct put error.");
        }
        out.insert(out.end(), part.begin(), part.end());
        shift += static_cast<std::uint32_t>(part.size());
    }
    return out;
}

void write_joined_debug_file(const Context &cx, std::string_view image, std::string_view debug_file,
                             const SideFiles &sides)
{
    std::vector<std::uint8_t> bytes = build_joined_debug_file(cx, image, sides);
    if (!platform::replace_file(debug_file, bytes.data(), bytes.size()))
        cx.fail("Debug struct put error.");
}

}  // namespace rzq::dbgjoin
