#include "back/statement_tables.h"

#include <algorithm>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "driver/base/context.h"
#include "il/internal_error.h"
#include "opt/unit_state.h"
#include "rzv/statement_table.h"

namespace rzq::back {

namespace {

constexpr std::int32_t kMessageLabelList = 12;

struct Entry {
    std::int32_t offset;  // object: in .text; text: the statement number
    int line;
    std::string file;
};

struct Procedure {
    std::string name;
    std::vector<std::string> entry_names;
    StatementTableMode mode;
    std::int32_t start = 0, end = 0;
    std::vector<Entry> entries;
};

struct State {
    StatementSourceReader reader = nullptr;
    bool collecting = false;
    Procedure current;
    int last_line = 0;
    std::vector<Procedure> set_aside;
    int statement_counter = 0;  // over the compilation
    int message_labels = 0;     // over the compilation
};

State& st() {
    static State s;
    return s;
}

std::int32_t text_offset() { return obj_running_size(sect::kText) + obj_item_counter(sect::kText); }

std::string primary_file() {
    if (driver::g_context && driver::ctx().source_name) return driver::ctx().source_name;
    return {};
}

// Little-endian words of the target, appended to .rdata.
void put_u32(std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    obj_append_bytes(sect::kRdata, b, 4, 1);
}
void put_u16(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    obj_append_bytes(sect::kRdata, b, 2, 1);
}
void put_text(const std::string& s) { obj_append_bytes(sect::kRdata, s.c_str(), static_cast<int>(s.size()) + 1, 1); }

std::int32_t& rdata() { return obj_item_counter(sect::kRdata); }

// The compilation's optimizer message texts as a table at the current
// .rdata offset, under a label of list 12; the list is then emptied.
// Answers the label (0: no messages).
int write_message_table() {
    std::vector<const opt::MessageText*> messages;
    for (const opt::MessageText* m = opt::message_texts(); m; m = m->next) messages.push_back(m);
    if (messages.empty()) return 0;
    std::reverse(messages.begin(), messages.end());  // in the order they were made
    int label = ++st().message_labels;
    obj_add_position_record(kMessageLabelList, rdata(), label);
    std::vector<StatementSource> sources;
    std::vector<std::string> files;
    std::vector<std::size_t> file_of;
    for (const opt::MessageText* m : messages) {
        StatementSource s = statement_source(m->statement);
        std::string file = s.file.empty() ? primary_file() : std::string(s.file);
        auto it = std::find(files.begin(), files.end(), file);
        file_of.push_back(static_cast<std::size_t>(it - files.begin()));
        if (it == files.end()) files.push_back(file);
        sources.push_back(s);
    }
    std::uint32_t at = 4 + rzv::ssn::message_record_bytes * static_cast<std::uint32_t>(messages.size());
    std::vector<std::uint32_t> text_at, file_at;
    for (const opt::MessageText* m : messages) {
        text_at.push_back(at);
        at += static_cast<std::uint32_t>(std::string(m->text).size()) + 1;
    }
    for (const std::string& f : files) {
        file_at.push_back(at);
        at += static_cast<std::uint32_t>(f.size()) + 1;
    }
    put_u32(static_cast<std::uint32_t>(messages.size()));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        put_u32(static_cast<std::uint32_t>(std::max(sources[i].line, 0)));
        obj_add_relocation(reloc::kDir32, kMessageLabelList, sect::kRdata, rdata(),
                           static_cast<std::int32_t>(text_at[i]), label);
        put_u32(0);
        obj_add_relocation(reloc::kDir32, kMessageLabelList, sect::kRdata, rdata(),
                           static_cast<std::int32_t>(file_at[file_of[i]]), label);
        put_u32(0);
    }
    for (const opt::MessageText* m : messages) put_text(m->text);
    for (const std::string& f : files) put_text(f);
    obj_align_section(sect::kRdata, 4, &rdata());
    opt::MP_clear_message_texts();
    return label;
}

void write_table(const Procedure& p, const std::vector<std::string>& files) {
    namespace ssn = rzv::ssn;
    obj_align_section(sect::kRdata, 4, &rdata());
    int message_label = write_message_table();
    bool messages = message_label != 0;
    const std::string symbol = ssn::symbol_prefix + p.name;
    obj_define_symbol(symkind::kGlobalRodata, symbol.c_str(), rdata());
    for (const std::string& e : p.entry_names)
        obj_define_symbol(symkind::kGlobalRodata, (ssn::symbol_prefix + e).c_str(), rdata());
    const std::int32_t table = rdata();
    obj_add_symbol_relocation(p.name.c_str(), reloc::kDir32, sect::kRdata, rdata(), 0);
    put_u32(0);
    put_u32(ssn::kind_lines);
    const auto length = static_cast<std::uint32_t>((p.entries.size() + 1) * ssn::line_entry_bytes);
    put_u32(length);
    for (const Entry& e : p.entries) {
        put_u32(static_cast<std::uint32_t>(e.line));
        put_u32(static_cast<std::uint32_t>(e.offset - p.start));
    }
    put_u32(0);
    put_u32(static_cast<std::uint32_t>(p.end - p.start));
    std::uint32_t flags = 0;
    if (p.mode.debug_information) flags |= ssn::flag_debug_information;
    if (messages) flags |= ssn::flag_message_table;
    put_u32(flags);
    if (messages) {
        obj_add_relocation(reloc::kDir32, kMessageLabelList, sect::kRdata, rdata(), 0, message_label);
        put_u32(0);
    }
    const auto count = static_cast<std::uint32_t>(files.size());
    put_u32(count);
    std::uint32_t name_at = ssn::file_names_at(length, messages, count);
    for (const std::string& f : files) {
        obj_add_symbol_relocation(symbol.c_str(), reloc::kDir32, sect::kRdata, rdata(),
                                  static_cast<std::int32_t>(name_at));
        put_u32(0);
        name_at += static_cast<std::uint32_t>(f.size()) + 1;
    }
    if (count != 1) {
        for (const Entry& e : p.entries) {
            auto it = std::find(files.begin(), files.end(), e.file);
            if (it == files.end()) il::report_internal_error(0xf1000a);
            put_u16(static_cast<std::uint16_t>(it - files.begin()));
        }
        put_u16(0);
    }
    if (static_cast<std::uint32_t>(rdata() - table) != ssn::file_names_at(length, messages, count))
        il::report_internal_error(0xf1000a);
    for (const std::string& f : files) put_text(f);
}

}  // namespace

