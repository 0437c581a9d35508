#include "back/code_output.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "back/data_emitter.h"
#include "back/dwarf_side_file.h"
#include "back/coff_writer.h"
#include "back/coverage_tables.h"
#include "back/encoder.h"
#include "back/gen_patterns.h"
#include "il/operations.h"
#include "il/variables.h"
#include "back/frames.h"
#include "back/linker_names.h"
#include "back/runtime_tables.h"
#include "back/sse_patterns.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "back/constant_slots.h"
#include "back/layout_state.h"
#include "il/front_records.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/unit_records.h"
#include "il/walkers.h"

namespace rzq::back {

namespace {

struct NameEntry {
    std::string name;
    bool defined;
};

struct AddressTable {
    il::Btl* table;
    int number;
    bool written;
};

struct CoState {
    std::FILE* assembler = nullptr;
    std::FILE* object = nullptr;
    std::string program_name = "rzq_comp";
    std::string output_name;
    bool text = true;
    InstructionEmitter emitter = emit_text_instruction;
    std::vector<NameEntry> names;  // oldest first
    std::unordered_map<std::string, std::size_t> name_index;  // into names
    CoSwitches switches;
    std::vector<AddressTable> tables;  // of the current phase
    int table_counter = 0;             // over the compilation
};

CoState& co() {
    static CoState s;
    return s;
}

void writef(const char* format, const std::string& a) {
    std::string line(format);
    auto at = line.find("%s");
    if (at != std::string::npos) line.replace(at, 2, a);
    write_text(line.c_str());
}

void write_number_line(const char* prefix, int n, const char* suffix_text) {
    std::string line = prefix + std::to_string(n) + suffix_text;
    write_text(line.c_str());
}

int emit(const MachineItem& item) {
    if (item.gen) return emit_gen(item.gen, co().emitter, item.short_branch);
    const MachineOperand* ops[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < item.count && i < 3; ++i) ops[i] = &item.ops[i];
    int size_class = item.short_branch ? size::kByte : item.size_class;
    return co().emitter(item.code, size_class, ops[0], ops[1], ops[2]);
}

int branch_label(const MachineItem& item) {
    if (item.gen) return static_cast<int>(static_cast<const il::Oud*>(const_cast<il::Gen*>(item.gen)->operand(1))->label_id);
    return item.ops[0].value;
}

bool is_goto(const MachineItem& item) { return item.gen ? item.gen->opcode == 664 : item.code == ins::kJmp; }

bool is_branch(const MachineItem& item) {
    if (item.gen) {
        auto* g = const_cast<il::Gen*>(item.gen);
        return (il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kControl) &&
               il::operand_count(g->opcode) > 0 && g->operand(1) && g->operand(1)->kind == il::kind::kOud;
    }
    if (item.line > 0 || item.count < 1 || item.ops[0].type != opnd::kLabel) return false;
    const char* m = mnemonic(item.code);
    return m[0] == 'j';
}

// The epilogue of a procedure that has no return.
void write_epilogue(const MachineProcedure& p) {
    struct Row {
        const char* text;
        std::uint8_t bytes[2];
        int count;
        int reg;
    };
    static const Row kSaved[] = {{"\tpop\tedi\n", {0x5f}, 1, reg::kEdi},
                                 {"\tpop\tesi\n", {0x5e}, 1, reg::kEsi},
                                 {"\tpop\tebx\n", {0x5b}, 1, reg::kEbx}};
    auto put = [&](const char* text, const std::uint8_t* bytes, int n) {
        if (co().text) {
            write_text(text);
        } else {
            obj_append_bytes(sect::kText, bytes, n, 1);
            procedure_byte_count() += n;
        }
    };
    for (const Row& r : kSaved)
        if (p.register_use & (std::uint64_t{1} << r.reg)) put(r.text, r.bytes, r.count);
    if (co().switches.mov_epilogue) {
        static const std::uint8_t mov[] = {0x8b, 0xe5}, pop[] = {0x5d};
        put("\tmov\tesp,ebp\n", mov, 2);
        put("\tpop\tebp\n", pop, 1);
    } else {
        static const std::uint8_t leave[] = {0xc9};
        put("\tleave\n", leave, 1);
    }
}

// A pointer to the procedure in .CRT$XCU, where the start-up code finds the
// routines it runs before the main program.
void add_initializer(const std::string& name) {
    static const std::uint32_t zero = 0;
    std::int32_t& at = obj_item_counter(sect::kCrt);
    obj_add_symbol_relocation(name.c_str(), reloc::kDir32, sect::kCrt, at, 0);
    obj_append_bytes(sect::kCrt, &zero, 4, 1);
    obj_advance_section(sect::kCrt, at);
    at = 0;
}

}  // namespace

MachineItem instruction(int code, int size_class, std::initializer_list<MachineOperand> operands) {
    MachineItem item;
    item.code = code;
    item.size_class = size_class;
    for (const MachineOperand& o : operands) {
        if (item.count == 3) {
            std::fprintf(il::error_stream(), "coa: too many operands\n");
            il::report_internal_error(0x8a060f);
        }
        item.ops[item.count++] = o;
    }
    return item;
}

MachineItem return_instruction(int pop_bytes) {
    MachineItem item = pop_bytes ? instruction(ins::kRet, 0, {imm_operand(pop_bytes)}) : instruction(ins::kRet, 0, {});
    item.is_return = true;
    return item;
}

MachineItem gen_item(const il::Gen* gen) {
    MachineItem item;
    item.gen = gen;
    item.is_return = gen->opcode == 650;
    return item;
}

MachineItem statement_line(int line, std::string_view file, bool flagged) {
    MachineItem item;
    item.line = line;
    item.file = file;
    item.flagged = flagged;
    return item;
}

void set_code_output_streams(std::FILE* assembler, std::FILE* object) {
    co().assembler = assembler;
    co().object = object;
    emitter_state().code_output = assembler;
}

void set_code_output_names(const char* program_name, const char* output_file_name) {
    if (program_name) co().program_name = program_name;
    co().output_name = output_file_name ? output_file_name : "";
    set_output_error_names(program_name);
    emitter_state().output_name = co().output_name.c_str();
}

std::FILE* assembler_stream() { return co().assembler ? co().assembler : stdout; }

void write_text(const char* text) {
    std::size_t n = std::strlen(text);
    if (n && std::fwrite(text, 1, n, assembler_stream()) != n) {
        // Text output is not a file that could be left looking complete
        // when it is a stream; a named file is removed.
        output_write_failed(co().output_name.c_str());
    }
}

void select_output_kind(char letter) {
    if (letter == 'A') {
        co().text = true;
        emitter_state().output_kind = 'A';
        co().emitter = emit_text_instruction;
        write_text(".386\n.model FLAT\n");
    } else if (letter == 'O') {
        co().text = false;
        co().emitter = encode_instruction;
        emitter_state().output_kind = 'O';
    } else {
        std::fprintf(il::error_stream(), "unknown target object\n");
    }
}

bool text_output() { return co().text; }

CoSwitches& co_switches() { return co().switches; }

void co_options(const char* text) {
    CoSwitches& s = co().switches;
    for (const char* p = text; p && *p; ++p) {
        switch (*p) {
        case 'S': s.spill_lines = true; break;
        case 'd': s.shortening_dump = true; break;
        case 'g': s.gen_dump = true; break;
        case 'j': s.shortening = false; break;
        case 'l': s.mov_epilogue = !s.mov_epilogue; break;
        case 'm': s.always_probe = true; break;
        case 'n': s.never_probe = true; break;
        case 'o': s.constant_one = true; break;
        default: break;
        }
    }
}

void enter_name(const std::string& name, bool defined) {
    CoState& s = co();
    if (auto f = s.name_index.find(name); f != s.name_index.end()) {
        s.names[f->second].defined = s.names[f->second].defined || defined;
        return;
    }
    s.name_index.emplace(name, s.names.size());
    s.names.push_back(NameEntry{name, defined});
}

std::string emit_extern_reference(const il::CommonBlock* block) {
    std::string name;
    if (const char* given = record_linker_name(reinterpret_cast<const il::Record*>(block))) {
        name = given;
    } else {
        const std::string text = block->name ? std::string(block->name->text(), block->name->length) : std::string();
        name = spell_external_name(ref_kind::kPlain, block->name ? text.c_str() : nullptr);
    }
    if (!data_text_output()) {
        obj_define_symbol(symkind::kExternal, name.c_str(), 0);
        obj_set_symbol_class(name.c_str(), 2);
    }
    return name;
}

std::string address_table_name(il::Btl* table) {
    for (const AddressTable& t : co().tables)
        if (t.table == table) return "$X" + std::to_string(t.number);
    co().tables.push_back(AddressTable{table, ++co().table_counter, false});
    return "$X" + std::to_string(co().table_counter);
}

namespace {

// Text: the tables added since the last write. Object: every table of the phase.
void write_address_tables() {
    bool any = false;
    for (AddressTable& t : co().tables) {
        if (t.written) continue;
        t.written = true;
        if (co().text) {
            if (!any) write_text("_DATA\tSEGMENT PUBLIC 'DATA'\n");
            any = true;
            write_text(("$X" + std::to_string(t.number) + "\t").c_str());
            for (int i = 0; i < t.table->count; ++i)
                write_number_line("\tDD\tFLAT:$", static_cast<int>(t.table->targets()[i]->label_id), "\n");
        } else {
            std::int32_t& offset = obj_item_counter(sect::kData);
            obj_add_position_record(13, offset, t.number);
            for (int i = 0; i < t.table->count; ++i) {
                static const std::uint32_t zero = 0;
                obj_add_relocation(reloc::kDir32, 1, sect::kData, offset, 0,
                                   static_cast<std::int32_t>(t.table->targets()[i]->label_id));
                obj_append_bytes(sect::kData, &zero, 4, 1);
            }
        }
    }
    if (any) write_text("_DATA\tENDS\n");
}

}  // namespace

void enter_unit_externals(const il::Record* routine_list) {
    for (const il::Record* r = routine_list; r; r = r->link) {
        if (r->kind == il::kind::kLbd) {
            enter_name(obe_spell_service(static_cast<std::int16_t>(static_cast<const il::Lbd*>(r)->key), nullptr), false);
        } else if (r->kind == il::kind::kInd) {
            int code = static_cast<int>(static_cast<const il::Ind*>(r)->key);
            if (code != 254) enter_name(OBE_FSpellValue(code, nullptr), false);
        } else if (r->kind == il::kind::kErd) {
            enter_name(external_reference_name(r), false);
        }
    }
}

namespace {

const char* const kDwordNames[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};

std::string general_register(int number, int size_class) {
    static const char* const kByte[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
    static const char* const kWord[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
    if (number < 0 || number > 7) {
        std::fprintf(il::error_stream(), "cob: invalid register value\n");
        il::report_internal_error(0x8a0333);
    }
    if (size_class == size::kByte) return kByte[number];
    if (size_class == size::kWord) return kWord[number];
    return kDwordNames[number];
}

const char* memory_size_text(int size_class) {
    switch (size_class) {
    case 2: return "byte ptr";
    case 3: return "word ptr";
    case 4: case 8: return "dword ptr";
    case 5: case 6: case 9: case 13: return "qword ptr";
    case 11: case 12: return "tbyte ptr";
    default: return "";
    }
}

std::string spell_memory(const MachineOperand& o, const char* size_text) {
    std::string s = size_text;
    if (o.fs) s += *size_text ? " fs:" : "fs:";
    s += "[";
    std::string inside;
    if (o.symbol) inside += o.symbol;
    if (o.base >= 0) inside += (inside.empty() ? "" : "+") + general_register(o.base, size::kDword);
    if (o.index >= 0) {
        inside += (inside.empty() ? "" : "+") + general_register(o.index, size::kDword);
        if (o.value) inside += "*" + std::to_string(1 << o.value);
    }
    if (o.number > 0 && !inside.empty()) inside += "+" + std::to_string(o.number);
    else if (o.number != 0) inside += std::to_string(o.number);
    if (inside.empty()) inside = "0";
    return s + inside + "]";
}

int code_of_mnemonic(const char* name) {
    for (int i = 0; i < kInstructionCount; ++i)
        if (std::strcmp(kMnemonics[i], name) == 0) return kFirstInstruction + i;
    return -1;
}

}  // namespace

std::string spell_operand(const MachineOperand& o) {
    switch (o.type) {
    case opnd::kRegister: return general_register(o.value, o.size_class);
    case opnd::kMemory: return spell_memory(o, memory_size_text(o.size_class));
    case opnd::kImmediate: case opnd::kImmediate16: case opnd::kImmediate8: {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0%xh", static_cast<unsigned>(o.value));
        return buffer;
    }
    case 10: case 11: return std::to_string(o.value);
    case opnd::kStI: return o.value == 0 ? "st" : "st(" + std::to_string(o.value) + ")";
    case opnd::kSt: return "st";
    case opnd::kLabel: return "$" + std::to_string(o.value);
    case opnd::kSymbol: {
        std::string s = o.offset_mark ? "offset flat:" : "";
        s += o.symbol ? o.symbol : "@unknown";
        if (o.number != 0) s += "+" + std::to_string(o.number);
        return s;
    }
    case opnd::kSse:
        if (o.value >= reg::kXmm0 && o.value < reg::kXmm0 + 8) return "xmm" + std::to_string(o.value - reg::kXmm0);
        break;
    case opnd::kAccumulator: return general_register(0, o.size_class);
    case 18: return "ax";
    case 30: return "ds";
    case 31: return "es";
    case 32: return "gs";
    case 33: return "ss";
    case 34: return "fs";
    case 35: return "cs";
    case 36: return "dx";
    case 37: return "al";
    case 40: {
        static const char* const kSeg[6] = {"es", "cs", "ss", "ds", "fs", "gs"};
        if (o.value >= 0 && o.value < 6) return kSeg[o.value];
        break;
    }
    default: break;
    }
    std::fprintf(il::error_stream(), "cob:invalid type\n");
    il::report_internal_error(o.type == opnd::kSse ? 0x8a03fb : 0x8a03f7);
}

namespace {

// The MASM size of an SSE instruction's memory operand, from the
// instruction: null for an instruction that is not one.
const char* sse_memory_size(int code) {
    using namespace sse_ins;
    if (code != kMovsd && (code < kMovss || code > kPor)) return nullptr;
    switch (code) {
    case kCvtsi2sd: case kCvtsi2ss: case kCvtss2sd: case kCvttss2si: case kMovd: return "dword ptr";
    case kCvtsd2ss: case kCvttsd2si: case kCvtps2pd: case kCvtdq2pd:
    case kMovhps: case kMovhpd: case kMovlps: case kMovlpd: return "qword ptr";
    default: break;
    }
    // The scalar forms name their element: "...ss" a REAL(4), "...sd" a REAL(8).
    std::string_view m = mnemonic(code);
    if (m.ends_with("ss")) return "dword ptr";
    if (m.ends_with("sd")) return "qword ptr";
    return "xmmword ptr";
}

}  // namespace

std::string spell_instruction_operand(int code, const MachineOperand& o) {
    if (o.type == opnd::kMemory)
        if (const char* sse = sse_memory_size(code)) return spell_memory(o, sse);
    // A prefetch names a byte whatever the reference's type.
    if (o.type == opnd::kMemory && code >= ins::kPrefetcht0 && code <= ins::kPrefetchnta)
        return spell_memory(o, "byte ptr");
    // A branch or call names its target; any other instruction that names a
    // block takes the block's address as a value.
    static const int kLastJump = code_of_mnemonic("jz");
    bool branch = code == ins::kCall || (code >= ins::kJmp && code <= kLastJump);
    if (branch && o.type == opnd::kSymbol && o.offset_mark) {
        MachineOperand target = o;
        target.offset_mark = false;
        return spell_operand(target);
    }
    if (!branch && o.type == opnd::kLabel) return "offset " + spell_operand(o);
    return spell_operand(o);
}

static std::string masm_mnemonic(int code) {
    std::string m = mnemonic(code);
    // The repeated string instructions: "rep_stosd" is written "rep stosd".
    if (m.starts_with("rep_") || m.starts_with("repe_") || m.starts_with("repne_")) {
        m[m.find('_')] = ' ';
        return m;
    }
    static const struct { const char* table; const char* masm; } kRenamed[] = {
        {"cltd", "cdq"}, {"cqto", "cqo"}, {"nfstenv", "fnstenv"}};
    for (const auto& r : kRenamed)
        if (m == r.table) return r.masm;
    return m;
}

int emit_text_instruction(int code, int, const MachineOperand* op1, const MachineOperand* op2,
                          const MachineOperand* op3) {
    std::string line = "\t";
    line += masm_mnemonic(code);
    const MachineOperand* ops[3] = {op1, op2, op3};
    // The x87 loads name the position they load into; it is implicit.
    bool constant_load = code == ins::kFldz || code == ins::kFld1 || (code >= ins::kFldl2t && code <= ins::kFldln2);
    if ((code == ins::kFld && op2) || (constant_load && op1 && !op2)) {
        bool x87 = op1 && (op1->type == opnd::kSt || op1->type == opnd::kStI);
        if (x87) {
            ops[0] = op2;
            ops[1] = op3;
            ops[2] = nullptr;
        }
    }
    // The string moves address es:[edi] and [esi].
    MachineOperand string_ops[2];
    if (code >= ins::kRepMovs && code <= ins::kRepMovsd) {
        const int registers[2] = {reg::kEdi, reg::kEsi};
        for (int i = 0; i < 2; ++i)
            if (ops[i] && ops[i]->type == opnd::kMemory) {
                string_ops[i] = *ops[i];
                string_ops[i].base = registers[i];
                string_ops[i].index = reg::kNone;
                ops[i] = &string_ops[i];
            }
    }
    for (int i = 0; i < 3 && ops[i]; ++i) {
        line += i == 0 ? "\t" : ",";
        line += spell_instruction_operand(code, *ops[i]);
    }
    line += "\n";
    write_text(line.c_str());
    return 0;
}

void emit_asm_comment(const char* text) { writef(";%s\n", text); }

void shorten_branches(MachineProcedure& p) {
    struct Item {
        bool done = false;
        std::int32_t start = 0, size = 0;
        MachineItem* branch = nullptr;
        int target = -1;
    };
    std::vector<Item> items(p.blocks.size());
    // Each label's block (the last block that carries it).
    std::unordered_map<int, int> block_of_label;
    for (std::size_t t = 0; t < p.blocks.size(); ++t) block_of_label[p.blocks[t].label] = static_cast<int>(t);
    for (std::size_t b = 0; b < p.blocks.size(); ++b) {
        for (MachineItem& m : p.blocks[b].items) {
            if (m.line > 0) continue;
            if (m.gen) {
                items[b].size += emit_gen(m.gen, measure_instruction, m.short_branch);
                continue;
            }
            const MachineOperand* ops[3] = {nullptr, nullptr, nullptr};
            for (int i = 0; i < m.count; ++i) ops[i] = &m.ops[i];
            items[b].size += measure_instruction(m.code, m.short_branch ? size::kByte : m.size_class, ops[0], ops[1], ops[2]);
        }
        for (auto it = p.blocks[b].items.rbegin(); it != p.blocks[b].items.rend(); ++it) {
            if (it->line > 0) continue;
            if (is_branch(*it)) {
                if (auto t = block_of_label.find(branch_label(*it)); t != block_of_label.end())
                    items[b].target = t->second;
                if (items[b].target >= 0) items[b].branch = &*it;
            }
            break;
        }
    }
    auto starts = [&](std::size_t from) {
        for (std::size_t i = from; i < items.size(); ++i) items[i].start = i ? items[i - 1].start + items[i - 1].size : 0;
    };
    starts(0);
    auto dump = [&](bool after) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::fprintf(stderr, "%d[%d]: 0x%x insns %d %d -> %d(0x%x)", static_cast<int>(i), p.blocks[i].label,
                         static_cast<unsigned>(items[i].start), items[i].size, items[i].branch ? 1 : 0, items[i].target,
                         static_cast<unsigned>(items[i].target >= 0 ? items[static_cast<std::size_t>(items[i].target)].start : 0));
            if (after && items[i].branch) std::fprintf(stderr, ",#%d", items[i].branch->short_branch ? 1 : 0);
            std::fprintf(stderr, "\n");
        }
    };
    if (co().switches.shortening_dump) dump(false);
    for (;;) {
        std::size_t lowest = items.size();
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            Item& it = items[i];
            if (it.done || !it.branch || it.branch->short_branch) continue;
            std::int32_t distance = items[static_cast<std::size_t>(it.target)].start - items[i + 1].start;
            if (distance < -128 || distance > 127) continue;
            if (it.branch->gen && it.branch->gen->opcode == 666) {
                it.done = true;
                continue;
            }
            it.size -= is_goto(*it.branch) ? 3 : 4;
            it.branch->short_branch = true;
            it.done = true;
            if (i < lowest) lowest = i;
        }
        if (lowest == items.size()) break;
        starts(lowest);
    }
    if (co().switches.shortening_dump) dump(true);
}

