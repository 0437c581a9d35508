// Scalar expansion: every vector region becomes a nest of counted loops,
// one per dimension of its shape (dimension 1 innermost unless the loop
// order rule moves a much cheaper dimension inwards), and every vector
// operation of the region its scalar form on one element.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "front/const/data_designators.h"
#include "front/const/temporaries.h"
#include "il/constant_fold.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/mpv/mpv_expansion.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;


namespace op {
constexpr int kLoad = 1, kStore = 2, kStrpr = 3, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kMax = 21, kMin = 22;
constexpr int kConv = 43, kComplx = 44, kAnd = 48, kOr = 49, kCallpe = 96, kBlt = 160, kBle = 161, kBeq = 162,
              kBgt = 164, kBct = 174;
constexpr int kVload = 257, kVstore = 258, kVstrpr = 259, kVconv = 299, kVcmove = 320, kVcltFirst = 321,
              kVcltLast = 326, kVcallpe = 352, kVsum = 456, kVproduct = 505;
}  // namespace op
constexpr std::uint32_t kGenIncrement = 0x100;  // the control variable's step


bool is_vector_opcode(int c) { return c >= mpv_op::kFirstVector && c <= mpv_op::kLastVector; }

std::int64_t constant_value(const Record* r) {
    const auto* c = static_cast<const il::Cnt*>(r);
    switch (c->type) {
        case il::type::kI8: case il::type::kU8:
            return static_cast<std::int64_t>(c->word_pair());
        case il::type::kI1: case il::type::kI2: case il::type::kI4:
            return static_cast<std::int32_t>(c->word(0));
        default:
            return c->word(0);
    }
}
bool is_integer_constant(const Record* r) {
    return mpv_is_kind(r, il::kind::kCnt) && il::type_in_class(r->type, il::type_class::kInteger);
}

Record* used(Record* r) {
    if (mpv_is_kind(r, il::kind::kStd)) ++static_cast<il::Std*>(r)->use_count;
    if (mpv_is_kind(r, il::kind::kCtd)) {
        used(static_cast<il::Ctd*>(r)->first);
        used(static_cast<il::Ctd*>(r)->second);
    }
    if (mpv_is_kind(r, il::kind::kCnt)) static_cast<il::Cnt*>(r)->flags |= il::cnt_flag::kMemory;
    return r;
}

// A gen before `place`; its operands after the first are read.
Gen* emit(int opcode, il::ValueTypeCode type, Record* result, Record* a, Record* b, Gen* place) {
    return MP_make_gen_from_template(opcode, type, result, used(a), used(b), place, kBefore);
}

// The operand converted to the type into a new STD before `place`.
Record* converted(Record* r, il::ValueTypeCode type, Gen* place) {
    if (!r || r->type == type) return r;
    if (is_integer_constant(r)) {
        if (il::Cnt* c = MP_fold_convert(type, static_cast<il::Cnt*>(r))) return c;
    }
    il::Std* s = il::new_std(type);
    emit(op::kConv, type, s, r, il::type_descriptor(type), place);
    return s;
}

// The block whose operation list holds the gen (statement markers may
// stand inside a block, so the list is searched from each block's head).
Oud* block_of(Pud* unit, Gen* g) {
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
        for (Gen* x = b->begin_marker(); x; x = mpv_as_gen(x->link))
            if (x == g) return b;
    il::backend_internal_error(mpv_error::kUnbalanced);
}

}  // namespace

Oud* MPV_split_block_before(Pud* unit, Oud* block, Gen* g) {
    Oud* next = il::new_oud(block, MP_gen_statement(g));
    Gen* sid = next->begin_marker();
    Gen* new_end = next->end;
    il::unlink_gen(new_end);
    // g and everything after it move behind the new block's SID.
    Record** at = g->previous;
    *at = nullptr;
    sid->link = g;
    g->previous = &sid->link;
    next->end = block->end;
    block->end = il::new_gen(il::op::kEfu, il::type::kNone, il::ListPosition(at));
    next->region = block->region;
    next->loop = block->loop;
    next->copied_word = block->copied_word;
    next->flags = block->flags & il::kOudCopiedToSplits;
    if (block->flags & il::kOudReturnBlock) {
        block->flags &= ~il::kOudReturnBlock;
        next->flags |= il::kOudReturnBlock;
    }
    if (unit->last_block == block) unit->last_block = next;
    return next;
}

