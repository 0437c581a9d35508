#include "driver/saved_states.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "driver/base/diagnostics.h"
#include "il/records.h"

namespace rzq::driver {

struct SavedUnitState {
    SavedUnitState* next;
    std::size_t image_counts[2];
    unsigned char** images[2];           // full block copies, link word = the block's own address
    std::uintptr_t lowest, highest;      // block bases over both lists
    void* compile_unit;
    void* second_word;
    std::size_t name_count;              // the unit's name, then its entry names
    std::uint8_t unit_kind;
    const char** names;
    SavedUnitWords* words;
};

namespace {

// A saved name (work area 14): {link, unit kind, name}.
struct SavedName {
    SavedName* link;
    std::uint8_t kind;
    const char* name;
};

// The relocation table: each saved block's old base and its fresh copy, by old base.
struct Relocation {
    std::uintptr_t old_base;
    unsigned char* block;
};
std::vector<Relocation>& relocations() {
    static std::vector<Relocation> table;
    return table;
}

std::uintptr_t& range_base() { return ctx().relocation_table[0]; }
std::uintptr_t& range_limit() { return ctx().relocation_table[1]; }

unsigned char* records_of(PageHeader* b) { return reinterpret_cast<unsigned char*>(b) + kRecordsOffset; }

std::uintptr_t load_word(const unsigned char* at) {
    std::uintptr_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}
void store_word(unsigned char* at, std::uintptr_t w) { std::memcpy(at, &w, sizeof w); }

bool field_applies(const unsigned char* record, const PointerField& f) {
    if (!f.mask) return true;
    std::uint32_t flags;
    std::memcpy(&flags, record + f.flag_offset, sizeof flags);
    return f.clear ? (flags & f.mask) == 0 : (flags & f.mask) != 0;
}

void relocate_fields(unsigned char* record, std::uint32_t size, std::uint32_t at, const PointerField* fields,
                     std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const PointerField& f = fields[i];
        if (at + f.offset + sizeof(std::uintptr_t) > size || (f.mask && at + f.flag_offset + 4 > size)) continue;
        unsigned char* element = record + at;
        if (field_applies(element, f))
            store_word(element + f.offset, relocate_pointer(load_word(element + f.offset)));
    }
}

const char* permanent_copy(const char* text) { return permanent_string(text); }

}  // namespace

std::size_t count_blocks_and_range(const PageHeader* chain) {
    std::size_t n = 0;
    for (const PageHeader* b = chain; b; b = b->link, ++n) {
        const auto base = reinterpret_cast<std::uintptr_t>(b);
        range_base() = std::min(range_base(), base);
        range_limit() = std::max(range_limit(), base);
    }
    return n;
}

SavedUnitWords* save_unit_words() {
    auto* w = static_cast<SavedUnitWords*>(permanent_alloc(sizeof(SavedUnitWords)));
    w->unit_level = ctx().unit_level;
    return w;
}

void restore_unit_words(const SavedUnitWords* words) {
    if (words) ctx().unit_level = words->unit_level;
}

int save_unit_state(const char* name, const char* const* entry_names, std::size_t entry_count,
                    PageHeader* const chains[2], std::uint8_t kind, void* compile_unit, void* second_word) {
    CompilerContext& c = ctx();
    WorkArea* names = c.areas[kSavedNamesArea];
    open_work_area(names, 0, 4, kPageArea);
    SavedName* last = nullptr;
    for (void* r = next_record(names); r; r = next_record(names)) {
        // Alignment fillers are shorter or hold no name (pages start zeroed).
        auto* n = static_cast<SavedName*>(r);
        if (pool_record_size(r) < sizeof(SavedName) + 4 || !n->name) continue;
        last = n;
        if (n->kind == kind && std::strcmp(n->name, name) == 0) return kStateAlreadySaved;
    }
    auto* record = static_cast<SavedName*>(work_area_alloc_aligned(names, sizeof(SavedName)));
    *record = SavedName{nullptr, kind, permanent_copy(name)};
    if (last) last->link = record;
    if (c.unit_level >= kLevelSerious) return kStateNotSaved;

    range_base() = UINTPTR_MAX;
    range_limit() = 0;
    auto* state = static_cast<SavedUnitState*>(permanent_alloc(sizeof(SavedUnitState)));
    for (int list = 0; list < 2; ++list) {
        const std::size_t n = count_blocks_and_range(chains[list]);
        state->image_counts[list] = n;
        state->images[list] = static_cast<unsigned char**>(permanent_alloc(std::max<std::size_t>(n, 1) * sizeof(void*)));
        std::size_t i = 0;
        for (const PageHeader* b = chains[list]; b; b = b->link, ++i) {
            // The copy's link word holds the address of the block it copies.
            auto* image = static_cast<unsigned char*>(permanent_alloc(kBlockSize));
            std::memcpy(image, b, kBlockSize);
            store_word(image, reinterpret_cast<std::uintptr_t>(b));
            state->images[list][i] = image;
        }
    }
    state->lowest = range_base();
    state->highest = range_limit();
    state->compile_unit = compile_unit;
    state->second_word = second_word;
    state->unit_kind = kind;
    state->name_count = 1 + (entry_names ? entry_count : 0);
    state->names = static_cast<const char**>(permanent_alloc(state->name_count * sizeof(char*)));
    state->names[0] = permanent_copy(name);
    for (std::size_t i = 1; i < state->name_count; ++i) state->names[i] = permanent_copy(entry_names[i - 1]);
    state->words = save_unit_words();
    if (c.saved_states_last) c.saved_states_last->next = state;
    else c.saved_states_first = state;
    c.saved_states_last = state;
    return kStateSaved;
}

