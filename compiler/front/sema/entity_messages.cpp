// FE2's state and its entity messages.
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/diagnostic_api.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

namespace {

Fe2UnitState g_unit_state{};
FrontEndState g_private_front_end{};
scan::RecordArena g_arena;
std::uint8_t g_fe2_mode = 1;

constexpr std::size_t kInsertBuffer = 256;

// The name record of a VAR, a DIB, a DON or a name record.
const il::Spl* name_of(const void* entity) {
    if (!entity) return nullptr;
    switch (scan::record_kind(entity)) {
    case il::kind::kVar:
        return static_cast<const il::Var*>(entity)->name.spelling;
    case scan::kGenericBlockKind:
        return static_cast<const scan::GenericBlock*>(entity)->name;
    case scan::kProcedureNameKind:
        return static_cast<const scan::ProcedureName*>(entity)->name;
    default:
        return static_cast<const il::Spl*>(entity);
    }
}

// The unit's DPL carries the no-message mark.
bool unit_silenced() {
    const il::Pud* u = front_end_state().current_unit;
    return u && u->info && (u->info->flags & scan::kInfoNoMessages);
}

bool gated() {
    const std::uint32_t gate = g_unit_state.fe2_message_gate;
    if (gate & kGateSilent) return true;
    return (gate & kGateFolded) && unit_silenced();
}

// The name as the source wrote it (folded under the gate), cut to the buffer.
void copy_name(char* buffer, const il::Spl* name) {
    const il::Spl* shown = name;
    const il::Spl* twin = name->twin();
    if (!(g_unit_state.fe2_message_gate & kGateFolded) && twin) shown = twin;
    const std::size_t n = strnlen(shown->text(), kInsertBuffer - 1);
    std::memcpy(buffer, shown->text(), n);
    buffer[n] = '\0';
}

// The message at the current position with up to two name inserts.
void issue(int number, const il::Spl* name, const scan::LineRecord* line, int column,
           const il::Spl* second = nullptr) {
    const void* position = g_unit_state.fe2_position;
    if (g_unit_state.expression_nesting != 0 && g_unit_state.expression_position)
        position = g_unit_state.expression_position;
    const std::int32_t at_line = line ? line->line : 0;
    char buffer[kInsertBuffer];
    char buffer2[kInsertBuffer];
    int count = 0;
    if (name) {
        copy_name(buffer, name);
        count = 1;
        if (second) {
            copy_name(buffer2, second);
            count = 2;
        }
    }
    if (!position) {
        driver::DiagnosticRecord d{};
        d.number = static_cast<std::uint16_t>(number);
        d.insert_count = static_cast<std::uint16_t>(count);
        if (count > 0) d.inserts[0] = buffer;
        if (count > 1) d.inserts[1] = buffer2;
        driver::queue_unit_message(d);
        return;
    }
    front::issue_diagnostic(number, position, nullptr, at_line, column, count,
                            count ? front::kInsert1Text | front::kInsert2Text : 0, count ? buffer : nullptr,
                            count > 1 ? buffer2 : nullptr, nullptr);
}

}  // namespace

Fe2UnitState& fe2_unit_state() { return g_unit_state; }
void clear_fe2_unit_state() { g_unit_state = Fe2UnitState{}; }

FrontEndState& front_end_state() {
    driver::CompilerContext* c = driver::g_context;
    if (c && c->compile_unit) {
        auto* cu = c->compile_unit;
        const il::Pud* first = cu->first_unit;
        if (first && first->info && first->info->phase_record) return *first->info->phase_record;
    }
    return g_private_front_end;
}

scan::RecordArena& fe2_arena() { return g_arena; }
std::uint8_t& fe2_mode() { return g_fe2_mode; }

void fe2_set_current_statement(const void* position) { g_unit_state.fe2_position = position; }

void fe2_diagnose_entity(int number, const void* entity) {
    if (gated()) return;
    issue(number, name_of(entity), nullptr, 0);
}

void fe2_diagnose_at_line(int number, const scan::LineRecord* line) {
    if (gated()) return;
    issue(number, nullptr, line, 0);
}

void fe2_diagnose_names_at(int number, const il::Spl* first, const il::Spl* second, const scan::LineRecord* line,
                           int column) {
    if (gated()) return;
    issue(number, first, column ? line : nullptr, column, second);
}

void fe2_diagnose_entities_at(int number, const void* first, const void* second, const scan::LineRecord* line,
                              int column) {
    fe2_diagnose_names_at(number, name_of(first), name_of(second), line, column);
}

void fe2_diagnose_entity_at(int number, const void* entity, const scan::LineRecord* line, int column) {
    if (column == 0) {
        fe2_diagnose_entity(number, entity);
        return;
    }
    if (gated()) return;
    issue(number, name_of(entity), line, column);
}

int issue_diagnostic_at_statement(int number, const char* insert1, const char* insert2, const char* insert3,
                                  const void* position, int insert_count) {
    if (!position) driver::report_fatal_error(101, 998);
    const std::uint32_t modes = front::kInsert1Text | front::kInsert2Text | front::kInsert3Text;
    return front::issue_diagnostic(number, position, nullptr, 0, 0, insert_count, modes, insert1, insert2,
                                   insert3);
}

}  // namespace rzq::sema
