// Def-use sequences, register pressure and the keep-or-spill strategy.
#include "back/ra/newra/sequences.h"

#include <algorithm>
#include <array>
#include <set>

#include "back/data_emitter.h"
#include "back/gen_patterns.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/split.h"
#include "back/ra/ra_internal.h"
#include "il/backend_env.h"
#include "back/ra/newra/spill.h"
#include "back/ra/ra_opcodes.h"
#include "il/unit_records.h"

namespace rzq::back::ra::newra {

namespace {

inline constexpr int kNoRange = 127;

std::vector<rbasicblock*> blocks_of(regalloc* ra) {
    std::vector<rbasicblock*> out;
    for (std::uint32_t i = 0; i < ra_vector_size(ra->cfg->blocks); ++i) out.push_back(ra_vector_at<rbasicblock>(ra->cfg->blocks, i));
    return out;
}

bool has_statements(const rbasicblock* b) { return b->range && b->range->first >= 0 && b->range->last >= b->range->first; }

bool occurrence(const rstatement* s) { return !rstatement_is_marker(s) && s->gen->opcode != opc::kCont; }

// Blocks are numbered by their place in the graph's block vector.
std::size_t block_index(const rbasicblock* b) { return static_cast<std::size_t>(b->number); }

rvar* representative(regalloc* ra, rvar* v) { return v ? regalloc_get_alias(ra, v) : nullptr; }

// Liveness of one variable at the ends of every block, from the statements,
// by block number. With occurs, only the blocks it marks are read for the
// variable's definitions and uses (the others have none).
struct VariableLiveness {
    std::vector<char> in, out;
};
VariableLiveness liveness_of(regalloc* ra, int v, const std::vector<char>* occurs) {
    rproc* p = ra->proc;
    const std::vector<rbasicblock*> blocks = blocks_of(ra);
    std::vector<char> gen(blocks.size(), 0), kill(blocks.size(), 0);
    for (rbasicblock* b : blocks) {
        if (occurs && !(*occurs)[block_index(b)]) continue;
        bool g = false, k = false;
        if (has_statements(b))
            for (int i = b->range->first; i <= b->range->last; ++i) {
                const rstatement* s = rproc_statement(p, i);
                if (!occurrence(s)) continue;
                if (!k && rstatement_reads(s, v)) g = true;
                if (rstatement_defines(s, v)) k = true;
            }
        gen[block_index(b)] = g, kill[block_index(b)] = k;
    }
    VariableLiveness l;
    l.in.assign(blocks.size(), 0);
    l.out.assign(blocks.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            rbasicblock* b = *it;
            const std::size_t n = block_index(b);
            bool out = false;
            for (std::uint32_t k = 0; b->succ && k < b->succ->count; ++k)
                out |= l.in[block_index(ra_vector_at<rbasicblock>(b->succ, k))] != 0;
            const bool in = gen[n] || (out && !kill[n]);
            if (in != (l.in[n] != 0) || out != (l.out[n] != 0)) l.in[n] = in, l.out[n] = out, changed = true;
        }
    }
    return l;
}

}  // namespace

namespace {

// The representatives live at one statement, with how many of them sit in
// each register below 40 and the mask of those registers.
class LiveSet {
public:
    void insert(rvar* v) {
        if (!add(v)) return;
        touched_.push_back(v);
        if (const int r = register_of(v); r >= 0 && counts_[static_cast<std::size_t>(r)]++ == 0)
            mask_ |= std::uint64_t{1} << r;
    }
    void erase(rvar* v) {
        if (!take(v)) return;
        if (const int r = register_of(v); r >= 0 && --counts_[static_cast<std::size_t>(r)] == 0)
            mask_ &= ~(std::uint64_t{1} << r);
    }
    void clear() {
        for (rvar* v : touched_) erase(v);
        touched_.clear();
    }
    std::size_t size() const { return size_; }
    std::uint64_t mask() const { return mask_; }

private:
    static int register_of(const rvar* v) {
        return v && v->location && v->location->kind == location_kind::kRegister && v->location->value < 40
                   ? static_cast<int>(v->location->value)
                   : -1;
    }
    // Membership by variable number, a null variable apart.
    bool add(const rvar* v) {
        std::uint8_t& in = v ? slot(v) : null_member_;
        if (in) return false;
        in = 1, ++size_;
        return true;
    }
    bool take(const rvar* v) {
        std::uint8_t& in = v ? slot(v) : null_member_;
        if (!in) return false;
        in = 0, --size_;
        return true;
    }
    std::uint8_t& slot(const rvar* v) {
        const auto n = static_cast<std::size_t>(v->number);
        if (n >= members_.size()) members_.resize(n + 1);
        return members_[n];
    }
    std::vector<std::uint8_t> members_;
    std::uint8_t null_member_ = 0;
    std::size_t size_ = 0;
    std::vector<rvar*> touched_;
    std::array<int, 40> counts_{};
    std::uint64_t mask_ = 0;
};

}  // namespace