void MPV_block_call_summary(Oud* block) {
    block->flags &= ~(il::kOudCallsOther | il::kOudCallsRuntime | il::kOudCallsHelper);
    for (Gen* g = block->begin_marker(); g; g = mpv_as_gen(g->link)) {
        if (!(il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kCall)) continue;
        Record* routine = il::operand_count(g->opcode) >= 2 ? g->operand(2) : nullptr;
        if (!routine) continue;
        switch (routine->kind) {
            case il::kind::kLbd: block->flags |= il::kOudCallsRuntime; break;
            case il::kind::kInd: block->flags |= il::kOudCallsHelper; break;
            case il::kind::kPud: case il::kind::kErd: case il::kind::kVar: case il::kind::kPrg: case il::kind::kStd:
                block->flags |= il::kOudCallsOther;
                break;
            default: break;
        }
    }
}

void MPV_order_loops(std::vector<ExpansionLoop>& loops, const front::Sfd* factors) {
    if (loops.size() < 2) return;
    for (const ExpansionLoop& l : loops)
        if (!is_integer_constant(l.extent)) return;
    bool known = factors != nullptr;
    if (known)
        for (const ExpansionLoop& l : loops) {
            Record* f = l.dimension < static_cast<int>(factors->rank) ? factors->multipliers[l.dimension] : nullptr;
            if (!is_integer_constant(f)) known = false;
            else if (constant_value(f) == 0) return;
        }
    for (ExpansionLoop& l : loops) {
        double cost = static_cast<double>(constant_value(l.extent));
        if (known) cost *= static_cast<double>(constant_value(factors->multipliers[l.dimension]));
        l.cost = cost < 0 ? -cost : cost;
    }
    const double ratio = known ? 100.0 : 1000.0;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < loops.size(); ++i)
            if (loops[i + 1].cost * ratio < loops[i].cost) {
                std::swap(loops[i], loops[i + 1]);
                swapped = true;
            }
    }
}

namespace {

// The expansion of one region.
class RegionExpansion {
public:
    RegionExpansion(Pud* unit, Vcr* region) : unit_(unit), region_(region) {}

