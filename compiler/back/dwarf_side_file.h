// DWARF 1.1 debug information in the debug side file beside the object:
// the side file's header, the debug section's entries with their ids,
// references and relocation numbers, and the line section.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::il {
struct Pud;
struct Record;
}  // namespace rzq::il

namespace rzq::back::dwarf {

// DWARF 1.1 numbers.
namespace tag {
inline constexpr std::uint16_t kPadding = 0x00, kArrayType = 0x01, kEntryPoint = 0x03, kFormalParameter = 0x05,
                               kGlobalSubroutine = 0x06, kGlobalVariable = 0x07, kLabel = 0x0a,
                               kLocalVariable = 0x0c, kMember = 0x0d, kCompileUnit = 0x11, kStringType = 0x12,
                               kStructureType = 0x13, kSubroutine = 0x14, kSubroutineType = 0x15,
                               kUnionType = 0x17, kCommonBlock = 0x1a, kCommonInclusion = 0x1b, kModule = 0x1e;
}  // namespace tag
namespace form {
inline constexpr int kAddr = 1, kRef = 2, kBlock2 = 3, kBlock4 = 4, kData2 = 5, kData4 = 6, kData8 = 7,
                     kString = 8;
}  // namespace form
namespace at {
inline constexpr std::uint16_t kSibling = 0x0012, kLocation = 0x0023, kName = 0x0038, kFundType = 0x0055,
                               kModFundType = 0x0063, kUserDefType = 0x0072, kModUDType = 0x0083,
                               kOrdering = 0x0095, kSubscrData = 0x00a3, kByteSize = 0x00b6,
                               kStmtList = 0x0106, kLowPc = 0x0111, kHighPc = 0x0121, kLanguage = 0x0136,
                               kStringLength = 0x0193, kCommonReference = 0x01a2, kCompDir = 0x01b8,
                               kProducer = 0x0258;
}  // namespace at
namespace op {
inline constexpr std::uint8_t kReg = 0x01, kBaseReg = 0x02, kAddr = 0x03, kConst = 0x04, kDeref4 = 0x06,
                              kAdd = 0x07;
}  // namespace op
namespace mod {
inline constexpr std::uint8_t kPointerTo = 0x01, kConst = 0x03;
}  // namespace mod
namespace fmt {
inline constexpr std::uint8_t kFtCC = 0, kFtCX = 1, kFtXC = 2, kFtXX = 3, kEt = 8;
}  // namespace fmt
inline constexpr std::uint16_t kFtSignedInteger = 0x0008;
inline constexpr std::uint32_t kLangFortran90 = 8;
inline constexpr int kFrameBaseRegister = 22;
inline constexpr std::uint32_t kHeaderSize = 78;
inline constexpr char kMarker[] = "Tessuro Z90/C DEBUG INFO";
inline constexpr char kProducer[] = "TESSURO LIMITED: V4.0.2 :";

// The fundamental type of a value type code; 0 when it has none.
std::uint16_t fundamental_type(int value_type_code);

// What the writer takes from the compile driver when it begins a file.
struct FileSetup {
    std::FILE* stream = nullptr;
    std::string file_name;    // removed when a write fails
    std::string source_name;
    std::string directory;    // empty: the current directory
    std::string version = "4.010";
    std::uint32_t time_stamp = 0;
    std::string identification;  // the object's "_Qv" symbol name
};

// An address field's target: a named symbol, or a label of the object
// writer's list keyed by key, plus an addend.
struct Address {
    std::string symbol;
    int label_list = 0;
    std::int32_t key = 0;
    std::int32_t addend = 0;
};

// The writer of one file's side file. Entries are built one at a time and
// appended to the debug section when closed; ids name entries, and reference
// fields are patched with their targets' offsets when the file is finished.
class SideFileWriter {
public:
    void begin(const FileSetup& setup);
    bool begun() const { return begun_; }

    // Ids and sibling levels.
    int new_id() { return ++id_counter_; }
    // Opens an entry at the current level: its label, length, tag and
    // AT_sibling (to the next entry at the level). With children, a new
    // level opens for them (closed by end_children).
    void begin_entry(std::uint16_t tag, bool children = false, int label = 0);
    void end_entry();
    // The null entry that ends the current level's chain; back to the parent.
    void end_children();

    // Attribute pieces of the open entry.
    void u8(std::uint32_t v);
    void u16(std::uint32_t v);
    void u32(std::uint32_t v);
    void string(std::string_view text);
    void attribute(std::uint16_t code);
    // An address field: the next relocation number and one relocation in
    // the object's debug section at the field.
    void address(const Address& target);
    // A reference field to the entry labelled with id.
    void reference(int id);
    // A block with a 2-byte length: begin answers its place, end patches it.
    std::size_t begin_block();
    void end_block(std::size_t at);
    // Type numbers: the id of the entry describing a type.
    void label_type(std::uintptr_t type_key, int id);
    int type_id(std::uintptr_t type_key) const;

    // Line entries; the code offset is from the start of .text.
    void line_entry(std::int32_t line, std::int32_t code_offset);

    // Ends the compile unit, writes the header fields, line and debug
    // sections. Failed writes: the message, the file removed, status 2.
    void finish(std::int32_t end_of_code);

private:
    struct Level {
        int pending = 0;  // the id the next entry at this level is labelled with
    };
    struct Reference {
        std::size_t offset;
        int id;
    };
    void label(int id, std::size_t offset);
    void write_file();
    [[noreturn]] void write_failed();

    bool begun_ = false;
    FileSetup setup_;
    std::vector<std::uint8_t> debug_, lines_, entry_;
    bool entry_open_ = false;
    int id_counter_ = 0;
    std::vector<Level> levels_;
    std::vector<std::int64_t> labels_;  // by id: debug offset, -1 none
    std::vector<Reference> references_;
    std::vector<std::pair<std::uintptr_t, int>> type_labels_;
    int next_relocation_ = 1;
    int compile_unit_sibling_ = 0;  // labelled at the end of the section
};

SideFileWriter& side_file();

// The debug-information phases and hooks. DWF1 begins the file with the
// first unit under the debug option (unless it has no procedure code: then
// the first procedure hook begins it); code output calls the procedure hook
// at the start of each procedure and the statement hook at each statement;
// DWF2 ends a unit; dwf_finish_file ends the file after the last unit.
void dwf1_phase();
void dwf2_phase();
void dwf_finish_file();
void procedure_hook(const il::Pud* unit);
void statement_hook(const il::Record* statement);

}  // namespace rzq::back::dwarf
