// The information file's records and the listing lines of the message
// stream. The information file gets no records: its writers write nothing.
#pragma once

#include <cstddef>

namespace rzq::driver {

struct MessageRecordHeader;

// Information file.
void write_proc_record();
void write_msgi_record(const MessageRecordHeader& header);
void write_information_end();
// Prints the first length characters of buffer, trailing blanks cut, on the
// message stream.
void write_listing_line(char* buffer, std::size_t length);

}  // namespace rzq::driver
