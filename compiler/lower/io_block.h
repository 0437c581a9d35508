// The static blocks that compiled code passes to the run-time I/O entries,
// as lists of entries laid end to end at their widths: the statement
// control block with its item descriptors (one chain) and the side blocks
// the chain points to. Built from plain inputs; laid out into bytes with
// the words compiled code stores before the call and the addresses the
// object output fills in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rzq::lower {

// An entry's setup.
enum class IoSetup : std::uint8_t {
    address = 1,   // the address of the operand is stored
    value = 2,     // the operand's value is stored
    immediate = 3, // a constant placed at compile time
};

// Value type codes of immediate entries (their widths).
namespace io_width {
inline constexpr std::uint8_t kByte = 5;
inline constexpr std::uint8_t kHalf = 2;
inline constexpr std::uint8_t kWord = 3;   // INTEGER(4)
inline constexpr std::uint8_t kDouble = 4; // INTEGER(8)
}  // namespace io_width

// Reference classes for the optimizer.
namespace io_ref {
inline constexpr std::uint8_t kRead = 1;
inline constexpr std::uint8_t kWritten = 2;
inline constexpr std::uint8_t kUpdated = 3;
}  // namespace io_ref

struct IoEntry {
    IoSetup setup = IoSetup::immediate;
    // Immediate: the width code (io_width); value: the operand's value
    // type code; address: unused (the address width).
    std::uint8_t type = io_width::kWord;
    std::uint8_t ref_class = io_ref::kRead;
    std::int64_t value = 0;   // an immediate's value
    std::string operand;      // what an address or value entry names; "@n" is list n of the call
};

// One argument list. Mode 2 continues the previous list of the chain,
// mode 1 is a block of its own whose address another entry holds.
struct IoList {
    std::uint8_t mode = 2;
    std::vector<IoEntry> entries;
};

// The width in bytes of an entry.
std::uint32_t io_entry_width(const IoEntry& e, bool addr64);
// The bytes of a value type code stored as a value entry (the index and
// integer types the builders pass).
std::uint32_t io_value_width(std::uint8_t type_code);

// A word of a laid-out block that is not a compile-time constant.
struct IoFixup {
    std::uint32_t offset;
    std::uint32_t width;
    IoSetup setup;            // address: filled by the object output or stored; value: stored
    std::uint8_t ref_class;
    std::string operand;      // "@n": the start of list n
};

struct IoBlockBytes {
    std::vector<std::uint8_t> bytes; // immediates in place, every other word zero
    std::vector<IoFixup> fixups;
};

// Lays out one list (little-endian).
IoBlockBytes lay_out_list(const IoList& list, bool addr64);
// The chain of a call: the lists of mode 2 from the first one, end to end.
IoBlockBytes lay_out_chain(const std::vector<IoList>& lists, bool addr64);

// Entry makers.
IoEntry io_immediate(std::uint8_t width, std::int64_t value);
inline IoEntry io_byte(std::int64_t v) { return io_immediate(io_width::kByte, v); }
inline IoEntry io_half(std::int64_t v) { return io_immediate(io_width::kHalf, v); }
IoEntry io_address(std::string operand, std::uint8_t ref_class);
IoEntry io_value(std::string operand, std::uint8_t type_code, std::uint8_t ref_class = io_ref::kRead);
// The name of list n of a call, as an operand.
std::string io_list_operand(std::size_t n);

}  // namespace rzq::lower
