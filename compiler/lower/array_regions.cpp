// Array-statement regions and nested lowering blocks.
#include "lower/array_regions.h"

#include <cstring>
#include <new>

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/where_lowering.h"

namespace rzq::lower {
namespace {

constexpr int kOvcr = 178, kCvcr = 179, kVshape = 182;
constexpr std::uint32_t kBlockCallFlags =
    il::kOudCallsOther | il::kOudCallsRuntime | il::kOudCallsHelper | 0x200000;

RegionRecord* base_region() {
    LoweringState& s = lowering_state();
    if (!s.cud_region_record) s.cud_region_record = new_region_record();
    return static_cast<RegionRecord*>(s.cud_region_record);
}

RegionRecord* child_of(RegionRecord* r) {
    if (!r->child) r->child = new_region_record();
    return r->child;
}

Gen* next_gen(const Gen* g) {
    return g && g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr;
}

// The operation before g in the current block, or null.
Gen* previous_gen(const Gen* g) {
    LoweringState& s = lowering_state();
    if (!s.current_block || !g) return nullptr;
    Gen* previous = nullptr;
    for (Record* r = s.current_block->begin; r && r->kind == il::kind::kGen && r != g; r = r->link)
        previous = static_cast<Gen*>(r);
    return previous;
}

// Unlinks an operation of the current block; the insertion point steps back
// when it is the operation.
void unlink_marker(Gen* marker) {
    LoweringState& s = lowering_state();
    if (!marker) return;
    if (s.insertion_point == marker) s.insertion_point = previous_gen(marker);
    unlink_il_node(marker);
    if (s.current_block && s.current_block->gen_count) --s.current_block->gen_count;
}

bool is_call_opcode(int opcode) {
    switch (opcode) {
        case 96: case 97: case 99: case 100: case 101: case 102: case 352: case 355:
            return true;
        default:
            return false;
    }
}

// The unit's shapes that a region has been opened on: a chain of list
// nodes in the lowering state, which lives as long as the unit's records.
struct UsedShape : Record {
    const Record* shape;
};

bool note_shape(const Record* shape) {
    LoweringState& s = lowering_state();
    for (Record* r = s.region_shapes; r; r = r->link)
        if (static_cast<UsedShape*>(r)->shape == shape) return false;
    auto* node = il::new_perm_record<UsedShape>(fe3_kind::kUnifiedEntity);
    node->shape = shape;
    node->link = s.region_shapes;
    s.region_shapes = node;
    return true;
}

Record* region_shape(Record* shape) {
    if (!shape) lowering_error(fe3_error::kOperandForm);
    if (note_shape(shape)) return shape;
    auto* copy = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    std::memcpy(static_cast<void*>(copy), shape, sizeof(front::Szd));
    note_shape(reinterpret_cast<Record*>(copy));
    return reinterpret_cast<Record*>(copy);
}

}  // namespace

// Region records live as long as the compilation unit's lowering.
RegionRecord* new_region_record() {
    auto* r = new (statement_scratch_alloc(sizeof(RegionRecord))) RegionRecord();
    r->kind = kRegionRecordKind;
    return r;
}

void emit_region_marker(RegionRecord* record) {
    IlTemplate t{};
    t.opcode = opc::kCont;
    emit_il(t);
    record->marker = lowering_state().insertion_point;
}

void pop_array_region(int mode) {
    LoweringState& s = lowering_state();
    RegionRecord* current = current_region();
    auto* top = static_cast<RegionRecord*>(s.region_stack_top);
    if (mode == 1) {
        if (!current && !top) {
            RegionRecord* base = base_region();
            base->outer = 0;
            base->parent = nullptr;
            emit_region_marker(base);
            base->saved_point = s.insertion_point;
            base->owner = base;
            current = base;
        } else if (current && !current->marker) {
            emit_region_marker(current);
        } else {
            RegionRecord* parent = top ? top : current;
            RegionRecord* r = child_of(parent);
            r->outer = 0;
            r->parent = parent;
            emit_region_marker(r);
            if (!parent->outer) {
                r->saved_point = parent->saved_point;
                r->owner = parent->owner ? parent->owner : parent;
            } else {
                r->saved_point = s.insertion_point;
                r->owner = r;
            }
            current = r;
        }
        s.array_region = current;
        current->outer = 0;
        s.region_stack_top = current;
        s.vector_length = nullptr;
        current->mask_load = nullptr;
        if (s.region_merge) s.region_pushed = 1;
        return;
    }
    if (!current) return;
    current->mask_load = nullptr;
    // A region still open stays until it is closed.
    if (current->open) return;
    unlink_marker(current->marker);
    current->marker = nullptr;
    current->saved_point = nullptr;
    RegionRecord* parent = current->parent;
    s.region_stack_top = parent;
    if (!parent || parent->outer) {
        s.array_region = nullptr;
    } else {
        s.array_region = parent;
        if (parent->mask_load) s.vector_length = parent->mask_load;
    }
}

Record* open_array_region(Record* shape) {
    LoweringState& s = lowering_state();
    RegionRecord* r = current_region();
    if (!r) lowering_error(fe3_error::kNoRegion);
    if (!r->open) {
        // Reopened after its code was moved out: a new marker, so that the
        // next close moves this code too.
        if (!r->marker && r != base_region() && r->owner && r->owner != r) emit_region_marker(r);
        IlTemplate t{};
        t.opcode = kVshape;
        t.operand[0] = s.unit_address_temp;
        t.operand[1] = region_shape(shape);
        emit_il(t);
        t = IlTemplate{};
        t.opcode = kOvcr;
        emit_il(t);
        r->open = s.insertion_point;
        // A masked assignment's region: its vector operations carry the mask element.
        if (s.request_depth <= 1 && s.where_mask) {
            r->mask_load = load_published_mask();
            s.vector_length = r->mask_load;
        }
    }
    return r->open;
}

namespace {

// The end of a region's close: its marker goes, its code moved to its
// owner's saved point.
void finish_region_close(RegionRecord* r) {
    if (r != base_region()) {
        if (r->owner && r->owner != r && r->marker) splice_region_code(r->marker, 1);
        unlink_marker(r->marker);
        r->marker = nullptr;
    }
    r->open = nullptr;
    r->close = nullptr;
}

}  // namespace

void close_array_region(int mode) {
    LoweringState& s = lowering_state();
    if (mode == 1 && s.region_merge) return;
    RegionRecord* r = current_region();
    s.vector_length = nullptr;
    if (!r) return;
    r->mask_load = nullptr;
    if (!r->open) return;
    IlTemplate t{};
    t.opcode = kCvcr;
    if (mode == 1) t.flags = kCloseTemplateFlag;
    emit_il(t);
    r->close = s.insertion_point;
    finish_region_close(r);
}

bool drop_empty_region() {
    LoweringState& s = lowering_state();
    RegionRecord* r = current_region();
    if (!r || !r->open || r->open != s.insertion_point || s.region_merge || r->mask_load) return false;
    Gen* shape = previous_gen(r->open);
    if (!shape || shape->opcode != kVshape) return false;
    unlink_marker(r->open);
    unlink_marker(shape);
    s.vector_length = nullptr;
    finish_region_close(r);
    return true;
}

void splice_region_code(Gen* node, int) {
    LoweringState& s = lowering_state();
    RegionRecord* r = current_region();
    if (!r || !node) return;
    RegionRecord* owner = r->owner ? r->owner : r;
    Gen* after = owner->saved_point;
    Gen* first = next_gen(node);
    Gen* last = s.insertion_point;
    if (!after || !first || !last || node == last || after == node) return;
    // Only code of the current block, ending at the insertion point, moves.
    bool reaches = false;
    for (Gen* g = first; g; g = next_gen(g))
        if (g == last) {
            reaches = true;
            break;
        }
    if (!reaches) return;
    if (move_il_range(after, first, last)) {
        owner->saved_point = last;
        r->saved_point = last;
        s.insertion_point = node;
    }
}

bool defined_in_region(const RegionRecord* region, const Gen* last, const std::vector<Record*>& values) {
    if (!region || !region->open) return false;
    for (Record* r = region->open->link; r && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (il::operand_count(g->opcode) >= 1)
            for (const Record* v : values)
                if (v && v->kind != il::kind::kCnt && g->operand(1) == v) return true;
        if (g == last) break;
    }
    return false;
}

bool move_before_region(Gen* node) {
    LoweringState& s = lowering_state();
    RegionRecord* r = current_region();
    Gen* first = next_gen(node);
    Gen* last = s.insertion_point;
    if (!r || !r->open || !first || !last || node == last) return false;
    Gen* shape = previous_gen(r->open);
    Gen* before = previous_gen(shape);
    if (!shape || shape->link != r->open || shape->opcode != kVshape || !before || before->link != shape) return false;
    // The operations run from first to last, after the region's OVCR.
    bool after_open = false;
    for (Gen* g = next_gen(r->open); g; g = next_gen(g)) {
        if (g == first) after_open = true;
        if (g == last) break;
    }
    return after_open && move_il_range(before, first, last);
}

void keep_regions_in_place() {
    LoweringState& s = lowering_state();
    auto* r = current_region() ? current_region() : static_cast<RegionRecord*>(s.region_stack_top);
    if (!r || r->outer || !s.insertion_point) return;
    RegionRecord* owner = r->owner ? r->owner : r;
    // A region not yet open whose marker is behind: its code from here on
    // is what its close moves (the code before stays in place).
    if (r != base_region() && r->marker && !r->open && r->marker != s.insertion_point) {
        unlink_marker(r->marker);
        emit_region_marker(r);
    }
    // The point is the operation before the marker, which stays when the
    // region's close takes the marker out.
    Gen* point = s.insertion_point;
    if (r != base_region() && point == r->marker) point = previous_gen(point);
    if (!point) return;
    owner->saved_point = point;
    r->saved_point = point;
}

namespace {

// Walks the block's operations from `from` to `at`: false when the
// operations end before it; else the answer and the last SID on the way.
bool walk_held(Record* from, const Gen* at, bool& answer, Record*& start) {
    bool held = false;
    for (Record* r = from; r && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (g->opcode == opc::kSid) {
            held = false;
            start = r;
        } else if (il::operand_count(g->opcode) >= 1 && g->operand(1) && g->operand(1)->kind == il::kind::kStd) {
            held = true;
        }
        if (g == at) {
            answer = held;
            return true;
        }
    }
    return false;
}

}  // namespace

bool statement_values_before(const Gen* at) {
    LoweringState& s = lowering_state();
    if (!at || !s.current_block) return false;
    bool answer = true;
    Record* start = nullptr;
    // In an entry's prologue only the size being computed holds values.
    if (Gen* size = entry_size_start(s.current_block); size && walk_held(s.current_block->begin, size, answer, start)) {
        if (size == at) return false;
        bool held = false;
        return !walk_held(size->link, at, held, start) || held;
    }
    // From the last walk's statement start when the block is the same;
    // else from the block's first operation.
    bool found = s.held_walk_start && s.held_walk_block == s.current_block &&
                 s.held_walk_begin == s.current_block->begin && walk_held(s.held_walk_start, at, answer, start);
    if (!found) {
        start = nullptr;
        found = walk_held(s.current_block->begin, at, answer, start);
    }
    s.held_walk_block = s.current_block;
    s.held_walk_begin = s.current_block->begin;
    s.held_walk_start = found ? start : nullptr;
    return found ? answer : true;
}

namespace {

// Lowers from here on at `at`, in a nested block; out keeps what closing
// it restores.
bool enter_before(BeforeRegion& out, Gen* at) {
    LoweringState& s = lowering_state();
    out.at = at;
    out.insertion_point = s.insertion_point;
    out.array_region = s.array_region;
    out.stack_top = s.region_stack_top;
    out.vector_length = s.vector_length;
    s.insertion_point = at;
    nest_lowering_block(1);
    return true;
}

}  // namespace

RegionRecord* enclosing_open_region() {
    for (RegionRecord* r = current_region(); r && !r->outer; r = r->parent)
        if (r->open) return r;
    return nullptr;
}

bool open_before_region(BeforeRegion& out, RegionRecord* region) {
    LoweringState& s = lowering_state();
    RegionRecord* r = region ? region : current_region();
    if (!r || !r->open || !s.current_block || !s.insertion_point) return false;
    RegionRecord* owner = r->owner ? r->owner : r;
    Gen* at = owner->saved_point;
    bool found = false;
    Gen* start = nullptr;  // the last SID before it: no value of the statement is held there
    for (Record* g = s.current_block->begin; g && g->kind == il::kind::kGen && !found; g = g->link) {
        found = g == at;
        if (!found && static_cast<Gen*>(g)->opcode == opc::kSid) start = static_cast<Gen*>(g);
    }
    // A saved point in an earlier block (a constructor's loops before the
    // region): the code goes just before the region's VSHAPE, when that is
    // in the current block.
    if (!found) {
        Gen* shape = previous_gen(r->open);
        Gen* before = shape && shape->opcode == kVshape ? previous_gen(shape) : nullptr;
        start = nullptr;
        for (Record* g = s.current_block->begin; before && g && g->kind == il::kind::kGen && !found; g = g->link) {
            found = g == before;
            if (!found && static_cast<Gen*>(g)->opcode == opc::kSid) start = static_cast<Gen*>(g);
        }
        if (!found) return false;
        at = before;
    }
    // Values computed for the region before it (another call's result):
    // the code goes in front of them (the order of the calls is free).
    Gen* const point = at;
    if (statement_values_before(at)) at = start;
    if (!at || statement_values_before(at)) return false;
    out.region = r;
    // The saved point of this block moves behind the split with those values.
    out.kept_point = at != point && point == owner->saved_point ? point : nullptr;
    return enter_before(out, at);
}

bool open_before_statement(BeforeRegion& out) {
    LoweringState& s = lowering_state();
    const RegionRecord* region = current_region();
    if ((region && region->open) || !s.current_block || !s.insertion_point) return false;
    // The statement's start: the last SID up to the insertion point; in an
    // entry's prologue the start of the size being computed, after the
    // dummies' GET operations.
    Gen* at = nullptr;
    bool found = false;
    const Gen* size = entry_size_start(s.current_block);
    for (Record* r = s.current_block->begin; r && r->kind == il::kind::kGen && !found; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (g->opcode == opc::kSid || g == size) at = g;
        found = g == s.insertion_point;
    }
    if (!found || !at || statement_values_before(at)) return false;
    out.statement = true;
    out.at_start = true;
    return enter_before(out, at);
}

bool open_before_constructor_loops(BeforeRegion& out) {
    if (RegionRecord* open = enclosing_open_region()) return open_before_region(out, open);
    return open_before_statement(out);
}

bool open_nested_here(BeforeRegion& out) {
    LoweringState& s = lowering_state();
    if (!s.current_block || !s.insertion_point) return false;
    out.statement = true;
    return enter_before(out, s.insertion_point);
}

bool before_region_open(const BeforeRegion& b) { return b.region || b.statement; }

void close_before_region(const BeforeRegion& b) {
    LoweringState& s = lowering_state();
    // The last block of the code before the region ends here; the region's code follows.
    ensure_block_efu();
    nest_lowering_block(2);
    // The region's code went to the block split off at the saved point;
    // what else must run before the region follows that block's SID.
    if (b.region) {
        RegionRecord* owner = b.region->owner ? b.region->owner : b.region;
        Gen* const point = b.kept_point ? b.kept_point : s.insertion_point;
        owner->saved_point = point;
        b.region->saved_point = point;
    }
    // Regions pushed but not open whose saved point is the statement's
    // start: their code goes behind the code put there, which it may read.
    if (b.at_start)
        for (auto* r = static_cast<RegionRecord*>(b.stack_top); r; r = r->parent) {
            if (r->saved_point == b.at) r->saved_point = s.insertion_point;
            if (r->owner && r->owner->saved_point == b.at) r->owner->saved_point = s.insertion_point;
        }
    if (b.insertion_point != b.at) s.insertion_point = b.insertion_point;
    s.array_region = b.array_region;
    s.region_stack_top = b.stack_top;
    s.vector_length = b.vector_length;
}

void split_block_at_insertion(Oud* block, Gen* at, BlockSplit& out) {
    LoweringState& s = lowering_state();
    if (!block || !at) lowering_error(fe3_error::kNoStatement);
    Oud* b = nullptr;
    front::make_label(&b, 1);
    b->link = block->link;
    block->link = b;
    b->previous = block;
    if (b->link) static_cast<Oud*>(b->link)->previous = b;
    b->loop = block->loop;
    b->region = block->region;
    if (Pud* unit = lowering_unit(); unit && unit->last_block == block) unit->last_block = b;
    // The operations after the split point move behind the new block's SID.
    Record* rest = at->link;
    at->link = nullptr;
    auto* line = static_cast<Record*>(const_cast<void*>(s.current_line));
    Gen* sid = il::new_gen(opc::kSid, il::type::kNone, il::ListPosition(&b->begin), line);
    std::uint32_t moved = 0;
    bool calls = false;
    Gen* last_moved = nullptr;
    if (rest && rest->kind == il::kind::kGen) {
        sid->link = rest;
        static_cast<Gen*>(rest)->previous = &sid->link;
        for (Gen* g = static_cast<Gen*>(rest); g; g = next_gen(g)) {
            ++moved;
            calls = calls || is_call_opcode(g->opcode);
            last_moved = g;
        }
    }
    b->end = last_moved && block->end == last_moved ? last_moved : nullptr;
    if (calls) b->flags |= block->flags & kBlockCallFlags;
    b->gen_count = moved + 1;
    Gen* efu = il::new_gen(opc::kEfu, il::type::kNone, il::ListPosition(at));
    block->end = efu;
    block->gen_count = (block->gen_count > moved ? block->gen_count - moved : 0) + 1;
    out.block = b;
    out.insertion_point = sid;
}

void nest_lowering_block(int mode) {
    LoweringState& s = lowering_state();
    auto* top = static_cast<RegionRecord*>(s.region_stack_top);
    if (mode == 1) {
        RegionRecord* r = nullptr;
        if (top) {
            r = child_of(top);
            r->parent = top;
        } else {
            r = base_region();
            r->parent = nullptr;
            s.nested_block = r;
        }
        s.vector_length = nullptr;
        r->mask_load = nullptr;
        BlockSplit split;
        split_block_at_insertion(s.current_block, s.insertion_point, split);
        r->saved_block = split.block;
        r->saved_insertion_point = split.insertion_point;
        r->saved_words[0] = s.open_constructs[0];
        r->saved_words[1] = s.open_constructs[1];
        r->outer = 1;
        s.region_stack_top = r;
        s.array_region = nullptr;
        return;
    }
    RegionRecord* r = top;
    if (!r) return;
    if (s.nested_block == r) s.nested_block = nullptr;
    if (r->saved_block) {
        // The last block the region's loops and tests opened ends here.
        if (s.current_block != r->saved_block) ensure_block_efu();
        s.current_block = r->saved_block;
        s.insertion_point = r->saved_insertion_point;
        r->saved_block = nullptr;
        r->saved_insertion_point = nullptr;
    }
    s.open_constructs[0] = r->saved_words[0];
    s.open_constructs[1] = r->saved_words[1];
    r->saved_point = nullptr;
    RegionRecord* parent = r->parent;
    s.region_stack_top = parent;
    if (parent && !parent->outer) {
        s.array_region = parent;
        s.vector_length = parent->mask_load;
    }
}

}  // namespace rzq::lower
