#include "back/gs_dag.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "back/gen_patterns.h"
#include "back/gs_phase.h"
#include "back/mi_codes.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/unit_state.h"

namespace rzq::back {

namespace {

using il::Gen;
using il::Record;
namespace kind = il::kind;

constexpr std::uint32_t kSpillCode = 0x08000000u;
constexpr std::uint32_t kNotDisambiguated = 0x20000000u;
constexpr std::uint32_t kOrdered = 0x10u;

// ---- machine tables -------------------------------------------------------------

bool in(int code, std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

int model() { return gs_settings().model == kGsSingleIssueModel ? kGsSingleIssueModel : kGsDefaultModel; }

// ---- resources ----------------------------------------------------------------------

struct Resource {
    Resource(const Record* r = nullptr, int i = -1) : record(r), id(i) {}
    const Record* record;
    int id;  // PRGs: the coordinate id, else -1
    DagNode* writer = nullptr;
    std::vector<DagNode*> readers;
};

struct MemoryAccess {
    Record* reference;
    DagNode* node;
    bool write;
};

struct BuildState {
    std::deque<Resource> resources;
    Resource stack;
    Resource control;  // the floating-point control word
    std::vector<MemoryAccess> memory;  // newest first
    DagNode* last_call = nullptr;
    DagNode* last_asmst = nullptr;
    DagNode* last_fence = nullptr;
    DagNode* last_prefetch = nullptr;
    DagNode* last_serializing = nullptr;
    DagNode* last_flags_user = nullptr;
    DagNode* last_implicit = nullptr;
    bool final_flags_from_branch = false;
};
BuildState build;

bool is_operation(const DagNode* n) { return n->instruction_count == 1; }

int opcode_of(const DagNode* n) { return n->gen ? n->gen->opcode : 0; }

void add_edge(DagNode* from, DagNode* to, int kinds) {
    if (!from || !to || from == to) return;
    auto merge = [kinds](std::vector<DagEdge>& list, DagNode* other) {
        for (DagEdge& e : list)
            if (e.other == other) {
                e.kinds |= kinds;
                return;
            }
        list.push_back({kinds, other});
    };
    merge(to->predecessors, from);
    merge(from->successors, to);
}

// Edges from every earlier node (operations only when asked) back to `stop`.
void edges_back_to(DagNode* p, DagNode* stop, bool operations_only) {
    for (DagNode* n = p->previous; n; n = n->previous) {
        if (!operations_only || is_operation(n)) add_edge(n, p, dep::kReadAfterWrite);
        if (n == stop) break;
    }
}

// A gen that changes the flags a branch reads. A real operation without an
// MI code is taken to change them.
bool sets_flags(DagNode* n) {
    if (!is_operation(n) || !n->gen) return false;
    if (mi_cost(n->gen) != 0) return true;
    const int op = n->gen->opcode;
    return n->mi_code == mi::kNone && op != 692 && op != 953 && op != 954 &&
           !(il::opcode_property_table[static_cast<std::size_t>(op)].flags & il::opflag::kMarker);
}

bool is_sahf(const DagNode* n) { return opcode_of(n) == 709; }

Resource& resource_of(const Record* r) {
    const int id = r->kind == kind::kPrg ? static_cast<const il::Prg*>(r)->coordinate_id : -1;
    for (Resource& e : build.resources)
        if (e.record == r || (id >= 0 && e.id == id && e.record->kind == kind::kPrg)) return e;
    build.resources.emplace_back(r, id);
    return build.resources.back();
}

void read_resource(DagNode* p, Resource& e) {
    add_edge(e.writer, p, dep::kReadAfterWrite);
    e.readers.push_back(p);
}

void write_resource(DagNode* p, Resource& e) {
    add_edge(e.writer, p, dep::kWriteAfterWrite);
    for (DagNode* reader : e.readers) add_edge(reader, p, dep::kWriteAfterRead);
    e.writer = p;
    e.readers.clear();
}

bool is_reference(const Record* r) { return r && r->kind >= kind::kBxd && r->kind <= 105; }

int refs_alias(Gen* a, Record* ra, Gen* b, Record* rb, bool same_context, bool strict);

void memory_access(DagNode* p, Record* reference, bool write) {
    for (const MemoryAccess& m : build.memory) {
        if ((!m.write && !write) || m.node == p) continue;
        int r = refs_alias(m.node->gen, m.reference, p->gen, reference, false, false);
        if (r == 0) continue;
        int kinds = r == 3 ? dep::kMemory
                  : m.write && !write ? dep::kReadAfterWrite
                  : !m.write && write ? dep::kWriteAfterRead
                                      : dep::kWriteAfterWrite;
        add_edge(m.node, p, kinds);
    }
    build.memory.insert(build.memory.begin(), {reference, p, write});
}

void access(DagNode* p, Record* r, bool write);

bool real_flags_setter(const DagNode* n) {
    return is_operation(n) && (gs_flags_setter(n->mi_code) != 0 || is_sahf(n) ||
                               (n->mi_code == mi::kPseudo && opcode_of(n) == 641));
}

// p reads the flags of the nearest operation before it that sets them (its
// producer): the setters since the last flags user come before p, and the
// others before the producer, so that none is moved in between.
void flags_user(DagNode* p) {
    std::vector<DagNode*> setters;
    DagNode* producer = nullptr;
    for (DagNode* n = p->previous; n; n = n->previous) {
        if (n == build.last_flags_user) {
            add_edge(n, p, dep::kReadAfterWrite);
            break;
        }
        if (sets_flags(n) || is_sahf(n)) {
            add_edge(n, p, dep::kReadAfterWrite);
            setters.push_back(n);
            if (!producer && real_flags_setter(n)) producer = n;
        }
    }
    if (!producer && !setters.empty()) producer = setters.front();
    for (DagNode* n : setters)
        if (n != producer) add_edge(n, producer, dep::kReadAfterWrite);
    build.last_flags_user = p;
}

void access(DagNode* p, Record* r, bool write) {
    if (!r) return;
    switch (r->kind) {
    case kind::kVar:
        if (static_cast<il::Var*>(r)->area_kind == il::area_kind::kSp) {
            if (write) write_resource(p, build.stack);
            else read_resource(p, build.stack);
            break;
        }
        [[fallthrough]];
    case kind::kStd:
    case kind::kPrg:
    case kind::kVtd: {
        bool fresh = true;
        for (const Resource& e : build.resources)
            if (e.record == r) fresh = false;
        Resource& e = resource_of(r);
        if (write) {
            write_resource(p, e);
        } else {
            if (fresh && r->kind == kind::kVar) e.writer = p;
            read_resource(p, e);
        }
        break;
    }
    case kind::kCtd: {
        auto* c = static_cast<il::Ctd*>(r);
        access(p, c->first, write);
        access(p, c->second, write);
        break;
    }
    case kind::kBxd: case kind::kAxd: case kind::kExd: case 105: {
        auto* l = static_cast<il::Lgs*>(r);
        access(p, l->first, false);
        access(p, l->base(), false);
        if (!(l->mode & 0x10)) access(p, l->second, false);
        access(p, l->third, false);
        memory_access(p, r, write);
        if (!write && (l->mode & 0x0c)) access(p, l->base(), true);
        break;
    }
    case kind::kAdc: {
        Record* v = static_cast<il::Adc*>(r)->substance();
        if (v && v->kind == kind::kVar) access(p, v, false);
        break;
    }
    default:
        break;
    }
    if (r->type == il::type::kCc) flags_user(p);
}

Record* operand(Gen* g, int k) { return k <= il::operand_count(g->opcode) ? g->operand(k) : nullptr; }

void uses(DagNode* p, std::initializer_list<int> ks) {
    for (int k : ks) access(p, operand(p->gen, k), false);
}
void uses_from(DagNode* p, int first) {
    for (int k = first; k <= il::operand_count(p->gen->opcode); ++k) access(p, operand(p->gen, k), false);
}
void defines(DagNode* p, int k) { access(p, operand(p->gen, k), true); }

bool eight_byte_integer(int type) { return type == il::type::kI8 || type == il::type::kU8 || type == il::type::kL8; }

void serializing_barrier(DagNode* p) {
    for (DagNode* n = p->previous; n; n = n->previous)
        if (is_operation(n)) add_edge(n, p, dep::kReadAfterWrite);
    build.last_serializing = p;
}

bool in_ranges(int op, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [lo, hi] : ranges)
        if (op >= lo && op <= hi) return true;
    return false;
}

bool two_operand_form(int op) {
    return in(op, {517, 520, 709, 528, 730, 776, 558, 563, 647, 784, 792, 798, 814, 852, 853, 928});
}
bool three_operand_form(int op) {
    return in(op, {521, 522, 523, 524, 525, 641, 590}) || (op >= 731 && op <= 738) || op == 743 || op == 744 ||
           in_ranges(op, {{544, 545}, {548, 551}, {560, 562}, {589, 589}, {609, 614}, {634, 634}, {746, 749},
                          {756, 761}, {771, 773}, {777, 780}, {787, 790}, {794, 797}, {800, 802}, {804, 804},
                          {810, 811}, {816, 818}, {824, 829}, {854, 858}, {897, 897}, {929, 935}, {953, 956},
                          {958, 959}, {968, 971}, {978, 978}, {992, 1005}, {1012, 1017}});
}
bool n_operand_form(int op) {
    return in(op, {527, 529, 542, 697, 698, 711, 543, 694, 695, 809}) ||
           in_ranges(op, {{564, 573}, {586, 588}, {699, 700}, {711, 729}});
}
bool branch(int op) { return in_ranges(op, {{656, 659}, {671, 687}}); }

void opcode_edges(DagNode* p) {
    Gen* g = p->gen;
    const int op = g->opcode;
    const bool floating = gs_floating_type(g->type);
    auto nearest_call = [&] {
        for (DagNode* n = p->previous; n; n = n->previous)
            if (opcode_of(n) == 608) {
                add_edge(n, p, dep::kReadAfterWrite);
                break;
            }
    };
    if (in(op, {513, 701, 769, 848, 849, 514, 702, 770, 850, 851, 710})) {
        uses(p, {2});
        defines(p, 1);
        nearest_call();
        if (op == 702) read_resource(p, build.control);
        if (op == 710) write_resource(p, build.control);
    } else if (two_operand_form(op)) {
        uses(p, {2});
        defines(p, 1);
        if (op == 730 && floating) write_resource(p, build.control);
    } else if (op == 526) {
        if (gs_settings().barrier_divides) {
            serializing_barrier(p);
        } else {
            uses(p, {2, 3, 4});
            defines(p, 1);
        }
    } else if (three_operand_form(op)) {
        uses(p, {2, 3, 4});
        defines(p, 1);
        if (floating && op >= 521 && op <= 524) read_resource(p, build.control);
    } else if (op == 555) {
        Record* a = operand(g, 1);
        Record* b = operand(g, 2);
        if (gs_settings().barrier_divides && ((a && eight_byte_integer(a->type)) || (b && eight_byte_integer(b->type))))
            serializing_barrier(p);
        uses(p, {2});
        defines(p, 1);
        // Conversions to integer round by the control word.
        read_resource(p, build.control);
    } else if (op == 697 || op == 698) {
        // A push reads its operand, a pop writes it; both move the stack.
        if (op == 697) uses(p, {1});
        else defines(p, 1);
        write_resource(p, build.stack);
    } else if (n_operand_form(op)) {
        uses_from(p, 2);
        defines(p, 1);
        if (op == 529 || op == 542 || op == 711) read_resource(p, build.control);
        if (op == 712 || op == 713) write_resource(p, build.stack);
        // The status word holds the flags of the last floating compare; a
        // rotate through the carry reads the carry its pair's other half set.
        if (op == 728 || op == 694 || op == 695) flags_user(p);
    } else if (in_ranges(op, {{750, 755}})) {
        uses(p, {1, 2, 3});
        defines(p, 1);
    } else if (op == 703 || op == 704) {
        int n = il::operand_count(op);
        for (int k = 2; k <= n; ++k) access(p, operand(g, k), false);
        defines(p, n);
    } else if (op == 705 || op == 706) {
        uses_from(p, 1);
    } else if (op == 606) {
        edges_back_to(p, build.last_fence, false);
        build.last_fence = p;
    } else if (op == 608 || op == 864) {
        edges_back_to(p, build.last_call, true);
        build.last_call = p;
    } else if (op == 745) {
        edges_back_to(p, build.last_prefetch, false);
        build.last_prefetch = p;
    } else if (op == 696) {
        edges_back_to(p, build.last_asmst, false);
        build.last_asmst = p;
    } else if (op == 642 || op == 646) {
        edges_back_to(p, nullptr, false);
        if (op == 646) p->flags |= dag_flag::kPrologue;
    } else if (op == 640) {
        p->flags |= dag_flag::kPrologue;
    } else if (op == 650 || op == 666) {
        uses(p, {2});
        p->flags |= dag_flag::kBlockEnd;
    } else if (op == 664) {
        p->flags |= dag_flag::kBlockEnd;
    } else if (branch(op)) {
        uses(p, {2});
        p->flags |= dag_flag::kBlockEnd;
        for (DagNode* n = p->previous; n; n = n->previous) {
            bool setter = is_operation(n) && (gs_flags_setter(n->mi_code) != 0 ||
                                              (n->mi_code == mi::kPseudo && opcode_of(n) == 641));
            if (setter) {
                n->flags |= dag_flag::kFinalFlagsSetter;
                add_edge(n, p, dep::kReadAfterWrite);
                build.final_flags_from_branch = true;
                break;
            }
        }
    } else if (in(op, {688, 689, 690, 691, 692, 693})) {
        // no edges
    } else {
        std::fprintf(stderr, "gs: no dependence rule for opcode %d\n", op);
        il::backend_internal_error(0x880001);
    }
}

bool implicit_register_code(int code) {
    return in(code, {mi::kCbw, mi::kCwde, mi::kCmps, mi::kCwd, mi::kCdq, mi::kDiv, mi::kIdiv, mi::kImulR,
                     mi::kImulM, mi::kMovs, mi::kMul, mi::kPopa, mi::kPusha, mi::kRep, mi::kScas, mi::kStos,
                     mi::kMixIcc, mi::kPseudo});
}

bool not_floating_or_conv(const DagNode* n) { return !gs_floating_type(n->gen->type) || n->gen->opcode == 555; }

// ---- the memory test ------------------------------------------------------------------

int machine_form(int op) { return op == 1 ? 513 : op == 2 ? 514 : op == 257 ? 769 : op == 258 ? 770 : op; }

Record* first_reference(Gen* g) {
    for (int k = 1; k <= il::operand_count(g->opcode); ++k)
        if (is_reference(g->operand(k))) return g->operand(k);
    return nullptr;
}

bool spill_code(const Gen* g) { return g->flags & kSpillCode; }

// The bytes a gen's reference covers, from the target's type sizes; 0 when
// unknown (a CHARACTER or aggregate place, no type).
int access_size(const il::Lgs* l, const Gen* g) {
    const int type = l->type ? l->type : g->type;
    if (!il::is_type_code(type) || type == il::type::kChar) return 0;
    int size = il::type_property_table[type].size;
    if (g->vector_length > 1) size *= g->vector_length;
    const Record* base = const_cast<il::Lgs*>(l)->base();
    return base && base->kind == kind::kCtd ? size * 2 : size;
}

int address_register(const Gen* g, int op) {
    if (op == 513 || op == 701) return primary_register(g, 2);
    if (in(op, {514, 769, 770, 848, 849, 850, 851})) return primary_register(g, 1);
    return -2;
}

int distance_test(Gen* a, il::Lgs* la, int opa, Gen* b, il::Lgs* lb, int opb) {
    if (!gs_settings().aggressive_disambiguation) return 3;
    if (!a->extra || !b->extra || la->first || lb->first || la->second || lb->second) return 3;
    int ra = address_register(a, opa), rb = address_register(b, opb);
    // The same register must also hold the same value: one base record.
    if (ra == -2 || ra != rb || la->base() != lb->base()) return 3;
    // Independent only when the byte ranges are apart.
    const long long sa = access_size(la, a), sb = access_size(lb, b);
    if (sa == 0 || sb == 0) return 3;
    const long long da = la->displacement, db = lb->displacement;
    return da + sa <= db || db + sb <= da ? 0 : 3;
}

int register_test(Gen* a, il::Lgs* la, int opa, Gen* b, il::Lgs* lb, int opb, bool strict) {
    if (eight_byte_integer(a->type) || eight_byte_integer(b->type)) return 3;
    if (!gs_settings().disambiguation) return 3;
    if (!a->extra || !b->extra) return 3;
    if (spill_code(a) != spill_code(b)) return 0;
    if (strict) return 3;
    return distance_test(a, la, opa, b, lb, opb);
}

int tag_test(const il::Lgs* la, const il::Lgs* lb) {
    int pa = la->carried_bytes[0], pb = lb->carried_bytes[0];
    if (pa == 0 || pb == 0) return 3;
    if (pa != pb || pa == 1) return 0;
    if (pa < 100 || pa > 149) return 1;
    int sa = la->carried_bytes[1], sb = lb->carried_bytes[1];
    if ((sa && sb && sa != sb) || sa == 1 || sb == 1) return 0;
    return 1;
}

bool marked_aliases(int x, int y) {
    opt::CurrentUnit& u = opt::current();
    if (!u.aliasbvd_tbl) return false;
    auto marks = [&u](int i, int j) { return i <= u.bvale_num && u.aliasbvd_tbl[i] && opt::bv_test(u.aliasbvd_tbl[i], j); };
    return marks(x, y) || marks(y, x);
}

int refs_alias(Gen* a, Record* ra, Gen* b, Record* rb, bool same_context, bool strict) {
    const GsSettings& s = gs_settings();
    if (s.always_dependent) return 1;
    if (s.no_alias) return 0;
    if (!is_reference(ra) || !is_reference(rb)) return 3;
    auto* la = static_cast<il::Lgs*>(ra);
    auto* lb = static_cast<il::Lgs*>(rb);
    if ((la->base() && la->base()->kind == kind::kCnt) || (lb->base() && lb->base()->kind == kind::kCnt)) return 0;
    const int opa = machine_form(a->opcode), opb = machine_form(b->opcode);
    const bool floating_pair = gs_floating_type(a->type) && gs_floating_type(b->type);
    if (!s.disambiguation) {
        if (eight_byte_integer(a->type) || eight_byte_integer(b->type)) return 3;
        if (!floating_pair) return a->extra && b->extra && spill_code(a) != spill_code(b) ? 0 : 3;
    }
    if ((opa == 514 && (a->flags & kNotDisambiguated)) || (opb == 514 && (b->flags & kNotDisambiguated))) return 3;
    if (opa == 770 || opb == 770) return distance_test(a, la, opa, b, lb, opb);
    const int ia = opt::coordinate_id_of(la), ib = opt::coordinate_id_of(lb);
    if (ia < 0 || ib < 0) return 3;
    if (ia >= 1 && ib >= 1 && !(la->mode & 0x10) && !(lb->mode & 0x10)) {
        if (ia != ib) {
            if (marked_aliases(ia, ib)) return 1;
            // Different ids do not tell two references' storage apart here
            // (equivalenced, pointer and descriptor storage share it).
            return 3;
        }
        if (same_context) return tag_test(la, lb);
    }
    return register_test(a, la, opa, b, lb, opb, strict);
}

// ---- register needs --------------------------------------------------------------------

std::vector<const Record*> met_prgs;  // at most 40
bool met_full = false;

bool first_meeting(const Record* r) {
    if (met_full) return true;
    if (std::find(met_prgs.begin(), met_prgs.end(), r) != met_prgs.end()) return false;
    if (met_prgs.size() >= 40) {
        met_full = true;
        return true;
    }
    met_prgs.push_back(r);
    return true;
}

// Needs summed over a DAG's shared predecessors grow with its paths: they
// stop at a bound far above any register budget.
constexpr int kNeedLimit = 1 << 24;

void add_to_need(int& need, int amount) { need = static_cast<int>(std::min<long long>(0LL + need + amount, kNeedLimit)); }

void add_need(DagNode* n, int type, int amount) {
    add_to_need(gs_floating_type(type) ? n->float_need : n->integer_need, amount);
}

}  // namespace

bool gs_floating_type(int type) {
    return type == il::type::kR4 || type == il::type::kR8 || type == il::type::kR16 || type == il::type::kR10;
}

const char* gs_dependence_name(int kind) {
    switch (kind) {
    case dep::kNone: return "NO_DEPENDENCY";
    case dep::kReadAfterWrite: return "READ_AFTER_WRITE";
    case dep::kWriteAfterRead: return "WRITE_AFTER_READ";
    case dep::kWriteAfterWrite: return "WRITE_AFTER_WRITE";
    case dep::kMemory: return "MEMORY";
    default: il::backend_internal_error(0x880001);
    }
}

int gs_latency(int code) {
    if (code < 0) return 0;
    if (model() == kGsSingleIssueModel ? code > 209 : code > 451) return 0;
    switch (code) {
    case mi::kAddRm: return 3;
    case mi::kAddMr: return 2;
    case mi::kCall: return 1;
    case mi::kLeave: return 3;
    case mi::kLoop: return 5;
    case mi::kRep: return 10;
    case mi::kFcompp: return 4;
    case mi::kPseudo: return 2;
    case mi::kFdiv: return 19;
    case mi::kFmul: return 5;
    case mi::kFadd: case mi::kFsub: return 3;
    case mi::kIdiv: case mi::kDiv: return 22;
    case mi::kImul: case mi::kImulR: case mi::kImulM: case mi::kMul: return 4;
    default: break;
    }
    if (code >= 140 && code <= 205) return 2;  // other x87 forms
    if (code >= 210 && code <= 440) return 3;  // SSE and MMX forms
    return 1;
}

int gs_unit_mask(int code) {
    if (model() == kGsSingleIssueModel) return code >= 0 && code < 216 ? 1 : 0;
    if (code < 0 || code >= 456) return 0;
    if (code >= 210 && code <= 440) return 64;
    if (in(code, {mi::kFdiv, mi::kFmul})) return 32;
    if (code >= 140 && code <= 205) return 4;
    if (in(code, {mi::kImul, mi::kImulR, mi::kImulM, mi::kMul, mi::kIdiv, mi::kDiv})) return 20;
    if (in(code, {mi::kCall, mi::kJcc, mi::kJmp, mi::kRet})) return 1;
    return 3;
}

bool gs_closes_cycle(int code) {
    if (model() == kGsSingleIssueModel ? code >= 216 : code >= 456) return false;
    return in(code, {mi::kBswap, mi::kBt, mi::kBtc, mi::kBtr, mi::kBts, mi::kCbw, mi::kCwde, mi::kCdq, mi::kCwd,
                     mi::kDiv, mi::kIdiv, mi::kImul, mi::kMovsx, mi::kMovzx, mi::kLoop, 47, 48, mi::kEnter});
}

int gs_flags_setter(int code) {
    if (model() == kGsSingleIssueModel ? code >= 216 : code >= 456) return 0;
    return mi_flag_class(code);
}

GsDag& gs_dag() {
    static GsDag dag;
    return dag;
}

void gs_add_node_edges(DagNode* p) {
    if (p->vector_kind || !p->gen) return;
    const bool operation = is_operation(p);
    if (operation) add_edge(build.last_call, p, dep::kReadAfterWrite);
    add_edge(build.last_asmst, p, dep::kReadAfterWrite);
    add_edge(build.last_serializing, p, dep::kReadAfterWrite);
    if (sets_flags(p) || is_sahf(p)) add_edge(build.last_flags_user, p, dep::kReadAfterWrite);
    if (not_floating_or_conv(p)) add_edge(build.last_implicit, p, dep::kReadAfterWrite);
    opcode_edges(p);
    if ((p->gen->flags & kOrdered) && p->gen->opcode != 608) {
        add_edge(build.last_serializing, p, dep::kReadAfterWrite);
        build.last_serializing = p;
    }
    add_edge(build.last_fence, p, dep::kReadAfterWrite);
    add_edge(build.last_prefetch, p, dep::kReadAfterWrite);
    Gen* g = p->gen;
    bool implicit = implicit_register_code(p->mi_code) && operation;
    if (g->opcode == 555) {
        Record* b = operand(g, 2);
        Record* c = operand(g, 3);
        if ((b && eight_byte_integer(b->type)) || (c && eight_byte_integer(c->type))) implicit = true;
    }
    if (implicit) {
        for (DagNode* n = p->previous; n; n = n->previous) {
            if (is_operation(n)) add_edge(n, p, dep::kReadAfterWrite);
            if (n == build.last_implicit) break;
        }
        build.last_implicit = p;
    }
}

DagNode* gs_build_dag(const std::vector<ScopeEntry>& scope, int /*mode*/) {
    GsDag& dag = gs_dag();
    dag.nodes.clear();
    dag.path_count = 0;
    build = BuildState{};
    static Gen* pseudo_gens[3] = {};
    auto pseudo_gen = [](int which, int opcode) {
        if (!pseudo_gens[which]) pseudo_gens[which] = il::new_gen(opcode, il::type::kNone, nullptr);
        return pseudo_gens[which];
    };
    for (const ScopeEntry& e : scope) {
        if (!e.mi) il::backend_internal_error(0x88000d);
        dag.nodes.emplace_back();
        DagNode* n = &dag.nodes.back();
        n->number = static_cast<int>(dag.nodes.size()) - 1;
        n->mi = e.mi;
        n->vector_kind = e.vector_kind;
        if (e.gen && e.pseudo_kind == 0) {
            n->gen = e.gen;
            n->instruction_count = 1;
            n->mi_code = mi_code_of(e.gen);
        } else {
            n->gen = e.pseudo_kind == 1 ? pseudo_gen(0, 642) : e.pseudo_kind == 3 ? pseudo_gen(1, 646) : pseudo_gen(2, 693);
        }
        if (e.label_number && *e.label_number >= 0 && dag.scope_label < 0) {
            dag.scope_label = *e.label_number;
            *e.label_number = -1;
        }
        if (n->number > 0) {
            n->previous = &dag.nodes[dag.nodes.size() - 2];
            n->previous->next = n;
        }
        gs_add_node_edges(n);
    }
    if (!build.final_flags_from_branch) {
        for (auto it = dag.nodes.rbegin(); it != dag.nodes.rend(); ++it)
            if (is_operation(&*it) && it->gen && mi_cost(it->gen) != 0) {
                it->flags |= dag_flag::kFinalFlagsSetter;
                break;
            }
    }
    return dag.first();
}

int gs_alias_test(Gen* earlier, Gen* later, bool same_context, bool strict) {
    const GsSettings& s = gs_settings();
    if (s.always_dependent) return 1;
    if (s.no_alias) return 0;
    return refs_alias(earlier, first_reference(earlier), later, first_reference(later), same_context, strict);
}

int gs_priority(DagNode* n) {
    if (n->flags & dag_flag::kVisited) return n->priority;
    n->flags |= dag_flag::kVisited;
    const int latency = is_operation(n) ? gs_latency(n->mi_code) : 0;
    int p = latency;
    for (const DagEdge& e : n->successors) p = std::max(p, std::max(latency, 1) + gs_priority(e.other));
    n->priority = p;
    return p;
}

void gs_compute_priorities() {
    for (DagNode& n : gs_dag().nodes) n.flags &= static_cast<std::uint8_t>(~dag_flag::kVisited);
    for (DagNode& n : gs_dag().nodes) gs_priority(&n);
}

void gs_register_needs(DagNode* n) {
    if (n->needs_known || !is_operation(n)) return;
    n->needs_known = true;
    Gen* g = n->gen;
    const int count = il::operand_count(g->opcode);
    if ((!n->predecessors.empty() && g->opcode != 513) || count == 0) {
        for (const DagEdge& e : n->predecessors) {
            if (!(e.kinds & dep::kReadAfterWrite) || !is_operation(e.other)) continue;
            gs_register_needs(e.other);
            add_to_need(n->integer_need, e.other->integer_need);
            add_to_need(n->float_need, e.other->float_need);
        }
    } else {
        add_need(n, g->type, 1);
    }
    if (count >= 2 && g->opcode != 514 && g->opcode != 608) {
        int stds = 0;
        for (int k = 2; k <= count; ++k) {
            const Record* r = g->operand(k);
            if (!r) continue;
            if (r->kind == kind::kPrg && r->type != il::type::kCc) {
                if (first_meeting(r)) add_need(n, r->type, 1);
            } else if (r->kind == kind::kStd) {
                if (++stds >= 2) add_need(n, r->type, 1);
            } else if (is_reference(r)) {
                auto* l = static_cast<il::Lgs*>(const_cast<Record*>(r));
                for (const Record* part : {static_cast<const Record*>(l->base()), static_cast<const Record*>(l->first)})
                    if (part && part->kind == kind::kPrg && first_meeting(part)) add_to_need(n->integer_need, 1);
            }
        }
        const Record* destination = g->operand(1);
        if (destination && destination->kind == kind::kPrg && !met_full &&
            std::find(met_prgs.begin(), met_prgs.end(), destination) == met_prgs.end() && met_prgs.size() < 40)
            met_prgs.push_back(destination);
        if (stds == 1 && n->predecessors.size() == 1) {
            const DagNode* p = n->predecessors.front().other;
            if (p->gen && p->gen->opcode == 513 && gs_floating_type(p->gen->type)) add_to_need(n->float_need, 1);
        }
    }
}

void gs_make_paths() {
    GsDag& dag = gs_dag();
    met_prgs.clear();
    met_full = false;
    for (DagNode& n : dag.nodes) gs_register_needs(&n);
    const GsSettings& s = gs_settings();
    int path = 0, floats = 0, integers = 0;
    bool any = false;
    std::vector<DagNode*> stack;
    auto mark = [&](DagNode* root, int number) {
        stack.assign(1, root);
        while (!stack.empty()) {
            DagNode* n = stack.back();
            stack.pop_back();
            if (n->path != kNoPath) continue;
            n->path = static_cast<std::uint8_t>(number);
            for (const DagEdge& e : n->predecessors) stack.push_back(e.other);
        }
    };
    std::vector<DagNode*> vstores;
    for (DagNode& n : dag.nodes) {
        if (!is_operation(&n)) continue;
        Gen* g = n.gen;
        bool writes_reference = il::operand_count(g->opcode) >= 1 && is_reference(g->operand(1));
        if (!(g->opcode == 514 || writes_reference || n.successors.empty())) continue;
        if (g->opcode == 770 && n.successors.empty()) {
            vstores.push_back(&n);
            continue;
        }
        if (any && (floats + n.float_need > s.float_budget || integers + n.integer_need > s.integer_budget)) {
            if (path < 254) ++path;
            floats = integers = 0;
        }
        floats += n.float_need;
        integers += n.integer_need;
        any = true;
        mark(&n, path);
    }
    for (DagNode* v : vstores) mark(v, path);
    dag.path_count = any || !vstores.empty() ? path + 1 : 0;
}

void gs_dump_dag() {
    std::FILE* e = stderr;
    std::fputs("DAG PRINT BEGIN\n", e);
    for (DagNode& n : gs_dag().nodes) {
        Gen* g = n.gen;
        std::fprintf(e, "#%.8x %s(%x) ", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g) & 0xffffffffu),
                     il::opcode_property_table[static_cast<std::size_t>(g->opcode)].name,
                     static_cast<unsigned>(g->opcode));
        std::fprintf(e, "%s ", il::type_property_table[g->type < il::type::kCount ? g->type : 0].name);
        for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
            const Record* r = g->operand(k);
            if (!r) {
                std::fputs("(nil) ", e);
                continue;
            }
            std::fprintf(e, "%s(%.8x %s) ", il::record_kind_name(r->kind),
                         static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(r) & 0xffffffffu),
                         il::type_property_table[r->type < il::type::kCount ? r->type : 0].name);
        }
        std::fputs("\n", e);
        std::fprintf(e, " DAG ADD    = %x\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&n) & 0xffffffffu));
        std::fprintf(e, " DAG NUMBER = %d\n", n.number);
        std::fprintf(e, " MI_NO    = %d\n", n.mi_code);
        std::fprintf(e, " PRIORITY = %d\n", n.priority);
        std::fprintf(e, " PATH ID  = %d\n", n.path);
        std::fprintf(e, " LIVE F_REGS  = %d\n", n.float_need);
        std::fprintf(e, " LIVE I_REGS  = %d\n", n.integer_need);
        if (n.flags & dag_flag::kFinalFlagsSetter) std::fputs("## CC SET \n", e);
        std::fprintf(e, " INST_CODE = %s\n", mi_name_table[n.mi_code]);
        std::fprintf(e, " NUMBER OF INSTRUCTION = %d\n", n.instruction_count);
        auto edges = [e](const char* head, const std::vector<DagEdge>& list) {
            std::fputs(head, e);
            int on_line = 0;
            for (const DagEdge& d : list)
                for (int bit : {dep::kReadAfterWrite, dep::kWriteAfterRead, dep::kWriteAfterWrite, dep::kMemory}) {
                    if (!(d.kinds & bit)) continue;
                    std::fprintf(e, "     ( %d , %s) ", d.other->number, gs_dependence_name(bit));
                    if (++on_line % 3 == 0) std::fputs("\n", e);
                }
            if (on_line % 3) std::fputs("\n", e);
        };
        edges(" PREVIOUS DAGs: (DAG_ID,DEPENDENCE)\n", n.predecessors);
        edges(" POST DAGs: (DAG_ID,DEPENDENCE)\n", n.successors);
    }
    std::fputs("DAG PRINT END.\n", e);
}

}  // namespace rzq::back
