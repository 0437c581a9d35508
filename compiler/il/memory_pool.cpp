#include "il/memory_pool.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "il/backend_env.h"

namespace rzq::il {
namespace {

// Requests beyond this are treated as exhausted memory (sizes are 32-bit).
constexpr std::size_t kLargestRequest = std::size_t{1} << 30;

std::uint32_t round_up(std::uint64_t value, std::uint32_t unit) {
    return static_cast<std::uint32_t>((value + unit - 1) / unit * unit);
}

// Every live page by its address, for the allocation order of two records.
std::map<std::uintptr_t, PoolPage*>& live_pages() {
    static std::map<std::uintptr_t, PoolPage*> pages;
    return pages;
}

// Pages are stamped in the order they come into use.
std::uint64_t& page_stamp() {
    static std::uint64_t stamp = 0;
    return stamp;
}

PoolPage* page_holding(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    auto& pages = live_pages();
    auto it = pages.upper_bound(at);
    if (it == pages.begin()) return nullptr;
    PoolPage* page = (--it)->second;
    return at < reinterpret_cast<std::uintptr_t>(page->payload()) + page->payload_size ? page : nullptr;
}

PoolPage* obtain_page(MemoryPool* pool, std::uint32_t payload) {
    auto* page = static_cast<PoolPage*>(pool->page_get(payload + sizeof(PoolPage)));
    live_pages()[reinterpret_cast<std::uintptr_t>(page)] = page;
    page->magic = kPoolMagic;
    page->payload_size = payload;
    page->used = 0;
    page->reserved = 0;
    page->next = nullptr;
    page->stamp = 0;
    *page->end_mark() = kPageEndMark;
    return page;
}

void make_current(MemoryPool* pool, PoolPage* page) {
    page->stamp = ++page_stamp();
    pool->current_page = page;
    page->used = 0;
    pool->current_page_size = page->payload_size;
    pool->last_allocation = page->payload();
    pool->top = page->payload();
    pool->limit = page->end_mark();
}

void new_current_page(MemoryPool* pool, std::uint64_t request) {
    std::uint64_t n = pool->page_size;
    if (request >= n) n = round_up(request, 4096);
    auto size = static_cast<std::uint32_t>(n);
    PoolPage* current = pool->current_page;
    if (current && current->next) {
        PoolPage* kept = current->next;
        if (kept->payload_size > size) {
            make_current(pool, kept);
            return;
        }
        PoolPage* page = obtain_page(pool, size);
        page->next = kept;
        current->next = page;
        make_current(pool, page);
        return;
    }
    PoolPage* page = obtain_page(pool, size);
    if (current)
        current->next = page;
    else
        pool->first_page = page;
    make_current(pool, page);
}

[[noreturn]] void pool_corrupted(const char* format, std::uintptr_t address, unsigned value) {
    std::fprintf(error_stream(), format, address, value);
    std::fflush(error_stream());
    std::abort();
}

void* page_malloc(std::size_t n) { return checked_malloc(n); }
void* page_malloc_zeroed(std::size_t n) { return checked_malloc_zeroed(n); }
void page_free(void* p) { checked_free(p); }

}  // namespace

// ---- heap wrappers ----------------------------------------------------------

void out_of_memory() {
    if (auto hook = backend_env().out_of_memory) hook();
    std::fputs("out of memory\n", error_stream());
    std::exit(1);
}

void* checked_malloc(std::size_t size) {
    if (size == 0) return nullptr;
    void* p = std::malloc(size);
    if (!p) out_of_memory();
    return p;
}

void* checked_malloc_zeroed(std::size_t size) {
    if (size == 0) return nullptr;
    void* p = std::calloc(1, size);
    if (!p) out_of_memory();
    return p;
}

void* checked_realloc(void* block, std::size_t size) {
    if (size == 0) return nullptr;
    void* p = std::realloc(block, size);
    if (!p) out_of_memory();
    return p;
}

void checked_free(void* block) { std::free(block); }

// ---- pool primitives --------------------------------------------------------

MemoryPool* create_pool(std::uint32_t page_size, std::uint32_t alignment, PageGet get,
                        PageFree free) {
    auto* pool = static_cast<MemoryPool*>(checked_malloc_zeroed(sizeof(MemoryPool)));
    pool->magic = kPoolMagic;
    pool->page_size = round_up(page_size, 4096);
    pool->alignment = alignment ? alignment : 4;
    pool->page_get = get;
    pool->page_free = free;
    return pool;
}

void* pool_alloc(MemoryPool* pool, std::size_t size) {
    if (size == 0) return pool->top;
    if (size > kLargestRequest) out_of_memory();
    std::uint32_t rounded = round_up(size, pool->alignment);
    for (;;) {
        auto top = reinterpret_cast<std::uintptr_t>(pool->top);
        if (pool->top && top + rounded < reinterpret_cast<std::uintptr_t>(pool->limit)) break;
        new_current_page(pool, 2 * std::uint64_t{rounded} + 16);
    }
    pool->last_allocation = pool->top;
    pool->top += rounded;
    pool->current_page->used += rounded;
    return pool->last_allocation;
}

std::int64_t allocation_distance(const void* a, const void* b) {
    const PoolPage* pa = a == b ? nullptr : page_holding(a);
    const PoolPage* pb = pa ? page_holding(b) : nullptr;
    if (pa && pb && pa != pb) return pb->stamp > pa->stamp ? INT64_MAX : INT64_MIN;
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(b) - reinterpret_cast<std::uintptr_t>(a));
}