    void run() {
        Gen* open = region_->top_gen;
        Gen* close = region_->last_gen;
        Gen* shape_gen = gen_previous(open);
        if (!shape_gen || shape_gen->opcode != mpv_op::kVshape) il::backend_internal_error(mpv_error::kNoVshape);
        backward_ = (region_->flags & (vcr_flag::kFixedSequence | vcr_flag::kBackward)) ==
                    (vcr_flag::kFixedSequence | vcr_flag::kBackward);
        collect(open, close);
        build_loops(shape_gen->operand(2));
        MP_delete_gen(shape_gen, nullptr, 0);
        // Code that runs once before the loops goes before this marker.
        before_loops_ = MP_make_gen_from_template(mpv_op::kCont, il::type::kNone, nullptr, nullptr, nullptr, open, kBefore);
        head_code(open);
        for (Gen* g : gens_) {
            guard(g);
            scalarize(g);
        }
        end_guard(close);
        tail_code(close);
        MP_delete_gen(open, nullptr, 0);
        MP_delete_gen(close, nullptr, 0);
        MP_delete_gen(before_loops_, nullptr, 0);
        for (Oud* b : touched_) MPV_block_call_summary(b);
    }

private:
    // The region's gens between its brackets, and where each vector
    // temporary is defined and used.
    void collect(Gen* open, Gen* close) {
        Oud* b = block_of(unit_, open);
        touched_.push_back(b);
        for (Gen* g = mpv_as_gen(open->link);; g = mpv_as_gen(g->link)) {
            if (!g) {
                b = static_cast<Oud*>(b->link);
                if (!b) il::backend_internal_error(mpv_error::kUnbalanced);
                touched_.push_back(b);
                g = b->begin_marker();
                continue;
            }
            if (g == close) break;
            if (il::is_begin_marker(g->opcode) || il::is_end_marker(g->opcode)) continue;
            if (g->opcode == mpv_op::kOvcr || g->opcode == mpv_op::kCvcr) il::backend_internal_error(mpv_error::kUnbalanced);
            gens_.push_back(g);
            const int n = il::operand_count(g->opcode);
            // A reduction with locations splits its block: its element is
            // read on both sides.
            if ((g->opcode == mpv_op::kVfmaxf || g->opcode == mpv_op::kVfminf) && mpv_is_kind(g->operand(1), il::kind::kAad) &&
                mpv_is_kind(g->operand(2), il::kind::kVtd))
                crossing_.insert(g->operand(2));
            for (int i = 1; i <= n; ++i) note_value(g->operand(i), b, i == 1 && is_vector_opcode(g->opcode));
            if (!factors_)
                for (int i = 1; i <= n; ++i)
                    if (mpv_is_kind(g->operand(i), il::kind::kSfd)) {
                        factors_ = reinterpret_cast<const front::Sfd*>(g->operand(i));
                        break;
                    }
        }
    }
    void note_value(Record* r, Oud* b, bool definition) {
        if (!r) return;
        if (r->kind == il::kind::kVct) {
            // A complex vector temporary and its two parts.
            auto* v = static_cast<il::Vtd*>(r);
            note_value(v->words[0], b, definition);
            note_value(v->words[2], b, definition);
        }
        if (r->kind == il::kind::kVtd || r->kind == il::kind::kVct) {
            auto found = defined_in_.find(r);
            if (definition && found == defined_in_.end()) defined_in_[r] = b;
            else if (found != defined_in_.end() && found->second != b) crossing_.insert(r);
            return;
        }
        if (MP_each_list_item(r, [&](Record*& item) { note_value(item, b, false); })) {
        } else if (il::is_lgs_kind(r->kind)) {
            note_value(static_cast<il::Lgs*>(r)->first, b, false);
        }
    }

    void build_loops(Record* shape) {
        int rank = 1;
        const front::Szd* szd = nullptr;
        if (mpv_is_kind(shape, il::kind::kSzd)) {
            szd = reinterpret_cast<const front::Szd*>(shape);
            rank = szd->rank;
        }
        if (rank < 1 || rank > front::kMaxRank) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
        for (int d = rank - 1; d >= 0; --d) {
            ExpansionLoop l;
            l.dimension = d;
            l.extent = szd ? szd->extents[d] : shape;
            if (!l.extent) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
            loops_.push_back(l);
        }
        MPV_order_loops(loops_, factors_);
        for (ExpansionLoop& l : loops_) {
            l.type = l.extent->type == il::type::kI8 ? il::type::kI8 : il::type::kI4;
            l.control = MP_new_prg(l.type);
            l.trip = MP_new_prg(l.type);
        }
    }

    // Before the OVCR, outermost loop first: the control variable and trip
    // counter, a zero-trip guard unless the extent is a positive constant,
    // and the loop's body block, which begins with the OVCR.
    void head_code(Gen* open) {
        Oud* current = block_of(unit_, open);
        for (ExpansionLoop& l : loops_) {
            Record* extent = converted(l.extent, l.type, open);
            if (!backward_) {
                emit(op::kMove, l.type, l.control, il::zero_constant(l.type), nullptr, open);
            } else if (il::Cnt* last = is_integer_constant(extent)
                                           ? MP_fold(il::fold_code::kSubtract, l.type, static_cast<il::Cnt*>(extent),
                                                     il::one_constant(l.type))
                                           : nullptr) {
                emit(op::kMove, l.type, l.control, last, nullptr, open);
            } else {
                emit(op::kSub, l.type, l.control, extent, il::one_constant(l.type), open);
            }
            emit(op::kMove, l.type, l.trip, extent, nullptr, open);
            if (!(is_integer_constant(extent) && constant_value(extent) > 0))
                l.guard = MP_make_gen_from_template(op::kBle, l.type, nullptr, l.trip, used(il::zero_constant(l.type)), open,
                                                    kBefore);
            current = split(current, open);
            l.body = current;
        }
    }

