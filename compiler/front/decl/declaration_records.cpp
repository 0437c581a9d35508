#include "front/decl/declaration_records.h"

#include <unordered_map>
#include <unordered_set>

namespace rzq::decl {

namespace {

std::unordered_map<const SymbolEntry*, std::int64_t>& values() {
    static std::unordered_map<const SymbolEntry*, std::int64_t> table;
    return table;
}

std::unordered_set<const SymbolEntry*>& arrays() {
    static std::unordered_set<const SymbolEntry*> table;
    return table;
}

}  // namespace

void attach_integer_value(const SymbolEntry& constant, std::int64_t value) { values()[&constant] = value; }

int integer_value(const SymbolEntry& constant, std::int64_t* value) {
    auto it = values().find(&constant);
    if (it == values().end()) return 0;
    if (value) *value = it->second;
    return 1;
}

void clear_entity_marks() {
    values().clear();
    arrays().clear();
}

void mark_array(const SymbolEntry& entity) { arrays().insert(&entity); }

int is_array(const SymbolEntry& entity) { return arrays().count(&entity) ? 1 : 0; }

}  // namespace rzq::decl
