// The sets MPV's code motion tests a gen against: the optimizer's
// definition and reference bit vectors, and the variables a gen names by
// operand, under which members of COMMON or EQUIVALENCE, POINTERs and
// TARGETs may overlap each other.
#pragma once

#include <unordered_map>
#include <vector>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/unit_state.h"

namespace rzq::opt {

// The byte length of the current unit's sets, 4 when it has none.
inline int mpv_set_length() { return current().glgbit_length > 0 ? current().glgbit_length : 4; }

// A member of COMMON or EQUIVALENCE, a POINTER or a TARGET: storage another
// such variable may share.
inline bool mpv_may_overlap(const il::Record* r) {
    if (!mpv_is_kind(r, il::kind::kVar)) return false;
    const auto* v = static_cast<const il::Var*>(r);
    return (v->flags1 & (scan::kVar1InCommon | scan::kVar1Target)) ||
           (v->flags2 & (scan::kVar2Equivalenced | scan::kVar2CommonMember | scan::kVar2Pointer)) ||
           (v->flags & (il::var_flag::kEquivalenceMember | il::var_flag::kCommon | il::var_flag::kTarget)) ||
           v->storage_class == il::storage_class::kExtrCom;
}

// The definition and reference sets of gens.
class MpvSets {
public:
    explicit MpvSets(int length) : def_(new_bvd(length)), ref_(new_bvd(length)), length_(length) {}
    void clear() {
        clear_bvd(def_, length_);
        clear_bvd(ref_, length_);
    }
    void add(il::Gen* g) { MP_dflow_gen(g, def_, ref_, nullptr); }
    bool unknown() const { return (def_->flags | ref_->flags) & bvd_flag::kUntracked; }
    Bvd* def() const { return def_; }
    Bvd* ref() const { return ref_; }

private:
    Bvd* def_;
    Bvd* ref_;
    int length_;
};

// The variables a gen reads and writes, by operand: VAR and PRG operands and
// the bases of storage references, with the variables of their indexes and
// of shapes and factors. A storage reference through an address, or an
// operand of another kind, makes the set unknown. Members of COMMON or
// EQUIVALENCE, POINTERs and TARGETs may overlap each other.
class MpvTouches {
public:
    void add(il::Gen* g) {
        const int n = il::operand_count(g->opcode);
        const bool result = n >= 1 && !(mpv_property(g).flags & il::opflag::kControl);
        for (int i = 1; i <= n; ++i) touch(g->operand(i), result && i == 1);
    }
    bool unknown() const { return unknown_; }
    // This one reads what `other` writes; writes what `other` reads or
    // writes; writes what `other` writes.
    bool reads_written_by(const MpvTouches& other) const { return meets(read_, other.written_); }
    bool writes_touched_by(const MpvTouches& other) const {
        return meets(written_, other.read_) || meets(written_, other.written_);
    }
    bool writes_written_by(const MpvTouches& other) const { return meets(written_, other.written_); }
    // Writes v, or what may overlap it; reads it.
    bool writes(const il::Record* v) const { return meets(written_, {v}); }
    bool reads(const il::Record* v) const { return meets(read_, {v}); }

private:
    static bool meets(const std::vector<const il::Record*>& a, const std::vector<const il::Record*>& b) {
        for (const il::Record* x : a)
            for (const il::Record* y : b)
                if (x == y || (mpv_may_overlap(x) && mpv_may_overlap(y))) return true;
        return false;
    }
    void touch(il::Record* r, bool write) {
        if (!r) return;
        switch (r->kind) {
            case il::kind::kVar: case il::kind::kPrg:
                (write ? written_ : read_).push_back(r);
                return;
            case il::kind::kCnt: case il::kind::kStd: case il::kind::kCtd: case il::kind::kTed: case il::kind::kVtd:
            case il::kind::kVct: case il::kind::kOud:
                return;
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* l = static_cast<il::Lgs*>(r);
                if (!mpv_is_kind(l->link, il::kind::kVar) && !mpv_is_kind(l->link, il::kind::kPrg)) unknown_ = true;
                else (write ? written_ : read_).push_back(l->link);
                touch(l->first, false);
                touch(l->second, false);
                touch(l->fourth_operand(), false);
                return;
            }
            case il::kind::kSzd: {
                const auto* z = reinterpret_cast<const front::Szd*>(r);
                for (int k = 0; k < z->rank; ++k) touch(z->extents[k], false);
                return;
            }
            case il::kind::kSfd: {
                const auto* f = reinterpret_cast<const front::Sfd*>(r);
                for (std::uint32_t k = 0; k < f->rank; ++k) touch(f->multipliers[k], false);
                return;
            }
            default:
                unknown_ = true;
        }
    }
    std::vector<const il::Record*> read_, written_;
    bool unknown_ = false;
};

// The reads of each scalar temporary in the unit, by operand: the use
// counts are trusted only where they agree.
class MpvReads {
public:
    MpvReads() = default;
    explicit MpvReads(il::Pud* unit) {
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) count(g, +1);
    }
    void count(il::Gen* g, int delta) {
        const int n = il::operand_count(g->opcode);
        for (int i = 1; i <= n; ++i) visit(g->operand(i), i == 1, delta, 0);
    }
    // The temporaries read, with their counts.
    const std::unordered_map<const il::Record*, int>& all() const { return reads_; }
    int of(const il::Record* t) const {
        auto f = reads_.find(t);
        return f == reads_.end() ? 0 : f->second;
    }

private:
    void visit(il::Record* r, bool result, int delta, int depth) {
        if (!r || depth > 8) return;
        switch (r->kind) {
            case il::kind::kStd:
                if (!result) reads_[r] += delta;
                return;
            case il::kind::kCtd:
                if (!result) {
                    reads_[r] += delta;
                    visit(static_cast<il::Ctd*>(r)->first, false, delta, depth + 1);
                    visit(static_cast<il::Ctd*>(r)->second, false, delta, depth + 1);
                }
                return;
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* l = static_cast<il::Lgs*>(r);
                for (il::Record* x : {l->link, l->first, l->second, l->fourth_operand()}) visit(x, false, delta, depth + 1);
                return;
            }
            case il::kind::kEsd: {
                auto* e = static_cast<il::Esd*>(r);
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != il::esd_entry::kImmediate)
                        visit(e->entries()[i].operand, false, delta, depth + 1);
                return;
            }
            case il::kind::kSzd: {
                const auto* z = reinterpret_cast<const front::Szd*>(r);
                visit(z->count, false, delta, depth + 1);
                for (int k = 0; k < z->rank && k < front::kMaxRank; ++k) visit(z->extents[k], false, delta, depth + 1);
                return;
            }
            case il::kind::kSfd: {
                const auto* f = reinterpret_cast<const front::Sfd*>(r);
                for (std::uint32_t k = 0; k < f->rank && k < static_cast<std::uint32_t>(front::kMaxRank); ++k)
                    visit(f->multipliers[k], false, delta, depth + 1);
                return;
            }
            case il::kind::kAad:
                for (auto* item = static_cast<il::Aae*>(static_cast<il::Aad*>(r)->words[0]); item;
                     item = static_cast<il::Aae*>(item->link))
                    visit(item->value, false, delta, depth + 1);
                return;
            default:
                return;
        }
    }
    std::unordered_map<const il::Record*, int> reads_;
};

inline bool mpv_meet(const Bvd* a, const Bvd* b) {
    for (int w = 0; w < a->words() && w < b->words(); ++w)
        if (a->bits()[w] & b->bits()[w]) return true;
    return false;
}

}  // namespace rzq::opt