    // Before the CVCR, innermost loop first: the step, the count-down branch
    // back to the body, and the loop's exit block, which begins with the CVCR.
    void tail_code(Gen* close) {
        Oud* current = block_of(unit_, close);
        for (auto l = loops_.rbegin(); l != loops_.rend(); ++l) {
            il::Cnt* step = backward_ ? il::make_il_constant(l->type, l->type == il::type::kI8 ? 0xffffffffu : 0, 0xffffffffu)
                                      : il::one_constant(l->type);
            Gen* add = emit(op::kAdd, l->type, l->control, step, l->control, close);
            add->flags |= kGenIncrement;
            il::new_gen(op::kBct, l->type, il::ListPosition(close->previous), l->trip, l->body);
            current = split(current, close);
            if (l->guard) l->guard->operand(1) = current;
        }
    }

    // The mask a vector operation carries (its fourth operand), or null.
    static Record* mask_of(Gen* g) {
        return is_vector_opcode(g->opcode) && il::operand_count(g->opcode) >= 4 ? g->operand(4) : nullptr;
    }

    // Masked operations run only for the elements whose mask is true: each
    // run of operations under one mask is a block that a branch on the
    // mask's element skips.
    void guard(Gen* g) {
        Record* mask = mask_of(g);
        if (mask == guard_mask_) return;
        if (guard_mask_) end_guard(g);
        if (!mask) return;
        Record* element = value(mask, false);
        guard_branch_ = MP_make_gen_from_template(op::kBeq, element->type, nullptr, element,
                                                  used(il::zero_constant(element->type)), g, kBefore);
        split(block_of(unit_, g), g);
        guard_mask_ = mask;
    }
    void end_guard(Gen* at) {
        if (!guard_mask_) return;
        guard_branch_->operand(1) = split(block_of(unit_, at), at);
        guard_mask_ = nullptr;
        guard_branch_ = nullptr;
    }

    Oud* split(Oud* block, Gen* at) {
        Oud* next = MPV_split_block_before(unit_, block, at);
        touched_.push_back(next);
        return next;
    }

    // The scalar standing for a vector temporary.
    Record* scalar_of(Record* vtd, bool definition) {
        auto found = scalars_.find(vtd);
        if (definition) {
            Record* s = found != scalars_.end() ? found->second : nullptr;
            if (!s) {
                s = crossing_.count(vtd) ? MP_new_prg(vtd->type) : static_cast<Record*>(il::new_std(vtd->type));
                scalars_[vtd] = s;
            }
            return s;
        }
        if (found == scalars_.end()) il::backend_internal_error(mpv_error::kNoLiveValue);
        return found->second;
    }

