#include "driver/base/context.h"

#include <cstring>
#include <new>

#include "driver/base/diagnostics.h"
#include "platform/platform.h"

namespace rzq::driver {

CompilerContext* g_context = nullptr;
std::uint64_t g_context_count = 0;

const char* const kWorkAreaNames[kWorkAreaCount] = {
    "dianf",    "linda_bo", "linda_cnv", "local_d1", "local_d2", "local_d3",
    "local_d4", "local_d5", "local_d6",  "local_d7", "msg",      "pci",
    "spr",      "opt_info", "mbr_list",  "ifo",      "box_top"};

namespace {

unsigned char* records(PageHeader* page) {
    return reinterpret_cast<unsigned char*>(page) + kRecordsOffset;
}

std::uint32_t limit_of(std::uint8_t kind) { return kind == kBlockArea ? kBlockLimit : kPageLimit; }

PageHeader* take_free(PageHeader*& head, PageHeader**& tail) {
    PageHeader* p = head;
    if (!p) return nullptr;
    head = p->link;
    if (!head) tail = &head;
    return p;
}

void append_free(PageHeader*& head, PageHeader**& tail, PageHeader* first, int count) {
    if (!first) return;
    PageHeader* last = first;
    for (int followed = 0; count < 0 || followed < count; ++followed) {
        PageHeader* next = last->link;
        if (next == last) return;   // a self link: the chain is not released
        if (!next) break;
        last = next;
    }
    if (!tail) tail = &head;
    *tail = first;
    tail = &last->link;
    last->link = nullptr;
}

[[noreturn]] void out_of_memory() {
    print_numbered_message("0011", nullptr, nullptr);
    end_run(1);
}

PageHeader* new_chain_unit(std::uint8_t kind) {
    return kind == kBlockArea ? new_large_block() : new_page();
}

}  // namespace

void create_context(CompilerContext* context, WorkArea* area_records, int include_limit,
                    const char* command_name) {
    g_context = context;
    ++g_context_count;
    std::memset(static_cast<void*>(context), 0, sizeof *context);
    CompilerContext& c = *context;
    c.block_free_tail = &c.block_free_head;
    c.page_free_tail = &c.page_free_head;
    std::memcpy(c.message_prefix, "rzq", 4);
    c.command_name = command_name;
    c.version_number = permanent_string("4.010");
    c.fe_trace_level = 255;
    c.constant_check = 1;
    c.include_limit = include_limit;
    std::memset(static_cast<void*>(area_records), 0, sizeof(WorkArea) * kWorkAreaCount);
    for (int i = 0; i < kWorkAreaCount; ++i) c.areas[i] = &area_records[i];
}

void restore_option_block() {
    CompilerContext& c = ctx();
    *c.current_options = *c.saved_options;
}

void* virtual_alloc(std::size_t size) {
    void* p = platform::reserve_memory(size);
    if (!p) return nullptr;
    if (!platform::commit_memory(p, size)) {
        platform::release_memory(p, size);
        return nullptr;
    }
    return p;
}

PageHeader* new_large_block() {
    CompilerContext& c = ctx();
    PageHeader* block = take_free(c.block_free_head, c.block_free_tail);
    if (!block) {
        block = static_cast<PageHeader*>(virtual_alloc(kBlockSize));
        if (!block) out_of_memory();
    }
    std::memset(static_cast<void*>(block), 0, kBlockSize);
    return block;
}

PageHeader* new_page() {
    CompilerContext& c = ctx();
    PageHeader* page = take_free(c.page_free_head, c.page_free_tail);
    if (!page) {
        auto* block = static_cast<unsigned char*>(virtual_alloc(kBlockSize));
        if (!block) out_of_memory();
        page = reinterpret_cast<PageHeader*>(block);
        for (std::size_t i = 1; i < kBlockSize / kPageSize; ++i) {
            auto* p = reinterpret_cast<PageHeader*>(block + i * kPageSize);
            p->link = nullptr;
            *c.page_free_tail = p;
            c.page_free_tail = &p->link;
        }
    }
    std::memset(static_cast<void*>(page), 0, kPageSize);
    return page;
}

void free_large_block(PageHeader* block) {
    block->link = nullptr;
    append_free(ctx().block_free_head, ctx().block_free_tail, block, 0);
}

void release_block_chain(PageHeader* first, int count) {
    append_free(ctx().block_free_head, ctx().block_free_tail, first, count);
}

void release_page_chain(PageHeader* first, int count) {
    append_free(ctx().page_free_head, ctx().page_free_tail, first, count);
}

void* permanent_alloc(std::size_t size) {
    CompilerContext& c = ctx();
    // Rounded to 8 so that host records taken from here are aligned.
    std::size_t rounded = (size + 7) & ~std::size_t{7};
    if (rounded >= kBlockLimit) {
        void* p = virtual_alloc(rounded);
        if (!p) out_of_memory();
        return p;
    }
    if (!c.permanent_block || c.permanent_block->used + rounded >= kBlockLimit)
        c.permanent_block = new_large_block();
    // Permanent records start 16 bytes into the block, 8-byte aligned.
    void* p = reinterpret_cast<unsigned char*>(c.permanent_block) + 16 + c.permanent_block->used;
    c.permanent_block->used += static_cast<std::uint32_t>(rounded);
    return p;
}

char* permanent_string(const char* text, std::size_t n) {
    auto* p = static_cast<char*>(permanent_alloc(n + 1));
    if (n) std::memcpy(p, text, n);
    p[n] = '\0';
    return p;
}

char* permanent_string(const char* text) { return permanent_string(text, std::strlen(text)); }

void open_work_area(WorkArea* area, std::int32_t element_size, std::uint16_t mode,
                    std::uint8_t kind) {
    if (mode == 3 || mode == 4) {
        bool empty = area->first == nullptr;
        if (empty) {
            area->kind = kind;
            if (kind == kPageArea || kind == kBlockArea) {
                area->first = new_chain_unit(kind);
                area->current = area->first;
            }
        }
        if (mode == 3 || empty) {
            area->element_size = element_size;
            area->mode = mode;
            area->kind = kind;
        } else if ((area->mode & ~kOpenMark) == 0) {
            area->element_size = element_size;
            area->kind = kind;
        }
    }
    area->active = 1;
    area->mode |= kOpenMark;
    area->cursor_page = area->first;
    area->cursor_offset = 0;
    area->cursor_fresh = 1;
}

void* work_area_alloc(WorkArea* area, std::uint32_t size) {
    bool chains = area->kind == kPageArea || area->kind == kBlockArea;
    std::uint32_t limit = limit_of(area->kind);
    if (size > limit - 4 || (!chains && !area->current)) {
        // Callers keep their records within the limits; anything else is a fault.
        report_fatal_error(101, 997);
    }
    if (!area->current) {
        area->first = area->current = new_chain_unit(area->kind);
        if (!area->cursor_page) area->cursor_page = area->first;
    }
    PageHeader* page = area->current;
    if (page->used + size + 4 > limit) {
        if (!chains) report_fatal_error(101, 997);
        PageHeader* fresh = new_chain_unit(area->kind);
        page->link = fresh;
        area->current = page = fresh;
    }
    unsigned char* word = records(page) + page->used;
    reinterpret_cast<PoolRecord*>(word)->size = size + 4;
    page->used += size + 4;
    return word + 4;
}

void* work_area_alloc_aligned(WorkArea* area, std::uint32_t size) {
    std::uint32_t rounded = (size % 8 == 4) ? size : ((size + 4 + 7) & ~7u) - 4;
    PageHeader* page = area->current;
    if (page && page->used % 8 != 0) {
        std::uint32_t limit = limit_of(area->kind);
        if (page->used + 4 + rounded + 4 <= limit)
            work_area_alloc(area, 0);
        else if (page->used + rounded + 4 <= limit)
            work_area_alloc(area, limit - page->used - 4);   // fill the page: the record chains
    }
    return work_area_alloc(area, rounded);
}

void* pool_copy(WorkArea* area, std::uint32_t size, const void* source) {
    void* p = work_area_alloc(area, size);
    if (size) std::memcpy(p, source, size);
    return p;
}

void close_work_area(WorkArea* area, std::uint16_t mode) {
    if (!work_area_is_open(area)) return;
    if (mode == 3) {
        if (area->first && !(g_context && g_context->keep_unit_records)) {
            if (area->kind == kBlockArea)
                release_block_chain(area->first, -1);
            else if (area->kind == kPageArea)
                release_page_chain(area->first, -1);
        }
        std::memset(static_cast<void*>(area), 0, sizeof *area);
        return;
    }
    area->mode = mode;
}

void* next_record(WorkArea* area) {
    PageHeader* page = area->cursor_page;
    if (!page) return nullptr;
    std::uint32_t offset = area->cursor_offset;
    if (!area->cursor_fresh) {
        std::uint32_t step = area->element_size != 0
                                 ? static_cast<std::uint32_t>(area->element_size) + 4
                                 : reinterpret_cast<PoolRecord*>(records(page) + offset)->size;
        offset += step;
    }
    area->cursor_fresh = 0;
    while (page && offset >= page->used) {
        page = page->link;
        offset = 0;
    }
    area->cursor_page = page;
    area->cursor_offset = offset;
    if (!page) return nullptr;
    return records(page) + offset + 4;
}

void renew_scratch_area() {
    CompilerContext& c = ctx();
    close_work_area(c.areas[kScratchArea], 1);
    auto* fresh = static_cast<WorkArea*>(permanent_alloc(sizeof(WorkArea)));
    std::memset(static_cast<void*>(fresh), 0, sizeof *fresh);
    c.areas[kScratchArea] = fresh;
    open_work_area(fresh, 0, 3, kPageArea);
}

}  // namespace rzq::driver