void reset_pool(MemoryPool* pool) {
    if (backend_env().pool_check_level > 0) check_pool(pool);
    if (pool->first_page) make_current(pool, pool->first_page);
}

void free_pool_pages(MemoryPool* pool) {
    PoolPage* page = pool->first_page;
    while (page) {
        PoolPage* next = page->next;
        live_pages().erase(reinterpret_cast<std::uintptr_t>(page));
        pool->page_free(page);
        page = next;
    }
    pool->first_page = nullptr;
    pool->current_page = nullptr;
    pool->current_page_size = 0;
    pool->top = nullptr;
    pool->last_allocation = nullptr;
    pool->limit = nullptr;
}

void restart_pool(MemoryPool* pool) {
    free_pool_pages(pool);
    pool_alloc(pool, 4);
}

void destroy_pool(MemoryPool* pool) {
    free_pool_pages(pool);
    checked_free(pool);
}

// Checks the manager and every page's magic word and end mark. Allocations
// carry no debug headers, so their contents are not walked.
void check_pool(MemoryPool* pool) {
    if (pool->magic != kPoolMagic) {
        std::fputs("internal error: memory corrupted\n", error_stream());
        std::fflush(error_stream());
        std::abort();
    }
    for (PoolPage* page = pool->first_page; page; page = page->next) {
        if (page->magic != kPoolMagic)
            pool_corrupted("ERROR:pool parity:addr(%#" PRIxPTR "),value(%#x)\n",
                           reinterpret_cast<std::uintptr_t>(page), page->magic);
        if (*page->end_mark() != kPageEndMark)
            pool_corrupted("ERROR:pool end mark:addr(%#" PRIxPTR "),value(%c)\n",
                           reinterpret_cast<std::uintptr_t>(page->end_mark()),
                           *page->end_mark());
    }
}

void print_pool_statistics(MemoryPool* pool) {
    int pages = 0;
    long long allocated = 0;
    long long unused = 0;
    int current = -1;
    for (PoolPage* page = pool->first_page; page; page = page->next) {
        if (page == pool->current_page) current = pages;
        ++pages;
        allocated += page->payload_size;
        unused += page->payload_size - page->used;
    }
    double percent = allocated ? static_cast<double>(unused) / allocated * 100.0 : 0.0;
    std::FILE* s = error_stream();
    std::fprintf(s, "\tNumber of pages:%d Allocated: %d Kbytes Unused %d bytes %f%%\n", pages,
                 static_cast<int>(allocated / 1000), static_cast<int>(unused), percent);
    std::fprintf(s, "\tManager used:%d bytes",
                 kPoolManagerLogicalSize + kPageHeaderLogicalSize * pages);
    std::fprintf(s, "\tCurrent page no:%d\n", current);
}

void dump_pool_pages(MemoryPool* pool, std::FILE* stream) {
    int number = 0;
    for (PoolPage* page = pool->first_page; page; page = page->next, ++number) {
        std::fprintf(stream, "page: %d; size %d\n", number, static_cast<int>(page->payload_size));
        const auto* bytes = reinterpret_cast<const unsigned char*>(page);
        std::uint32_t words = (page->payload_size + 4) / 4;
        for (std::uint32_t i = 0; i < words; ++i) {
            std::uint32_t w;
            std::memcpy(&w, bytes + 4 * i, 4);
            if (i % 8 == 0) std::fputc('\n', error_stream());
            std::fprintf(error_stream(), "%.8x ", w);
        }
        std::fputc('\n', error_stream());
    }
}

// ---- the compiler's pools ---------------------------------------------------

IlPools& il_pools() {
    static IlPools pools;
    return pools;
}

namespace {

// Blocks given back to the bvd pool, one chain per size, linked through
// their first word; valid until the pool restarts.
struct RecycledBlocks {
    std::size_t size;
    void* first;
};
std::vector<RecycledBlocks>& recycled_bvd_blocks() {
    static std::vector<RecycledBlocks> chains;
    return chains;
}

}  // namespace