    // The reference of the element of the current iteration: the factor of
    // each loop's dimension times its control variable, added to the index.
    Record* element(Record* operand, Record* factors, Gen* place) {
        if (!operand || !il::is_lgs_kind(operand->kind) || !mpv_is_kind(factors, il::kind::kSfd)) return operand;
        const auto* sfd = reinterpret_cast<const front::Sfd*>(factors);
        const il::ValueTypeCode t = il::address_integer_type();
        il::Lgs* l = il::copy_lgs(static_cast<il::Lgs*>(operand));
        // An index computed element by element (a vector subscript's) is
        // the scalar of its vector temporary.
        Record* sum = converted(value(l->first, false), t, place);
        for (const ExpansionLoop& loop : loops_) {
            Record* factor = loop.dimension < static_cast<int>(sfd->rank) ? sfd->multipliers[loop.dimension] : nullptr;
            if (!factor) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
            if (is_integer_constant(factor) && constant_value(factor) == 0) continue;
            Record* v = converted(loop.control, t, place);
            Record* p = v;
            if (!(is_integer_constant(factor) && constant_value(factor) == 1)) {
                p = il::new_std(t);
                emit(op::kMult, t, p, converted(factor, t, place), v, place);
            }
            if (sum) {
                il::Std* s = il::new_std(t);
                emit(op::kAdd, t, s, p, sum, place);
                sum = s;
            } else {
                sum = p;
            }
        }
        if (mpv_is_kind(l->first, il::kind::kStd)) --static_cast<il::Std*>(l->first)->use_count;
        l->first = used(sum);
        return l;
    }

    Record* value(Record* r, bool definition) {
        if (mpv_is_kind(r, il::kind::kVtd)) {
            Record* s = scalar_of(r, definition);
            return definition ? s : used(s);
        }
        if (mpv_is_kind(r, il::kind::kVct)) return complex_value(static_cast<il::Vtd*>(r), definition);
        return r;
    }

    // The scalar of a complex vector temporary: a CTD whose parts stand for
    // the two part temporaries. Parts read in another block are copied into
    // variables after the defining gen; a read there combines them again.
    Record* complex_value(il::Vtd* v, bool definition) {
        Record* parts[2] = {v->words[0], v->words[2]};
        if (!mpv_is_kind(parts[0], il::kind::kVtd) || !mpv_is_kind(parts[1], il::kind::kVtd))
            il::backend_internal_error(mpv_error::kUnrecordedTemporary);
        const bool crossing = crossing_.count(v) || crossing_.count(parts[0]) || crossing_.count(parts[1]);
        if (definition) {
            Record* halves[2];
            for (int k = 0; k < 2; ++k) {
                halves[k] = il::new_std(static_cast<il::ValueTypeCode>(parts[k]->type));
                if (crossing) {
                    Record* variable = MP_new_prg(static_cast<il::ValueTypeCode>(parts[k]->type));
                    scalars_[parts[k]] = variable;
                    after_.push_back({variable, halves[k]});
                } else {
                    scalars_[parts[k]] = halves[k];
                }
            }
            il::Ctd* c = il::new_ctd(static_cast<il::ValueTypeCode>(v->type), halves[0], halves[1]);
            complex_scalars_[v] = c;
            return c;
        }
        auto found = complex_scalars_.find(v);
        if (found == complex_scalars_.end()) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
        if (!crossing) return used(found->second);
        il::Ctd* c = il::new_ctd(static_cast<il::ValueTypeCode>(v->type),
                                 il::new_std(static_cast<il::ValueTypeCode>(parts[0]->type)),
                                 il::new_std(static_cast<il::ValueTypeCode>(parts[1]->type)));
        emit(op::kComplx, static_cast<il::ValueTypeCode>(v->type), c, scalar_of(parts[0], false), scalar_of(parts[1], false),
             current_);
        return used(c);
    }

    // The part copies a complex definition asked for, after the gen.
    void copy_parts_after(Gen* g) {
        Gen* at = g;
        for (auto& [variable, half] : after_)
            at = MP_make_gen_from_template(op::kMove, static_cast<il::ValueTypeCode>(half->type), variable, used(half), nullptr,
                                           at, kAfter);
        after_.clear();
    }

