// Test helpers for the name services' records.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "driver/base/context.h"
#include "il/constants.h"
#include "il/unit_records.h"
#include "front/const/constant_nodes.h"
#include "front/const/symbols.h"
#include "platform/platform.h"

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
// constant state: what the label and constant services need. Its module
// directory is a fresh one of its own, removed with it, so that the module
// files its units write reach no other test.
struct CompileUnitContext {
    CompileUnitContext() = default;
    CompileUnitContext(const CompileUnitContext&) = delete;
    CompileUnitContext& operator=(const CompileUnitContext&) = delete;
    ~CompileUnitContext() {
        if (driver::g_context == &context) driver::g_context = nullptr;
        std::error_code ec;
        if (!module_directory.empty()) std::filesystem::remove_all(module_directory, ec);
    }
    void start(driver::OptionBlock& options) {
        driver::create_context(&context, areas, 16, "qcx");
        context.current_options = &options;
        context.compile_unit = &cud;
        cud.kind = il::kind::kCud;
        front::start_unit_constants(&cud);
        if (module_directory.empty()) {
            static int made = 0;
            module_directory = platform::temp_directory() + "/rzq_mods_" + std::to_string(platform::process_id()) +
                               "_" + std::to_string(++made);
            std::error_code ec;
            std::filesystem::remove_all(module_directory, ec);
            platform::make_directory(module_directory);
        }
        context.module_directory = module_directory.c_str();
    }
    std::string module_directory;
    driver::CompilerContext context{};
    driver::WorkArea areas[driver::kWorkAreaCount]{};
    il::Cud cud{};
};

}  // namespace rzq::scan::testing
