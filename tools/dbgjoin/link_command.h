// The link command dbgjoin is given: the arguments, their command files and
// the linker's environment variables, in LINK or 386LINK syntax, turned into
// one link item list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/dbgjoin/context.h"

namespace rzq::dbgjoin {

struct LinkCommand {
    // Option items begin with '-', '/' or '@'; all others are file items.
    // Trailing blanks are removed.
    std::vector<std::string> items;
    // 386LINK syntax: the library directories, each followed by ';'.
    std::string library_path;
    bool link_syntax = false;
};

bool is_option_item(std::string_view item);

// The words of a text: blanks and tabs outside double quotes separate
// them, the quotes are dropped and empty words vanish.
std::vector<std::string> split_link_words(std::string_view text);

// Reads the whole command (any "/TLINK2" or "-TLINK2" selects LINK syntax).
LinkCommand read_link_command(const Context &cx, const std::vector<std::string> &args);

// 386LINK syntax: the raw words into link items and the library path.
void parse_link_command(const Context &cx, const std::vector<std::string> &raw, LinkCommand &cmd);

}  // namespace rzq::dbgjoin
