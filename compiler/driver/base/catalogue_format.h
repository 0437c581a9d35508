// The message catalogue file: a big-endian count N, N big-endian offsets from
// the start of the file, then NUL-terminated texts. Message n (1-based) is the
// text at the n-th offset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::driver {

std::uint32_t read_big_endian_word(const unsigned char* address);

// Builds a catalogue whose message n is texts[n-1].
std::vector<unsigned char> encode_catalogue(const std::vector<std::string>& texts);

// The text of message n, or nullopt when n is out of range or the file is
// malformed (count or offset outside the file, no NUL before its end).
std::optional<std::string_view> catalogue_text(const std::vector<unsigned char>& file,
                                               std::uint32_t n);
// The same for a file held in size bytes at data.
std::optional<std::string_view> catalogue_text(const unsigned char* data, std::size_t size,
                                               std::uint32_t n);

}  // namespace rzq::driver
