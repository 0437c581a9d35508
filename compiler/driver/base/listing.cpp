#include "driver/base/listing.h"

#include <cstdio>

#include "driver/base/diagnostics.h"

namespace rzq::driver {

void write_proc_record() {}
void write_msgi_record(const MessageRecordHeader&) {}
void write_information_end() {}

void write_listing_line(char* buffer, std::size_t length) {
    std::size_t n = length;
    while (n > 1 && buffer[n - 1] == ' ') --n;
    char saved = buffer[n];
    buffer[n] = '\0';
    std::fprintf(message_stream(), "%s\n", buffer);
    buffer[n] = saved;
}

}  // namespace rzq::driver
