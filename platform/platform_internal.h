// Pieces of the platform layer that its tests drive directly.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace rzq::platform::detail {

// create_temp_file with the unique parts taken from next_unique, one per try.
std::optional<TempFile> create_temp_file_using(std::string_view dir, std::string_view prefix,
                                               std::string_view suffix,
                                               const std::function<std::string()>& next_unique);

// The status channel named by an RZQ_STATUS_FD value: the descriptor when the
// value is a decimal number above 2 naming an open, writable pipe or FIFO;
// -1 otherwise (a null value included).
int status_channel_fd(const char* value);

}  // namespace rzq::platform::detail