rduuspillinfo build_spill_info(regalloc* ra) {
    rproc* p = ra->proc;
    rduuspillinfo info;
    const std::size_t n = ra_vector_size(p->statements);
    info.masks.assign(n, 0);
    info.pressure.assign(n, 0);
    LiveSet live;
    for (rbasicblock* b : blocks_of(ra)) {
        if (!has_statements(b)) continue;
        live.clear();
        if (b->live && b->live->live_out)
            for (RaObject* e = rvarset_enumerate(b->live->live_out); ra_has_more(e);)
                live.insert(representative(ra, reinterpret_cast<rvar*>(ra_next(e))));
        for (int i = b->range->last; i >= b->range->first; --i) {
            rstatement* s = rproc_statement(p, i);
            if (!occurrence(s)) continue;
            const RaVariables defs = rstatement_defined_variables(s);
            for (rvar* v : defs) live.insert(representative(ra, v));
            info.pressure[static_cast<std::size_t>(i)] = static_cast<int>(live.size());
            info.masks[static_cast<std::size_t>(i)] |= live.mask();
            for (rvar* v : defs) live.erase(representative(ra, v));
            for (const RaSlot& f : s->fixed)
                if (f.kind) live.erase(representative(ra, rproc_lookup_variable(p, f.reg)));
            for (rvar* v : rstatement_used_variables(s)) live.insert(representative(ra, v));
        }
    }
    return info;
}

std::vector<std::vector<char>> occurrence_blocks(regalloc* ra, const std::vector<int>& variables) {
    rproc* p = ra->proc;
    const std::vector<rbasicblock*> blocks = blocks_of(ra);
    std::vector<std::vector<char>> out(variables.size(), std::vector<char>(blocks.size(), 0));
    std::vector<int> which(static_cast<std::size_t>(p->next_free > 0 ? p->next_free : 1), -1);
    for (std::size_t k = 0; k < variables.size(); ++k)
        if (variables[k] >= 0 && variables[k] < static_cast<int>(which.size()) && which[static_cast<std::size_t>(variables[k])] < 0)
            which[static_cast<std::size_t>(variables[k])] = static_cast<int>(k);
    auto mark = [&](const RaSlot& sl, std::size_t b) {
        if (!sl.kind || sl.reg < 0 || sl.reg >= static_cast<int>(which.size())) return;
        const int k = which[static_cast<std::size_t>(sl.reg)];
        if (k >= 0) out[static_cast<std::size_t>(k)][b] = 1;
    };
    for (rbasicblock* b : blocks) {
        if (!has_statements(b)) continue;
        for (int i = b->range->first; i <= b->range->last; ++i) {
            const rstatement* s = rproc_statement(p, i);
            if (!occurrence(s)) continue;
            for (int d = 0; d < 2 && s->def_count; ++d) mark(s->defs[d], block_index(b));
            for (int u = 0; u < s->use_count; ++u) mark(s->uses[u][0], block_index(b)), mark(s->uses[u][1], block_index(b));
        }
    }
    // A variable named twice shares the first one's blocks.
    for (std::size_t k = 0; k < variables.size(); ++k)
        if (variables[k] >= 0 && variables[k] < static_cast<int>(which.size()))
            out[k] = out[static_cast<std::size_t>(which[static_cast<std::size_t>(variables[k])])];
        else
            out[k].assign(blocks.size(), 1);
    return out;
}

void build_sequences(rduuseqs& seqs, regalloc* ra, int v) { build_sequences(seqs, ra, v, nullptr); }

void build_sequences(rduuseqs& seqs, regalloc* ra, int v, const std::vector<char>* occurs) {
    rproc* p = ra->proc;
    seqs.variable = v;
    seqs.items.clear();
    seqs.statement_item.assign(ra_vector_size(p->statements), -1);
    const VariableLiveness live = liveness_of(ra, v, occurs);
    auto make = [&](rbasicblock* b) {
        rduuseq item;
        item.number = static_cast<int>(seqs.items.size());
        item.block = b;
        seqs.items.push_back(item);
        return item.number;
    };
    for (rbasicblock* b : blocks_of(ra)) {
        int open = -1;
        // A block where the variable neither occurs nor lives out has no item.
        if (occurs && !(*occurs)[block_index(b)] && !live.out[block_index(b)]) continue;
        if (live.out[block_index(b)]) {
            open = make(b);
            seqs.items[static_cast<std::size_t>(open)].kind = seq_kind::kLiveOut;
            seqs.items[static_cast<std::size_t>(open)].last = has_statements(b) ? b->range->last : -1;
        }
        if (has_statements(b))
            for (int i = b->range->last; i >= b->range->first; --i) {
                rstatement* s = rproc_statement(p, i);
                if (!occurrence(s)) continue;
                if (open >= 0) seqs.statement_item[static_cast<std::size_t>(i)] = open;
                const bool defines = rstatement_defines(s, v), uses = rstatement_reads(s, v);
                if (defines) {
                    const int d = open >= 0 ? open : make(b);
                    seqs.items[static_cast<std::size_t>(d)].first = i;
                    seqs.items[static_cast<std::size_t>(d)].kind |= seq_kind::kDef;
                    open = -1;
                    if (uses) {
                        open = make(b);
                        rduuseq& e = seqs.items[static_cast<std::size_t>(open)];
                        e.last = i;
                        e.kind = seq_kind::kEndUse;
                        e.next = d;
                        seqs.items[static_cast<std::size_t>(d)].previous = open;
                    }
                } else if (uses) {
                    const int e = make(b);
                    seqs.items[static_cast<std::size_t>(e)].last = i;
                    seqs.items[static_cast<std::size_t>(e)].kind = seq_kind::kEndUse;
                    if (open >= 0) {
                        rduuseq& o = seqs.items[static_cast<std::size_t>(open)];
                        if (o.kind & seq_kind::kDef) newra_abort("build_sequences: begin use after a definition\n");
                        o.first = i;
                        o.kind |= seq_kind::kBeginUse;
                        o.previous = e;
                        seqs.items[static_cast<std::size_t>(e)].next = open;
                    }
                    open = e;
                }
                if (open >= 0 && rstatement_is_call(s)) {
                    rduuseq& o = seqs.items[static_cast<std::size_t>(open)];
                    o.call_class |= rstatement_call_crossing(s);
                    o.acc_call_class |= o.call_class;
                    if (rah_switches().spill_dumps) rah_trace("crosscall seq#%d\n", o.number);
                }
            }
        if (open >= 0 && live.in[block_index(b)]) {
            rduuseq& o = seqs.items[static_cast<std::size_t>(open)];
            o.kind |= seq_kind::kLiveIn;
            o.first = has_statements(b) ? b->range->first : -1;
        }
    }
}

