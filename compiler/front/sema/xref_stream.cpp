#include "front/sema/xref_stream.h"

#include <cstring>

namespace rzq::sema {

namespace {

void append_le(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

void XrefStream::reserve(std::size_t alignment, std::size_t size) {
    std::vector<std::uint8_t>* block = &blocks_.back();
    std::size_t padding = (alignment - block->size() % alignment) % alignment;
    if (block->size() + padding + size > kXrefBlockData) {
        blocks_.emplace_back();
        block = &blocks_.back();
        padding = 0;
    }
    block->resize(block->size() + padding, 0);
}

void XrefStream::put(std::size_t alignment, std::size_t size, const void* bytes) {
    reserve(alignment, size);
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    blocks_.back().insert(blocks_.back().end(), p, p + size);
}

void XrefStream::half(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    put(2, 2, b);
}

void XrefStream::word(std::uint32_t v) {
    std::uint8_t b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    put(4, 4, b);
}

void XrefStream::wide(std::uint64_t v) {
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    put(8, 8, b);
}

void XrefStream::value(std::int64_t v) {
    if (wide_values_) wide(static_cast<std::uint64_t>(v));
    else word(static_cast<std::uint32_t>(v));
}

void XrefStream::name(const char* text, std::size_t length) {
    if (!text) length = 0;
    if (length > kXrefNameLimit) length = kXrefNameLimit;
    reserve(1, length + 1);
    std::vector<std::uint8_t>& block = blocks_.back();
    block.push_back(static_cast<std::uint8_t>(length));
    if (length) block.insert(block.end(), text, text + length);
}

std::string XrefStream::images() const {
    std::string out;
    for (const std::vector<std::uint8_t>& block : blocks_) {
        const auto length = static_cast<std::uint32_t>(block.size());
        const std::uint32_t aligned = (length + 3) & ~3u;
        append_le(out, aligned + 16);
        append_le(out, aligned + 16);
        append_le(out, 0);
        append_le(out, kXrefBlockKind);
        append_le(out, length);
        out.append(reinterpret_cast<const char*>(block.data()), block.size());
        out.append(aligned - length, '\0');
    }
    return out;
}

}  // namespace rzq::sema
