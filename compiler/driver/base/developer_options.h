// The -z developer words: statistics, traces, dumps, the IL checker's
// requests and the tuning words of the phases.
#pragma once

#include <cstdint>

namespace rzq::driver {

// text: the option text after "-z".
void parse_developer_option(const char* text);

void parse_zffe_option(const char* text);
void parse_znoinline_option(const char* text);
void parse_zcheck_option(const char* text);
// Reads hexadecimal digits at the cursor and advances it past them.
std::uint32_t parse_hex(const char** cursor);

// Run-wide switches of the -z words.
struct DeveloperSwitches {
    std::uint8_t option_lines_trace;  // "options": read by the source scanner
    std::uint8_t src;                 // "src": read by the source scanner
    std::uint8_t no_inline[9];        // "noinline=" digits 1 to 9
};
extern DeveloperSwitches developer_switches;

// Requests of the IL consistency checker: a check bit per checkpoint.
inline constexpr int kCheckpointCount = 6;  // fe, mpa, mpa2, ie, mpb, ra
struct CheckState {
    std::uint8_t request;                      // OR of the checkpoint bits
    std::uint32_t masks[kCheckpointCount];
    std::uint8_t listing;                      // one line per check
    std::uint8_t header = 1;                   // the "phase %s\n" line
};
extern CheckState check_state;

// The handler of a -z word; it takes the value text.
using DeveloperWordHandler = void (*)(const char* value);
// Sets the handler of a phase's -z word ("mpa", "ie", "dbg", ...); the frame
// sets them at start-up. A word with no handler is accepted and does nothing.
void set_developer_word_handler(const char* word, DeveloperWordHandler handler);

}  // namespace rzq::driver
