// The list sort and the storage sizes the signatures read.
#include <vector>

#include "front/sema/sema_test_util.h"
#include "front/sema/signatures.h"

namespace rzq::sema {
namespace {

struct Element {
    Element* next;
    std::int32_t key;
    int tag;
};

TEST(ListSort, AscendingWithEqualKeysReversed) {
    Element e[4] = {{nullptr, 3, 0}, {nullptr, 7, 1}, {nullptr, 7, 2}, {nullptr, 1, 3}};
    for (int i = 0; i < 3; ++i) e[i].next = &e[i + 1];
    void* head = &e[0];
    sort_list_ascending(&head, [](const void* p) { return static_cast<const Element*>(p)->key; });
    std::vector<int> tags;
    for (auto* p = static_cast<Element*>(head); p; p = p->next) tags.push_back(p->tag);
    EXPECT_EQ(tags, (std::vector<int>{3, 0, 2, 1}));
    void* empty = nullptr;
    sort_list_ascending(&empty, [](const void*) { return 0; });
    EXPECT_EQ(empty, nullptr);
}

class StorageSizeTest : public testing::Fe2Fixture {};

TEST_F(StorageSizeTest, DescriptorsOfPointersAndAllocatables) {
    compile("program p\nreal, allocatable :: a(:,:,:)\nreal, pointer :: q\nend\n");
    ASSERT_NE(variable("a"), nullptr);
    EXPECT_EQ(storage_size(*variable("a")), 60);
    EXPECT_EQ(storage_size(*variable("q")), 8);
    fe2_unit_state().fe2_mode_flags |= kModeAddress64;
    EXPECT_EQ(storage_size(*variable("a")), 120);
    EXPECT_EQ(storage_size(*variable("q")), 16);
    fe2_unit_state().fe2_mode_flags &= ~kModeAddress64;
}

}  // namespace
}  // namespace rzq::sema