void mark_sequences(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v) {
    auto& items = seqs.items;
    std::vector<int> starts;
    // The terminal and the passing item of a block, by block number; -1 none.
    std::size_t blocks = 0;
    for (const rduuseq& it : items) blocks = std::max(blocks, block_index(it.block) + 1);
    std::vector<int> terminal(blocks, -1), pass(blocks, -1);
    auto item_of = [](const std::vector<int>& by_block, const rbasicblock* b) {
        return block_index(b) < by_block.size() ? by_block[block_index(b)] : -1;
    };
    for (const rduuseq& it : items) {
        const bool live_in = it.kind & seq_kind::kLiveIn, live_out = it.kind & seq_kind::kLiveOut;
        if ((it.kind & (seq_kind::kDef | seq_kind::kBeginUse)) && live_out) starts.push_back(it.number);
        if (live_in && (it.kind & seq_kind::kEndUse)) terminal[block_index(it.block)] = it.number;
        if (live_in && live_out && !(it.kind & (seq_kind::kDef | seq_kind::kBeginUse | seq_kind::kEndUse)))
            pass[block_index(it.block)] = it.number;
    }
    // The webs: from a start item into the successor blocks.
    std::vector<std::vector<int>> webs;
    for (int start : starts) {
        std::vector<int> web;
        std::vector<char> in(items.size(), 0);
        auto walk = [&](auto& self, int at, int depth) -> void {
            if (at < 0 || in[static_cast<std::size_t>(at)]) return;
            in[static_cast<std::size_t>(at)] = 1;
            web.push_back(at);
            const rduuseq& it = items[static_cast<std::size_t>(at)];
            if (depth > 0 && item_of(terminal, it.block) == at) {
                self(self, it.next, 0);
                return;
            }
            for (std::uint32_t k = 0; it.block->succ && k < it.block->succ->count; ++k) {
                auto* s = ra_vector_at<rbasicblock>(it.block->succ, k);
                if (const int t = item_of(pass, s); t >= 0) self(self, t, depth + 1);
                if (const int t = item_of(terminal, s); t >= 0) self(self, t, depth + 1);
            }
        };
        walk(walk, start, 0);
        webs.push_back(web);
    }
    auto spread = [&](auto field) {
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& web : webs) {
                int bits = 0;
                for (int i : web) bits |= items[static_cast<std::size_t>(i)].*field;
                for (int i : web)
                    if ((items[static_cast<std::size_t>(i)].*field) != bits) items[static_cast<std::size_t>(i)].*field = bits, changed = true;
            }
        }
    };
    spread(&rduuseq::acc_call_class);
    mark_pressure(seqs, ra, info, v);
    spread(&rduuseq::needs_memory);
    if (rah_switches().spill_dumps) {
        rah_trace("rduuseqs for r%d\n", v);
        for (const rduuseq& it : items)
            rah_trace("seq#%d at %d %s r%d n%d def=%d end use=%d%s%s\n", it.number, it.block->number,
                      it.needs_memory ? "s" : "", it.pressure, it.available, it.first, it.last,
                      it.kind & seq_kind::kLiveIn ? " live-in" : "", it.kind & seq_kind::kLiveOut ? " live-out" : "");
    }
}

void mark_pressure(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v) {
    auto& items = seqs.items;
    rvar* var = rproc_lookup_variable(ra->proc, v);
    for (rduuseq& it : items) {
        it.pressure = kNoRange;
        const bool opens = it.kind & (seq_kind::kLiveIn | seq_kind::kDef | seq_kind::kBeginUse);
        if (opens && (it.kind & seq_kind::kEndUse) && it.first >= 0) {
            it.pressure = 0;
            for (int i = it.first; i <= it.last; ++i) it.pressure = std::max(it.pressure, info.pressure[static_cast<std::size_t>(i)]);
        }
        rvarinfo crossing{};
        crossing.crossing = it.acc_call_class;
        it.available = var ? regalloc_register_count(ra, var, &crossing) : 0;
        const bool live_out_occurrence = (it.kind & seq_kind::kLiveOut) && (it.kind & (seq_kind::kDef | seq_kind::kBeginUse));
        if ((it.kind & seq_kind::kLiveIn) || live_out_occurrence) it.needs_memory = 1;
        if (it.pressure >= it.available) {
            it.needs_memory = 1;
            int d = it.number;
            while (d >= 0 && !(items[static_cast<std::size_t>(d)].kind & seq_kind::kDef)) d = items[static_cast<std::size_t>(d)].previous;
            if (d >= 0) items[static_cast<std::size_t>(d)].needs_memory = 1;
        }
    }
}

