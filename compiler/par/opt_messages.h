// The optimization-message queues of the parallelizer and the vector phases:
// a pending queue for the loop under analysis and a final queue that is
// issued at the end of the unit.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::front {
struct StatementPosition;
}

namespace rzq::il {
struct Spl;
}

namespace rzq::par {

struct OptMessageEntry {
    OptMessageEntry* next;
    OptMessageEntry* previous;
    std::int16_t number;
    std::int16_t insert_count;  // 0-3
    std::int32_t position_words[2];  // line and statement number of the position
    std::int16_t position_key;
    const front::StatementPosition* position;
    const char* inserts[3];
};

struct OptMessageQueue {
    OptMessageEntry* head = nullptr;
    OptMessageEntry* tail = nullptr;
};
extern OptMessageQueue PRL_pending_messages;
extern OptMessageQueue PRL_final_messages;

// selector 1: the final queue, else the pending one. Inserts: VAR, SPL or
// INTEGER(4) CNT records, or null; an insert implies the ones before it.
int PRL_queue_message(int selector, int force, int number,
                      const front::StatementPosition* position, il::Record* insert1,
                      il::Record* insert2, il::Record* insert3);
// Number 0 withdraws 5202, 5203, 5208, 5209 and 8310 at the position.
void PRL_unqueue_messages(const front::StatementPosition* position, int number);
// mode 1 moves the pending messages of the number to the final queue; any
// other mode drops them.
void PRL_move_queued_messages(int number, int mode);
void PRL_commit_loop_messages();
void PRL_clear_message_queues();
void PRL_issue_queued_messages();

void PRL_set_insert_text(int index, il::Record* insert, OptMessageEntry* entry, int number);
int PRL_match_insert(int index, il::Record* insert, const OptMessageEntry* entry, int number);
const char* PRL_copy_name_text(const il::Spl* spelling);

}  // namespace rzq::par
