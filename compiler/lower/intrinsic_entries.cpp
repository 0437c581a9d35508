// The run-time entries compiled code may call: the names the libraries
// export (generated from their .def files at build time) and the message
// for a call of an entry they do not export.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "front/const/diagnostic_api.h"
#include "front/const/intrinsic_table.h"
#include "front/const/assembly.h"
#include "front/scan/unit_statement_items.h"
#include "il/runtime_entry_names.h"
#include "lower/intrinsic_lowering.h"

namespace rzq::lower {
namespace {

constexpr const char* kExportedEntries[] = {
#include "runtime_entries.inc"
};

constexpr int kMissingEntryMessage = 4391;

const char* spelled(const char* name) { return name[0] == ' ' ? name + 1 : name; }

const char* lookup(const il::EntryName* table, int code) {
    for (const il::EntryName* e = table; e->code != 0; ++e)
        if (e->code == code) return spelled(e->name);
    return nullptr;
}

// The name of the intrinsic a reference's row belongs to.
std::string intrinsic_name(int code) {
    const front::IntrinsicRow* first = front::intrinsic_table();
    const front::IntrinsicRow* end = first + front::intrinsic_table_size();
    for (const front::IntrinsicRow* row = first; row < end; ++row) {
        if (row->code != code) continue;
        while (row > first && front::is_continuation_row(*row)) --row;
        return std::string(row->name, strnlen(row->name, sizeof row->name));
    }
    return std::string();
}

// The C name of a linker name: without the leading underscore of a 32-bit
// COFF object and the "@n" of a stdcall routine, as the .def files give it.
std::string c_name_of(const char* name) {
    std::string c_name = name[0] == '_' ? name + 1 : name;
    if (std::size_t at = c_name.find('@'); at != std::string::npos && at > 0) c_name.resize(at);
    return c_name;
}

}  // namespace

const char* runtime_entry_name(const Record* routine) {
    if (!routine) return nullptr;
    if (routine->kind == il::kind::kInd)
        return lookup(il::kIntrinsicEntryNames, static_cast<int>(static_cast<const il::Ind*>(routine)->key));
    if (routine->kind == il::kind::kLbd) {
        const int code = static_cast<std::int16_t>(static_cast<const il::Lbd*>(routine)->key);
        if (const char* name = lookup(il::kServiceEntryNames, code)) return name;
        if (code >= 800 && code <= 882) return il::kArrayFunctionNames[code - 800];
        if (code >= 0 && code < 60) return il::kStatementEntryNames[code];
    }
    return nullptr;
}

bool runtime_entry_exported(const char* name) {
    if (!name) return false;
    const std::string c_name = c_name_of(name);
    auto less = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
    return std::binary_search(std::begin(kExportedEntries), std::end(kExportedEntries), c_name.c_str(), less);
}

void check_runtime_entry(const Record* routine, const char* what) {
    const char* name = runtime_entry_name(routine);
    if (name && runtime_entry_exported(name)) return;
    const LoweringState& s = lowering_state();
    const auto* item = reinterpret_cast<const scan::StatementItem*>(s.current_statement);
    std::string text = what ? what : "";
    const std::string entry = name ? c_name_of(name) : "?";
    front::DiagnosticRecord d{};
    d.number = kMissingEntryMessage;
    // At the statement; a call made outside statements has no position.
    if (item && item->statement) {
        d.line = item->statement->position.head.line;
        d.statement_number = item->statement->position.statement_number;
        if (const front::FileNameRecord* f = item->statement->position.file) {
            d.file_name = f->text;
            d.file_name_length = f->length;
        }
    }
    d.insert_count = 2;
    d.inserts[0] = text.c_str();
    d.inserts[1] = entry.c_str();
    driver::queue_unit_message(d);
}

void check_intrinsic_entry(const scan::ProcedureReference& r, const Record* routine) {
    const std::string name = intrinsic_name(r.intrinsic_code);
    check_runtime_entry(routine, name.c_str());
}

void check_passed_intrinsic_entry(const il::Ind* routine) {
    // The specific's own name when it has a row of its own, else its group's.
    const int code = static_cast<int>(routine->key);
    std::string name;
    const front::IntrinsicRow* first = front::intrinsic_table();
    for (const front::IntrinsicRow* row = first; row < first + front::intrinsic_table_size() && name.empty(); ++row)
        if (row->code == code && !front::is_continuation_row(*row))
            name.assign(row->name, strnlen(row->name, sizeof row->name));
    if (name.empty()) name = intrinsic_name(code);
    check_runtime_entry(routine, name.c_str());
}

}  // namespace rzq::lower
