// Reads a cross-reference stream back from its block images, item by item,
// as the listing tool does: the same alignment inside a block's data and
// the same move to the next block when an item does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rzq::sema::testing {

class XrefReader {
public:
    // The images of an "Xref" record (after its count word); false in
    // `ok` when an image is malformed.
    XrefReader(const std::string& images, std::uint32_t count) {
        std::size_t at = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (at + 20 > images.size()) { ok = false; return; }
            const std::uint32_t used = u32(images, at), size = u32(images, at + 4), length = u32(images, at + 16);
            if (used != size || used != ((length + 3) & ~3u) + 16 || at + 4 + used > images.size() ||
                u32(images, at + 12) != 237) {
                ok = false;
                return;
            }
            blocks_.push_back(images.substr(at + 20, length));
            at += 4 + used;
        }
        ok = ok && at == images.size();
    }

    bool ok = true;
    std::size_t block() const { return block_; }
    std::size_t offset() const { return at_; }
    bool at_end() const { return block_ >= blocks_.size() || (block_ + 1 == blocks_.size() && at_ >= blocks_[block_].size()); }

    std::uint8_t byte() { return static_cast<std::uint8_t>(take(1, 1)); }
    std::uint16_t half() { return static_cast<std::uint16_t>(take(2, 2)); }
    std::uint32_t word() { return static_cast<std::uint32_t>(take(4, 4)); }
    std::uint64_t wide() { return take(8, 8); }
    std::int64_t value(bool wide_values) {
        return wide_values ? static_cast<std::int64_t>(wide()) : static_cast<std::int32_t>(word());
    }
    std::string name() {
        if (!fits(1, 1)) return {};
        const std::size_t n = static_cast<unsigned char>(blocks_[block_][at_]);
        const std::string& b = blocks_[block_];
        if (at_ + 1 + n > b.size()) { ok = false; return {}; }
        std::string s = b.substr(at_ + 1, n);
        at_ += 1 + n;
        return s;
    }

private:
    static std::uint32_t u32(const std::string& s, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        return v;
    }
    // Aligns inside the block; moves to the next block when the item does
    // not fit in what is left of this one.
    bool fits(std::size_t alignment, std::size_t size) {
        if (block_ >= blocks_.size()) { ok = false; return false; }
        std::size_t padded = (at_ + alignment - 1) / alignment * alignment;
        if (padded + size > blocks_[block_].size()) {
            ++block_;
            at_ = 0;
            if (block_ >= blocks_.size() || size > blocks_[block_].size()) { ok = false; return false; }
            padded = 0;
        }
        at_ = padded;
        return true;
    }
    std::uint64_t take(std::size_t alignment, std::size_t size) {
        if (!fits(alignment, size)) return 0;
        std::uint64_t v = 0;
        for (std::size_t i = size; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(blocks_[block_][at_ + i]);
        at_ += size;
        return v;
    }

    std::vector<std::string> blocks_;
    std::size_t block_ = 0;
    std::size_t at_ = 0;
};

}  // namespace rzq::sema::testing
