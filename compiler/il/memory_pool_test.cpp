#include "il/memory_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "il/il_test_support.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;
using testing::ErrorCapture;

void* get_page(std::size_t n) { return checked_malloc_zeroed(n); }
void free_page(void* p) { checked_free(p); }

std::vector<std::uint32_t> page_sizes(const MemoryPool* pool) {
    std::vector<std::uint32_t> sizes;
    for (PoolPage* p = pool->first_page; p; p = p->next) sizes.push_back(p->payload_size);
    return sizes;
}

class IlPoolPrimitives : public ::testing::Test {
protected:
    void TearDown() override {
        destroy_pool(pool_);
        backend_env().pool_check_level = 0;
    }
    MemoryPool* pool_ = create_pool(256, 0, get_page, free_page);
};

TEST_F(IlPoolPrimitives, CreationRoundsThePageSizeAndDefaultsTheAlignment) {
    EXPECT_EQ(pool_->magic, kPoolMagic);
    EXPECT_EQ(pool_->page_size, 4096u);
    EXPECT_EQ(pool_->alignment, 4u);
    EXPECT_EQ(pool_->first_page, nullptr);
    MemoryPool* other = create_pool(0x1ffff, 16, get_page, free_page);
    EXPECT_EQ(other->page_size, 0x20000u);
    EXPECT_EQ(other->alignment, 16u);
    destroy_pool(other);
}

TEST_F(IlPoolPrimitives, FirstAllocationObtainsAPageAndAllocationsAreRounded) {
    EXPECT_EQ(pool_alloc(pool_, 0), nullptr);  // size 0: the current top
    auto* a = static_cast<unsigned char*>(pool_alloc(pool_, 5));
    ASSERT_NE(pool_->first_page, nullptr);
    EXPECT_EQ(a, pool_->first_page->payload());
    auto* b = static_cast<unsigned char*>(pool_alloc(pool_, 1));
    EXPECT_EQ(b - a, 8);
    EXPECT_EQ(pool_->current_page->used, 12u);
    EXPECT_EQ(pool_alloc(pool_, 0), b + 4);
    EXPECT_EQ(*pool_->first_page->end_mark(), kPageEndMark);
}

TEST_F(IlPoolPrimitives, RestartLeavesOnePageWithFourBytesUsed) {
    for (int i = 0; i < 5; ++i) pool_alloc(pool_, 1024);
    ASSERT_EQ(page_sizes(pool_).size(), 2u);
    restart_pool(pool_);
    EXPECT_EQ(page_sizes(pool_), std::vector<std::uint32_t>{4096});
    EXPECT_EQ(pool_->current_page->used, 4u);
}

TEST(IlPoolEdges, TheRoomUpToTheEndMarkDoesNotFit) {
    MemoryPool* pool = create_pool(4096, 1, get_page, free_page);
    pool_alloc(pool, 5);
    PoolPage* first = pool->current_page;
    auto room = static_cast<std::size_t>(pool->limit - pool->top);
    EXPECT_EQ(room, 4090u);
    pool_alloc(pool, room);
    EXPECT_NE(pool->current_page, first);
    restart_pool(pool);
    pool_alloc(pool, 1);
    pool_alloc(pool, room - 1);  // one byte short of the end mark fits
    EXPECT_EQ(page_sizes(pool).size(), 1u);
    destroy_pool(pool);
}

TEST_F(IlPoolPrimitives, LargeRequestsGetAPageOfTwiceTheirSize) {
    pool_alloc(pool_, 4);
    pool_alloc(pool_, 5000);
    EXPECT_EQ(page_sizes(pool_), (std::vector<std::uint32_t>{4096, 12288}));  // 2*5000+16
    MemoryPool* fresh = create_pool(256, 0, get_page, free_page);
    pool_alloc(fresh, 3000);  // even a first page: 6016 rounded up
    EXPECT_EQ(page_sizes(fresh), std::vector<std::uint32_t>{8192});
    destroy_pool(fresh);
}

TEST_F(IlPoolPrimitives, AKeptPageOfTheNormalSizeIsNotReused) {
    for (int i = 0; i < 4; ++i) pool_alloc(pool_, 1024);  // three fill a page
    PoolPage* second = pool_->current_page;
    ASSERT_EQ(page_sizes(pool_).size(), 2u);
    reset_pool(pool_);
    EXPECT_EQ(pool_->current_page, pool_->first_page);
    EXPECT_EQ(pool_->current_page->used, 0u);
    for (int i = 0; i < 4; ++i) pool_alloc(pool_, 1024);
    EXPECT_NE(pool_->current_page, second);
    EXPECT_EQ(pool_->current_page->next, second);  // inserted before the kept page
    EXPECT_EQ(page_sizes(pool_).size(), 3u);
}

TEST_F(IlPoolPrimitives, ALargerKeptPageIsReused) {
    pool_alloc(pool_, 4);
    pool_alloc(pool_, 5000);
    PoolPage* large = pool_->current_page;
    reset_pool(pool_);
    for (int i = 0; i < 4; ++i) pool_alloc(pool_, 1024);
    EXPECT_EQ(pool_->current_page, large);
    EXPECT_EQ(large->used, 1024u);
    EXPECT_EQ(page_sizes(pool_).size(), 2u);
}