void create_il_pools() {
    IlPools& p = il_pools();
    recycled_bvd_blocks().clear();
    p.temp = create_pool(0x7fff, kIlPoolAlignment, page_malloc, page_free);
    p.msg = create_pool(1024, kIlPoolAlignment, page_malloc, page_free);
    p.perm = create_pool(0x1ffff, kIlPoolAlignment, page_malloc_zeroed, page_free);
    p.common = create_pool(0x1ffff, kIlPoolAlignment, page_malloc_zeroed, page_free);
    p.local = create_pool(0x2fff, kIlPoolAlignment, page_malloc_zeroed, page_free);
    p.bvd = create_pool(0x7fff, kIlPoolAlignment, page_malloc_zeroed, page_free);
    for (auto& v : p.vector) v = create_pool(0x2fff, kIlPoolAlignment, page_malloc_zeroed, page_free);
    for (auto& s : p.sfg) s = create_pool(0x2fff, kIlPoolAlignment, page_malloc_zeroed, page_free);
}

void* alloc_common(std::size_t size) { return pool_alloc(il_pools().common, size); }
void* alloc_perm(std::size_t size) { return pool_alloc(il_pools().perm, size); }
void* alloc_local(std::size_t size) { return pool_alloc(il_pools().local, size); }
void* alloc_bvd(std::size_t size) {
    for (RecycledBlocks& chain : recycled_bvd_blocks()) {
        if (chain.size != size || !chain.first) continue;
        void* block = chain.first;
        std::memcpy(&chain.first, block, sizeof(void*));
        std::memset(block, 0, size);
        return block;
    }
    return pool_alloc(il_pools().bvd, size);
}

void recycle_bvd(void* block, std::size_t size) {
    if (!block || size < sizeof(void*)) return;
    std::vector<RecycledBlocks>& chains = recycled_bvd_blocks();
    auto chain = chains.begin();
    while (chain != chains.end() && chain->size != size) ++chain;
    if (chain == chains.end()) chain = chains.insert(chains.end(), RecycledBlocks{size, nullptr});
    std::memcpy(block, &chain->first, sizeof(void*));
    chain->first = block;
}

void* alloc_temp_zeroed(std::size_t size) {
    void* p = pool_alloc(il_pools().temp, size);
    if (size) std::memset(p, 0, size);
    return p;
}

void* alloc_vector(std::size_t size, int index) {
    return pool_alloc(il_pools().vector[index], size);
}

void release_phase_pools() {
    IlPools& p = il_pools();
    restart_pool(p.temp);
    restart_pool(p.local);
    restart_pool(p.msg);
}

namespace {
bool keeping_unit_records = false;
}  // namespace

void keep_unit_records(bool keep) { keeping_unit_records = keep; }

void release_unit_pools() {
    IlPools& p = il_pools();
    for (auto* v : p.vector) restart_pool(v);
    for (auto* s : p.sfg) restart_pool(s);
    restart_pool(p.temp);
    restart_pool(p.msg);
    // Records a later unit still reads stay where they are: the unit's
    // pages are left to them and the pool starts on fresh ones.
    if (keeping_unit_records && p.perm)
        p.perm = create_pool(0x1ffff, kIlPoolAlignment, page_malloc_zeroed, page_free);
    else
        restart_pool(p.perm);
    restart_pool(p.local);
    restart_pool(p.bvd);
    recycled_bvd_blocks().clear();
}

void release_vector_pool(int index) { restart_pool(il_pools().vector[index]); }

void reset_temp_pool() { reset_pool(il_pools().temp); }

void print_all_pool_statistics() {
    IlPools& p = il_pools();
    std::FILE* s = error_stream();
    const struct {
        const char* label;
        MemoryPool* pool;
    } named[] = {{"common:", p.common}, {"perm:", p.perm}, {"local:", p.local},
                 {"temp:", p.temp},     {"msg:", p.msg},   {"bvd:", p.bvd}};
    for (const auto& n : named) {
        std::fputs(n.label, s);
        print_pool_statistics(n.pool);
    }
    for (int i = 0; i < 5; ++i) {
        std::fprintf(s, "vecotr[%1i]", i);
        print_pool_statistics(p.vector[i]);
    }
    for (int i = 0; i < 4; ++i) {
        std::fprintf(s, "sfg[%1i]", i);
        print_pool_statistics(p.sfg[i]);
    }
}

void dump_il_pool_pages() {
    IlPools& p = il_pools();
    std::FILE* s = error_stream();
    std::fputs("\ncommon:\n", s);
    dump_pool_pages(p.common, s);
    std::fputs("\nperm:\n", s);
    dump_pool_pages(p.perm, s);
    std::fputs("local:\n", s);
    dump_pool_pages(p.local, s);
    std::fputs("temp:\n", s);
    dump_pool_pages(p.temp, s);
    std::fputs("msg:\n", s);
    dump_pool_pages(p.msg, s);
    std::fputs("bvd:\n", s);
    dump_pool_pages(p.bvd, s);
}

long read_clock() {
    return static_cast<long>(static_cast<long double>(std::clock()) * 1000 / CLOCKS_PER_SEC);
}

}  // namespace rzq::il
