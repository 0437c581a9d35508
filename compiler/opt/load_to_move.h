// The load-to-move rewrite of Recursive Optimize and the singly linked
// pointer lists its helpers collect records and blocks on.
#pragma once

namespace rzq::opt {

// A list node from the local pool (emptied after every back-end phase).
struct PointerListNode {
    void* item;
    PointerListNode* next;
};
PointerListNode* MP_list_node_alloc();
// A node {item, none}.
PointerListNode* MP_list_node(void* item);
// The list with `other` appended (`other` when the list is empty).
PointerListNode* MP_list_append(PointerListNode* list, PointerListNode* other);
// Its last node; null for an empty list.
PointerListNode* MP_list_last(PointerListNode* list);

// The load-to-move rewrite; it rewrites nothing yet.
void MP_load_to_move();

}  // namespace rzq::opt