TEST_F(IlPoolPrimitives, StatisticsOfThreePages) {
    for (int i = 0; i < 9; ++i) pool_alloc(pool_, 1024);
    ErrorCapture capture;
    print_pool_statistics(pool_);
    EXPECT_EQ(capture.text(),
              "\tNumber of pages:3 Allocated: 12 Kbytes Unused 3072 bytes 25.000000%\n"
              "\tManager used:92 bytes\tCurrent page no:2\n");
}

TEST_F(IlPoolPrimitives, StatisticsOfAnEmptyPool) {
    ErrorCapture capture;
    print_pool_statistics(pool_);
    EXPECT_EQ(capture.text(),
              "\tNumber of pages:0 Allocated: 0 Kbytes Unused 0 bytes 0.000000%\n"
              "\tManager used:44 bytes\tCurrent page no:-1\n");
}

// Pages handed out downwards in memory: a later page lies below an earlier one.
alignas(16) unsigned char downward_arena[4 * 16384];
std::size_t downward_used = 0;
void* get_downward_page(std::size_t n) {
    downward_used += 16384;
    if (n > 16384 || downward_used > sizeof downward_arena) return nullptr;
    return downward_arena + sizeof downward_arena - downward_used;
}
void free_downward_page(void*) {}

TEST(IlPoolOrder, AllocationDistanceFollowsTheOrderOfAllocationNotOfAddresses) {
    downward_used = 0;
    MemoryPool* pool = create_pool(4096, 8, get_downward_page, free_downward_page);
    const struct {
        const char* what;
        std::size_t first, second;  // sizes allocated before a and b
        std::int64_t sign;          // of allocation_distance(a, b)
    } rows[] = {
        {"one page, b after a", 16, 16, 1},
        {"b on the next page, at a lower address", 16, 5000, 1},
    };
    for (const auto& row : rows) {
        reset_pool(pool);
        void* a = pool_alloc(pool, row.first);
        void* b = pool_alloc(pool, row.second);
        SCOPED_TRACE(row.what);
        EXPECT_GT(allocation_distance(a, b) * row.sign, 0);
        EXPECT_LT(allocation_distance(b, a) * row.sign, 0);
        EXPECT_EQ(allocation_distance(a, a), 0);
    }
    void* a = pool_alloc(pool, 16);
    EXPECT_EQ(allocation_distance(a, static_cast<unsigned char*>(a) + 56), 56);
    destroy_pool(pool);
    int outside = 0;
    EXPECT_EQ(allocation_distance(&outside, &outside + 1), static_cast<std::int64_t>(sizeof outside));
}

TEST_F(IlPoolPrimitives, SelfCheckPassesOnAUsedPool) {
    backend_env().pool_check_level = 1;
    pool_alloc(pool_, 100);
    pool_alloc(pool_, 5000);
    reset_pool(pool_);  // must not end the compiler
    EXPECT_EQ(pool_->current_page, pool_->first_page);
}

TEST_F(IlPoolPrimitives, SelfCheckStopsOnAnOverwrittenEndMark) {
    backend_env().pool_check_level = 1;
    pool_alloc(pool_, 100);
    *pool_->first_page->end_mark() = 'x';
    EXPECT_DEATH(reset_pool(pool_), "ERROR:pool end mark:addr\\(0x[0-9a-f]+\\),value\\(x\\)");
}

TEST_F(IlPoolPrimitives, SelfCheckStopsOnABadManager) {
    backend_env().pool_check_level = 1;
    pool_->magic = 0;
    EXPECT_DEATH(reset_pool(pool_), "internal error: memory corrupted");
    pool_->magic = kPoolMagic;
}

TEST_F(IlPoolPrimitives, DumpNamesEachPage) {
    pool_alloc(pool_, 4);
    ErrorCapture capture;
    std::FILE* out = std::tmpfile();
    dump_pool_pages(pool_, out);
    std::rewind(out);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_STREQ(line, "page: 0; size 4096\n");
    std::fclose(out);
    std::string words = capture.text();
    EXPECT_EQ(words.rfind("\ncc55cc55 00001000 00000004 ", 0), 0u);
}

TEST(IlHeapWrappers, ZeroSizesGiveNull) {
    EXPECT_EQ(checked_malloc(0), nullptr);
    void* block = checked_malloc(16);
    std::memset(block, 0x5a, 16);
    EXPECT_EQ(checked_realloc(block, 0), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block)[15], 0x5a);  // still allocated
    checked_free(block);
    auto* z = static_cast<unsigned char*>(checked_malloc_zeroed(64));
    for (int i = 0; i < 64; ++i) ASSERT_EQ(z[i], 0);
    checked_free(z);
}

// ---- the compiler's pools ---------------------------------------------------------

class IlCompilerPools : public BackendRunTest {};

