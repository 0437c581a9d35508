#include "tools/tokscan/framework/options.h"

#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {
Options g_options;
std::vector<std::string> g_arguments;
}  // namespace

Options &options() { return g_options; }
std::vector<std::string> &arguments() { return g_arguments; }

void parse_tokscan_options()
{
    g_options = Options{};
    include_directories().clear();
    std::string keep = source_name_buffer();
    source_name_buffer().clear();
    reset_level_name();
    source_name_buffer() = keep;
    for (std::size_t i = 1; i < g_arguments.size(); ++i) {
        const std::string &a = g_arguments[i];
        if (a.size() < 2 || a[0] != '-')
            continue;
        switch (a[1]) {
        case 'I': include_directories() = a.substr(2); break;
        case 'a': g_options.listing_suppressed = a == "-an"; break;
        case 'f':
            if (a == "-free")
                g_options.free_form = true;
            break;
        case 'n': g_options.optional_diagnostics = true; break;
        default: break;   // -d, -e, -o and other letters: no effect
        }
    }
    reset_level_name();
}

}  // namespace rzq::tokscan
