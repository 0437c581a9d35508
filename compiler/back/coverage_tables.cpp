#include "back/coverage_tables.h"

#include <deque>
#include <string>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/constant_slots.h"
#include "back/data_emitter.h"
#include "back/statement_tables.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::back {

namespace {

constexpr int kNameLabelList = 14;
constexpr std::int32_t kWord = 4;
constexpr const char kSymbolPrefix[] = "_rzv_cov_";

struct Row {
    int line;
    int file;  // number in the file list
};

}  // namespace

struct CoverageTable {
    const il::Pud* unit;
    il::Var* variable;
    int primary_file;
    std::vector<Row> rows;
};

namespace {

struct FileName {
    std::string text;
    int number;
};

struct State {
    std::deque<CoverageTable> tables;  // of the current phase
    std::vector<FileName> files;       // emptied when written
    int file_counter = 0;              // over the compilation
};

State& st() {
    static State s;
    return s;
}

int file_number(const std::string& name) {
    State& s = st();
    for (const FileName& f : s.files)
        if (f.text == name) return f.number;
    s.files.push_back(FileName{name, ++s.file_counter});
    return s.files.back().number;
}

std::string primary_file() {
    if (driver::g_context && driver::ctx().source_name) return driver::ctx().source_name;
    return {};
}

// The line of the statement that begins the block (0: none).
int block_line(const il::Oud* block) {
    const il::Gen* begin = block->begin_marker();
    if (!begin || !il::is_begin_marker(begin->opcode)) return 0;
    return statement_source(const_cast<il::Gen*>(begin)->operand(1)).line;
}

std::string block_file(const il::Oud* block) {
    StatementSource s = statement_source(const_cast<il::Gen*>(block->begin_marker())->operand(1));
    return s.file.empty() ? primary_file() : std::string(s.file);
}

// The compiler version as one word: each group of digits shifted in from
// the right, 8 bits a group.
std::uint32_t version_word() {
    const char* text = driver::published_compiler_version ? driver::published_compiler_version : "";
    std::uint32_t word = 0, group = 0;
    for (const char* p = text;; ++p) {
        if (*p >= '0' && *p <= '9') {
            group = group * 10 + static_cast<std::uint32_t>(*p - '0');
            continue;
        }
        word = (word << 8) | (group & 0xff);
        group = 0;
        if (!*p) break;
    }
    return word;
}

void put_word(std::uint32_t value) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    obj_append_bytes(sect::kData, b, 4, 1);
    emitter_state().position += kWord;
}

// A word holding the address of the file-list name with that number.
void put_name_address(int number) {
    obj_add_relocation(reloc::kDir32, kNameLabelList, sect::kData, obj_item_counter(sect::kData), 0, number);
    put_word(0);
}

void write_line(const std::string& line) { write_text(line.c_str()); }

}  // namespace

std::vector<const il::Oud*> coverage_blocks(const il::Pud* unit) {
    std::vector<const il::Oud*> blocks;
    int previous = 0;
    for (const il::Oud* b = unit->first_block; b; b = static_cast<const il::Oud*>(b->link)) {
        int line = block_line(b);
        if (line <= 0) continue;
        if (line != previous) blocks.push_back(b);
        previous = line;
    }
    return blocks;
}

il::Var* make_coverage_table(il::Pud* unit) {
    State& s = st();
    // The unit's tables are those of its local-data list.
    for (const MemoryConstantNode* n = constant_slot_state().first; n; n = n->next)
        if (n->kind == kCoverageTableNode && n->coverage->unit == unit) return n->coverage->variable;
    std::vector<const il::Oud*> blocks = coverage_blocks(unit);
    if (blocks.empty()) return nullptr;
    CoverageTable table{unit, nullptr, 0, {}};
    for (const il::Oud* b : blocks) table.rows.push_back(Row{block_line(b), file_number(block_file(b))});
    table.primary_file = file_number(primary_file());
    // An INTEGER(4) array of 2 x rows + 4 elements at the end of the local data.
    il::Var* v = il::new_var(il::type_descriptor(il::type::kI4), nullptr);
    v->storage_class = il::storage_class::kStatic;
    v->area_kind = il::area_kind::kStatic;
    ConstantSlotState& slots = constant_slot_state();
    v->offset = (slots.static_area_end + kWord - 1) / kWord * kWord;
    v->layout_flags |= il::var_layout::kOffsetAssigned | il::var_layout::kArray | il::var_layout::kInitialised;
    v->attribute_byte |= il::var_attribute::kAllocated;
    slots.static_area_end = v->offset + kWord * static_cast<std::int32_t>(2 * table.rows.size() + 4);
    slots.static_area_size = slots.static_area_end;
    table.variable = v;
    s.tables.push_back(std::move(table));
    append_memory_node(kCoverageTableNode, nullptr, &s.tables.back());
    return v;
}

void write_coverage_table(const CoverageTable& table) {
    EmitterState& e = emitter_state();
    emit_zero_fill(table.variable->offset, 0);
    const std::string name = static_symbol_of(table.unit).name;
    const int name_number = file_number(name);
    const std::string symbol = kSymbolPrefix + name;
    if (data_text_output()) {
        write_line(symbol);
        char line[96];
        std::snprintf(line, sizeof line, "\tDD\t0%.8xH\t; version\n", static_cast<unsigned>(version_word()));
        write_line(line);
        write_line("\tDD\tFLAT:$COV" + std::to_string(name_number) + "\t; function name\n");
        write_line("\tDD\tFLAT:$COV" + std::to_string(table.primary_file) + "\t; file name\n");
        int n = 0;
        for (const Row& r : table.rows) {
            ++n;
            write_line("\tDD\t" + std::to_string(r.line) + ", FLAT:$COV" + std::to_string(r.file) + "\t; block" +
                       std::to_string(n) + " (line:" + std::to_string(r.line) + ")\n");
        }
        write_line("\tDD\t0\t\t; end\n");
        e.position += kWord * static_cast<std::int32_t>(2 * table.rows.size() + 4);
        return;
    }
    obj_define_symbol(symkind::kStaticData, symbol.c_str(), obj_item_counter(sect::kData));
    put_word(version_word());
    put_name_address(name_number);
    put_name_address(table.primary_file);
    for (const Row& r : table.rows) {
        put_word(static_cast<std::uint32_t>(r.line));
        put_name_address(r.file);
    }
    put_word(0);
}

void write_coverage_file_names() {
    State& s = st();
    if (!s.files.empty()) {
        if (text_output()) {
            write_text("_DATA\tSEGMENT PUBLIC 'DATA'\n");
            for (const FileName& f : s.files)
                write_line("$COV" + std::to_string(f.number) + "\tDB\t\"" + f.text + "\\0\"\n");
            write_text("_DATA ENDS\n");
        } else {
            for (const FileName& f : s.files) {
                obj_add_position_record(kNameLabelList, obj_item_counter(sect::kData), f.number);
                obj_append_bytes(sect::kData, f.text.c_str(), static_cast<int>(f.text.size()) + 1, 1);
            }
        }
    }
    s.files.clear();
    s.tables.clear();
}

void reset_coverage_tables() { st() = State{}; }

}  // namespace rzq::back
