#include "driver/base/context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "driver/base/frame_test_util.h"

namespace rzq::driver {
namespace {

class WorkAreas : public frame_test::FrameFixture {
protected:
    WorkArea* area(int n) { return context_.areas[n]; }
    static int page_count(const WorkArea* a) {
        int n = 0;
        for (const PageHeader* p = a->first; p; p = p->link) ++n;
        return n;
    }
    static int free_count(const PageHeader* head) {
        int n = 0;
        for (; head; head = head->link) ++n;
        return n;
    }
};

TEST_F(WorkAreas, ContextStartValues) {
    EXPECT_STREQ(context_.message_prefix, "rzq");
    EXPECT_STREQ(context_.command_name, "qcx");
    EXPECT_STREQ(context_.version_number, "4.010");
    EXPECT_EQ(context_.fe_trace_level, 255u);
    EXPECT_EQ(context_.constant_check, 1);
    EXPECT_EQ(context_.include_limit, 16);
    for (int i = 0; i < kWorkAreaCount; ++i) EXPECT_EQ(context_.areas[i], &areas_[i]);
}

TEST_F(WorkAreas, LargestRecordFillsAPageExactly) {
    WorkArea* a = area(3);
    open_work_area(a, 0, 3, kPageArea);
    void* big = work_area_alloc(a, kLargestPageRecord);
    EXPECT_EQ(pool_record_size(big), 4080u);
    EXPECT_EQ(a->first->used, 4080u);
    EXPECT_EQ(page_count(a), 1);
    work_area_alloc(a, 4);
    EXPECT_EQ(page_count(a), 2);
    EXPECT_EQ(a->first->used, 4080u);
}

TEST_F(WorkAreas, BlockAreaHoldsItsLargestRecord) {
    WorkArea* a = area(1);
    open_work_area(a, 0, 3, kBlockArea);
    work_area_alloc(a, kLargestBlockRecord);
    EXPECT_EQ(page_count(a), 1);
    work_area_alloc(a, 4);
    EXPECT_EQ(page_count(a), 2);
}

TEST_F(WorkAreas, IterationFollowsAllocationOrderOverPages) {
    WorkArea* a = area(4);
    open_work_area(a, 0, 3, kPageArea);
    std::vector<void*> made;
    for (int i = 0; i < 3; ++i) {
        void* r = work_area_alloc(a, 3000);
        std::memset(r, 'a' + i, 3000);
        made.push_back(r);
    }
    made.push_back(work_area_alloc(a, 8));
    ASSERT_EQ(page_count(a), 3);
    close_work_area(a, 1);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        open_work_area(a, 0, 1, kPageArea);
        for (void* expect : made) EXPECT_EQ(next_record(a), expect);
        EXPECT_EQ(next_record(a), nullptr);
        EXPECT_EQ(next_record(a), nullptr);
        close_work_area(a, 1);
    }
}

TEST_F(WorkAreas, FixedElementSizeSteps) {
    WorkArea* a = area(5);
    open_work_area(a, 12, 3, kPageArea);
    void* first = work_area_alloc(a, 12);
    void* second = work_area_alloc(a, 12);
    open_work_area(a, 12, 1, kPageArea);
    EXPECT_EQ(next_record(a), first);
    EXPECT_EQ(next_record(a), second);
    EXPECT_EQ(next_record(a), nullptr);
}

TEST_F(WorkAreas, EmptyAreaIteratesNothing) {
    WorkArea* a = area(6);
    open_work_area(a, 0, 3, kPageArea);
    EXPECT_EQ(next_record(a), nullptr);
    open_work_area(area(7), 0, 1, kPageArea);
    EXPECT_EQ(next_record(area(7)), nullptr);
}

TEST_F(WorkAreas, ReleasedPagesAreReusedZeroed) {
    WorkArea* a = area(8);
    open_work_area(a, 0, 3, kPageArea);
    auto* r = static_cast<unsigned char*>(work_area_alloc(a, 100));
    std::memset(r, 0xab, 100);
    PageHeader* page = a->first;
    int free_before = free_count(context_.page_free_head);
    close_work_area(a, 3);
    EXPECT_EQ(a->first, nullptr);
    EXPECT_FALSE(work_area_is_open(a));
    EXPECT_EQ(free_count(context_.page_free_head), free_before + 1);
    // The released page went to the end of the free list; take the pages
    // in front of it first.
    for (int i = 0; i < free_before; ++i) new_page();
    open_work_area(a, 0, 3, kPageArea);
    EXPECT_EQ(a->first, page);
    EXPECT_EQ(page->used, 0u);
    auto* bytes = reinterpret_cast<unsigned char*>(page) + kRecordsOffset;
    for (int i = 0; i < 104; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(WorkAreas, OneBlockMakesSixteenPages) {
    ASSERT_EQ(context_.page_free_head, nullptr);
    PageHeader* first = new_page();
    EXPECT_EQ(free_count(context_.page_free_head), 15);
    // The rest are linked in address order.
    auto* expect = reinterpret_cast<unsigned char*>(first) + kPageSize;
    for (PageHeader* p = context_.page_free_head; p; p = p->link, expect += kPageSize)
        EXPECT_EQ(reinterpret_cast<unsigned char*>(p), expect);
}

TEST_F(WorkAreas, SelfLinkedChainIsNotReleased) {
    PageHeader* p = new_page();
    p->link = p;
    int before = free_count(context_.page_free_head);
    release_page_chain(p, -1);
    EXPECT_EQ(free_count(context_.page_free_head), before);
}

TEST_F(WorkAreas, CountLimitsTheReleasedChain) {
    PageHeader* a = new_page();
    PageHeader* b = new_page();
    PageHeader* c = new_page();
    a->link = b;
    b->link = c;
    c->link = nullptr;
    while (context_.page_free_head) new_page();
    release_page_chain(a, 1);   // a and b; the link to c is cut
    EXPECT_EQ(free_count(context_.page_free_head), 2);
    EXPECT_EQ(b->link, nullptr);
}

TEST_F(WorkAreas, ModeFourKeepsTheRecordsOfAnArea) {
    WorkArea* a = area(9);
    open_work_area(a, 0, 4, kPageArea);
    void* r = work_area_alloc(a, 16);
    close_work_area(a, 1);
    open_work_area(a, 0, 4, kPageArea);
    EXPECT_EQ(next_record(a), r);
}

TEST_F(WorkAreas, AlignedRecordsForHostStructures) {
    WorkArea* a = area(10);
    open_work_area(a, 0, 3, kPageArea);
    std::vector<void*> made;
    for (std::uint32_t size : {8u, 4u, 24u, 12u, 40u, 4000u, 4u, 2000u, 2068u}) {
        if (size % 12 == 0) work_area_alloc(a, 4);   // unaligned neighbours
        void* r = work_area_alloc_aligned(a, size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r) % 8, 0u) << size;
        EXPECT_GE(pool_record_size(r), size + 4);
        made.push_back(r);
    }
    for (PageHeader* p = a->first; p; p = p->link) EXPECT_LE(p->used, kPageLimit);
}

TEST_F(WorkAreas, PermanentAreaStartsFreshBlocks) {
    void* a = permanent_alloc(10);
    void* b = permanent_alloc(1);
    EXPECT_EQ(static_cast<unsigned char*>(b) - static_cast<unsigned char*>(a), 16);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 8, 0u);
    PageHeader* block = context_.permanent_block;
    permanent_alloc(kBlockLimit - block->used - 8);   // just below the limit
    EXPECT_EQ(context_.permanent_block, block);
    permanent_alloc(8);                                // reaches it
    EXPECT_NE(context_.permanent_block, block);
    char* s = permanent_string("abc", 2);
    EXPECT_STREQ(s, "ab");
}

TEST_F(WorkAreas, RenewedScratchAreaIsFreshAndOpen) {
    WorkArea* old = area(kScratchArea);
    open_work_area(old, 0, 3, kPageArea);
    void* r = work_area_alloc(old, 8);
    renew_scratch_area();
    EXPECT_NE(context_.areas[kScratchArea], old);
    EXPECT_TRUE(work_area_is_open(context_.areas[kScratchArea]));
    EXPECT_FALSE(work_area_is_open(old));
    open_work_area(old, 0, 1, kPageArea);
    EXPECT_EQ(next_record(old), r);
}

}  // namespace
}  // namespace rzq::driver
