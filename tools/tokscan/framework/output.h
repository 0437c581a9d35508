// tokscan's standard output: the listing and the diagnostics, in the order
// produced; a test may capture it in a string instead.
#pragma once

#include <string>
#include <string_view>

namespace rzq::tokscan {

void out_write(std::string_view text);
// sink nullptr writes to the standard output again.
void capture_output(std::string *sink);
// True once a write to the standard output failed.
bool output_failed();
void clear_output_failure();

}  // namespace rzq::tokscan
