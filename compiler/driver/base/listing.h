// The information file's records and the listing lines of the message
// stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rzq::driver {

struct MessageRecordHeader;

// A record or entry length rounded up to a multiple of 4.
inline std::uint32_t align4(std::uint32_t n) { return (n + 3) & ~3u; }

// Information file: the magic when it is opened, a "Proc" record per unit,
// a "MsgI" record per unit with diagnostics (header: the totals the printer
// counted), an "Xref" record of the unit's cross-reference images, and the
// "EOFL" record, after which it is closed.
void write_proc_record();
void write_msgi_record(const MessageRecordHeader& header);
void write_information_end();
// The "Xref" record: count images, bytes their total length.
void write_xref_record(const void* images, std::uint32_t bytes, std::uint32_t count);
// Prints the first length characters of buffer, trailing blanks cut, on the
// message stream.
void write_listing_line(char* buffer, std::size_t length);

}  // namespace rzq::driver
