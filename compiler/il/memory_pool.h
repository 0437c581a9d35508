// Arena pools: bump-pointer allocation from chained pages, emptied whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace rzq::il {

inline constexpr std::uint32_t kPoolMagic = 0xcc55cc55;
inline constexpr unsigned char kPageEndMark = 127;
// Sizes the statistics report for the manager and for each page header.
inline constexpr int kPoolManagerLogicalSize = 44;
inline constexpr int kPageHeaderLogicalSize = 16;

using PageGet = void* (*)(std::size_t bytes);
using PageFree = void (*)(void* page);

// One page: this header, then the payload, whose last byte is the end mark.
// The header is 32 bytes on this host so that payloads stay 16-byte aligned.
struct PoolPage {
    std::uint32_t magic;
    std::uint32_t payload_size;
    std::uint32_t used;
    std::uint32_t reserved;
    PoolPage* next;
    std::uint64_t stamp;  // when the page last came into use

    unsigned char* payload() { return reinterpret_cast<unsigned char*>(this + 1); }
    unsigned char* end_mark() { return payload() + payload_size - 1; }
};
static_assert(sizeof(PoolPage) == 32);

struct MemoryPool {
    std::uint32_t magic;
    PoolPage* first_page;
    PoolPage* current_page;
    std::uint32_t current_page_size;
    std::uint32_t page_size;
    unsigned char* last_allocation;
    unsigned char* top;
    unsigned char* limit;
    std::uint32_t alignment;
    PageGet page_get;
    PageFree page_free;
};

// ---- heap wrappers ----------------------------------------------------------
void* checked_malloc(std::size_t size);
void* checked_malloc_zeroed(std::size_t size);
void* checked_realloc(void* block, std::size_t size);
void checked_free(void* block);
// Reports exhausted memory (message 0011) and ends the compiler with status 1.
[[noreturn]] void out_of_memory();

// ---- pool primitives --------------------------------------------------------
MemoryPool* create_pool(std::uint32_t page_size, std::uint32_t alignment, PageGet get,
                        PageFree free);
void* pool_alloc(MemoryPool* pool, std::size_t size);
// How far b was allocated after a: the bytes between them in one page; for
// pages apart, the largest value of the sign of which page came into use
// later (the same every run, whatever addresses the pages get). Addresses
// outside the pools compare as addresses.
std::int64_t allocation_distance(const void* a, const void* b);
void reset_pool(MemoryPool* pool);
void free_pool_pages(MemoryPool* pool);
void restart_pool(MemoryPool* pool);
void destroy_pool(MemoryPool* pool);
void check_pool(MemoryPool* pool);
void print_pool_statistics(MemoryPool* pool);
void dump_pool_pages(MemoryPool* pool, std::FILE* stream);

// ---- the compiler's pools ---------------------------------------------------
struct IlPools {
    MemoryPool* temp = nullptr;
    MemoryPool* msg = nullptr;
    MemoryPool* perm = nullptr;
    MemoryPool* common = nullptr;
    MemoryPool* local = nullptr;
    MemoryPool* bvd = nullptr;
    MemoryPool* vector[5] = {};
    MemoryPool* sfg[4] = {};
};
IlPools& il_pools();

// Allocation alignment of the compiler's pools on this host: records hold
// 64-bit pointers, so 8 rather than 4.
inline constexpr std::uint32_t kIlPoolAlignment = 8;

void create_il_pools();
void* alloc_common(std::size_t size);
void* alloc_perm(std::size_t size);
void* alloc_local(std::size_t size);
void* alloc_bvd(std::size_t size);
// Gives a block of the bvd pool back: a later alloc_bvd of the same size
// takes it, cleared, until the pool restarts.
void recycle_bvd(void* block, std::size_t size);
void* alloc_temp_zeroed(std::size_t size);
void* alloc_vector(std::size_t size, int index);
void release_phase_pools();
void release_unit_pools();
// While set, release_unit_pools keeps the perm records of the unit it ends
// (they stay valid for the rest of the run) and gives perm fresh pages.
void keep_unit_records(bool keep);
void release_vector_pool(int index);
void reset_temp_pool();
void print_all_pool_statistics();
void dump_il_pool_pages();

// Processor time since start-up in milliseconds.
long read_clock();

}  // namespace rzq::il