namespace {

// The first other item with a definition along the previous links.
int previous_definition(const rduuseqs& seqs, int at) {
    for (int d = seqs.items[static_cast<std::size_t>(at)].previous; d >= 0; d = seqs.items[static_cast<std::size_t>(d)].previous)
        if (seqs.items[static_cast<std::size_t>(d)].kind & seq_kind::kDef) return d;
    return -1;
}

void spill_in_full(regalloc* ra, int v, const rspillslot* slot) {
    rproc* p = ra->proc;
    for (std::uint32_t k = 0; k < ra_vector_size(p->statements); ++k) {
        rstatement* s = rproc_statement(p, static_cast<int>(k));
        if (!occurrence(s)) continue;
        if (rstatement_defines(s, v) && (!spill_fold_def(s, v, ra, 1, 540, 1) || rstatement_defines(s, v)))
            spill_store_after_def(s, v, ra, slot);
        if (rstatement_reads(s, v) && (!spill_fold_use(s, v, ra, 430, 1) || rstatement_reads(s, v)))
            spill_load_before_use(s, v, ra, slot);
    }
}

void keep_or_spill(regalloc* ra, rduuseqs& seqs, rspillslot* slot) {
    rproc* p = ra->proc;
    const int v = seqs.variable;
    auto& items = seqs.items;
    for (rduuseq& it : items) {
        rstatement* s = it.first >= 0 ? rproc_statement(p, it.first) : nullptr;
        if (!it.needs_memory) {
            if (it.kind & seq_kind::kDef) ra_vector_append_object(slot->kept_definitions, s->gen);
            continue;
        }
        if (it.kind & seq_kind::kDef) {
            const int d = previous_definition(seqs, it.number);
            int answer = 0;
            if (d >= 0 && items[static_cast<std::size_t>(d)].needs_memory) answer = spill_fold_def(s, v, ra, 1, 440, 1);
            if (!answer || rstatement_defines(s, v)) spill_store_after_def(s, v, ra, slot);
            if (answer == 2 && it.previous >= 0) items[static_cast<std::size_t>(it.previous)].kind &= static_cast<std::uint8_t>(~seq_kind::kEndUse);
        } else if ((it.kind & seq_kind::kBeginUse) && (it.kind & seq_kind::kLiveOut) && it.previous >= 0 &&
                   !items[static_cast<std::size_t>(it.previous)].needs_memory) {
            // The value reaches the block's end in a register only.
            spill_store_after_def(s, v, ra, slot);
        }
    }
    for (rduuseq& it : items) {
        if (it.done || !(it.kind & seq_kind::kEndUse)) continue;
        it.done = 1;
        rstatement* s = rproc_statement(p, it.last);
        if (!it.needs_memory) {
            ra_vector_append_object(slot->kept_uses, s->gen);
            continue;
        }
        if (!rstatement_reads(s, v)) continue;
        if (!spill_fold_use(s, v, ra, 420, 1) || rstatement_reads(s, v)) spill_load_before_use(s, v, ra, slot);
    }
}

}  // namespace

void spill4(regalloc* ra) {
    rproc* p = ra->proc;
    if (rvarset_is_empty(ra->spilled_nodes)) return;
    const rduuspillinfo info = build_spill_info(ra);
    // Slots made now are new; a slot from an earlier iteration means the
    // variable comes back.
    std::set<int> again;
    for (RaObject* e = rvarset_enumerate(ra->spilled_nodes); ra_has_more(e);) {
        const int n = reinterpret_cast<rvar*>(ra_next(e))->number;
        if (const rspillslot* s = find_spill_slot(p, n); s && s->respills) again.insert(n);
    }
    ra_vector* spilled = spill_prepare(ra, true);
    if (rah_switches().spill_dumps)
        rah_trace("## spill n registers %u of %s (%s)\n", spilled->count, static_symbol_of(p->unit).name,
                  name_of_class(ra->reg_class));
    std::vector<rduuseqs> all(spilled->count);
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        const int n = ra_vector_at<rvar>(spilled, i)->number;
        if (again.count(n)) continue;
        build_sequences(all[i], ra, n);
        mark_sequences(all[i], ra, info, n);
    }
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        const int n = ra_vector_at<rvar>(spilled, i)->number;
        rspillslot* slot = find_spill_slot(p, n);
        if (again.count(n))
            spill_in_full(ra, n, slot);
        else
            keep_or_spill(ra, all[i], slot);
        ++slot->respills;
    }
    if (rah_switches().spill_dumps > 1) {
        rah_trace("after spill\n");
        rproc_dump_gens(p->unit);
    }
}

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

void prepare_variable_sequences(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v) {
    prepare_variable_sequences(seqs, ra, info, v, nullptr);
}

void prepare_variable_sequences(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v,
                                const std::vector<char>* occurs) {
    build_sequences(seqs, ra, v, occurs);
    mark_sequences(seqs, ra, info, v);
    if (rah_switches().spill_dumps > 2) {
        rah_trace("rduuseq map to statement\n");
        for (std::size_t i = 0; i < seqs.statement_item.size(); ++i)
            if (seqs.statement_item[i] >= 0) rah_trace("%zu: #%d ", i, seqs.statement_item[i]);
        rah_trace("\nend of rduuseq map to statement\n");
    }
}

