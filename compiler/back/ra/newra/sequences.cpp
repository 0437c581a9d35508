// Def-use sequences, register pressure and the keep-or-spill strategy.
#include "back/ra/newra/sequences.h"

#include <algorithm>
#include <map>
#include <set>

#include "back/data_emitter.h"
#include "back/ra/newra/options.h"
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

rvar* representative(regalloc* ra, rvar* v) { return v ? regalloc_get_alias(ra, v) : nullptr; }

// Liveness of one variable at the ends of every block, from the statements.
struct VariableLiveness {
    std::map<const rbasicblock*, bool> in, out;
};
VariableLiveness liveness_of(regalloc* ra, int v) {
    rproc* p = ra->proc;
    const std::vector<rbasicblock*> blocks = blocks_of(ra);
    std::map<const rbasicblock*, bool> gen, kill;
    for (rbasicblock* b : blocks) {
        bool g = false, k = false;
        if (has_statements(b))
            for (int i = b->range->first; i <= b->range->last; ++i) {
                const rstatement* s = rproc_statement(p, i);
                if (!occurrence(s)) continue;
                if (!k && rstatement_reads(s, v)) g = true;
                if (rstatement_defines(s, v)) k = true;
            }
        gen[b] = g, kill[b] = k;
    }
    VariableLiveness l;
    for (rbasicblock* b : blocks) l.in[b] = l.out[b] = false;
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            rbasicblock* b = *it;
            bool out = false;
            for (std::uint32_t k = 0; b->succ && k < b->succ->count; ++k) out |= l.in[ra_vector_at<rbasicblock>(b->succ, k)];
            const bool in = gen[b] || (out && !kill[b]);
            if (in != l.in[b] || out != l.out[b]) l.in[b] = in, l.out[b] = out, changed = true;
        }
    }
    return l;
}

}  // namespace

rduuspillinfo build_spill_info(regalloc* ra) {
    rproc* p = ra->proc;
    rduuspillinfo info;
    const std::size_t n = ra_vector_size(p->statements);
    info.masks.assign(n, 0);
    info.pressure.assign(n, 0);
    for (rbasicblock* b : blocks_of(ra)) {
        if (!has_statements(b)) continue;
        std::set<rvar*> live;
        if (b->live && b->live->live_out)
            for (RaObject* e = rvarset_enumerate(b->live->live_out); ra_has_more(e);)
                live.insert(representative(ra, reinterpret_cast<rvar*>(ra_next(e))));
        for (int i = b->range->last; i >= b->range->first; --i) {
            rstatement* s = rproc_statement(p, i);
            if (!occurrence(s)) continue;
            ra_vector* defs = rstatement_defined(s);
            for (std::uint32_t k = 0; k < defs->count; ++k) live.insert(representative(ra, ra_vector_at<rvar>(defs, k)));
            info.pressure[static_cast<std::size_t>(i)] = static_cast<int>(live.size());
            for (rvar* v : live)
                if (v->location && v->location->kind == location_kind::kRegister && v->location->value < 40)
                    info.masks[static_cast<std::size_t>(i)] |= std::uint64_t{1} << v->location->value;
            for (std::uint32_t k = 0; k < defs->count; ++k) live.erase(representative(ra, ra_vector_at<rvar>(defs, k)));
            for (const RaSlot& f : s->fixed)
                if (f.kind) live.erase(representative(ra, rproc_lookup_variable(p, f.reg)));
            ra_vector* uses = rstatement_used(s);
            for (std::uint32_t k = 0; k < uses->count; ++k) live.insert(representative(ra, ra_vector_at<rvar>(uses, k)));
        }
    }
    return info;
}

void build_sequences(rduuseqs& seqs, regalloc* ra, int v) {
    rproc* p = ra->proc;
    seqs.variable = v;
    seqs.items.clear();
    seqs.statement_item.assign(ra_vector_size(p->statements), -1);
    const VariableLiveness live = liveness_of(ra, v);
    auto make = [&](rbasicblock* b) {
        rduuseq item;
        item.number = static_cast<int>(seqs.items.size());
        item.block = b;
        seqs.items.push_back(item);
        return item.number;
    };
    for (rbasicblock* b : blocks_of(ra)) {
        int open = -1;
        if (live.out.at(b)) {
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
        if (open >= 0 && live.in.at(b)) {
            rduuseq& o = seqs.items[static_cast<std::size_t>(open)];
            o.kind |= seq_kind::kLiveIn;
            o.first = has_statements(b) ? b->range->first : -1;
        }
    }
}

void mark_sequences(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v) {
    auto& items = seqs.items;
    std::vector<int> starts;
    std::map<const rbasicblock*, int> terminal, pass;
    for (const rduuseq& it : items) {
        const bool live_in = it.kind & seq_kind::kLiveIn, live_out = it.kind & seq_kind::kLiveOut;
        if ((it.kind & (seq_kind::kDef | seq_kind::kBeginUse)) && live_out) starts.push_back(it.number);
        if (live_in && (it.kind & seq_kind::kEndUse)) terminal[it.block] = it.number;
        if (live_in && live_out && !(it.kind & (seq_kind::kDef | seq_kind::kBeginUse | seq_kind::kEndUse)))
            pass[it.block] = it.number;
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
            if (depth > 0 && terminal.count(it.block) && terminal.at(it.block) == at) {
                self(self, it.next, 0);
                return;
            }
            for (std::uint32_t k = 0; it.block->succ && k < it.block->succ->count; ++k) {
                auto* s = ra_vector_at<rbasicblock>(it.block->succ, k);
                if (auto t = pass.find(s); t != pass.end()) self(self, t->second, depth + 1);
                if (auto t = terminal.find(s); t != terminal.end()) self(self, t->second, depth + 1);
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
    spread(&rduuseq::needs_memory);
    if (rah_switches().spill_dumps) {
        rah_trace("rduuseqs for r%d\n", v);
        for (const rduuseq& it : items)
            rah_trace("seq#%d at %d %s r%d n%d def=%d end use=%d%s%s\n", it.number, it.block->number,
                      it.needs_memory ? "s" : "", it.pressure, it.available, it.first, it.last,
                      it.kind & seq_kind::kLiveIn ? " live-in" : "", it.kind & seq_kind::kLiveOut ? " live-out" : "");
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

void keep_or_spill(regalloc* ra, rduuseqs& seqs, const rspillslot* slot) {
    rproc* p = ra->proc;
    const int v = seqs.variable;
    auto& items = seqs.items;
    for (rduuseq& it : items) {
        if (!it.needs_memory) continue;
        rstatement* s = it.first >= 0 ? rproc_statement(p, it.first) : nullptr;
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
        if (it.done || !it.needs_memory || !(it.kind & seq_kind::kEndUse)) continue;
        it.done = 1;
        rstatement* s = rproc_statement(p, it.last);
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