TEST_F(IlCompilerPools, PageSizesFollowTheCreationSizes) {
    IlPools& p = il_pools();
    EXPECT_EQ(p.temp->page_size, 32768u);
    EXPECT_EQ(p.msg->page_size, 4096u);
    EXPECT_EQ(p.perm->page_size, 131072u);
    EXPECT_EQ(p.common->page_size, 131072u);
    EXPECT_EQ(p.local->page_size, 12288u);
    EXPECT_EQ(p.bvd->page_size, 32768u);
    for (auto* v : p.vector) EXPECT_EQ(v->page_size, 12288u);
    for (auto* s : p.sfg) EXPECT_EQ(s->page_size, 12288u);
}

TEST_F(IlCompilerPools, ALargeLocalRequestGetsItsOwnPage) {
    alloc_local(16);
    alloc_local(20000);
    EXPECT_EQ(il_pools().local->current_page->payload_size, 40960u);
}

TEST_F(IlCompilerPools, ZeroedEntriesGiveClearedBytes) {
    auto* perm = static_cast<unsigned char*>(alloc_perm(300));
    for (int i = 0; i < 300; ++i) ASSERT_EQ(perm[i], 0);
    auto* t = static_cast<unsigned char*>(alloc_temp_zeroed(256));
    std::memset(t, 0xee, 256);
    reset_temp_pool();
    auto* again = static_cast<unsigned char*>(alloc_temp_zeroed(256));
    ASSERT_EQ(again, il_pools().temp->first_page->payload());
    for (int i = 0; i < 256; ++i) ASSERT_EQ(again[i], 0);
}

TEST_F(IlCompilerPools, PhaseAndUnitReleasesFollowTheLifetimes) {
    IlPools& p = il_pools();
    alloc_local(20000);
    alloc_temp_zeroed(40000);
    alloc_perm(200000);
    alloc_common(100);
    alloc_vector(100, 3);
    PoolPage* perm_page = p.perm->first_page;
    PoolPage* common_page = p.common->current_page;
    std::uint32_t common_used = common_page->used;
    release_phase_pools();
    for (MemoryPool* pool : {p.temp, p.local, p.msg}) {
        EXPECT_EQ(pool->first_page, pool->current_page);
        EXPECT_EQ(pool->first_page->next, nullptr);
        EXPECT_EQ(pool->first_page->payload_size, pool->page_size);
        EXPECT_EQ(pool->current_page->used, kIlPoolAlignment);
    }
    EXPECT_EQ(p.perm->first_page, perm_page);
    release_vector_pool(3);
    EXPECT_EQ(p.vector[3]->current_page->used, kIlPoolAlignment);
    release_unit_pools();
    EXPECT_EQ(p.perm->first_page->next, nullptr);
    EXPECT_EQ(p.perm->current_page->used, kIlPoolAlignment);
    EXPECT_EQ(p.common->current_page, common_page);  // common lives on
    EXPECT_EQ(common_page->used, common_used);
}

TEST_F(IlCompilerPools, BvdBlocksGivenBackAreReusedClearedBySizeUntilTheUnitEnds) {
    auto* a = static_cast<unsigned char*>(alloc_bvd(40));
    auto* b = static_cast<unsigned char*>(alloc_bvd(72));
    std::memset(a, 0xee, 40);
    std::memset(b, 0xee, 72);
    recycle_bvd(a, 40);
    recycle_bvd(b, 72);
    std::uint32_t used = il_pools().bvd->current_page->used;
    EXPECT_EQ(alloc_bvd(72), b);  // the size decides, not the order given back
    auto* again = static_cast<unsigned char*>(alloc_bvd(40));
    EXPECT_EQ(again, a);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(again[i], 0);
    EXPECT_EQ(il_pools().bvd->current_page->used, used);  // nothing new taken
    EXPECT_NE(alloc_bvd(40), a);  // the chain is empty: a new block
    recycle_bvd(a, 40);
    release_unit_pools();
    void* fresh = alloc_bvd(40);
    EXPECT_EQ(fresh, il_pools().bvd->first_page->payload() + kIlPoolAlignment);  // not the old block
}

TEST_F(IlCompilerPools, AllStatisticsCarryTheirLabelsInOrder) {
    ErrorCapture capture;
    print_all_pool_statistics();
    std::string text = capture.text();
    const char* labels[] = {"common:\t", "perm:\t", "local:\t", "temp:\t", "msg:\t", "bvd:\t",
                            "vecotr[0]\t", "vecotr[4]\t", "sfg[0]\t", "sfg[3]\t"};
    std::size_t at = 0;
    for (const char* label : labels) {
        std::size_t found = text.find(label, at);
        ASSERT_NE(found, std::string::npos) << label;
        at = found;
    }
}

TEST(IlClock, MillisecondsDoNotGoBackwards) {
    long a = read_clock();
    volatile double sink = 0;
    for (int i = 0; i < 1000000; ++i) sink = sink + i;
    EXPECT_GE(read_clock(), a);
}

}  // namespace
}  // namespace rzq::il