int pick_scratch_register(rstatement* s, rproc* p) {
    for (int t = p->scratch_base; t < p->scratch_base + p->scratch_count; ++t) {
        bool named = false;
        for (const RaSlot& d : s->defs) named |= slot_holds(d, t);
        for (const auto& u : s->uses) named |= slot_holds(u[0], t) || slot_holds(u[1], t);
        if (named) continue;
        rproc_variable(p, t);
        return t;
    }
    std::fputs("internal error ", il::error_stream());
    newra_abort("no scratch register left\n");
}

namespace {

// The decisions of spill7 and spill8 for one variable: R for what stays in
// a register, M for what goes through memory; then every item is forced to
// memory because the variable has its slot.
void decide(regalloc* ra, rduuseqs& seqs, rspillslot* slot, const char* strategy) {
    rproc* p = ra->proc;
    const int v = seqs.variable;
    auto& items = seqs.items;
    for (rduuseq& it : items) {
        if (!(it.kind & seq_kind::kDef)) continue;
        rstatement* s = rproc_statement(p, it.first);
        if (!it.needs_memory) {
            ra_vector_append_object(slot->kept_definitions, s->gen);
            it.def_decision = seq_decision::kRegister;
        } else {
            it.def_decision = seq_decision::kMemory;
            const int d = previous_definition(seqs, it.number);
            const bool before = it.previous >= 0 && items[static_cast<std::size_t>(it.previous)].needs_memory;
            if ((d >= 0 && items[static_cast<std::size_t>(d)].needs_memory) || before) {
                const int id = d >= 0 && items[static_cast<std::size_t>(d)].needs_memory ? 179 : 196;
                if (spill_fold_def(s, v, ra, 0, id, 0) == 2 && it.previous >= 0)
                    items[static_cast<std::size_t>(it.previous)].use_decision |= seq_decision::kMemory;
            }
        }
        if (it.kind & seq_kind::kLiveOut) it.def_decision |= seq_decision::kMemory;
    }
    for (rduuseq& it : items) {
        if (!(it.kind & seq_kind::kEndUse)) continue;
        rstatement* s = rproc_statement(p, it.last);
        if (!it.needs_memory) {
            ra_vector_append_object(slot->kept_uses, s->gen);
            it.use_decision |= seq_decision::kRegister;
        } else if (spill_fold_use(s, v, ra, 420, 0)) {
            it.use_decision |= seq_decision::kMemory;
        }
        if (it.kind & seq_kind::kLiveIn) it.use_decision |= seq_decision::kMemory;
    }
    auto dump = [&](const char* heading) {
        if (!rah_switches().spill_dumps) return;
        rah_trace(heading, v, strategy);
        for (const rduuseq& it : items)
            rah_trace("seq#%d at %d def=%d end use=%d %s%s%s%s\n", it.number, it.block->number, it.first, it.last,
                      it.def_decision & seq_decision::kMemory ? "M" : "", it.def_decision & seq_decision::kRegister ? "R" : "",
                      "=", it.use_decision & seq_decision::kMemory ? "M" : (it.use_decision & seq_decision::kRegister ? "R" : ""));
    };
    dump("decide rduuseqs r%d for %s:\n");
    for (rduuseq& it : items) {
        it.def_decision |= seq_decision::kMemory;
        it.use_decision |= seq_decision::kMemory;
    }
    dump("rduuseqs r%d for %s:\n");
}

void replace_uses(rstatement* s, int v, int t) {
    for (auto& u : s->uses)
        for (RaSlot& e : u)
            if (slot_holds(e, v)) e.reg = static_cast<std::int16_t>(t);
    rstatement_write_registers(s);
}

void replace_defs(rstatement* s, int v, int t) {
    for (RaSlot& d : s->defs)
        if (slot_holds(d, v)) d.reg = static_cast<std::int16_t>(t);
    rstatement_write_registers(s);
}

// A register value of the class for a spill move or access.
il::Record* class_value(regalloc* ra, il::ValueTypeCode type) {
    if (ra->reg_class == kFloatingClass) return il::new_vtd(type, ra->proc->unit);
    return il::new_std(il::type::kU4);
}

il::ValueTypeCode first_operand_type(const rstatement* s) {
    return s->gen->operand(1) ? s->gen->operand(1)->type : s->gen->type;
}

// A move between a scratch register and a slot's memory pseudo-register,
// before or after the statement.
il::Gen* memory_register_move(regalloc* ra, rstatement* s, int to, int from, bool after, il::ValueTypeCode type) {
    const bool floating = ra->reg_class == kFloatingClass;
    if (!floating) type = il::type::kU4;
    il::ListPosition where = after ? il::ListPosition(s->gen) : il::ListPosition(s->gen->previous);
    il::Gen* g = il::new_gen(floating ? opc::kVmove : opc::kMove, type, where, class_value(ra, type), class_value(ra, type));
    if (floating) g->vector_length = s->gen->vector_length;
    set_registers(g, 1, to, -1);
    set_registers(g, 2, from, -1);
    for (int k = 0; k < 4; ++k) set_gen_fixed_register(g, k, -1);
    g->flags |= kSpillCode;
    return g;
}

// A store or load of the slot through a scratch register t.
il::Gen* slot_access(regalloc* ra, rstatement* s, int t, const rspillslot* slot, bool store) {
    il::Record** word = store ? &s->gen->link : s->gen->previous;
    if (store) spill_store_after_def(s, t, ra, slot);
    else spill_load_before_use(s, t, ra, slot);
    return static_cast<il::Gen*>(*word);
}

struct ScratchRewrite {
    const char* strategy;
    bool memory_register;  // spill8: moves to and from the slot number
};

std::int64_t slot_offset(const rspillslot* slot) { return slot->offset; }

// Loads the statement's uses of v into a scratch register; answers it.
int load_uses(regalloc* ra, rstatement* s, const rspillslot* slot, const ScratchRewrite& how, int id) {
    const int v = slot->variable;
    const int t = pick_scratch_register(s, ra->proc);
    replace_uses(s, v, t);
    il::Gen* g = how.memory_register ? memory_register_move(ra, s, t, slot->slot_number, false, s->gen->type)
                                     : slot_access(ra, s, t, slot, false);
    if (rah_switches().spill_dumps)
        rah_trace(" %s ref: regno=%d id=%d gen=0x%x new=0x%x slot=%d (%d -> %d) %lld %d\n", how.strategy, v, id,
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(s->gen)),
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g)), slot->slot_number, slot->slot_number, t,
                  static_cast<long long>(slot_offset(slot)), s->index);
    return t;
}