    // An argument of a call: the scalar of a vector temporary, a variable
    // standing for one copied into a new STD first.
    Record* argument(Record* r) {
        // A whole array passed to a routine of the element code would give
        // it the first element in every iteration.
        if (mpv_is_kind(r, il::kind::kVar) && front::is_array_variable(static_cast<il::Var*>(r)))
            il::backend_internal_error(mpv_error::kUnrecordedTemporary);
        Record* s = value(r, false);
        if (mpv_is_kind(r, il::kind::kVtd) && !mpv_is_kind(s, il::kind::kStd)) {
            il::Std* copy = il::new_std(static_cast<il::ValueTypeCode>(s->type));
            emit(op::kMove, copy->type, copy, s, nullptr, current_);
            ++copy->use_count;
            return copy;
        }
        return s;
    }
    void scalar_arguments(Record* list) {
        if (mpv_is_kind(list, il::kind::kEsd)) {
            auto* e = static_cast<il::Esd*>(list);
            for (int i = 0; i < e->argument_count; ++i)
                if (e->entries()[i].kind != il::esd_entry::kImmediate) e->entries()[i].operand = argument(e->entries()[i].operand);
        } else if (mpv_is_kind(list, il::kind::kAad)) {
            for (auto* item = static_cast<il::Aae*>(static_cast<il::Aad*>(list)->words[0]); item;
                 item = static_cast<il::Aae*>(item->link))
                item->value = argument(item->value);
        }
    }

    // The code that runs once before the loops (reduction starts).
    void before_loops(int opcode, il::ValueTypeCode type, Record* result, Record* a) {
        emit(opcode, type, result, a, nullptr, before_loops_);
    }

    // The element replaces the result unless it is below (above) it; the
    // update stores the element and every loop's index + 1 in a block of its
    // own that the compare branches over. The gen itself becomes CONT.
    void location_reduction(Gen* g, bool largest, Record* result, Record* element, const std::vector<Record*>& locations) {
        Gen* skip = MP_make_gen_from_template(largest ? op::kBlt : op::kBgt, g->type, nullptr, element, used(result), g,
                                              kBefore);
        split(block_of(unit_, g), g);
        emit(op::kMove, g->type, result, element, nullptr, g);
        for (auto l = loops_.rbegin(); l != loops_.rend(); ++l) {
            const std::size_t d = static_cast<std::size_t>(l->dimension);
            if (d >= locations.size()) continue;
            Record* location = locations[d];
            if (!mpv_is_kind(location, il::kind::kVar) && !mpv_is_kind(location, il::kind::kPrg))
                il::backend_internal_error(mpv_error::kUnrecordedTemporary);
            const il::ValueTypeCode lt = location->type;
            before_loops(op::kMove, lt, location, il::zero_constant(lt));
            emit(op::kAdd, lt, location, converted(l->control, lt, g), il::one_constant(lt), g);
        }
        skip->operand(1) = split(block_of(unit_, g), g);
        GenTemplate cont;
        cont.opcode = mpv_op::kCont;
        MP_copy_gen_at(cont, g);
    }

