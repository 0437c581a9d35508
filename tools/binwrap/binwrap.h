// binwrap: turns a compiled 32-bit resource file (.RES) into an i386 COFF
// object holding the resource tree, which the linker takes in its place.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::binwrap {

// The object for the resource file's bytes. time is the stamp written in
// the file header and the directory tables; object_name is the output's
// name as given (its base name goes into the debug record). nullopt, with
// error set to the message, when the bytes end inside an entry or hold
// more resources than one object can count.
std::optional<std::vector<std::uint8_t>> convert(const std::vector<std::uint8_t>& res,
                                                 std::uint32_t time, std::string_view object_name,
                                                 std::string& error);

// The base name that names the object in its debug record: after the last
// '/' or '\', else after the first ':', else the whole name.
std::string object_base_name(std::string_view name);

// One run over the arguments (program name left out); messages go to out.
// Exit status: 0 written, 1 usage or a truncated or too large input, 2 a file that cannot
// be opened (also the input named again as the output).
int run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace rzq::binwrap