void rewrite_definitions(regalloc* ra, rduuseqs& seqs, const rspillslot* slot, const ScratchRewrite& how) {
    rproc* p = ra->proc;
    const int v = seqs.variable;
    auto& items = seqs.items;
    for (rduuseq& it : items) {
        if (!(it.kind & seq_kind::kDef) || !(it.def_decision & seq_decision::kMemory)) continue;
        rstatement* s = rproc_statement(p, it.first);
        if (!rstatement_defines(s, v)) continue;
        const int answer = spill_fold_def(s, v, ra, 0, how.memory_register ? 239 : 354, 1);
        if (answer == 2 && it.previous >= 0) items[static_cast<std::size_t>(it.previous)].done = 1;
        if (answer) continue;
        if (!how.memory_register && s->gen->opcode == opc::kNoopt) continue;
        // A statement that also reads v takes its value in the same scratch
        // register: a two-address instruction keeps its source and result together.
        const int t = rstatement_reads(s, v) ? load_uses(ra, s, slot, how, 123) : pick_scratch_register(s, p);
        replace_defs(s, v, t);
        il::Gen* g = how.memory_register ? memory_register_move(ra, s, slot->slot_number, t, true, first_operand_type(s))
                                         : slot_access(ra, s, t, slot, true);
        if (rah_switches().spill_dumps)
            rah_trace(" %s def: regno=%d id=%d gen=0x%x new=0x%x slot=%d (%d -> %d) %lld %d\n", how.strategy, v,
                      how.memory_register ? 241 : 356, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(s->gen)),
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g)), slot->slot_number, t,
                      slot->slot_number, static_cast<long long>(slot_offset(slot)), s->index);
    }
}

void rewrite_uses(regalloc* ra, rduuseqs& seqs, const rspillslot* slot, const ScratchRewrite& how) {
    rproc* p = ra->proc;
    const int v = seqs.variable;
    for (rduuseq& it : seqs.items) {
        if (!(it.kind & seq_kind::kEndUse) || it.done || !(it.use_decision & seq_decision::kMemory)) continue;
        it.done = 1;
        rstatement* s = rproc_statement(p, it.last);
        if (!rstatement_reads(s, v) || spill_fold_use(s, v, ra, 421, 1)) continue;
        // A statement that also defines v is loaded with its definition.
        if (rstatement_defines(s, v)) continue;
        load_uses(ra, s, slot, how, how.memory_register ? 293 : 421);
    }
}

// The steps that spill4, spill6, spill7 and spill8 share: the spilled set
// sorted by cost, slots made, the trace and the pressure.
struct Prepared {
    ra_vector* spilled = nullptr;
    rduuspillinfo info;
};
Prepared common_steps(regalloc* ra, const char* strategy) {
    rproc* p = ra->proc;
    Prepared out;
    out.spilled = spill_prepare(ra, true);
    ra->step_name = strategy;
    if (rah_switches().spill_dumps)
        rah_trace("## spill n registers %u of %s (%s)\n", out.spilled->count, static_symbol_of(p->unit).name,
                  name_of_class(ra->reg_class));
    if (rah_switches().spill_dumps > 1) {
        rah_trace("before spill\n");
        rproc_dump_gens(p->unit);
    }
    out.info = build_spill_info(ra);
    return out;
}

void through_scratch_registers(regalloc* ra, const ScratchRewrite& how) {
    rproc* p = ra->proc;
    if (rvarset_is_empty(ra->spilled_nodes)) return;
    Prepared prepared = common_steps(ra, how.strategy);
    ra_vector* spilled = prepared.spilled;
    std::vector<rduuseqs> all(spilled->count);
    std::vector<int> numbers;
    for (std::uint32_t i = 0; i < spilled->count; ++i) numbers.push_back(ra_vector_at<rvar>(spilled, i)->number);
    const std::vector<std::vector<char>> occurs = occurrence_blocks(ra, numbers);
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        const int n = numbers[i];
        rproc_variable(p, n);
        prepare_variable_sequences(all[i], ra, prepared.info, n, &occurs[i]);
    }
    const bool uses_first = how.memory_register && ra->reg_class == kFloatingClass;
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        rspillslot* slot = find_spill_slot(p, all[i].variable);
        decide(ra, all[i], slot, how.strategy);
        if (uses_first) rewrite_uses(ra, all[i], slot, how);
        rewrite_definitions(ra, all[i], slot, how);
        if (!uses_first) rewrite_uses(ra, all[i], slot, how);
        slot->respills = 1;
    }
    if (rah_switches().spill_dumps > 1) {
        rah_trace("after spill\n");
        rproc_dump_gens(p->unit);
    }
}

}  // namespace

