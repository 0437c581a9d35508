#include "opt/load_to_move.h"

#include "il/memory_pool.h"
#include "opt/placeholders.h"

namespace rzq::opt {

PointerListNode* MP_list_node_alloc() {
    return static_cast<PointerListNode*>(il::alloc_local(sizeof(PointerListNode)));
}

PointerListNode* MP_list_node(void* item) {
    PointerListNode* n = MP_list_node_alloc();
    n->item = item;
    n->next = nullptr;
    return n;
}

PointerListNode* MP_list_last(PointerListNode* list) {
    while (list && list->next) list = list->next;
    return list;
}

PointerListNode* MP_list_append(PointerListNode* list, PointerListNode* other) {
    if (!list) return other;
    if (other) MP_list_last(list)->next = other;
    return list;
}

void MP_load_to_move() { note_placeholder_call("MP_load_to_move"); }

}  // namespace rzq::opt
