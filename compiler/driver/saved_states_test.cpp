#include "driver/saved_states.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <vector>

#include "driver/base/frame_test_util.h"
#include "il/records.h"

namespace rzq::driver {
namespace {

// A record of kind 'K' with pointer words; `marked` is relocated only when
// bit 0x20 of `flags` is clear.
struct TestRecord {
    il::Record head;
    std::uint32_t flags;
    std::uint32_t pad;
    std::uintptr_t first, last, outside, zero, marked;
};
constexpr PointerField kFields[] = {
    {offsetof(TestRecord, first)},
    {offsetof(TestRecord, last)},
    {offsetof(TestRecord, outside)},
    {offsetof(TestRecord, zero)},
    {offsetof(TestRecord, marked), offsetof(TestRecord, flags), 0x20, true},
};
constexpr RecordLayout kLayouts[] = {{'K', kFields, std::size(kFields)}};
const LayoutTable kTables[2] = {{kLayouts, 1}, {kLayouts, 1}};

class SavedStates : public frame_test::FrameFixture {
protected:
    TestRecord* record_in(int area) {
        open_work_area(context_.areas[area], 0, 3, kBlockArea);
        auto* r = static_cast<TestRecord*>(work_area_alloc_aligned(context_.areas[area], sizeof(TestRecord)));
        std::memset(static_cast<void*>(r), 0, sizeof *r);
        r->head.kind = 'K';
        return r;
    }
    static std::uintptr_t base_of(const WorkArea* a) { return reinterpret_cast<std::uintptr_t>(a->first); }
    static TestRecord* first_record(WorkArea* a) {
        open_work_area(a, 0, 1, kBlockArea);
        return static_cast<TestRecord*>(next_record(a));
    }
};

TEST_F(SavedStates, RestoredPointersReachTheFreshBlocks) {
    TestRecord* a = record_in(0);
    TestRecord* b = record_in(1);
    const std::uintptr_t base0 = base_of(context_.areas[0]);
    const std::uintptr_t last0 = base0 + kRecordsOffset + context_.areas[0]->first->used - 1;
    const std::uintptr_t at_b = reinterpret_cast<std::uintptr_t>(b);
    int outside = 0;
    a->first = base0;
    a->last = last0;
    a->outside = reinterpret_cast<std::uintptr_t>(&outside);
    a->marked = at_b;
    b->first = base_of(context_.areas[1]);
    b->marked = base0;
    b->flags = 0x20;
    PageHeader* const chains[2] = {context_.areas[0]->first, context_.areas[1]->first};
    const char* entries[] = {"ALT"};
    ASSERT_EQ(save_unit_state("SUB", entries, 1, chains, 5, b, a), kStateSaved);
    a->first = 1;  // the saved copy keeps the old contents
    // The old blocks stay taken, so that the copies land elsewhere.
    *context_.areas[0] = WorkArea{};
    *context_.areas[1] = WorkArea{};
    for (int pass = 0; pass < 2; ++pass) {
        void* unit = nullptr;
        void* second = nullptr;
        ASSERT_EQ(restore_unit_state_by_name(pass ? "ALT" : "SUB", &unit, &second, kTables), kStateSaved);
        TestRecord* ra = first_record(context_.areas[0]);
        TestRecord* rb = first_record(context_.areas[1]);
        ASSERT_NE(ra, nullptr);
        ASSERT_NE(rb, nullptr);
        const std::uintptr_t new0 = base_of(context_.areas[0]);
        EXPECT_NE(new0, base0);
        EXPECT_EQ(ra->first, new0);
        EXPECT_EQ(ra->last, new0 + (last0 - base0));
        EXPECT_EQ(ra->outside, kUnrelocatedPointer);
        EXPECT_EQ(ra->zero, 0u);
        EXPECT_EQ(ra->marked, reinterpret_cast<std::uintptr_t>(rb));
        EXPECT_EQ(rb->first, base_of(context_.areas[1]));
        EXPECT_EQ(rb->marked, base0);  // its flag bit keeps the word
        EXPECT_EQ(unit, rb);
        EXPECT_EQ(second, ra);
    }
}

TEST_F(SavedStates, ANameIsSavedOnceAndAFailedUnitNotAtAll) {
    record_in(0);
    record_in(1);
    PageHeader* const chains[2] = {context_.areas[0]->first, context_.areas[1]->first};
    EXPECT_EQ(save_unit_state("F", nullptr, 0, chains, 6, nullptr, nullptr), kStateSaved);
    EXPECT_EQ(save_unit_state("F", nullptr, 0, chains, 6, nullptr, nullptr), kStateAlreadySaved);
    EXPECT_EQ(save_unit_state("F", nullptr, 0, chains, 5, nullptr, nullptr), kStateSaved);
    context_.unit_level = kLevelSerious;
    EXPECT_EQ(save_unit_state("G", nullptr, 0, chains, 6, nullptr, nullptr), kStateNotSaved);
    EXPECT_EQ(save_unit_state("G", nullptr, 0, chains, 6, nullptr, nullptr), kStateAlreadySaved);
    EXPECT_EQ(save_unit_state("MAIN", nullptr, 0, chains, 1, nullptr, nullptr), kStateNotSaved);
    context_.unit_level = 0;
    EXPECT_EQ(save_unit_state("P", nullptr, 0, chains, 1, nullptr, nullptr), kStateSaved);
    const LayoutTable none[2] = {};
    EXPECT_EQ(restore_unit_state_by_name("G", nullptr, nullptr, none), kStateNotSaved);
    // A main program is not found by its name; the level comes back with the state.
    EXPECT_EQ(restore_unit_state_by_name("P", nullptr, nullptr, none), kStateNotSaved);
    context_.unit_level = 8;
    EXPECT_EQ(restore_unit_state_by_name("F", nullptr, nullptr, none), kStateSaved);
    EXPECT_EQ(context_.unit_level, 0);
}

TEST_F(SavedStates, CollectionFileComesBackBlockForBlock) {
    WorkArea* area = context_.areas[kCollectionArea];
    open_work_area(area, 0, 3, kBlockArea);
    const std::uint32_t sizes[] = {16, 4000, kLargestBlockRecord - 8};
    for (std::uint32_t n : sizes) {
        if (area->current->used) {
            PageHeader* b = new_large_block();
            area->current->link = b;
            area->current = b;
        }
        std::memset(work_area_alloc(area, n - 4), static_cast<int>(n & 0xff), n - 4);
    }
    const std::string name = (dir_ / "g.col").string();
    context_.collection_file_name = name.c_str();
    write_block_list_file();
    close_work_area(area, 3);
    void* first = nullptr;
    read_block_list_file(&first);
    ASSERT_NE(first, nullptr);
    std::vector<std::uint32_t> used;
    for (const PageHeader* b = area->first; b; b = b->link) used.push_back(b->used);
    EXPECT_EQ(used, (std::vector<std::uint32_t>{16, 4000, kLargestBlockRecord - 8}));
    EXPECT_EQ(area->current, area->first->link->link);
    // Each record's first word reaches the next block's record.
    auto* second = reinterpret_cast<unsigned char*>(area->first->link) + kRecordsOffset + 4;
    std::uintptr_t link = 0;
    std::memcpy(&link, first, sizeof link);
    EXPECT_EQ(link, reinterpret_cast<std::uintptr_t>(second));
    EXPECT_EQ(static_cast<unsigned char*>(first)[sizeof link], 16);

    // A used count no block holds: nothing is read.
    {
        std::fstream f(name, std::ios::in | std::ios::out | std::ios::binary);
        const std::uint32_t huge = kBlockLimit + 1;
        f.seekp(4);
        f.write(reinterpret_cast<const char*>(&huge), sizeof huge);
    }
    read_block_list_file(&first);
    EXPECT_EQ(first, nullptr);
    const std::string missing = (dir_ / "none.col").string();
    context_.collection_file_name = missing.c_str();
    read_block_list_file(&first);
    EXPECT_EQ(first, nullptr);
}

}  // namespace
}  // namespace rzq::driver