void spill7(regalloc* ra) { through_scratch_registers(ra, {"spill7", false}); }

void spill8(regalloc* ra) {
    if (rvarset_is_empty(ra->spilled_nodes)) return;
    if (ra->iteration == 1 && rah_switches().default_strategy_x) {
        rsplit_run(ra);
        return;
    }
    use_memory_register_folds();
    through_scratch_registers(ra, {"spill8", true});
}

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

namespace {

rstatement* statement_of_gen(rproc* p, const il::Gen* g) {
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i)
        if (rstatement* s = rproc_statement(p, static_cast<int>(i)); s->gen == g) return s;
    return nullptr;
}

// A variable spilled again goes through its slot at the places that the
// first treatment left in a register.
void respill_at_kept_places(regalloc* ra, rspillslot* slot) {
    rproc* p = ra->proc;
    const int v = slot->variable;
    for (std::uint32_t i = 0; i < ra_vector_size(slot->kept_definitions); ++i) {
        rstatement* s = statement_of_gen(p, ra_vector_at<il::Gen>(slot->kept_definitions, i));
        if (s && rstatement_defines(s, v)) spill_store_after_def(s, v, ra, slot);
    }
    for (std::uint32_t i = 0; i < ra_vector_size(slot->kept_uses); ++i) {
        rstatement* s = statement_of_gen(p, ra_vector_at<il::Gen>(slot->kept_uses, i));
        if (!s || !rstatement_reads(s, v)) continue;
        if (!spill_fold_use(s, v, ra, 430, 1) || rstatement_reads(s, v)) spill_load_before_use(s, v, ra, slot);
    }
    ++slot->respills;
    ra_vector_clear(slot->kept_definitions);
    ra_vector_clear(slot->kept_uses);
}

}  // namespace

void spill6(regalloc* ra) {
    rproc* p = ra->proc;
    if (rvarset_is_empty(ra->spilled_nodes)) return;
    ra->step_name = "spill6";
    std::set<int> again;
    bool give_up = false;
    for (RaObject* e = rvarset_enumerate(ra->spilled_nodes); ra_has_more(e);) {
        const int n = reinterpret_cast<rvar*>(ra_next(e))->number;
        const rspillslot* slot = find_spill_slot(p, n);
        if (rah_switches().spill_dumps > 2) rah_trace(slot ? "remove %d\n" : "remain %d\n", n);
        if (!slot) continue;
        again.insert(n);
        give_up |= slot->respills > 1;
    }
    if (give_up) {
        if (rah_switches().trace_level) rah_trace("give up\n");
        ra->give_up = 1;
    }
    Prepared prepared = common_steps(ra, "spill6");
    ra_vector* spilled = prepared.spilled;
    std::vector<rduuseqs> fresh;
    for (std::uint32_t i = 0; i < spilled->count; ++i) {
        const int n = ra_vector_at<rvar>(spilled, i)->number;
        if (again.count(n)) continue;
        fresh.emplace_back();
        prepare_variable_sequences(fresh.back(), ra, prepared.info, n);
    }
    for (int n : again) respill_at_kept_places(ra, find_spill_slot(p, n));
    for (rduuseqs& seqs : fresh) {
        rspillslot* slot = find_spill_slot(p, seqs.variable);
        keep_or_spill(ra, seqs, slot);
        slot->respills = 1;
    }
    if (rah_switches().spill_dumps > 1) {
        rah_trace("after spill\n");
        rproc_dump_gens(p->unit);
    }
}

void spill5(regalloc* ra) {
    rproc* p = ra->proc;
    if (rvarset_is_empty(ra->spilled_nodes)) return;
    ra->step_name = "spill5";
    const rduuspillinfo info = build_spill_info(ra);
    // One variable per allocation iteration: the first of the set that has
    // no slot yet, else the first of the set.
    rvar* v = nullptr;
    for (RaObject* e = rvarset_enumerate(ra->spilled_nodes); ra_has_more(e);) {
        auto* n = reinterpret_cast<rvar*>(ra_next(e));
        if (!v) v = n;
        if (!find_spill_slot(p, n->number)) {
            v = n;
            break;
        }
    }
    const bool again = find_spill_slot(p, v->number) != nullptr;
    rspillslot* slot = spill_prepare_variable(ra, v);
    if (rah_switches().spill_dumps)
        rah_trace("## spill n registers %d of %s (%s)\n", 1, static_symbol_of(p->unit).name, name_of_class(ra->reg_class));
    if (again) {
        spill_in_full(ra, v->number, slot);
    } else {
        rduuseqs seqs;
        prepare_variable_sequences(seqs, ra, info, v->number);
        keep_or_spill(ra, seqs, slot);
    }
    slot->respills = 1;
}

