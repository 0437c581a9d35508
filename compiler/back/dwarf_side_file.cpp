#include "back/dwarf_side_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "back/coff_writer.h"
#include "back/little_endian.h"
#include "il/internal_error.h"

namespace rzq::back::dwarf {

namespace {

constexpr std::uint32_t kNoPosition = 0xffff;
// DWF1 and DWF2 share the module id 0xa1.
constexpr std::uint32_t kInconsistent = 0xa10001, kUnresolved = 0xa10002;

[[noreturn]] void internal(std::uint32_t code) { il::report_internal_error(code); }

void patch32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Appends to the debug section, keeping the object writer's size in step:
// relocations in the section are placed against it.
void append_debug(std::vector<std::uint8_t>& debug, const std::vector<std::uint8_t>& bytes) {
    debug.insert(debug.end(), bytes.begin(), bytes.end());
    obj_advance_section(sect::kDebugInfo, static_cast<std::int32_t>(bytes.size()));
}

}  // namespace

std::uint16_t fundamental_type(int code) {
    static const std::uint16_t table[27] = {0,      0x0001, 0x0004, 0x000a, 0x8000, 0x0005, 0x0006,
                                            0x0007, 0x0008, 0x000e, 0x000f, 0x0010, 0x0011, 0x0012,
                                            0x0016, 0x0003, 0x000c, 0,      0,      0,      0x0014,
                                            0,      0,      0,      0,      0x0006, 0x8002};
    return code >= 0 && code < 27 ? table[code] : 0;
}

SideFileWriter& side_file() {
    static SideFileWriter writer;
    return writer;
}

void SideFileWriter::begin(const FileSetup& setup) {
    *this = SideFileWriter{};
    setup_ = setup;
    begun_ = true;
    levels_.push_back(Level{});
    if (setup_.directory.empty()) {
        std::error_code ec;
        setup_.directory = std::filesystem::current_path(ec).string();
        if (ec) {
            std::fputs("virtual memory exhausted.\n", stderr);
            internal(kInconsistent);
        }
    }
    if (setup_.directory.size() > 1026) setup_.directory.resize(1026);

    std::vector<std::uint8_t> head(kMarker, kMarker + 24);
    put32(head, setup_.time_stamp);
    std::string version = setup_.version;
    version.resize(4, ' ');
    head.insert(head.end(), version.begin(), version.end());
    put32(head, 0);
    put32(head, kHeaderSize);
    std::FILE* s = setup_.stream;
    if (!s || std::fseek(s, 0, SEEK_SET) != 0 || std::fwrite(head.data(), 1, head.size(), s) != head.size())
        write_failed();

    // The compile unit.
    begin_entry(tag::kCompileUnit, true);
    compile_unit_sibling_ = levels_.front().pending;
    attribute(at::kName);
    string(setup_.source_name);
    attribute(at::kLanguage);
    u32(kLangFortran90);
    obj_add_position_record(2, obj_item_counter(sect::kText), 0);
    attribute(at::kLowPc);
    address(Address{"", 2, 0, 0});
    attribute(at::kHighPc);
    address(Address{"", 3, 0, 0});
    attribute(at::kStmtList);
    u32(0);
    attribute(at::kProducer);
    string(kProducer);
    attribute(at::kCompDir);
    string(setup_.directory);
    end_entry();

    // The line table: its length (patched at the end) and the base address,
    // which is the compile unit's low address (relocation number 1).
    put32(lines_, 0);
    put32(lines_, 1);
}

void SideFileWriter::label(int id, std::size_t offset) {
    if (id <= 0) return;
    if (labels_.size() <= static_cast<std::size_t>(id)) labels_.resize(static_cast<std::size_t>(id) + 1, -1);
    labels_[static_cast<std::size_t>(id)] = static_cast<std::int64_t>(offset);
}

void SideFileWriter::begin_entry(std::uint16_t entry_tag, bool children, int own_label) {
    if (entry_open_ || levels_.empty()) internal(kInconsistent);
    Level& level = levels_.back();
    label(level.pending, debug_.size());
    label(own_label, debug_.size());
    entry_.clear();
    entry_open_ = true;
    put32(entry_, 0);
    put16(entry_, entry_tag);
    level.pending = new_id();
    attribute(at::kSibling);
    reference(level.pending);
    if (children) levels_.push_back(Level{});
}

void SideFileWriter::end_entry() {
    if (!entry_open_) internal(kInconsistent);
    patch32(entry_, 0, static_cast<std::uint32_t>(entry_.size()));
    append_debug(debug_, entry_);
    entry_.clear();
    entry_open_ = false;
}

void SideFileWriter::end_children() {
    if (entry_open_ || levels_.size() < 2) internal(kInconsistent);
    label(levels_.back().pending, debug_.size());
    std::vector<std::uint8_t> null_entry;
    put32(null_entry, 4);
    append_debug(debug_, null_entry);
    levels_.pop_back();
}

void SideFileWriter::u8(std::uint32_t v) {
    if (!entry_open_) internal(kInconsistent);
    entry_.push_back(static_cast<std::uint8_t>(v));
}
void SideFileWriter::u16(std::uint32_t v) {
    if (!entry_open_) internal(kInconsistent);
    put16(entry_, v);
}
void SideFileWriter::u32(std::uint32_t v) {
    if (!entry_open_) internal(kInconsistent);
    put32(entry_, v);
}
void SideFileWriter::string(std::string_view text) {
    if (!entry_open_) internal(kInconsistent);
    entry_.insert(entry_.end(), text.begin(), text.end());
    entry_.push_back(0);
}
void SideFileWriter::attribute(std::uint16_t code) {
    int f = code & 0xf;
    if (f != form::kAddr && f != form::kRef && f != form::kBlock2 && f != form::kData2 && f != form::kData4 &&
        f != form::kData8 && f != form::kString)
        internal(kInconsistent);
    u16(code);
}

void SideFileWriter::address(const Address& target) {
    if (!entry_open_) internal(kInconsistent);
    auto at_field = static_cast<std::int32_t>(entry_.size());
    if (!target.symbol.empty())
        obj_add_symbol_relocation(target.symbol.c_str(), reloc::kDir32, sect::kDebugInfo, at_field, target.addend);
    else
        obj_add_relocation(reloc::kDir32, target.label_list, sect::kDebugInfo, at_field, target.addend, target.key);
    u32(static_cast<std::uint32_t>(next_relocation_++));
}

void SideFileWriter::reference(int id) {
    if (!entry_open_) internal(kInconsistent);
    references_.push_back(Reference{debug_.size() + entry_.size(), id});
    put32(entry_, 0);
}

std::size_t SideFileWriter::begin_block() {
    if (!entry_open_) internal(kInconsistent);
    std::size_t at_length = entry_.size();
    put16(entry_, 0);
    return at_length;
}

void SideFileWriter::end_block(std::size_t at_length) {
    std::size_t length = entry_.size() - at_length - 2;
    entry_[at_length] = static_cast<std::uint8_t>(length);
    entry_[at_length + 1] = static_cast<std::uint8_t>(length >> 8);
}

void SideFileWriter::label_type(std::uintptr_t key, int id) { type_labels_.emplace_back(key, id); }

int SideFileWriter::type_id(std::uintptr_t key) const {
    for (auto it = type_labels_.rbegin(); it != type_labels_.rend(); ++it)
        if (it->first == key) return it->second;
    return 0;
}

void SideFileWriter::line_entry(std::int32_t line, std::int32_t code_offset) {
    put32(lines_, static_cast<std::uint32_t>(line));
    put16(lines_, kNoPosition);
    put32(lines_, static_cast<std::uint32_t>(code_offset));
}

void SideFileWriter::finish(std::int32_t end_of_code) {
    if (!begun_) return;
    while (levels_.size() > 1) end_children();
    std::vector<std::uint8_t> padding;
    std::size_t r = debug_.size() % 4;
    put32(padding, r == 0 ? 4 : static_cast<std::uint32_t>(8 - r));
    if (r != 0) padding.insert(padding.end(), 4 - r, 0);
    append_debug(debug_, padding);
    label(compile_unit_sibling_, debug_.size());
    obj_add_position_record(3, 0, 0);

    line_entry(0, end_of_code);
    patch32(lines_, 0, static_cast<std::uint32_t>(lines_.size()));
    obj_advance_section(sect::kDebugLine, static_cast<std::int32_t>(lines_.size()));

    for (const Reference& ref : references_) {
        auto id = static_cast<std::size_t>(ref.id);
        if (id >= labels_.size() || labels_[id] < 0) internal(kUnresolved);
        patch32(debug_, ref.offset, static_cast<std::uint32_t>(labels_[id]));
    }
    write_file();
    begun_ = false;
}

void SideFileWriter::write_file() {
    std::vector<std::uint8_t> rest;
    put32(rest, static_cast<std::uint32_t>(lines_.size()));
    put32(rest, kHeaderSize + static_cast<std::uint32_t>(lines_.size()));
    put32(rest, static_cast<std::uint32_t>(debug_.size()));
    char name[20] = {};
    std::strncpy(name, setup_.identification.c_str(), 19);
    rest.insert(rest.end(), name, name + 20);
    put32(rest, 0);
    put16(rest, 0);
    std::FILE* s = setup_.stream;
    auto put = [&](const std::vector<std::uint8_t>& b) {
        if (!b.empty() && std::fwrite(b.data(), 1, b.size(), s) != b.size()) write_failed();
    };
    if (!s || std::fseek(s, 40, SEEK_SET) != 0) write_failed();
    put(rest);
    put(lines_);
    put(debug_);
    if (std::fflush(s) != 0) write_failed();
}

void SideFileWriter::write_failed() {
    if (errno == 0) errno = EIO;
    output_write_failed(setup_.file_name.c_str());
}

}  // namespace rzq::back::dwarf