void co_write_unit(std::vector<MachineProcedure>& procedures, int optimisation_level) {
    bool text = co().text;
    // The constants that the code reads from memory, after the unit's static data.
    back::emit_memory_constants();
    bool shorten = optimisation_level != 0 && co().switches.shortening && !text;
    for (MachineProcedure& p : procedures) {
        if (shorten) shorten_branches(p);
        procedure_byte_count() = 0;
        const std::string& name = p.name;
        // A second procedure of a name already defined (nameless contained
        // procedures all spell alike) gets no symbol: the object keeps the
        // first definition, so the text writes its code without a PROC.
        const auto known = co().name_index.find(name);
        const bool repeated = text && known != co().name_index.end() && co().names[known->second].defined;
        if (repeated) {
            write_text("_TEXT SEGMENT\n");
        } else if (text) {
            writef("PUBLIC %s\n", name);
            write_text("_TEXT SEGMENT\n");
            writef("%s PROC NEAR\n", name);
        } else {
            obj_set_symbol_class(name.c_str(), 2);
            obj_define_symbol(symkind::kGlobalProc, name.c_str(), obj_item_counter(sect::kText));
            if (p.exported) write_export_directive(symkind::kGlobalProc, name.c_str());
            for (const std::string& e : p.interface_exports) write_export_directive(symkind::kGlobalProc, e.c_str());
        }
        enter_name(name, true);
        if (!text) dwarf::procedure_hook(p.unit);
        begin_statement_procedure(p);
        // The section directives are assembler text only.
        bool init_text = p.init_section && text;
        if (init_text) write_text("\t.pushsection \".init\"\n");
        bool return_seen = false;
        for (std::size_t b = 0; b < p.blocks.size(); ++b) {
            MachineBlock& block = p.blocks[b];
            if (block.alternate_entry && b != 0) {
                if (block.entry_name.empty()) il::report_internal_error(0xf1000a);
                enter_name(block.entry_name, true);
                if (text) {
                    writef("PUBLIC %s\n", block.entry_name);
                    writef("%s LABEL NEAR\n", block.entry_name);
                } else {
                    obj_set_symbol_class(block.entry_name.c_str(), 2);
                    obj_define_symbol(symkind::kEntry, block.entry_name.c_str(), obj_item_counter(sect::kText));
                    if (block.entry_exported) write_export_directive(symkind::kEntry, block.entry_name.c_str());
                }
            }
            if (text) {
                write_number_line("$", block.label, ":\n");
            } else {
                obj_add_position_record(1, obj_item_counter(sect::kText), block.label);
                record_label(block.label, obj_item_counter(sect::kText));
            }
            for (MachineItem& item : block.items) {
                if (item.line > 0) {
                    if (!text) dwarf::statement_hook(item.statement);
                    note_statement(item.line, item.file, item.flagged);
                    if (text) write_number_line(";", item.line, "\n");
                    continue;
                }
                if (item.is_return) {
                    return_seen = true;
                    if (init_text) {
                        write_text("\t.popsection \n");
                        continue;
                    }
                }
                emit(item);
            }
        }
        if (!return_seen) {
            write_epilogue(p);
            // Without a return nothing would end the ".init" section.
            if (init_text) write_text("\t.popsection \n");
        }
        if (!text && optimisation_level != 0) pad_procedure();
        if (text) {
            write_address_tables();
            if (!repeated) writef("%s ENDP\n", name);
            write_text("_TEXT ENDS\n");
        } else {
            obj_set_symbol_size(name.c_str(), -1);
            if (p.init_section) add_initializer(name);
        }
        end_statement_procedure();
    }
    if (!text) patch_branches();
    write_coverage_file_names();
    if (!text) {
        write_statement_tables();
        write_address_tables();
        obj_align_section(sect::kData, 16, &obj_item_counter(sect::kData));
    }
    // The tables of this phase are written; the next phase starts a new list.
    co().tables.clear();
}