    void scalarize(Gen* g) {
        const int c = g->opcode;
        if (!is_vector_opcode(c)) return;
        current_ = g;
        const int n = il::operand_count(c);
        Record* ops[il::kMaxOperands] = {};
        for (int i = 1; i <= n; ++i) ops[i - 1] = g->operand(i);
        // Element addressing of the operands that carry section factors.
        switch (c) {
            case op::kVload: ops[1] = element(ops[1], ops[2], g); break;
            case op::kVstore: case op::kVstrpr: ops[0] = element(ops[0], ops[2], g); break;
            case op::kVconv: case op::kVcmove:
                ops[1] = element(ops[1], ops[5], g);
                ops[0] = element(ops[0], ops[4], g);
                break;
            default:
                if (c >= op::kVcltFirst && c <= op::kVcltLast) {
                    ops[2] = element(ops[2], ops[5], g);
                    ops[1] = element(ops[1], ops[4], g);
                }
                break;
        }
        GenTemplate t;
        t.type = g->type;
        t.flags = g->flags;
        const bool logical = il::type_in_class(g->type, il::type_class::kLogicalOrCharacter) && g->type != il::type::kChar &&
                             g->type != il::type::kNchar;
        switch (c) {
            case op::kVsum: case op::kVproduct: {
                Record* result = ops[0];
                const bool sum = c == op::kVsum;
                before_loops(op::kMove, g->type, result, sum ? il::zero_constant(g->type) : il::one_constant(g->type));
                t.opcode = sum ? (logical ? op::kOr : op::kAdd) : (logical ? op::kAnd : op::kMult);
                t.operands[0] = result;
                t.operands[1] = value(ops[1], false);
                t.operands[2] = used(result);
                MP_copy_gen_at(t, g);
                return;
            }
            case mpv_op::kVfmaxf: case mpv_op::kVfminf: {
                // The result starts at the type's far end. A reduction
                // record (a list: the result, then one location variable
                // per dimension) also keeps the 1-based index of the
                // element that last replaced the result.
                Record* result = ops[0];
                std::vector<Record*> locations;
                if (mpv_is_kind(result, il::kind::kAad)) {
                    auto* item = static_cast<il::Aae*>(static_cast<il::Aad*>(result)->words[0]);
                    result = item ? item->value : nullptr;
                    for (item = item ? static_cast<il::Aae*>(item->link) : nullptr; item;
                         item = static_cast<il::Aae*>(item->link))
                        locations.push_back(item->value);
                }
                if (!mpv_is_kind(result, il::kind::kVar) && !mpv_is_kind(result, il::kind::kPrg))
                    il::backend_internal_error(mpv_error::kUnrecordedTemporary);
                const bool largest = c == mpv_op::kVfmaxf;
                il::Cnt* start = largest ? il::min_value_constant(g->type) : il::max_value_constant(g->type);
                if (!start) il::backend_internal_error(mpv_error::kUnrecordedTemporary);
                before_loops(op::kMove, g->type, result, start);
                Record* element = value(ops[1], false);
                if (locations.empty()) {
                    t.opcode = largest ? op::kMax : op::kMin;
                    t.operands[0] = result;
                    t.operands[1] = element;
                    t.operands[2] = used(result);
                    MP_copy_gen_at(t, g);
                    return;
                }
                location_reduction(g, largest, result, element, locations);
                return;
            }
            case op::kVcallpe:
                t.opcode = op::kCallpe;
                scalar_arguments(ops[2]);
                t.operands[0] = value(ops[0], true);
                t.operands[1] = ops[1];
                t.operands[2] = ops[2];
                copy_parts_after(MP_copy_gen_at(t, g));
                return;
            default:
                break;
        }
        t.opcode = c - mpv_op::kFirstVector;
        if (il::opcode_property_table[static_cast<std::size_t>(t.opcode)].opcode == il::kUnusedOpcode)
            il::backend_internal_error(mpv_error::kUnrecordedTemporary);
        const int m = il::operand_count(t.opcode);
        for (int i = 1; i <= m; ++i) {
            Record* r = (c == op::kVstrpr && i == 3) ? ops[4] : ops[i - 1];
            t.operands[i - 1] = value(r, i == 1);
        }
        // A scalar read from storage (a broadcast operand) is a load, never a move.
        if (t.opcode == op::kMove && t.operands[1] && il::is_lgs_kind(t.operands[1]->kind) &&
            !(t.operands[0] && il::is_lgs_kind(t.operands[0]->kind)))
            t.opcode = op::kLoad;
        copy_parts_after(MP_copy_gen_at(t, g));
    }

    Pud* unit_;
    Vcr* region_;
    bool backward_ = false;
    std::vector<Gen*> gens_;
    std::vector<ExpansionLoop> loops_;
    std::vector<Oud*> touched_;
    const front::Sfd* factors_ = nullptr;
    Gen* before_loops_ = nullptr;
    Record* guard_mask_ = nullptr;
    Gen* guard_branch_ = nullptr;
    std::unordered_map<Record*, Oud*> defined_in_;
    std::unordered_set<Record*> crossing_;
    std::unordered_map<Record*, Record*> scalars_;
    std::unordered_map<Record*, il::Ctd*> complex_scalars_;
    std::vector<std::pair<Record*, Record*>> after_;
    Gen* current_ = nullptr;  // the gen being rewritten
};

// STDs read in another block than the one that defines them become
// variables of the unit (the region brackets were block boundaries for none).
class CrossingValues {
public:
    explicit CrossingValues(Pud* unit) : unit_(unit) {}

