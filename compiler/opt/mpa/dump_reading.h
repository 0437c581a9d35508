// Reading the optimizer's dumps in the output of a compiler run: the gen
// lines ("; ..." lines) of a dump, and how often a pattern matches them.
#pragma once

#include <cstddef>
#include <iterator>
#include <regex>
#include <string>

namespace rzq::testing_support {

// The gen lines from `start` on, up to `end` (npos: the end of the output).
inline std::string gen_lines(const std::string& out, std::size_t start, std::size_t end = std::string::npos) {
    std::string gens;
    std::size_t p = start;
    while ((p = out.find("\n; ", p)) != std::string::npos && p < end) {
        std::size_t e = out.find('\n', p + 1);
        gens += out.substr(p + 1, e - p);
        p = e;
    }
    return gens;
}

// The gen lines of the first dump titled `title`: up to its region lines
// ("scr(") or the next dump; empty when there is no such dump.
inline std::string dump_gen_lines(const std::string& out, const char* title) {
    std::size_t start = out.find(title);
    if (start == std::string::npos) return "";
    std::size_t end = out.find("\nscr(", start);
    std::size_t next = out.find("MP SYSDBG", start + 1);
    if (next < end) end = next;
    return gen_lines(out, start, end);
}

inline int count_matches(const std::string& text, const char* pattern) {
    std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

}  // namespace rzq::testing_support
