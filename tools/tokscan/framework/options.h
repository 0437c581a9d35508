// The command line as tokscan keeps it, and the options its parser sets.
#pragma once

#include <string>
#include <vector>

namespace rzq::tokscan {

struct Options {
    bool listing_suppressed = false;    // -an
    bool free_form = false;             // -free
    bool optional_diagnostics = false;  // -n
};
Options &options();

// The argument vector as received, the program name first.
std::vector<std::string> &arguments();

// Empties the include-directory list and the current level's name, reads
// every argument after the program name, then copies the source name into
// the current level's name.
void parse_tokscan_options();

}  // namespace rzq::tokscan
