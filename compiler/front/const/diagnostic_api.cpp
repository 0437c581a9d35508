#include "front/const/diagnostic_api.h"

#include "driver/base/context.h"
#include "il/variables.h"

namespace rzq::front {

namespace {

bool managed() {
    const driver::OptionBlock* b = driver::ctx().current_options;
    return b && b->managed_target;
}

[[noreturn]] void missing_position(int number) {
    driver::report_fatal_error(101, managed() ? number + 90000 : 998);
}

void take_statement(DiagnosticRecord& d, const StatementPosition& s) {
    d.line = s.head.line;
    d.statement_number = s.statement_number;
    if (s.file) {
        d.file_name = s.file->text;
        d.file_name_length = s.file->length;
    }
}

const char* name_text(const void* record) {
    const auto* n = static_cast<const il::Spl*>(record);
    return n->twin() ? n->twin()->text() : n->text();
}

}  // namespace

int issue_diagnostic(int number, const void* position, const FileNameRecord* file,
                     std::int32_t line, int column, int insert_count, std::uint32_t modes,
                     const void* insert1, const void* insert2, const void* insert3) {
    DiagnosticRecord d{};
    d.number = static_cast<std::uint16_t>(number);
    if (!position) missing_position(number);
    const auto* p = static_cast<const PositionRecord*>(position);
    if (p->kind == il::kind::kSib) {
        take_statement(d, *static_cast<const StatementPosition*>(position));
    } else {
        if (!file) driver::report_fatal_error(101, 999);
        d.line = p->line;
        d.file_name = file->text;
        d.file_name_length = file->length;
    }
    if (line != 0) d.line = line;
    d.column = static_cast<std::uint16_t>(column);
    d.insert_count = static_cast<std::uint16_t>(insert_count);
    const void* inserts[3] = {insert1, insert2, insert3};
    for (int i = 0; i < insert_count && i < 3; ++i) {
        if (!inserts[i]) continue;
        std::uint32_t bits = (modes >> (4 * i)) & 0x3;
        if (bits & 0x1)
            d.inserts[i] = name_text(inserts[i]);
        else if (bits & 0x2)
            d.inserts[i] = static_cast<const char*>(inserts[i]);
        else
            driver::report_fatal_error(101, 998);
    }
    return driver::queue_unit_message(d);
}

int issue_diagnostic_at(int number, const char* name, const StatementPosition* statement) {
    DiagnosticRecord d{};
    d.number = static_cast<std::uint16_t>(number);
    if (name) {
        d.insert_count = 1;
        d.inserts[0] = name;
    }
    if (!statement) missing_position(number);
    take_statement(d, *statement);
    return driver::queue_unit_message(d);
}

int issue_diagnostic_named(int number, const PositionRecord* position,
                           const FileNameRecord* file, const void* name, int mode) {
    if (!position) driver::report_fatal_error(101, 998);
    if (mode < 0 || mode > 2) driver::report_fatal_error(101, 999);
    std::uint32_t modes = mode == 1 ? kInsert1Name : kInsert1Text;
    return issue_diagnostic(number, position, file, 0, 0, mode ? 1 : 0, modes, name, nullptr,
                            nullptr);
}

int issue_backend_diagnostic(int number, const StatementPosition* statement,
                             const void* subprogram, int insert_count, const char* insert1,
                             const char* insert2, const char* insert3) {
    DiagnosticRecord d{};
    d.number = static_cast<std::uint16_t>(number);
    d.insert_count = static_cast<std::uint16_t>(insert_count);
    const char* inserts[3] = {insert1, insert2, insert3};
    if (insert_count >= 1 && insert_count <= 3)
        for (int i = 0; i < insert_count; ++i) d.inserts[i] = inserts[i];
    if (statement) take_statement(d, *statement);
    driver::ctx().diagnostic_context = const_cast<void*>(subprogram);
    return driver::queue_unit_message(d);
}

}  // namespace rzq::front