PageHeader* restore_block_list(unsigned char* const* images, std::size_t count) {
    PageHeader* first = nullptr;
    PageHeader* last = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        PageHeader* block = new_large_block();
        const std::uintptr_t old_base = load_word(images[i]);
        std::memcpy(block, images[i], kBlockSize);
        block->link = nullptr;
        relocations().push_back({old_base, reinterpret_cast<unsigned char*>(block)});
        if (last) last->link = block;
        else first = block;
        last = block;
    }
    std::sort(relocations().begin(), relocations().end(),
              [](const Relocation& a, const Relocation& b) { return a.old_base < b.old_base; });
    return first;
}

std::uintptr_t relocate_pointer(std::uintptr_t word) {
    if (static_cast<std::intptr_t>(word) <= 0) return word;
    if (word < range_base() || word >= range_limit() + kBlockSize) return kUnrelocatedPointer;
    const auto& table = relocations();
    auto at = std::upper_bound(table.begin(), table.end(), word,
                               [](std::uintptr_t w, const Relocation& r) { return w < r.old_base; });
    if (at == table.begin()) return kUnrelocatedPointer;
    --at;
    if (word - at->old_base >= kBlockSize) return kUnrelocatedPointer;
    return reinterpret_cast<std::uintptr_t>(at->block) + (word - at->old_base);
}

const RecordLayout* find_record_layout(const void* record, const LayoutTable& layouts) {
    const auto* r = static_cast<const il::Record*>(record);
    for (std::size_t i = 0; i < layouts.count; ++i) {
        const RecordLayout& l = layouts.entries[i];
        if (l.kind != r->kind) continue;
        if (!l.sub_layouts) return &l;
        for (std::size_t k = 0; k < l.sub_count; ++k)
            if (l.sub_layouts[k].kind == r->type) return &l.sub_layouts[k];
        return nullptr;
    }
    return nullptr;
}

void relocate_area_records(WorkArea* area, const LayoutTable& layouts) {
    for (PageHeader* b = area ? area->first : nullptr; b; b = b->link) {
        unsigned char* base = records_of(b);
        for (std::uint32_t offset = 0; offset + 4 <= b->used;) {
            std::uint32_t size;
            std::memcpy(&size, base + offset, sizeof size);
            if (size < 4 || offset + size > b->used) break;
            unsigned char* record = base + offset + 4;
            const std::uint32_t length = size - 4;
            offset += size;
            if (length < sizeof(il::Record) || reinterpret_cast<il::Record*>(record)->kind == 0) continue;
            const RecordLayout* l = find_record_layout(record, layouts);
            if (!l) continue;
            relocate_fields(record, length, 0, l->fields, l->field_count);
            if (l->element_size)
                for (std::uint32_t at = l->start; at + l->element_size <= length; at += l->element_size)
                    relocate_fields(record, length, at, l->element_fields, l->element_field_count);
        }
    }
}

