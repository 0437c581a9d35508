// A reader of DWARF 1.1 debug information for tests: the compiler's debug
// side files, the joined debug files of dbgjoin, and the few COFF object
// facts they are checked against (time stamp, symbols, section bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rzq::testing_support::dwarf1 {

using Bytes = std::vector<std::uint8_t>;

// One location atom: its operation and, for those that have one, its
// 4-byte operand.
struct Atom {
    std::uint8_t op;
    std::uint32_t operand;
};

struct Attribute {
    std::uint16_t code;
    std::uint32_t value = 0;  // forms ADDR, REF, DATA2, DATA4
    Bytes block;              // forms BLOCK2, BLOCK4
    std::string text;         // form STRING
};

struct Entry {
    std::size_t offset = 0;   // in its debug section
    std::uint32_t length = 0;
    std::uint16_t tag = 0;    // 0 for null and padding entries
    std::vector<Attribute> attributes;

    const Attribute* find(std::uint16_t code) const;
    std::string name() const;  // AT_name, empty when none
    std::uint32_t sibling() const;
};

// One item of subscript data: the format byte, the index type and the two
// bounds (constants, or location blocks).
struct Subscript {
    std::uint8_t format = 0;
    std::uint16_t index_type = 0;
    std::int32_t bounds[2] = {0, 0};
    Bytes bound_blocks[2];
};
struct SubscriptData {
    std::vector<Subscript> items;
    std::uint16_t element_attribute = 0;  // after FMT_ET
    Bytes element_value;
};

struct LineEntry {
    std::uint32_t line;
    std::uint16_t position;
    std::uint32_t address;
};

struct SideFile {
    std::string marker;          // bytes 0-23
    std::uint32_t time_stamp = 0;
    std::string version;         // bytes 28-31
    std::uint32_t zero32 = 0;    // bytes 32-35
    std::uint32_t header_size = 0, line_size = 0, debug_offset = 0, debug_size = 0;
    std::string identification;  // bytes 52-71, up to the first zero
    Bytes line_section, debug_section;
    std::uint32_t line_table_length = 0, line_base = 0;
    std::vector<LineEntry> lines;  // the last is the end entry (line 0)
    std::vector<Entry> entries;
};

// The entry at a debug-section offset, or null.
const Entry* entry_at(const std::vector<Entry>& entries, std::size_t offset);
// An entry's children: from the entry after it, along the sibling chain,
// up to its own sibling (null entries left out).
std::vector<const Entry*> children(const std::vector<Entry>& entries, const Entry& parent);

// Each throws std::runtime_error with a reason on bytes it cannot walk.
SideFile read_side_file(const Bytes& file);
std::vector<Entry> read_entries(const Bytes& section);
std::vector<LineEntry> read_line_table(const Bytes& table, std::uint32_t* length, std::uint32_t* base);
std::vector<Atom> read_location(const Bytes& block);
SubscriptData read_subscripts(const Bytes& block);
// The relocation numbers of every address field, in section order: AT_low_pc
// and AT_high_pc values and the operands of OP_ADDR atoms in locations and
// bound blocks.
std::vector<std::uint32_t> address_fields(const std::vector<Entry>& entries);

// The joined debug file: header, one directory entry per side file, the
// first parts, then the second parts with their references shifted.
struct JoinedPart {
    std::uint32_t first_offset, first_size, second_offset, second_size;
    std::string identification;
};
struct JoinedFile {
    std::string marker;
    std::uint32_t time_stamp = 0;
    std::string version;
    std::vector<JoinedPart> parts;
    Bytes second_parts;  // the debug sections, joined
    std::vector<Entry> entries;
};
JoinedFile read_joined_file(const Bytes& file);

// COFF facts of an object, or of a linked image (its COFF header after the
// PE signature, its symbol table when the linker kept one).
struct CoffSymbol {
    std::string name;
    std::uint32_t value;
    std::int16_t section;
};
std::uint32_t coff_time_stamp(const Bytes& object);
std::vector<CoffSymbol> coff_symbols(const Bytes& object);
// The raw bytes of the named section ("" when the object has none).
Bytes coff_section(const Bytes& object, const std::string& name);
// An image: the image-relative address of a symbol.
std::uint32_t image_symbol_address(const Bytes& image, const std::string& name);
// The address field of a relocation number in the debug relocation table at
// the identification symbol: in an object the addend, in an image the
// image-relative address the linker stored there.
std::uint32_t relocation_table_entry(const Bytes& file, const std::string& identification, std::uint32_t number);

Bytes read_file(const std::string& path);

}  // namespace rzq::testing_support::dwarf1
