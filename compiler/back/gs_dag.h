// The dependence DAG of one GS scheduling scope: nodes, edges, priorities,
// register needs and register paths, the memory test `gs_alias_test`, and
// the per-MI tables of the machine model.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace rzq::il {
struct Gen;
struct Record;
}

namespace rzq::back {

// Dependence kinds (bits of an edge).
namespace dep {
inline constexpr int kNone = 0, kReadAfterWrite = 1, kWriteAfterRead = 2, kWriteAfterWrite = 4, kMemory = 8;
}
// The dumped name of a kind bit; internal error 0x880001 for any other value.
const char* gs_dependence_name(int kind);

// Node flags.
namespace dag_flag {
inline constexpr std::uint8_t kVisited = 0x01, kPlaced = 0x02, kPrologue = 0x04, kBlockEnd = 0x08,
                              kFinalFlagsSetter = 0x10;
}

inline constexpr std::uint8_t kNoPath = 255;

struct DagNode;
struct DagEdge {
    int kinds;
    DagNode* other;
};

struct DagNode {
    DagNode* next = nullptr;
    DagNode* previous = nullptr;
    int number = 0;
    int instruction_count = 0;  // 1 an operation, 0 a pseudo
    std::uint8_t flags = 0;
    il::Gen* gen = nullptr;
    void* mi = nullptr;  // the scheduler's MI record
    int mi_code = 0;
    std::vector<DagEdge> predecessors;
    std::vector<DagEdge> successors;
    int priority = 0;
    bool priority_known = false;  // register needs' memo
    std::uint8_t path = kNoPath;
    int issue_cycle = 0;
    int raw_ready = 0;
    int reuse_ready = 0;
    int integer_need = 0;
    int float_need = 0;
    bool needs_known = false;
    bool vector_kind = false;  // an MI of kind 2: no edges
};

// One MI of a scope as the DAG builder takes it.
struct ScopeEntry {
    il::Gen* gen;       // null for a pseudo MI
    void* mi;
    int pseudo_kind;    // 0 operation; 1 loop head; 3 block label; other pseudo
    bool vector_kind;   // an MI of kind 2
    int* label_number;  // the MI's label number (-1 none); moves to the scope
};

// The DAG of the current scope.
struct GsDag {
    std::deque<DagNode> nodes;  // scope order
    int path_count = 0;
    int scope_label = -1;
    DagNode* first() { return nodes.empty() ? nullptr : &nodes.front(); }
};
GsDag& gs_dag();

// Builds the current scope's nodes and edges (mode 1 full, 0 light: no
// difference); answers the first node.
DagNode* gs_build_dag(const std::vector<ScopeEntry>& scope, int mode);
void gs_add_node_edges(DagNode* node);
int gs_priority(DagNode* node);
void gs_compute_priorities();
void gs_register_needs(DagNode* node);
void gs_make_paths();

// 0 independent, 1 the same location, 3 may overlap.
int gs_alias_test(il::Gen* earlier, il::Gen* later, bool same_context, bool strict);

// The machine model's per-MI tables (models 11 and 12).
int gs_latency(int mi_code);
int gs_unit_mask(int mi_code);
bool gs_closes_cycle(int mi_code);
int gs_flags_setter(int mi_code);

// The DAG dump on standard error.
void gs_dump_dag();

// Floating-point value type (REAL(4), REAL(8), REAL(16), REAL(10)).
bool gs_floating_type(int type);

}  // namespace rzq::back