int restore_unit_state_by_name(const char* name, void** out_compile_unit, void** out_second_word,
                               const LayoutTable layouts[2]) {
    CompilerContext& c = ctx();
    for (SavedUnitState* s = c.saved_states_first; s; s = s->next) {
        bool named = false;
        for (std::size_t i = 0; i < s->name_count && !named; ++i)
            named = !(i == 0 && s->unit_kind == 1) && std::strcmp(s->names[i], name) == 0;
        if (!named) continue;
        range_base() = s->lowest;
        range_limit() = s->highest;
        relocations().clear();
        for (int list = 0; list < 2; ++list) {
            WorkArea* area = c.areas[list];
            if (!work_area_is_open(area)) open_work_area(area, 0, 1, kBlockArea);
            close_work_area(area, 3);
            open_work_area(area, 0, 1, kBlockArea);
            PageHeader* first = restore_block_list(s->images[list], s->image_counts[list]);
            area->first = first;
            area->current = first;
            while (area->current && area->current->link) area->current = area->current->link;
            area->cursor_page = first;
            area->cursor_offset = 0;
            area->cursor_fresh = 1;
        }
        if (out_compile_unit)
            *out_compile_unit = reinterpret_cast<void*>(relocate_pointer(reinterpret_cast<std::uintptr_t>(s->compile_unit)));
        if (out_second_word)
            *out_second_word = reinterpret_cast<void*>(relocate_pointer(reinterpret_cast<std::uintptr_t>(s->second_word)));
        for (int list = 0; list < 2; ++list) relocate_area_records(c.areas[list], layouts[list]);
        restore_unit_words(s->words);
        return kStateSaved;
    }
    return kStateNotSaved;
}

void write_block_list_file() {
    CompilerContext& c = ctx();
    const char* name = c.collection_file_name;
    if (!name) return;
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        if (fd >= 0) ::close(fd);
        report_file_error(name);
    }
    WorkArea* area = c.areas[kCollectionArea];
    std::vector<const PageHeader*> blocks;
    for (const PageHeader* b = area ? area->first : nullptr; b; b = b->link) blocks.push_back(b);
    bool ok = blocks.size() <= 0xffff;
    const std::uint16_t head[2] = {100, static_cast<std::uint16_t>(blocks.size())};
    ok = ok && std::fwrite(head, sizeof head, 1, f) == 1;
    for (const PageHeader* b : blocks) {
        const std::uint32_t used = b->used;
        ok = ok && std::fwrite(&used, sizeof used, 1, f) == 1 &&
             (used == 0 || std::fwrite(reinterpret_cast<const unsigned char*>(b) + kRecordsOffset, used, 1, f) == 1);
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok) report_file_error(name);
}

void read_block_list_file(void** out_first) {
    CompilerContext& c = ctx();
    *out_first = nullptr;
    const char* name = c.collection_file_name;
    std::FILE* f = name ? std::fopen(name, "rb") : nullptr;
    if (!f) return;
    std::uint16_t head[2] = {0, 0};
    std::vector<std::vector<unsigned char>> images;
    if (std::fread(head, sizeof head, 1, f) == 1 && head[0] == 100)
        for (std::uint16_t i = 0; i < head[1]; ++i) {
            std::uint32_t used = 0;
            // A used count that no block holds ends the list: nothing past it is read.
            if (std::fread(&used, sizeof used, 1, f) != 1 || used < 16 || used > kBlockLimit) break;
            std::vector<unsigned char> bytes(used);
            if (std::fread(bytes.data(), used, 1, f) != 1) break;
            images.push_back(std::move(bytes));
        }
    std::fclose(f);
    if (images.empty() || images.size() != head[1]) return;
    WorkArea* area = c.areas[kCollectionArea];
    if (!work_area_is_open(area)) open_work_area(area, 0, 1, kBlockArea);
    close_work_area(area, 3);
    open_work_area(area, 0, 1, kBlockArea);
    std::vector<PageHeader*> blocks;
    for (const auto& bytes : images) {
        PageHeader* b = new_large_block();
        std::memcpy(records_of(b), bytes.data(), bytes.size());
        b->used = static_cast<std::uint32_t>(bytes.size());
        if (!blocks.empty()) blocks.back()->link = b;
        blocks.push_back(b);
    }
    // Each record's first data word links it to the next block's record.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        unsigned char* record = records_of(blocks[i]) + 4;
        const std::uintptr_t next = i + 1 < blocks.size() ? reinterpret_cast<std::uintptr_t>(records_of(blocks[i + 1]) + 4) : 0;
        if (blocks[i]->used >= 4 + sizeof next) store_word(record, next);
    }
    area->first = blocks.front();
    area->current = blocks.back();
    area->cursor_page = blocks.front();
    area->cursor_offset = 0;
    area->cursor_fresh = 1;
    *out_first = records_of(blocks.front()) + 4;
}

}  // namespace rzq::driver