namespace {

int optimisation_level() {
    if (!driver::g_context) return 0;
    const driver::OptionBlock* options = driver::ctx().current_options;
    return options ? options->optimization_level : 0;
}

}  // namespace

// The argument bytes a return of the block removes: those of the unit, or
// of the ENTRY whose return block it is, when of a callee-pops convention.
namespace {

int return_pop_bytes(const il::Pud* unit, const il::Oud* block) {
    int convention = unit->convention;
    std::uint32_t bytes = unit->argument_bytes;
    if (block != unit->return_block)
        for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
            if (e->return_block == block) {
                convention = e->convention;
                bytes = e->argument_bytes;
            }
    return il::is_stdcall_kind(convention) ? static_cast<int>(bytes) : 0;
}

}  // namespace

MachineProcedure machine_procedure_of(const il::Pud* unit) {
    MachineProcedure p;
    p.name = static_symbol_of(unit).name;
    p.unit = unit;
    p.register_use = procedure_register_use(unit);
    p.exported = unit->marks & il::pud_mark::kExport;
    for (const il::Record* b = unit->info ? static_cast<const il::Record*>(unit->info->interface_bodies) : nullptr; b;
         b = b->link)
        if (b->kind == il::kind::kPud && (static_cast<const il::Pud*>(b)->marks & il::pud_mark::kExport))
            p.interface_exports.push_back(static_symbol_of(b).name);
    p.init_section = unit->marks & il::pud_mark::kInitSection;
    if (const driver::OptionBlock* o = options_of(unit)) {
        p.statement_table.on = o->errssn != 0 && unit->unit_kind != unit_kind::kBlockData &&
                               unit->unit_kind != unit_kind::kModule;
        p.statement_table.flagged_only = o->errssn_digit == '1';
        p.statement_table.debug_information = o->debug_info_level != 0;
    }
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        MachineBlock block;
        block.label = static_cast<int>(b->label_id);
        if ((b->flags & il::kOudAlternateEntry) && b != unit->first_block) {
            const il::Sed* entry = unit->entries;
            while (entry && entry->block != b) entry = static_cast<const il::Sed*>(entry->link);
            if (!entry) il::report_internal_error(0xf1000a);
            block.alternate_entry = true;
            block.entry_name = static_symbol_of(entry).name;
            block.entry_exported = entry->flags & il::sed_flag::kExport;
        }
        for (il::Gen* g = b->begin_marker(); g; g = static_cast<il::Gen*>(g->link)) {
            if (g->opcode == il::op::kMachineSid) {
                StatementSource source = statement_source(g->operand(1));
                if (source.line > 0) {
                    block.items.push_back(statement_line(source.line, source.file, source.flagged));
                    block.items.back().statement = g->operand(1);
                }
            } else if (g->opcode == 650 && return_pop_bytes(unit, b) != 0) {
                block.items.push_back(return_instruction(return_pop_bytes(unit, b)));
            } else if (g->opcode >= il::op::kFirstMachineOpcode && !il::is_end_marker(g->opcode)) {
                block.items.push_back(gen_item(g));
            } else if (!il::is_begin_marker(g->opcode) && !il::is_end_marker(g->opcode)) {
                // An operation that instruction expansion has not turned into machine gens.
                std::fprintf(il::error_stream(), "coa: unknown gencode 0x%x\n", static_cast<unsigned>(g->opcode));
                il::report_internal_error(0x8a01e2);
            }
            if (il::is_end_marker(g->opcode) || g == b->end) break;
        }
        p.blocks.push_back(std::move(block));
    }
    return p;
}

