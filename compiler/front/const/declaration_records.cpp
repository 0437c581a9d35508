#include "front/const/declaration_records.h"

#include <cstring>

#include "il/constants.h"

namespace rzq::scan {

int integer_value(const il::Var& constant, std::int64_t* value) {
    const scan::Attributes* d = scan::attributes_of(constant);
    const scan::ValueItem* item = d ? d->value : nullptr;
    if (!item || item->kind != scan::kValueItemKind || !item->value) return 0;
    const auto* node = static_cast<const il::Cnt*>(item->value);
    if (node->kind != il::kind::kCnt) return 0;
    std::int64_t v = 0;
    switch (node->type) {
    case 1: { std::int8_t x; std::memcpy(&x, node->value(), 1); v = x; break; }
    case 2: { std::int16_t x; std::memcpy(&x, node->value(), 2); v = x; break; }
    case 3: { std::int32_t x; std::memcpy(&x, node->value(), 4); v = x; break; }
    case 4: { std::memcpy(&v, node->value(), 8); break; }
    default: return 0;
    }
    if (value) *value = v;
    return 1;
}

}  // namespace rzq::scan
