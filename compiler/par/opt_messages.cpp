#include "par/opt_messages.h"

#include <cstdio>
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/const/diagnostic_api.h"
#include "il/constants.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "par/parallelizer.h"
#include "par/prl_switches.h"

namespace rzq::par {

OptMessageQueue PRL_pending_messages;
OptMessageQueue PRL_final_messages;

namespace {

OptMessageQueue& queue_of(int selector) {
    return selector == 1 ? PRL_final_messages : PRL_pending_messages;
}

std::int32_t position_word(const front::StatementPosition* p, int i) {
    if (!p) return 0;
    return i == 0 ? p->head.line : p->statement_number;
}

std::int16_t position_key(const front::StatementPosition* p) {
    return p ? static_cast<std::int16_t>(p->statement_number) : 0;
}

bool same_position(const OptMessageEntry* e, const front::StatementPosition* p) {
    return e->position_key == position_key(p) && e->position_words[0] == position_word(p, 0) &&
           e->position_words[1] == position_word(p, 1);
}

char* copy_to_local(const char* text, std::size_t length) {
    auto* copy = static_cast<char*>(il::alloc_local(length + 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// The text an insert record gives, in `buffer` or as the name's own text;
// null for a record kind that gives none.
const char* insert_text(il::Record* insert, int number, char* buffer, std::size_t size) {
    if (!insert) return nullptr;
    switch (insert->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(insert);
            if (v->flags & il::var_flag::kNumbered) {
                std::snprintf(buffer, size, "@%u", v->name.number);
                return buffer;
            }
            return v->name.spelling ? v->name.spelling->text() : nullptr;
        }
        case il::kind::kSpl:
            return static_cast<il::Spl*>(insert)->text();
        case il::kind::kCnt: {
            auto* c = static_cast<il::Cnt*>(insert);
            if (c->type != il::type::kI4) driver::report_fatal_error(101, number);
            std::snprintf(buffer, size, "%d", static_cast<std::int32_t>(c->word(0)));
            return buffer;
        }
        default:
            return nullptr;
    }
}

void unlink_entry(OptMessageQueue& q, OptMessageEntry* e) {
    if (e->previous) e->previous->next = e->next;
    else q.head = e->next;
    if (e->next) e->next->previous = e->previous;
    else q.tail = e->previous;
    e->next = e->previous = nullptr;
}

void push_head(OptMessageQueue& q, OptMessageEntry* e) {
    e->previous = nullptr;
    e->next = q.head;
    if (q.head) q.head->previous = e;
    else q.tail = e;
    q.head = e;
}

bool withdrawn_by_zero(int number) {
    return number == 5202 || number == 5203 || number == 5208 || number == 5209 ||
           number == 8310;
}

}  // namespace

const char* PRL_copy_name_text(const il::Spl* spelling) {
    if (!spelling) return nullptr;
    return copy_to_local(spelling->text(), spelling->length);
}

void PRL_set_insert_text(int index, il::Record* insert, OptMessageEntry* entry, int number) {
    char buffer[32];
    const char* text = insert_text(insert, number, buffer, sizeof buffer);
    if (!text) return;
    if (insert->kind == il::kind::kSpl) {
        entry->inserts[index - 1] = PRL_copy_name_text(static_cast<il::Spl*>(insert));
        return;
    }
    entry->inserts[index - 1] = copy_to_local(text, std::strlen(text));
}

int PRL_match_insert(int index, il::Record* insert, const OptMessageEntry* entry, int number) {
    if (index > entry->insert_count) return 0;
    const char* have = entry->inserts[index - 1];
    char buffer[32];
    const char* text = insert_text(insert, number, buffer, sizeof buffer);
    if (!have || !text) return 0;
    return std::strcmp(have, text) == 0;
}

int PRL_queue_message(int selector, int force, int number,
                      const front::StatementPosition* position, il::Record* insert1,
                      il::Record* insert2, il::Record* insert3) {
    const PrlOptionFlags options = prl_option_flags(prl_compilation_options());
    if (!options.optimization_messages && !force) return 0;
    OptMessageQueue& q = queue_of(selector);
    il::Record* inserts[3] = {insert1, insert2, insert3};
    int count = insert3 ? 3 : insert2 ? 2 : insert1 ? 1 : 0;

    for (OptMessageEntry* e = q.head; e; e = e->next) {
        if (e->number != number || !same_position(e, position)) continue;
        bool equal = true;
        for (int i = 1; i <= 3 && equal; ++i) {
            if (inserts[i - 1]) equal = PRL_match_insert(i, inserts[i - 1], e, number) != 0;
            else equal = e->insert_count < i;
        }
        if (equal) return 0;
    }

    auto* e = new (il::alloc_local(sizeof(OptMessageEntry))) OptMessageEntry();
    e->insert_count = static_cast<std::int16_t>(count);
    for (int i = 3; i >= 1; --i)
        if (inserts[i - 1]) PRL_set_insert_text(i, inserts[i - 1], e, number);
    e->number = static_cast<std::int16_t>(number);
    e->position_words[0] = position_word(position, 0);
    e->position_words[1] = position_word(position, 1);
    e->position_key = position_key(position);
    e->position = position;
    push_head(q, e);
    return 1;
}

void PRL_unqueue_messages(const front::StatementPosition* position, int number) {
    OptMessageQueue& q = number == 8310 ? PRL_final_messages : PRL_pending_messages;
    for (OptMessageEntry* e = q.head; e;) {
        OptMessageEntry* next = e->next;
        bool hit = number == 0 ? withdrawn_by_zero(e->number) : e->number == number;
        if (hit && same_position(e, position)) unlink_entry(q, e);
        e = next;
    }
}

void PRL_move_queued_messages(int number, int mode) {
    for (OptMessageEntry* e = PRL_pending_messages.head; e;) {
        OptMessageEntry* next = e->next;
        if (e->number == number) {
            unlink_entry(PRL_pending_messages, e);
            if (mode == 1) push_head(PRL_final_messages, e);
        }
        e = next;
    }
}

void PRL_commit_loop_messages() {
    OptMessageQueue& p = PRL_pending_messages;
    OptMessageQueue& f = PRL_final_messages;
    if (!p.head) return;
    if (!f.head) {
        f = p;
    } else {
        f.tail->next = p.head;
        p.head->previous = f.tail;
        f.tail = p.tail;
    }
    p = OptMessageQueue{};
}

void PRL_clear_message_queues() {
    PRL_pending_messages = OptMessageQueue{};
    PRL_final_messages = OptMessageQueue{};
}

void PRL_issue_queued_messages() {
    il::Pud* unit = PRL_current_unit;
    if (unit && (unit->prl_marks & il::pud_prl::kOutlined) && unit->parent) unit = unit->parent;
    for (OptMessageEntry* e = PRL_final_messages.head; e; e = e->next)
        front::issue_backend_diagnostic(e->number, e->position, unit, e->insert_count,
                                        e->inserts[0], e->inserts[1], e->inserts[2]);
}

}  // namespace rzq::par