namespace {

// Whether a block of the unit still holds an operation that instruction
// expansion has not turned into machine operations.
bool holds_il_operations(const il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Gen* g = b->begin_marker(); g; g = static_cast<il::Gen*>(g->link)) {
            if (g->opcode < il::op::kFirstMachineOpcode && !il::is_begin_marker(g->opcode) &&
                !il::is_end_marker(g->opcode))
                return true;
            if (il::is_end_marker(g->opcode) || g == b->end) break;
        }
    }
    return false;
}

// A named BLOCK DATA unit has no code; its name is defined all the same
// (an empty label), so that an EXTERNAL statement naming it, which
// refers to the name, links its object in.
void define_block_data_names() {
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        if (unit->unit_kind != unit_kind::kBlockData || unit->first_block) continue;
        const std::string name = static_symbol_of(unit).name;
        if (name == "__BLKDT__") continue;
        if (co().text) {
            writef("PUBLIC %s\n", name);
            write_text("_DATA\tSEGMENT PUBLIC 'DATA'\n");
            writef("%s LABEL NEAR\n", name);
            write_text("_DATA\tENDS\n");
        } else {
            obj_define_symbol(symkind::kGlobalRodata, name.c_str(), 0);
        }
        enter_name(name, true);
    }
}

}  // namespace

