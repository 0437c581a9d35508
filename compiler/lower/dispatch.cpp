#include <cstring>
#include <vector>

#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/forall_lowering.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"
#include "lower/where_lowering.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kNeedsNoEvaluation = 0x1;  // the second flag word: the variable carries its value

const scan::StatementItem* current_item() {
    return reinterpret_cast<const scan::StatementItem*>(lowering_state().current_statement);
}

// A statement whose lowering is not built yet.
void not_built() { lowering_error(fe3_error::kNotBuilt); }
void no_lowering() {}

using Handler = void (*)();

Handler handler_of(int code) {
    switch (code) {
        case 3:
            return fe3_lower_goto;
        case 4:
            return fe3_lower_computed_goto;
        case 2:
            return fe3_lower_assign;
        case 5:
            return fe3_lower_assigned_goto;
        case 6:
            return fe3_lower_arithmetic_if;
        case 7: case 8: case 9:
            return fe3_lower_if;
        case 12:
            return fe3_lower_do;
        case 13: case 14:
            return fe3_lower_do_while;
        case 15: case 16:
            return fe3_lower_loop_end;
        case 17: case 18:
            return fe3_lower_cycle_exit;
        case 19:
            return fe3_lower_select_case;
        case 26:
            return fe3_lower_allocate;
        case 27: case 133:
            return fe3_lower_deallocate;
        case 23: case 24: case 25:
            return fe3_lower_where_statement;
        case 38: case 39:
            return fe3_lower_forall_statement;
        case 20: case 21:
            return no_lowering;
        case 29:
            return fe3_lower_return;
        case 31: case 32:
            return fe3_lower_stop_pause;
        case stmt::kEnd:
            return fe3_lower_end;
        case stmt::kCall:
            return fe3_lower_call_statement;
        case stmt::kPointerAssignment:
            return fe3_lower_pointer_assignment;
        default:
            return nullptr;
    }
}

// Codes whose handlers own the release of their temporaries.
bool releases_itself(int code) {
    switch (code) {
        case 3: case 4: case 5: case 6: case 7: case 8: case 9:
        case 12: case 13: case 14: case 17: case 18: case 19: case 20: case 21:
        case 28: case 29: case 32: case 38: case 39:
            return true;
        default:
            return false;
    }
}

// The entries of the list selected for the mode, copied in order.
std::vector<ReleaseRecord*> selected(ReleaseRecord* list, int mode) {
    LoweringState& s = lowering_state();
    std::vector<ReleaseRecord*> out;
    for (ReleaseRecord* r = list; r; r = static_cast<ReleaseRecord*>(r->link)) {
        if ((mode == 2 && r->loop_depth != 0) || r->loop_depth < s.loop_depth) continue;
        out.push_back(r);
    }
    return out;
}

// Keeps only the entries of enclosing scopes.
ReleaseRecord* enclosing_only(ReleaseRecord* list) {
    LoweringState& s = lowering_state();
    ReleaseRecord* head = nullptr;
    ReleaseRecord** tail = &head;
    for (ReleaseRecord* r = list; r;) {
        auto* next = static_cast<ReleaseRecord*>(r->link);
        if (r->loop_depth < s.loop_depth) {
            *tail = r;
            tail = reinterpret_cast<ReleaseRecord**>(&r->link);
        }
        r = next;
    }
    *tail = nullptr;
    return head;
}

}  // namespace

Var* omp_clause_temporary(Record* expression, int type) {
    if (!expression || expression->kind == il::kind::kCnt) return nullptr;
    if (expression->kind == il::kind::kVar && (static_cast<Var*>(expression)->flags2 & kNeedsNoEvaluation)) return nullptr;
    Var* t = nullptr;
    front::make_temporary(&t, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    return t;
}

Var* omp_item_temporary(Record* expression) {
    if (!expression || expression->kind == il::kind::kCnt) return nullptr;
    int type = 0;
    switch (expression->kind) {
        case il::kind::kVar:
            if (static_cast<Var*>(expression)->flags2 & kNeedsNoEvaluation) return nullptr;
            type = expression->type;
            break;
        case kDdyKind: {
            const Dco* d = reinterpret_cast<const Ddy*>(expression)->descriptor;
            if (!d) lowering_error(fe3_error::kOmpItem);
            type = d->type;
            break;
        }
        case kDsbKind: {
            const Dco* d = reinterpret_cast<const Dsb*>(expression)->descriptor;
            if (!d) lowering_error(fe3_error::kOmpItem);
            type = d->type;
            break;
        }
        case fe3_kind::kFunctionReference: case kDseKind:
            // Their value records are not read here yet.
            lowering_error(fe3_error::kNotBuilt);
        default:
            lowering_error(fe3_error::kOmpItem);
    }
    Var* t = nullptr;
    front::make_temporary(&t, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    return t;
}

int current_statement_code() {
    const scan::StatementItem* item = current_item();
    return item ? item->code : 0;
}

void fe3_dispatch_statement() {
    LoweringState& s = lowering_state();
    int c = current_statement_code();
    if (c == stmt::kOpenMp) {
        if (!s.openmp) not_built();
        fe3_lower_omp_directive();
        release_statement_temporaries();
        return;
    }
    if (s.managed_target && (c == 124 || c == 125 || c == 126 || c == 127 || c == 185)) not_built();
    if (c == stmt::kFlush) not_built();
    if ((c >= 40 && c <= 55) || (c >= 150 && c <= 182)) {
        fe3_lower_io_statement();
        return;
    }
    if (Handler h = handler_of(c)) h();
    if (releases_itself(c)) {
        s.pending_releases = nullptr;
        s.entity_actions = nullptr;
        return;
    }
    release_statement_temporaries();
}

void release_statement_temporaries() {
    LoweringState& s = lowering_state();
    if (s.entity_actions) {
        fe3_flush_entity_list(2);
        s.entity_actions = nullptr;
    }
    if (s.pending_releases) {
        fe3_free_pending_temporaries(2);
        s.pending_releases = nullptr;
    }
}

void fe3_free_pending_temporaries(int mode) {
    LoweringState& s = lowering_state();
    std::vector<ReleaseRecord*> entries = selected(s.pending_releases, mode);
    emit_release_calls(entries);
    if (mode != 2) s.pending_releases = enclosing_only(s.pending_releases);
}

void fe3_flush_entity_list(int mode) {
    LoweringState& s = lowering_state();
    std::vector<ReleaseRecord*> entries = selected(s.entity_actions, mode);
    // The allocatable components of the statement's structure temporaries go.
    for (ReleaseRecord* r : entries) emit_queued_component_release(r);
    if (mode != 2) s.entity_actions = enclosing_only(s.entity_actions);
}

}  // namespace rzq::lower