void set_statement_source_reader(StatementSourceReader reader) { st().reader = reader; }

StatementSource statement_source(const il::Record* statement) {
    return statement && st().reader ? st().reader(statement) : StatementSource{};
}

void begin_statement_procedure(const MachineProcedure& procedure) {
    State& s = st();
    s.current = Procedure{};
    s.last_line = 0;
    s.collecting = procedure.statement_table.on;
    if (!s.collecting) return;
    s.current.name = procedure.name;
    s.current.mode = procedure.statement_table;
    for (std::size_t b = 1; b < procedure.blocks.size(); ++b)
        if (procedure.blocks[b].alternate_entry && !procedure.blocks[b].entry_name.empty())
            s.current.entry_names.push_back(procedure.blocks[b].entry_name);
    s.current.start = text_output() ? 0 : text_offset();
}

void note_statement(int line, std::string_view file, bool flagged) {
    State& s = st();
    if (!s.collecting || line <= 0) return;
    if (s.current.mode.flagged_only && !flagged) return;
    if (line == s.last_line) return;
    s.last_line = line;
    int number = ++s.statement_counter;
    std::int32_t offset = number;
    if (text_output()) {
        const std::string label = ".SSN" + std::to_string(number);
        emit_label_name(static_cast<int>(label.size()), label.c_str());
    } else {
        offset = text_offset();
    }
    s.current.entries.push_back(Entry{offset, line, file.empty() ? primary_file() : std::string(file)});
}

void end_statement_procedure() {
    State& s = st();
    if (!s.collecting) return;
    s.collecting = false;
    // The tables exist in object output only.
    if (text_output() || s.current.entries.empty()) return;
    s.current.end = text_offset();
    s.set_aside.push_back(std::move(s.current));
}

void write_statement_tables() {
    State& s = st();
    std::vector<Procedure> procedures = std::move(s.set_aside);
    s.set_aside.clear();
    if (procedures.empty()) return;
    // The source files of the compile unit, in the order of their first statement.
    std::vector<std::string> files;
    for (const Procedure& p : procedures)
        for (const Entry& e : p.entries)
            if (std::find(files.begin(), files.end(), e.file) == files.end()) files.push_back(e.file);
    std::int32_t& counter = rdata();
    for (const Procedure& p : procedures) {
        counter = 0;
        write_table(p, files);
        obj_advance_section(sect::kRdata, counter);
        counter = 0;
    }
}

void reset_statement_tables() {
    StatementSourceReader reader = st().reader;
    st() = State{};
    st().reader = reader;
}

}  // namespace rzq::back
