#include "opt/load_to_move.h"

#include <gtest/gtest.h>

#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

class PointerListTest : public testing::OptTest {};

TEST_F(PointerListTest, AppendLinksTheSecondListAfterTheLastNode) {
    int a = 0, b = 0, c = 0;
    PointerListNode* list = MP_list_append(nullptr, MP_list_node(&a));
    EXPECT_EQ(list->item, &a);
    EXPECT_EQ(list->next, nullptr);
    PointerListNode* tail = MP_list_append(MP_list_node(&b), MP_list_node(&c));
    EXPECT_EQ(MP_list_append(list, tail), list);
    EXPECT_EQ(list->next->item, &b);
    EXPECT_EQ(MP_list_last(list)->item, &c);
    EXPECT_EQ(MP_list_append(list, nullptr), list);
    EXPECT_EQ(MP_list_last(list)->item, &c);
    EXPECT_EQ(MP_list_last(nullptr), nullptr);
}

}  // namespace
}  // namespace rzq::opt
