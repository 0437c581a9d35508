#include "back/coff_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <random>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "back/little_endian.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "platform/platform.h"

namespace rzq::back {

namespace {

constexpr std::int32_t kRawStart = 260;
constexpr int kPackedChunk = 4084;
// NumberOfAuxSymbols is a byte: a name takes length / 18 + 1 records.
constexpr std::size_t kLongestAuxText = 255 * 18 - 1;

struct Chunk {
    std::int32_t repeat = 1;
    bool packed = true;
    std::vector<std::uint8_t> bytes;
};

struct Relocation {
    std::uint8_t record_kind;  // 1 symbol, 2 label
    std::uint8_t list;
    std::uint8_t type;
    std::uint8_t section;
    std::int32_t offset;
    std::int32_t target;  // symbol slot (-1: none) or label key
    std::int32_t addend;
};

struct Section {
    std::int32_t running = 0;
    std::int32_t item = 0;
    std::int32_t relocation_count = 0;
    std::deque<Relocation> symbol_relocations;
    std::deque<Relocation> label_relocations;
    std::vector<Chunk> chunks;
};

struct Symbol {
    std::int32_t provisional;
    std::int32_t index;
    std::uint8_t kind;
    std::uint8_t binding;
    std::string name;
    std::int32_t value;
    std::int32_t size;
};

struct Label {
    std::int32_t key;
    std::int32_t offset;
};

struct Writer {
    std::FILE* stream = nullptr;
    std::string file_name;
    Section sections[9];
    std::vector<Symbol> symbols;
    std::unordered_map<std::string, int> by_name;
    std::int32_t next_index = 0;
    std::int32_t first_program_index = 0;
    std::vector<Label> labels[16];  // newest last
    std::unordered_map<std::int32_t, std::size_t> newest_label[16];  // each key's newest in labels
    std::string source_name, directory, version, identification;
    std::uint32_t time_stamp = 0;
    bool report = false;
    bool debug_information = false;
};

Writer& w() {
    static Writer writer;
    return writer;
}

std::string program_name = "rzq_comp";

Section& section(int kind) { return w().sections[kind]; }

[[noreturn]] void internal(std::uint32_t code) { il::report_internal_error(code); }

void write_raw(const void* data, std::size_t n) {
    if (n == 0) return;
    if (!w().stream || std::fwrite(data, 1, n, w().stream) != n) output_write_failed(w().file_name.c_str());
}

void seek(long position) {
    if (!w().stream || std::fseek(w().stream, position, SEEK_SET) != 0) output_write_failed(w().file_name.c_str());
}

void seek_end() {
    if (!w().stream || std::fseek(w().stream, 0, SEEK_END) != 0) output_write_failed(w().file_name.c_str());
}

void put_name8(std::vector<std::uint8_t>& b, const char* name) {
    char field[8] = {};
    std::memcpy(field, name, std::min<std::size_t>(8, std::strlen(name)));
    b.insert(b.end(), field, field + 8);
}

Symbol* find_symbol(const char* name) {
    auto it = w().by_name.find(name);
    return it == w().by_name.end() ? nullptr : &w().symbols[static_cast<std::size_t>(it->second)];
}

int symbol_slot(const char* name, bool create) {
    auto it = w().by_name.find(name);
    if (it != w().by_name.end()) return it->second;
    if (!create) return -1;
    Symbol s{w().next_index, w().next_index, symkind::kReference, 2, name, 0, 0};
    ++w().next_index;
    w().symbols.push_back(s);
    int slot = static_cast<int>(w().symbols.size() - 1);
    w().by_name.emplace(name, slot);
    return slot;
}

// Section kind whose running size a symbol kind's value is relative to.
int value_section(int kind) {
    if (kind >= 1 && kind <= 4) return sect::kText;
    if (kind == 6 || kind == 7) return sect::kData;
    if (kind == 8 || kind == 9) return sect::kRdata;
    return 0;
}

// Section kind (1-6) of a label list; 0 for the debug lists.
int list_section(int list) {
    switch (list) {
    case 1: case 2: case 3: case 4: case 15: return sect::kText;
    case 5: case 13: case 14: return sect::kData;
    case 6: case 12: return sect::kRdata;
    case 7: return sect::kBss;
    case 8: case 9: return sect::kDebugInfo;
    case 10: case 11: return sect::kDebugLine;
    default: return 0;
    }
}

void append_chunk_bytes(Section& s, const std::uint8_t* data, int n) {
    while (n > 0) {
        if (s.chunks.empty() || !s.chunks.back().packed ||
            static_cast<int>(s.chunks.back().bytes.size()) >= kPackedChunk)
            s.chunks.push_back(Chunk{});
        Chunk& c = s.chunks.back();
        int room = kPackedChunk - static_cast<int>(c.bytes.size());
        int take = std::min(room, n);
        c.bytes.insert(c.bytes.end(), data, data + take);
        data += take;
        n -= take;
    }
}

const Label* find_label(int list, std::int32_t key) {
    const auto& at = w().newest_label[list];
    const auto found = at.find(key);
    return found == at.end() ? nullptr : &w().labels[list][found->second];
}

// Debug relocations become a numbered table in .rdata.
void write_debug_relocation_table() {
    Section& debug = section(sect::kDebugInfo);
    std::vector<Relocation> all(debug.symbol_relocations.begin(), debug.symbol_relocations.end());
    all.insert(all.end(), debug.label_relocations.begin(), debug.label_relocations.end());
    if (all.empty()) return;
    std::stable_sort(all.begin(), all.end(),
                     [](const Relocation& a, const Relocation& b) { return a.offset < b.offset; });
    std::int32_t& counter = obj_item_counter(sect::kRdata);
    counter = 0;
    obj_align_section(sect::kRdata, 4, &counter);
    obj_define_symbol(symkind::kStaticRodata, ("_Qv" + w().identification).substr(0, 19).c_str(), counter);
    std::int32_t number = 0;
    for (const Relocation& r : all) {
        ++number;
        obj_append_bytes(sect::kRdata, &number, 4, 1);
        int type = r.type == reloc::kDir32 ? reloc::kDir32Nb : r.type;
        Section& rd = section(sect::kRdata);
        Relocation copy = r;
        copy.type = static_cast<std::uint8_t>(type);
        copy.section = sect::kRdata;
        copy.offset = rd.running + counter;
        (r.record_kind == 1 ? rd.symbol_relocations : rd.label_relocations).push_back(copy);
        ++rd.relocation_count;
        obj_append_zeros(sect::kRdata, 4);
    }
    obj_append_zeros(sect::kRdata, 8);
    obj_advance_section(sect::kRdata, counter);
    counter = 0;
}

}  // namespace

void set_output_error_names(const char* name) {
    if (name) program_name = name;
}

void output_write_failed(const char* file_name) {
    int error = errno;
    const char* name = file_name && *file_name ? file_name : "standard output";
    std::fprintf(stderr, "%s: %s: %s\n", program_name.c_str(), name, std::strerror(error ? error : EIO));
    std::error_code ec;
    if (file_name && *file_name && std::filesystem::is_regular_file(file_name, ec)) platform::remove_file(file_name);
    platform::exit_process(2);
}

std::int32_t& obj_item_counter(int kind) {
    static std::int32_t dummy;
    if (kind < 1 || kind > 6) {
        dummy = 0;
        return dummy;
    }
    return section(kind).item;
}

std::int32_t obj_running_size(int kind) { return kind >= 1 && kind <= 8 ? section(kind).running : 0; }
const std::string& obj_identification() { return w().identification; }
std::uint32_t obj_time_stamp() { return w().time_stamp; }

void obj_begin_file(const ObjFileSetup& setup) {
    Writer& s = w();
    s = Writer{};
    s.stream = setup.stream;
    s.file_name = setup.file_name ? setup.file_name : "";
    s.debug_information = setup.debug_information;
    if (setup.program_name) program_name = setup.program_name;
    seek(kRawStart);
    s.source_name = setup.source_name;
    if (s.source_name.size() > kLongestAuxText) s.source_name.resize(kLongestAuxText);
    s.next_index = 1 + static_cast<std::int32_t>(s.source_name.size() / 18 + 1);
    s.directory = setup.directory;
    if (s.directory.empty()) {
        std::error_code ec;
        s.directory = std::filesystem::current_path(ec).string();
    }
    if (s.directory.size() > 512) s.directory.resize(512);
    s.next_index += 1 + static_cast<std::int32_t>(s.directory.size() / 18 + 1);
    s.next_index += 2;
    // "@feat.00" (bit 0: the object has no unsafe exception handlers) lets
    // linkers that check safe exception handling take the object.
    s.next_index += 1;
    s.first_program_index = s.next_index;
    s.version = setup.version;
    s.time_stamp = setup.time_stamp ? setup.time_stamp : static_cast<std::uint32_t>(std::time(nullptr));
    std::string letters = setup.letters;
    if (letters.size() != 8) {
        std::mt19937 random(static_cast<std::uint32_t>(std::random_device{}()) ^ s.time_stamp);
        letters.clear();
        for (int i = 0; i < 8; ++i) letters.push_back(static_cast<char>('a' + random() % 26));
    }
    std::string digits = std::to_string(s.time_stamp);
    std::reverse(digits.begin(), digits.end());
    s.identification = (letters + digits).substr(0, 16);
}

int obj_define_symbol(int kind, const char* name, std::int32_t offset) {
    int slot = symbol_slot(name, true);
    Symbol& s = w().symbols[static_cast<std::size_t>(slot)];
    if (s.kind != symkind::kReference && s.kind != symkind::kExternal) return s.index;
    s.kind = static_cast<std::uint8_t>(kind);
    int vs = value_section(kind);
    s.value = vs ? offset + section(vs).running : (kind == symkind::kCommon ? offset : 0);
    s.binding = (kind == symkind::kStaticProc || kind == symkind::kStaticData || kind == symkind::kStaticRodata)
                    ? 1 : 2;
    return s.index;
}

void obj_set_symbol_class(const char* name, int binding) {
    w().symbols[static_cast<std::size_t>(symbol_slot(name, true))].binding = static_cast<std::uint8_t>(binding);
}

std::int32_t obj_symbol_value(const char* name) {
    Symbol* s = find_symbol(name);
    if (!s) internal(0xf10001);
    return s->value;
}

std::int32_t obj_set_symbol_size(const char* name, std::int32_t size) {
    if (size == -1 && !find_symbol(name)) internal(0xf10001);
    Symbol& s = w().symbols[static_cast<std::size_t>(symbol_slot(name, true))];
    if (size == -1) {
        if (s.kind >= 1 && s.kind <= 4)
            size = section(sect::kText).running + section(sect::kText).item - s.value;
        else if (s.kind == 5 || s.kind == 6)
            size = section(sect::kData).running + section(sect::kData).item - s.value;
        else
            internal(0xf10002);
    }
    s.size = size;
    int kind = s.kind;
    if (kind != symkind::kStaticProc && kind != symkind::kCommon && kind != symkind::kGlobalData) {
        std::string published = "_rzv_sz_" + std::string(name);
        std::int32_t& counter = obj_item_counter(sect::kRdata);
        counter = 0;
        obj_align_section(sect::kRdata, 4, &counter);
        obj_define_symbol(symkind::kGlobalRodata, published.c_str(), counter);
        obj_append_bytes(sect::kRdata, &size, 4, 1);
        obj_advance_section(sect::kRdata, counter);
        counter = 0;
    }
    return size;
}

void obj_add_symbol_relocation(const char* name, int type, int kind, std::int32_t offset, std::int32_t addend) {
    int slot = -1;
    if (type != reloc::kAbsolute) {
        obj_define_symbol(symkind::kExternal, name, 0);
        slot = symbol_slot(name, false);
    } else if (kind == sect::kText) {
        slot = symbol_slot(name, true);
    }
    Section& s = section(kind);
    bool as_given = kind == sect::kText || (kind == sect::kRdata && type == reloc::kAbsolute);
    Relocation r{1, 0, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(kind),
                 as_given ? offset : offset + s.running, slot, addend};
    if (type == reloc::kAbsolute && (kind == sect::kText || kind == sect::kRdata))
        s.symbol_relocations.push_front(r);
    else
        s.symbol_relocations.push_back(r);
    ++s.relocation_count;
}

void obj_add_relocation(int type, int list, int kind, std::int32_t offset, std::int32_t addend, std::int32_t key) {
    Section& s = section(kind);
    bool as_given = kind == sect::kText || (kind == sect::kData && type == reloc::kAbsolute);
    Relocation r{2, static_cast<std::uint8_t>(list), static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(kind),
                 as_given ? offset : offset + s.running, key, addend};
    if (type == reloc::kAbsolute && kind == sect::kData)
        s.label_relocations.push_front(r);
    else
        s.label_relocations.push_back(r);
    ++s.relocation_count;
}

void obj_add_position_record(int list, std::int32_t offset, std::int32_t key) {
    if (list < 1 || list > 15) internal(0xf10005);
    int ls = list_section(list);
    w().newest_label[list][key] = w().labels[list].size();
    w().labels[list].push_back(Label{key, offset + (ls ? section(ls).running : 0)});
}

void obj_append_bytes(int kind, const void* data, int element_size, int count) {
    // Both debug kinds belong in the debug side file, never in the object.
    if (kind == sect::kDebugInfo || kind == sect::kDebugLine) internal(0xf10003);
    if (count < 1) count = 1;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (kind < 1 || kind > 6) return;
    Section& s = section(kind);
    if (kind == sect::kText) {
        for (int i = 0; i < count; ++i) write_raw(bytes, static_cast<std::size_t>(element_size));
    } else if (kind != sect::kBss) {
        if (count == 1) {
            append_chunk_bytes(s, bytes, element_size);
        } else {
            Chunk c;
            c.packed = false;
            c.repeat = count;
            c.bytes.assign(bytes, bytes + element_size);
            s.chunks.push_back(std::move(c));
        }
    }
    s.item += element_size * count;
}

void obj_append_zeros(int kind, int count) {
    if (count <= 0) return;
    if (kind == sect::kDebugInfo || kind == sect::kDebugLine) internal(0xf10003);
    static const std::uint8_t zero = 0;
    if (kind == sect::kText) {
        std::vector<std::uint8_t> zeros(static_cast<std::size_t>(count), 0);
        write_raw(zeros.data(), zeros.size());
        section(kind).item += count;
        return;
    }
    if (kind < 2 || kind > 6) return;
    Section& s = section(kind);
    if (kind != sect::kBss) {
        Chunk* last = s.chunks.empty() ? nullptr : &s.chunks.back();
        if (count == 1) {
            append_chunk_bytes(s, &zero, 1);
        } else if (last && last->packed && static_cast<int>(last->bytes.size()) + count <= kPackedChunk) {
            last->bytes.insert(last->bytes.end(), static_cast<std::size_t>(count), 0);
        } else {
            Chunk c;
            c.packed = false;
            c.repeat = count;
            c.bytes.assign(1, 0);
            s.chunks.push_back(std::move(c));
        }
    }
    s.item += count;
}

void obj_align_section(int kind, int alignment, std::int32_t* counter) {
    if (kind < 1 || kind > 8 || alignment <= 1) return;
    std::int32_t position = section(kind).running + *counter;
    std::int32_t pad = (alignment - (position & (alignment - 1))) & (alignment - 1);
    if (pad == 0) return;
    bool item_counter = kind <= 6 && counter == &section(kind).item;
    obj_append_zeros(kind, pad);
    if (!item_counter) *counter += pad;
}

void obj_advance_section(int kind, std::int32_t n) {
    if (kind >= 1 && kind <= 8) section(kind).running += n;
}

void obj_end_unit() {
    for (int kind : {sect::kText, sect::kData, sect::kDrectve}) {
        obj_advance_section(kind, section(kind).item);
        section(kind).item = 0;
    }
}

void obj_patch_text(int kind, std::int32_t offset, const void* data, int length) {
    if (kind != sect::kText) internal(0xf10005);
    seek(kRawStart + section(sect::kText).running + offset);
    write_raw(data, static_cast<std::size_t>(length));
    seek_end();
}

void obj_options(const char* text) {
    for (const char* p = text; p && *p; ++p)
        if (*p == 'r') w().report = true;
}

void obj_write_file() {
    Writer& s = w();
    write_debug_relocation_table();

    // Relocations per section in offset order, overflow record first.
    std::vector<Relocation> arrays[7];
    for (int k = 1; k <= 5; ++k) {
        Section& sec = section(k);
        std::vector<Relocation>& out = arrays[k];
        out.reserve(static_cast<std::size_t>(sec.relocation_count) + 1);
        if (k <= 3 && sec.relocation_count > 65535)
            out.push_back(Relocation{0, 0, reloc::kAbsolute, static_cast<std::uint8_t>(k), sec.relocation_count + 1, -2, 0});
        std::merge(sec.label_relocations.begin(), sec.label_relocations.end(), sec.symbol_relocations.begin(),
                   sec.symbol_relocations.end(), std::back_inserter(out),
                   [](const Relocation& a, const Relocation& b) { return a.offset < b.offset; });
    }

    // Renumber the symbols; kind 0 is not written.
    std::int32_t next = s.first_program_index;
    for (Symbol& sym : s.symbols) {
        if (sym.kind == symkind::kReference) {
            sym.index = 0;
            continue;
        }
        sym.index = next++;
        if (s.debug_information && sym.kind >= 1 && sym.kind <= 3) ++next;
    }
    std::int32_t section_symbol[7];
    for (int k = 1; k <= 6; ++k) section_symbol[k] = next + 2 * (k - 1);
    std::int32_t symbol_count = next + 12;

    std::int32_t size[7];
    for (int k = 1; k <= 6; ++k) size[k] = std::max<std::int32_t>(0, section(k).running);

    // Raw data of .data, .rdata, .CRT$XCU and .drectve, with the addends.
    std::vector<std::uint8_t> raw[6];
    for (int k = 2; k <= 5; ++k) {
        for (const Chunk& c : section(k).chunks)
            for (std::int32_t i = 0; i < c.repeat; ++i) raw[k].insert(raw[k].end(), c.bytes.begin(), c.bytes.end());
        // The running size is the section's size, even where a caller
        // appended without advancing: the rest is not written.
        raw[k].resize(static_cast<std::size_t>(size[k]), 0);
    }
    auto addend_of = [&](const Relocation& r) -> std::int32_t {
        if (r.record_kind != 2) return r.addend;
        const Label* l = find_label(r.list, r.target);
        if (!l) internal(0xf10007);
        return l->offset + r.addend;
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> text_addends;
    for (int k = 1; k <= 5; ++k) {
        for (const Relocation& r : arrays[k]) {
            if (r.type == reloc::kAbsolute) continue;
            if (r.type != reloc::kDir32 && r.type != reloc::kDir32Nb && r.type != reloc::kRel32) internal(0xf10006);
            std::int32_t a = addend_of(r);
            if (k == sect::kText) {
                text_addends.emplace_back(r.offset, a);
            } else {
                auto pos = static_cast<std::size_t>(r.offset);
                if (pos + 4 > raw[k].size()) raw[k].resize(pos + 4, 0);
                for (int i = 0; i < 4; ++i) raw[k][pos + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(a) >> (8 * i));
            }
        }
    }
    if (!section(sect::kBss).symbol_relocations.empty() || !section(sect::kBss).label_relocations.empty())
        internal(0xf10006);
    for (int k = 2; k <= 5; ++k) raw[k].resize(static_cast<std::size_t>(size[k]));

    seek(kRawStart + size[1]);
    for (int k = 2; k <= 5; ++k) write_raw(raw[k].data(), raw[k].size());

    // Relocation entries.
    std::int32_t reloc_start = kRawStart + size[1] + size[2] + size[3] + size[4] + size[5];
    std::int32_t reloc_pointer[7] = {};
    std::int32_t position = reloc_start;
    std::vector<std::uint8_t> buffer;
    for (int k = 1; k <= 5; ++k) {
        reloc_pointer[k] = arrays[k].empty() ? 0 : position;
        for (const Relocation& r : arrays[k]) {
            std::int32_t index = 0;
            if (r.record_kind == 1) {
                index = r.target >= 0 ? s.symbols[static_cast<std::size_t>(r.target)].index : 0;
            } else if (r.record_kind == 2) {
                int ls = list_section(r.list);
                if (ls < 1 || ls > 6) internal(0xf10005);
                index = section_symbol[ls];
            }
            put32(buffer, static_cast<std::uint32_t>(r.offset));
            put32(buffer, static_cast<std::uint32_t>(index));
            put16(buffer, r.type);
        }
        position += 10 * static_cast<std::int32_t>(arrays[k].size());
    }
    std::int32_t symbol_pointer = position;

    // Symbol table and string table.
    std::vector<std::uint8_t> strings(4, 0);
    auto put_symbol = [&](const std::string& name, std::int32_t value, std::int16_t number, std::uint16_t type,
                          std::uint8_t storage, std::uint8_t aux) {
        if (name.size() <= 8) {
            put_name8(buffer, name.c_str());
        } else {
            put32(buffer, 0);
            put32(buffer, static_cast<std::uint32_t>(strings.size()));
            strings.insert(strings.end(), name.begin(), name.end());
            strings.push_back(0);
        }
        put32(buffer, static_cast<std::uint32_t>(value));
        put16(buffer, static_cast<std::uint16_t>(number));
        put16(buffer, type);
        buffer.push_back(storage);
        buffer.push_back(aux);
    };
    auto put_text_aux = [&](const std::string& text) {
        std::size_t records = text.size() / 18 + 1;
        std::vector<std::uint8_t> aux(records * 18, 0);
        std::memcpy(aux.data(), text.data(), text.size());
        buffer.insert(buffer.end(), aux.begin(), aux.end());
        return static_cast<std::uint8_t>(records);
    };
    put_symbol(".file", 0, -2, 0, 103, static_cast<std::uint8_t>(s.source_name.size() / 18 + 1));
    put_text_aux(s.source_name);
    put_symbol(".dir", 0, -2, 0, 103, static_cast<std::uint8_t>(s.directory.size() / 18 + 1));
    put_text_aux(s.directory);
    put_symbol(".ver", 0, -2, 0, 103, 1);
    std::string ver = "QvSIV" + s.version;
    ver.resize(std::min<std::size_t>(ver.size(), 17));
    put_text_aux(ver);
    put_symbol("@feat.00", 1, -1, 0, 3, 0);
    for (std::size_t i = 0; i < s.symbols.size(); ++i) {
        const Symbol& sym = s.symbols[i];
        if (sym.kind == symkind::kReference) continue;
        std::int16_t number = 0;
        std::uint16_t type = 0;
        std::int32_t value = sym.value;
        switch (sym.kind) {
        case 1: case 2: case 3: number = 1; type = 0x20; break;
        case 4: number = 1; break;
        case 5: value = sym.size; break;
        case 6: case 7: number = 2; break;
        case 8: case 9: number = 3; break;
        default: value = 0; break;
        }
        bool function_aux = s.debug_information && sym.kind >= 1 && sym.kind <= 3;
        put_symbol(sym.name, value, number, type, sym.binding == 1 ? 3 : 2, function_aux ? 1 : 0);
        if (function_aux) {
            std::int32_t next_function = 0;
            for (std::size_t j = i + 1; j < s.symbols.size(); ++j)
                if (s.symbols[j].kind >= 1 && s.symbols[j].kind <= 3) {
                    next_function = s.symbols[j].index;
                    break;
                }
            put32(buffer, 0);
            put32(buffer, static_cast<std::uint32_t>(sym.size));
            put32(buffer, 0);
            put32(buffer, static_cast<std::uint32_t>(next_function));
            put16(buffer, 0);
        }
    }
    static const char* const kNames[7] = {"", ".text", ".data", ".rdata", ".CRT$XCU", ".drectve", ".bss"};
    for (int k = 1; k <= 6; ++k) {
        put_symbol(kNames[k], 0, static_cast<std::int16_t>(k), 0, 3, 1);
        std::int32_t count = k <= 5 ? section(k).relocation_count : 0;
        if (k <= 3 && count > 0xffff) count = 0xffff;
        put32(buffer, static_cast<std::uint32_t>(size[k]));
        put16(buffer, static_cast<std::uint16_t>(count));
        put16(buffer, 0);
        for (int i = 0; i < 10; ++i) buffer.push_back(0);
    }
    std::uint32_t string_size = static_cast<std::uint32_t>(strings.size());
    for (int i = 0; i < 4; ++i) strings[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(string_size >> (8 * i));
    buffer.insert(buffer.end(), strings.begin(), strings.end());
    write_raw(buffer.data(), buffer.size());

    // File header and section headers.
    buffer.clear();
    put16(buffer, 0x14c);
    put16(buffer, 6);
    put32(buffer, s.time_stamp);
    put32(buffer, static_cast<std::uint32_t>(symbol_pointer));
    put32(buffer, static_cast<std::uint32_t>(symbol_count));
    put16(buffer, 0);
    put16(buffer, 0);
    static const std::uint32_t kCharacteristics[7] = {0, 0x60500020, 0xc0500040, 0x40400040, 0xc0300040, 0x00100a00, 0xc0400080};
    static const char* const kOverflowText[4] = {"", "text", "data", "rodata"};
    std::int32_t T = size[1], D = size[2], R = size[3], C = size[4];
    const std::int32_t physical[7] = {0, 0, T, T + D, T + D + R, T + D + R, T + D + R + C};
    std::int32_t raw_pointer = kRawStart;
    for (int k = 1; k <= 6; ++k) {
        put_name8(buffer, kNames[k]);
        put32(buffer, static_cast<std::uint32_t>(physical[k]));
        put32(buffer, 0);
        put32(buffer, static_cast<std::uint32_t>(size[k]));
        put32(buffer, k == 6 ? 0 : static_cast<std::uint32_t>(raw_pointer));
        if (k != 6) raw_pointer += size[k];
        put32(buffer, k <= 5 ? static_cast<std::uint32_t>(reloc_pointer[k]) : 0);
        put32(buffer, 0);
        std::uint32_t characteristics = kCharacteristics[k];
        std::int32_t count = k <= 5 ? section(k).relocation_count : 0;
        if (k <= 3 && count > 0xffff) {
            if (s.report) std::printf("%s overflow 0x%08x\n", kOverflowText[k], static_cast<unsigned>(count));
            count = 0xffff;
            characteristics += 0x01000000;
        }
        put16(buffer, static_cast<std::uint16_t>(count));
        put16(buffer, 0);
        put32(buffer, characteristics);
    }
    seek(0);
    write_raw(buffer.data(), buffer.size());

    // Addends of the code relocations.
    for (const auto& [offset, addend] : text_addends) {
        std::uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(addend) >> (8 * i));
        seek(kRawStart + offset);
        write_raw(bytes, 4);
    }
    seek_end();
    if (std::fflush(s.stream) != 0) output_write_failed(s.file_name.c_str());
}

}  // namespace rzq::back
