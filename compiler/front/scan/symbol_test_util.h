// Test helpers for the name services' records.
#pragma once

#include <cstdint>
#include <cstring>

#include "driver/base/context.h"
#include "il/constants.h"
#include "il/unit_records.h"
#include "front/const/constant_nodes.h"
#include "front/const/symbols.h"

namespace rzq::scan::testing {

// Gives v a value item holding an INTEGER(8) constant node of the value.
inline ValueItem* give_integer_value(RecordArena& arena, il::Var& v, std::int64_t value) {
    auto* node = static_cast<il::Cnt*>(arena.raw(sizeof(il::Cnt) + 8));
    node->kind = il::kind::kCnt;
    node->type = 4;
    std::memcpy(node->value(), &value, 8);
    auto* item = arena.make<ValueItem>(kValueItemKind);
    item->value = node;
    if (!v.attributes) v.attributes = arena.make<Attributes>(kAttributesKind);
    attributes_of(v)->value = item;
    return item;
}

// A compiler context whose compile unit is a CUD of its own, with its
// constant state: what the label and constant services need.
struct CompileUnitContext {
    CompileUnitContext() = default;
    CompileUnitContext(const CompileUnitContext&) = delete;
    CompileUnitContext& operator=(const CompileUnitContext&) = delete;
    ~CompileUnitContext() {
        if (driver::g_context == &context) driver::g_context = nullptr;
    }
    void start(driver::OptionBlock& options) {
        driver::create_context(&context, areas, 16, "qcx");
        context.current_options = &options;
        context.compile_unit = &cud;
        cud.kind = il::kind::kCud;
        front::start_unit_constants(&cud);
    }
    driver::CompilerContext context{};
    driver::WorkArea areas[driver::kWorkAreaCount]{};
    il::Cud cud{};
};

}  // namespace rzq::scan::testing
