// Whether a command-line word is an option: it begins with '-', or with '/'
// and holds no further '/' (so that an absolute path stays a file name).
#pragma once

#include <string_view>

namespace tools {

inline bool is_option_word(std::string_view word)
{
    return !word.empty() && (word[0] == '-' || (word[0] == '/' && word.find('/', 1) == std::string_view::npos));
}

}  // namespace tools
