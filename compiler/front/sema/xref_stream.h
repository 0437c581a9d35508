// The cross-reference record stream: tagged items packed into blocks of at
// most 65504 data bytes (an item never straddles two blocks), and the block
// images that the information file's "Xref" record holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rzq::sema {

inline constexpr std::size_t kXrefBlockData = 0xffe0;
inline constexpr std::uint8_t kXrefBlockKind = 237;
inline constexpr std::size_t kXrefNameLimit = 255;

// Stream tags.
namespace xref_tag {
inline constexpr std::uint8_t kHead = 1, kUnit = 2, kNamesBegin = 3, kName = 4, kNamesEnd = 5;
inline constexpr std::uint8_t kTypesBegin = 6, kTypeDefinition = 7, kUnion = 8, kMap = 9, kComponent = 10;
inline constexpr std::uint8_t kEndMap = 11, kEndUnion = 12, kTypeEnd = 13, kTypesEnd = 14;
inline constexpr std::uint8_t kLabelsBegin = 15, kLabel = 16, kLabelsEnd = 17, kUnitEnd = 18;
inline constexpr std::uint8_t kStreamEnd = 19, kReferencesEnd = 255;
inline constexpr std::uint8_t kInterface = 20, kDefinitionArgument = 21, kReferenceArgument = 22, kEntity = 23;
inline constexpr std::uint8_t kArrayEnd = 0;
inline constexpr std::uint8_t kTypeDescription = 24, kTypeDescriptionEnd = 25, kInterfacesEnd = 26;
}  // namespace xref_tag

// Stream versions: the 32-bit and the 64-bit form (values as words or wides).
inline constexpr std::uint16_t kXrefVersion32 = 1, kXrefVersion64 = 10001;

class XrefStream {
public:
    explicit XrefStream(bool wide_values = false) : wide_values_(wide_values) { blocks_.emplace_back(); }

    void tag(std::uint8_t t) { put(1, 1, &t); }
    void byte(std::uint8_t v) { put(1, 1, &v); }
    void half(std::uint16_t v);
    void word(std::uint32_t v);
    void wide(std::uint64_t v);
    // A word in the 32-bit form, a wide in the 64-bit form.
    void value(std::int64_t v);
    // Length byte and characters; a name over 255 characters is cut to 255.
    void name(const char* text, std::size_t length);

    bool wide_values() const { return wide_values_; }
    const std::vector<std::vector<std::uint8_t>>& blocks() const { return blocks_; }
    // Per block: u32 used count U = align4(L) + 16, U again (the record's
    // size word), a zero link word, the kind word, u32 L, then the L data
    // bytes padded with zeros to a multiple of 4.
    std::string images() const;

private:
    // Padding for the alignment, a new block when the item does not fit.
    void reserve(std::size_t alignment, std::size_t size);
    void put(std::size_t alignment, std::size_t size, const void* bytes);

    bool wide_values_;
    std::vector<std::vector<std::uint8_t>> blocks_;
};

}  // namespace rzq::sema