void co_phase() {
    il::Cud* cud = il::current_compile_unit();
    frame_pass();
    std::vector<MachineProcedure> procedures;
    // Until instruction expansion handles every operation, a unit that
    // still holds IL-level operations gets no procedure.
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit))
        if (unit->first_block && !holds_il_operations(unit)) procedures.push_back(machine_procedure_of(unit));
    co_write_unit(procedures, optimisation_level());
    define_block_data_names();
    enter_unit_externals(cud->routine_list);
    // The named records die with the compile unit's pools; a later unit's
    // record at the same address must not inherit a name.
    clear_record_linker_names();
}

void finish_code_output() {
    for (auto i = co().names.rbegin(); i != co().names.rend(); ++i) {
        const NameEntry& e = *i;
        if (e.defined) continue;
        if (co().text)
            writef("EXTRN\t%s:NEAR\n", e.name);
        else
            obj_set_symbol_class(e.name.c_str(), 3);
    }
    if (co().text)
        write_text("END\n");
    else
        emit_deferred_relocations();
    if (co().text && std::fflush(assembler_stream()) != 0) output_write_failed(co().output_name.c_str());
}

void reset_code_output() {
    CoState& s = co();
    s.names.clear();
    s.name_index.clear();
    s.tables.clear();
    s.table_counter = 0;
    s.switches = CoSwitches{};
    reset_encoder_state();
    reset_statement_tables();
    reset_coverage_tables();
}

}  // namespace rzq::back
