// The file-wide COMMON registry: one node per COMMON block (and module data
// area) of the source file, holding the initial values that one program
// unit gave it. ALO2 fills it unit by unit; emit_global_data writes it after
// the last unit.
#pragma once

#include <cstdint>

namespace rzq::back {

struct InitItem;

// Flag bits of a registry node.
namespace registry_flag {
inline constexpr std::uint32_t kInitialised = 0x01;  // a unit supplied the initial values
inline constexpr std::uint32_t kImported = 0x08;     // a DLL import, spelled as an imported name
inline constexpr std::uint32_t kDefinedHere = 0x10;  // the block's name is its unit's name
inline constexpr std::uint32_t kDllOrModule = 0x20;  // a DLL-flagged block or a module unit's block
inline constexpr std::uint32_t kWritten = 0x40;
inline constexpr std::uint32_t kCompressed = 0x80;   // the items are one byte image
}  // namespace registry_flag

struct CommonRegistryNode {
    CommonRegistryNode* next;
    back::InitItem* items;      // handed over by the initialising unit
    std::uint32_t flags;        // registry_flag bits
    std::uint8_t export_byte;   // bit 0: an export directive
    std::uint32_t size;         // the largest size seen
    int name_length;
    const char* name;           // null for blank COMMON
};

// Two lists: all blocks, and the blocks of module units.
struct CommonRegistry {
    CommonRegistryNode* all = nullptr;
    CommonRegistryNode* module = nullptr;
};
CommonRegistry& common_registry();
// Forgets every node (a new source file).
void clear_common_registry();

// The node of the list with the name (both unnamed also match) and the same
// DLL-import property; a new node at the list's head when there is none.
// `created` tells which.
CommonRegistryNode* find_or_add_common(CommonRegistryNode*& list, const char* name, int name_length,
                                       bool dll_import, bool* created = nullptr);

}  // namespace rzq::back