    void run() {
        for (Oud* b = unit_->first_block; b; b = static_cast<Oud*>(b->link))
            for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) home_[g] = b;
        for (Oud* b = unit_->first_block; b; b = static_cast<Oud*>(b->link))
            for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link))
                for (int i = 1; i <= il::operand_count(g->opcode); ++i)
                    if (i > 1 || mpv_is_kind(g->operand(1), il::kind::kBxd) || mpv_is_kind(g->operand(1), il::kind::kAxd) ||
                        mpv_is_kind(g->operand(1), il::kind::kExd))
                        find(g->operand(i), b);
        if (variables_.empty()) return;
        for (Oud* b = unit_->first_block; b; b = static_cast<Oud*>(b->link))
            for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link))
                for (int i = 1; i <= il::operand_count(g->opcode); ++i) replace(g->operand(i));
    }

private:
    void find(Record* r, Oud* b) {
        if (!r) return;
        if (r->kind == il::kind::kStd) {
            Gen* def = mpv_as_gen(r->link);
            auto home = def ? home_.find(def) : home_.end();
            if (home != home_.end() && home->second != b && !variables_.count(r)) variables_[r] = MP_new_prg(r->type);
            return;
        }
        if (r->kind == il::kind::kCtd) {
            // A complex value's two parts, defined where the pair is.
            auto* c = static_cast<il::Ctd*>(r);
            Gen* def = mpv_as_gen(c->link);
            auto home = def ? home_.find(def) : home_.end();
            if (home == home_.end() || home->second == b) return;
            for (Record* part : {c->first, c->second})
                if (mpv_is_kind(part, il::kind::kStd) && !variables_.count(part)) variables_[part] = MP_new_prg(part->type);
            return;
        }
        if (il::is_lgs_kind(r->kind)) {
            auto* l = static_cast<il::Lgs*>(r);
            find(l->first, b);
            find(l->second, b);
            find(l->fourth_operand(), b);
        } else {
            MP_each_list_item(r, [&](Record*& item) { find(item, b); });
        }
    }
    void replace(Record*& slot) {
        Record* r = slot;
        if (!r) return;
        auto v = variables_.find(r);
        if (v != variables_.end()) {
            slot = v->second;
            return;
        }
        if (r->kind == il::kind::kCtd) {
            replace(static_cast<il::Ctd*>(r)->first);
            replace(static_cast<il::Ctd*>(r)->second);
            return;
        }
        if (il::is_lgs_kind(r->kind)) {
            auto* l = static_cast<il::Lgs*>(r);
            replace(l->first);
            replace(l->second);
            if (l->flags & il::lgs_flag::kFourthOperand) replace(l->fourth.operand);
        } else {
            MP_each_list_item(r, [&](Record*& item) { replace(item); });
        }
    }

    Pud* unit_;
    std::unordered_map<Gen*, Oud*> home_;
    std::unordered_map<Record*, Record*> variables_;
};

}  // namespace

void MPV_scalar_expansion() {
    note_placeholder_call("MPV_scalar_expansion");
    Pud* unit = current_pud();
    if (!unit) return;
    // Inner regions first, so that an enclosing region's loops hold theirs.
    std::vector<Vcr*> order;
    for (Vcr* r = MPV_next_region(1, nullptr, unit); r; r = MPV_next_region(1, r, unit)) order.push_back(r);
    for (Vcr* r : order) RegionExpansion(unit, r).run();
    MPV_region_list(unit) = nullptr;
    if (!order.empty()) CrossingValues(unit).run();
}

}  // namespace rzq::opt
