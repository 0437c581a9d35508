// Test helpers for the name services' records.
#pragma once

#include <cstdint>
#include <cstring>

#include "il/constants.h"
#include "front/scan/symbols.h"

namespace rzq::scan::testing {

// Gives v a value item holding an INTEGER(8) constant node of the value.
inline ValueItem* give_integer_value(RecordArena& arena, SymbolEntry& v, std::int64_t value) {
    auto* node = static_cast<il::Cnt*>(arena.raw(sizeof(il::Cnt) + 8));
    node->kind = il::kind::kCnt;
    node->type = 4;
    std::memcpy(node->value(), &value, 8);
    auto* item = arena.make<ValueItem>(kValueItemKind);
    item->value = node;
    if (!v.attributes) v.attributes = arena.make<Attributes>(kAttributesKind);
    v.attributes->value = item;
    return item;
}

}  // namespace rzq::scan::testing
