// The joined debug file: the side files of the objects whose time stamps
// match, one header, a directory and their parts, the second parts'
// DWARF version 1 references shifted to where the parts stand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dbgjoin/context.h"

namespace rzq::dbgjoin {

// Side-file header fields.
inline constexpr std::size_t side_header_size = 78;
inline constexpr std::size_t side_time_stamp = 24;
inline constexpr std::size_t side_version_tag = 28;
inline constexpr std::size_t side_first_part = 36;    // u32 offset, u32 size
inline constexpr std::size_t side_second_part = 44;   // u32 offset, u32 size
inline constexpr std::size_t side_identification = 52;
inline constexpr std::size_t identification_length = 19;

// Joined-file layout.
inline constexpr char joined_marker[] = "Tessuro Z90/C DEBUG INFO";
inline constexpr std::size_t joined_header_size = 66;
inline constexpr std::size_t joined_entry_size = 48;

struct SideFileEntry {
    std::vector<std::uint8_t> first_part;
    std::vector<std::uint8_t> second_part;
    std::string identification;   // at most 19 characters
};

struct SideFiles {
    std::vector<SideFileEntry> entries;
    std::array<std::uint8_t, 4> version_tag{};
};

// Loads the side files of the objects (parallel lists); fails after
// "Debug file get error." when an object cannot be read.
SideFiles load_side_files(const Context &cx, const std::vector<std::string> &objects,
                          const std::vector<std::string> &side_files);

// Adds shift to every reference of a second part; prints the Dwarf error
// and returns false on an entry it cannot walk.
bool relocate_debug_references(const Context &cx, std::vector<std::uint8_t> &part, std::uint32_t shift);

// The joined file's bytes; fails after "Debug struct put error.".
std::vector<std::uint8_t> build_joined_debug_file(const Context &cx, std::string_view image,
                                                  const SideFiles &sides);

// Builds the file and writes it in place of debug_file (an older file is
// replaced only when the whole file was written).
void write_joined_debug_file(const Context &cx, std::string_view image, std::string_view debug_file,
                             const SideFiles &sides);

}  // namespace rzq::dbgjoin
