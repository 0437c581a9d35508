// The objects and libraries of the link items, the image and joined debug
// file names, the side-file names, and the match of the objects against the
// identification names in the image's COFF symbol table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dbgjoin/context.h"
#include "tools/dbgjoin/link_command.h"

namespace rzq::dbgjoin {

// Symbol names that begin with this (case ignored) are identification names.
inline constexpr std::string_view identification_prefix = "_Qv";
inline constexpr std::uint16_t machine_i386 = 0x014C;

struct LinkObjects {
    bool dll = false;
    // Both lists in the opposite order to the command.
    std::vector<std::string> objects;
    std::vector<std::string> libraries;
    // Parallel to objects.
    std::vector<std::string> side_files;
    // Empty when the command names neither an output nor an object.
    std::string image;
    std::string debug_file;
};

// One identification name of the image and the object matched to it.
struct Identification {
    std::string name;     // emptied once an object has matched it
    std::string object;   // empty while none has
};

// Sorts the items, names the image and the debug file and forms the
// side-file names.
LinkObjects sort_link_items(const Context &cx, const LinkCommand &cmd);

std::string side_file_name(std::string_view object);

bool is_coff_object(std::string_view name);
bool is_archive_library(const Context &cx, std::string_view name);

// The directory (up to the last separator) in which name is found: the
// current directory first, then each directory of the ';'-separated list.
// Prints "No such library or directory" and gives nullopt when it is not.
std::optional<std::string> find_library_directory(const Context &cx, const std::optional<std::string> &list,
                                                  std::string_view name);

// The identification names of a COFF symbol table whose file header starts
// at header; false when a table or name lies outside the bytes.
bool coff_identifications(const std::vector<std::uint8_t> &bytes, std::size_t header,
                          std::vector<std::string> &names);

std::vector<Identification> read_image_identifications(const Context &cx, std::string_view image);

// The index of the open entry whose name one of the object's
// identification names equals.
std::optional<std::size_t> match_object_identification(const Context &cx, std::string_view object,
                                                       const std::vector<Identification> &table);

// Matches the objects against the image and, where names stay unmatched,
// searches KWZ_MERG_PATH and the libraries' directories; rebuilds the
// object list when it did.
void match_objects(const Context &cx, const LinkCommand &cmd, LinkObjects &objs);

}  // namespace rzq::dbgjoin
