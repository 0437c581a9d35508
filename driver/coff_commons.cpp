#include "driver/coff_commons.h"

#include <cstring>

namespace rzq::drv {

namespace {

constexpr std::size_t kHeaderSize = 20, kSymbolSize = 18;

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

bool set_common_sizes(std::vector<std::uint8_t>& object, const std::vector<CommonBlock>& blocks,
                      std::string& why)
{
    if (object.size() < kHeaderSize) {
        why = "no COFF header";
        return false;
    }
    std::size_t table = get32(object, 8);
    std::size_t count = get32(object, 12);
    std::size_t strings = table + count * kSymbolSize;
    if (table < kHeaderSize || strings > object.size() || count > object.size() / kSymbolSize) {
        why = "a symbol table outside the file";
        return false;
    }
    for (const CommonBlock& block : blocks) {
        bool found = false;
        for (std::size_t i = 0; i < count && !found; ++i) {
            std::size_t at = table + i * kSymbolSize;
            std::string name;
            if (get32(object, at) == 0) {
                std::size_t offset = strings + get32(object, at + 4);
                if (offset >= object.size())
                    continue;
                const char* text = reinterpret_cast<const char*>(object.data() + offset);
                name.assign(text, strnlen(text, object.size() - offset));
            } else {
                const char* text = reinterpret_cast<const char*>(object.data() + at);
                name.assign(text, strnlen(text, 8));
            }
            bool undefined_external = object[at + 12] == 0 && object[at + 13] == 0 && object[at + 16] == 2;
            if (name == block.name && undefined_external) {
                put32(object, at + 8, block.size);
                found = true;
            }
            i += object[at + 17];   // auxiliary records
        }
        if (!found) {
            why = "no undefined symbol " + block.name;
            return false;
        }
    }
    return true;
}

}  // namespace rzq::drv
