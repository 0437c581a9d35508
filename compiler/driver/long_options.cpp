#include "driver/long_options.h"

#include <cstring>

#include "driver/diagnostics.h"

namespace rzq::driver {

// No option word is accepted yet: every letter of the vocabulary reports its
// text as not accepted (message 0001 with the option's prefix) and leaves the
// block as it is. -I and -M are the command line's own; -z words that are not
// known are ignored without a message.
void parse_long_options(const char* option, const char* /*value*/) {
    if (!option || !option[0]) return;
    char letter = option[1];
    if (letter == 'I' || letter == 'M' || letter == 'z') return;
    char prefix[3] = {option[0], letter, '\0'};
    print_numbered_message("0001", prefix, nullptr);
}

}  // namespace rzq::driver
