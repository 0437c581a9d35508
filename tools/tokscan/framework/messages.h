// The message file "fend_x.cer" and the numbered diagnostics: lookup by
// component letter and id, parameter slots, the source echo and printing.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

inline constexpr char kMessageFileName[] = "fend_x.cer";
inline constexpr int kSlotCount = 9;
inline constexpr std::size_t kMaxRecordLength = 255;
inline constexpr std::size_t kMaxMessageText = 1023;

// Opens the message file for the run; the index is loaded on first lookup.
bool open_message_file(const std::string &path);
// false when the close failed (or no file was open).
bool close_message_file();

// The message that process_message found last.
struct CurrentMessage {
    char component = 0;
    std::string id;
    int source_kind = 0;
    int severity = kAbort;
    int count = 0;                                  // parameter count
    std::array<int, kSlotCount> slot_of{};          // parameter number - 1 -> slot
    std::array<int, kSlotCount> param_type{};       // i-th entry of the list -> its type
    std::string text;
};
const CurrentMessage &current_message();

// The nine parameter slots the reporters fill.
struct Slot {
    Word value = 0;
    int type = kUnknownType;
};
void clear_slots();
// Stores a value into a slot: one byte for types 10 and 12, 16 bits for 14.
void store_slot(int slot, int type, Word value);

// 0 on success, 1 when the message is missing or unreadable (printing only
// the failure texts of the file layer).
int process_message(char component, std::string_view id);
// Prints the current message with its echo lines; slots beyond count are ignored.
int print_message(int severity, int count);

// Formats a message text with typed slots (exposed for tests).
std::string format_message(std::string_view format, const std::array<Slot, kSlotCount> &slots, int count);

// Stores reporter arguments by the types of the current message's
// parameter list; a parameter of a type outside the enumeration takes none.
void store_arguments(const Word *first, const Word *last);

// Reports a message whose parameters come from the arguments (the source
// reader's way and the stand-ins'): returns the severity taken.
int report_with_arguments(char component, std::string_view id, std::initializer_list<Word> args);

}  // namespace rzq::tokscan
