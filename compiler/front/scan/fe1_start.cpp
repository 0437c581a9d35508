#include "front/scan/fe1_start.h"

#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/scan/names.h"

namespace rzq::scan {

namespace {

struct AreaMode {
    int area;
    std::uint16_t mode;
    std::uint8_t kind;
    std::uint16_t close_mode;
};

constexpr AreaMode kFe1Areas[] = {
    {kFe1PermanentArea, 4, driver::kBlockArea, 1},
    {kFe1ItemArea, 4, driver::kBlockArea, 1},
    {kFe1ScopeArea, 3, driver::kBlockArea, 3},
    {kFe1ExpressionArea, 4, driver::kPageArea, 1},
    {kFe1StatementLocalArea, 3, driver::kBlockArea, 3},
};

constexpr std::uint8_t kRenewingCodes[] = {62, 64, 69, 81, 84, 89, 94, 105, 106, 107, 128, 135, 136, 230};

driver::WorkArea* area(int index) { return driver::ctx().areas[index]; }

}  // namespace

// The scope area outlives FE1: statement items, implied-DO controls and
// expression nodes name scope entries that FE2 and FE3 still read. It is
// released when the next unit's FE1 opens its areas.
void open_fe1_areas() {
    driver::close_work_area(area(kFe1ScopeArea), 3);
    for (const AreaMode& a : kFe1Areas) driver::open_work_area(area(a.area), 0, a.mode, a.kind);
}

void close_fe1_areas() {
    for (const AreaMode& a : kFe1Areas)
        if (a.area != kFe1ScopeArea) driver::close_work_area(area(a.area), a.close_mode);
}

void renew_statement_local_area() {
    driver::close_work_area(area(kFe1StatementLocalArea), 3);
    driver::open_work_area(area(kFe1StatementLocalArea), 0, 3, driver::kBlockArea);
}

bool renews_statement_local_area(std::uint8_t code) {
    for (std::uint8_t c : kRenewingCodes)
        if (c == code) return true;
    return false;
}

void source_file_name(const char** name, std::uint32_t* length) {
    const driver::CompilerContext& c = driver::ctx();
    const driver::SourceFileRecord* r = c.source_file_record;
    if (r && r->redirect && r->target) r = r->target;
    if (r && r->name) {
        *name = r->name;
        *length = r->name_length;
        return;
    }
    *name = c.source_name ? c.source_name : "";
    *length = static_cast<std::uint32_t>(std::strlen(*name));
}

FrontCompileUnit* start_compile_unit() {
    driver::CompilerContext& c = driver::ctx();
    RecordArena permanent(area(kFe1PermanentArea)), items(area(kFe1ItemArea)), scope(area(kFe1ScopeArea));
    auto* cu = static_cast<FrontCompileUnit*>(permanent.raw(sizeof(FrontCompileUnit)));
    cu->cud.kind = il::kind::kCud;
    c.compile_unit = &cu->cud;
    cu->phase_record = items.make<PhaseRecord>(kPhaseRecordKind);
    cu->phase_record->compile_unit = cu;
    auto* info = scope.make<UnitInfo>(kUnitInfoKind);
    info->phase_record = cu->phase_record;
    auto* global = scope.make<il::Pud>(il::kind::kPud);
    global->compile_unit = cu;
    global->info = info;
    cu->cud.first_unit = global;
    front::start_unit_constants(&cu->cud);
    front::make_common_constants();
    c.frontend_phase_number = 110001;
    const char* name = nullptr;
    std::uint32_t length = 0;
    source_file_name(&name, &length);
    cu->source_name = make_name(permanent, name, name, length, true);
    return cu;
}

void chain_compile_unit(FrontCompileUnit& cu, il::Pud& unit) {
    if (unit.info) unit.info->phase_record = cu.phase_record;
    if (!cu.last_unit) cu.cud.first_unit = &unit;
    else cu.last_unit->link = &unit;
    cu.last_unit = &unit;
}

AddressMode address_mode_of(std::uint8_t sixty_four) {
    if (sixty_four == 0) return {1, 3};
    if (sixty_four == 1) return {2, 4};
    driver::report_fatal_error(101, 1999);
}

std::uint8_t default_calling_convention(std::uint8_t override_byte, bool managed, std::uint8_t option) {
    const std::uint8_t fixed = managed ? 10 : 4;
    if (override_byte == 1) return fixed;
    // by the option: 0 the fixed one, then 1-7
    constexpr std::uint8_t kByOption[] = {0, 8, 0, 6, 7, 4, 1, 4};
    if (option > 7) driver::report_fatal_error(101, 1999);
    return option == 0 ? fixed : kByOption[option];
}

}  // namespace rzq::scan
