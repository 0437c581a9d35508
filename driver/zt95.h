// The outer driver zt95: reads zt95.fig (the current directory first, then
// beside the driver) and "@" response files, checks the options, writes
// rundrv's argument file and runs rundrv with "@" and its quoted name; an
// exit status of 8694 makes it add -split and run rundrv once more. With an
// output name one run compiles and a second links; for a library the
// librarian runs with an argument file of its own. Objects made only for
// the link or the library are removed at the end, and a failed compile
// leaves none.
//
// Exit statuses: 0, the status of rundrv, 2 when the librarian failed, 4
// for an error, 5 after the usage text.
#pragma once

#include <string>
#include <vector>

#include "driver/options.h"

namespace rzq::drv {

inline constexpr int kRestartStatus = 8694;
inline constexpr int kLibrarianFailed = 2;
inline constexpr int kDriverError = 4;
inline constexpr int kUsageShown = 5;
inline constexpr const char* kConfigurationFile = "zt95.fig";
inline constexpr const char* kLibrarian = "llvm-lib";

// The words of zt95.fig: from the current directory, else from the
// driver's directory; none when there is no file. False, with error set,
// when the file is there but cannot be read or split.
bool read_configuration(std::vector<std::string>& words, std::string& error);

// The runs of rundrv (argument lists without the argument file) that these
// checked options need, in order.
std::vector<std::vector<std::string>> rundrv_runs(const DriverOptions& options);

// The objects that are only the input of the link or the librarian in
// zt95's second run; zt95 removes them at the end (none for a library with
// -g that was made: they are moved beside the library, where a later debug
// link reads their side files).
std::vector<std::string> intermediate_objects(const DriverOptions& options, bool library_made);

// The library a -lib run writes.
std::string library_name(const DriverOptions& options);

// The librarian's argument-file lines for a library output.
std::vector<std::string> librarian_lines(const DriverOptions& options);

int zt95_main(int argc, char** argv);

}  // namespace rzq::drv
