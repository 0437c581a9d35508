// tokscan's entry, the per-file processing and the token listing.
#pragma once

#include <string>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

// The program: gate word, options, one listed file; the exit status.
int tokscan_main(int argc, char **argv);

// Lists the source named by the source-name buffer with the message file
// at message_path; the exit status.
int box_10(const std::string &message_path);

// One listing line of a record of an interface (with its line end).
std::string token_line(const Interface &interface, const TokenRecord &record);

}  // namespace rzq::tokscan
