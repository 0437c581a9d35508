#include "catalogue_format.h"

#include <cstring>

namespace rzq::driver {

std::uint32_t read_big_endian_word(const unsigned char* address) {
    return (std::uint32_t{address[0]} << 24) | (std::uint32_t{address[1]} << 16) |
           (std::uint32_t{address[2]} << 8) | std::uint32_t{address[3]};
}

static void put_word(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<unsigned char>(v >> 24);
    out[at + 1] = static_cast<unsigned char>(v >> 16);
    out[at + 2] = static_cast<unsigned char>(v >> 8);
    out[at + 3] = static_cast<unsigned char>(v);
}

std::vector<unsigned char> encode_catalogue(const std::vector<std::string>& texts) {
    std::vector<unsigned char> out(4 * (texts.size() + 1));
    put_word(out, 0, static_cast<std::uint32_t>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        put_word(out, 4 * (i + 1), static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), texts[i].begin(), texts[i].end());
        out.push_back(0);
    }
    return out;
}

std::optional<std::string_view> catalogue_text(const std::vector<unsigned char>& file,
                                               std::uint32_t n) {
    return catalogue_text(file.data(), file.size(), n);
}

std::optional<std::string_view> catalogue_text(const unsigned char* data, std::size_t size,
                                               std::uint32_t n) {
    if (size < 4) return std::nullopt;
    std::uint64_t count = read_big_endian_word(data);
    if (n < 1 || n > count) return std::nullopt;
    if (4 + 4 * count > size) return std::nullopt;   // offsets past the end
    std::uint64_t slot = 4ULL * n;
    if (slot + 4 > size) return std::nullopt;
    std::uint64_t offset = read_big_endian_word(data + slot);
    if (offset >= size) return std::nullopt;
    const char* start = reinterpret_cast<const char*>(data + offset);
    const void* nul = std::memchr(start, 0, size - offset);
    if (!nul) return std::nullopt;
    return std::string_view(start, static_cast<const char*>(nul) - start);
}

}  // namespace rzq::driver