namespace {

struct rduurange {
    int number = 0;
    std::vector<int> items;
    int kind = 0;  // 0 open, 1 def-use, 2 use-use
    int bits = 0;  // need of memory
};

bool has_end_use(const rduuseq& it) { return it.kind & seq_kind::kEndUse; }
bool opens_range(const rduuseq& it) { return it.kind & (seq_kind::kDef | seq_kind::kBeginUse); }

// The ranges of one variable: from each definition or begin use through the
// blocks that its value reaches to an end use.
std::vector<rduurange> join_ranges(const rduuseqs& seqs) {
    const auto& items = seqs.items;
    std::vector<rduurange> ranges;
    std::vector<char> taken(items.size(), 0);
    auto close = [&](rduurange& r) {
        if (!has_end_use(items[static_cast<std::size_t>(r.items.back())])) return;
        r.kind = items[static_cast<std::size_t>(r.items.front())].kind & seq_kind::kDef ? 1 : 2;
        for (int i : r.items) taken[static_cast<std::size_t>(i)] = 1;
    };
    for (const rduuseq& it : items) {
        if (!opens_range(it)) continue;
        rduurange r;
        r.number = static_cast<int>(ranges.size());
        r.items.push_back(it.number);
        close(r);
        ranges.push_back(r);
    }
    // Branching copies a range; the count is bounded so that a large
    // procedure cannot multiply them without end.
    constexpr std::size_t kRangeLimit = 4096;
    for (bool joined = true; joined && ranges.size() < kRangeLimit;) {
        joined = false;
        const std::size_t n = ranges.size();
        for (std::size_t k = 0; k < n && ranges.size() < kRangeLimit; ++k) {
            if (ranges[k].kind) continue;
            const rduuseq& last = items[static_cast<std::size_t>(ranges[k].items.back())];
            std::vector<int> can;
            for (std::uint32_t sk = 0; last.block->succ && sk < last.block->succ->count; ++sk) {
                auto* succ = ra_vector_at<rbasicblock>(last.block->succ, sk);
                for (const rduuseq& c : items) {
                    if (c.block != succ || taken[static_cast<std::size_t>(c.number)] || opens_range(c)) continue;
                    if ((c.kind & seq_kind::kLiveIn) && !(last.kind & seq_kind::kLiveOut)) continue;
                    if (std::find(ranges[k].items.begin(), ranges[k].items.end(), c.number) != ranges[k].items.end()) continue;
                    if (rah_switches().spill_dumps > 1) rah_trace("can connect %d %d\n", last.number, c.number);
                    can.push_back(c.number);
                }
            }
            if (can.empty()) continue;
            joined = true;
            for (std::size_t c = 0; c + 1 < can.size(); ++c) {
                rduurange copy = ranges[k];
                copy.number = static_cast<int>(ranges.size());
                copy.items.push_back(can[c]);
                close(copy);
                ranges.push_back(copy);
            }
            ranges[k].items.push_back(can.back());
            if (rah_switches().spill_dumps > 1) rah_trace("connect seq#%d\n", can.back());
            close(ranges[k]);
        }
    }
    return ranges;
}

}  // namespace

void spill3(regalloc* ra) {
    rproc* p = ra->proc;
    if (rvarset_is_empty(ra->spilled_nodes)) return;
    ra->step_name = "spill3";
    const rduuspillinfo info = build_spill_info(ra);
    RaObject* e = rvarset_enumerate(ra->spilled_nodes);
    const int v = reinterpret_cast<rvar*>(ra_next(e))->number;
    rduuseqs seqs;
    if (rah_switches().spill_dumps) rah_trace("spill seq %d\n", v);
    build_sequences(seqs, ra, v);
    std::vector<rduurange> ranges = join_ranges(seqs);
    mark_pressure(seqs, ra, info, v);
    for (rduurange& r : ranges)
        for (int i : r.items) r.bits |= seqs.items[static_cast<std::size_t>(i)].needs_memory;
    std::vector<int> shared(ranges.size(), 0);
    for (std::size_t a = 0; a < ranges.size(); ++a)
        for (std::size_t b = 0; b < ranges.size(); ++b)
            if (a != b && std::find_first_of(ranges[a].items.begin(), ranges[a].items.end(), ranges[b].items.begin(),
                                             ranges[b].items.end()) != ranges[a].items.end())
                shared[a] |= ranges[b].bits;
    for (std::size_t a = 0; a < ranges.size(); ++a) ranges[a].bits |= shared[a];
    if (rah_switches().spill_dumps) {
        rah_trace("spill range %d\nrduuranges:\n", v);
        std::set<int> marked;
        for (const rduurange& r : ranges) {
            rah_trace("rduurange: %d kind %d need %d\n", r.number, r.kind, r.bits);
            for (int i : r.items) rah_trace("seq-%d ", i);
            rah_trace("\n");
            const int first = r.items.front(), last = r.items.back();
            if (r.kind == 1) {
                if (marked.insert(first).second) rah_trace("spill def-use def %d\n", first);
                if (marked.insert(last).second) rah_trace("spill def-use use%d\n", last);
            } else if (r.kind == 2) {
                if (marked.insert(first).second) rah_trace("spill begin use%d\n", first);
                if (marked.insert(last).second) rah_trace("spill end use%d\n", last);
            } else {
                rah_trace("rduurange: unknown range kind %d\n", r.number);
            }
        }
    }
    // The ranges say where the variable would live; the rewriting itself is
    // plain spilling of the set.
    spill1(ra);
    (void)p;
}

}  // namespace rzq::back::ra::newra
