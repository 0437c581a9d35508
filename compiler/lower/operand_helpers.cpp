// The shared operand helpers: operand lists and shapes whose entries are
// not all constants are copied and their entries materialised; unified
// module entities.
#include <cstring>

#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "lower/call_services.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kComponentVariable = 0x4000000;
constexpr std::uint8_t kNestedElement = 244;

bool is_copy_variable(const Record* r) {
    return r && r->kind == il::kind::kVar && (static_cast<const Var*>(r)->flags2 & kComponentVariable);
}

bool is_plain_entry(const Record* r) {
    return !r || r->kind == il::kind::kCnt || (r->kind == il::kind::kVar && !is_copy_variable(r));
}

void materialise_entry(Record*& entry, int mode) {
    if (!entry) return;
    if (entry->kind == kNestedElement) lowering_error(fe3_error::kNotBuilt);
    materialize_operand(&entry, mode);
}

// Byte-for-byte equal name records.
bool same_name(const il::Spl* a, const il::Spl* b) { return a == b || il::same_spelling(a, b); }

constexpr std::uint8_t kModuleEntityMark = 0x4;
constexpr std::uint32_t kAllocatable = 0x40;

struct UnifiedEntity : Record {
    Var* variable;
};

}  // namespace

Record* materialize_operand_list(Record* list, int mode) {
    auto* sfd = reinterpret_cast<front::Sfd*>(list);
    std::uint32_t n = sfd->rank;
    bool copy = false;
    for (std::uint32_t i = 0; i < n && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
        if (!is_plain_entry(sfd->multipliers[i]) && sfd->multipliers[i]->kind != kNestedElement) copy = true;
    if (copy) {
        auto* c = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        std::memcpy(c, sfd, sizeof(front::Sfd));
        sfd = c;
    }
    for (std::uint32_t i = 0; i < n && i < static_cast<std::uint32_t>(front::kMaxRank); ++i) materialise_entry(sfd->multipliers[i], mode);
    return reinterpret_cast<Record*>(sfd);
}

Record* materialize_shape(Record* shape, int mode) {
    auto* szd = reinterpret_cast<front::Szd*>(shape);
    bool copy = !is_plain_entry(szd->count);
    for (int i = 0; i < szd->rank && i < front::kMaxRank; ++i)
        if (!is_plain_entry(szd->extents[i])) copy = true;
    if (copy) {
        auto* c = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        std::memcpy(c, szd, sizeof(front::Szd));
        szd = c;
    }
    if (mode != 21) materialise_entry(szd->count, mode);
    for (int i = 0; i < szd->rank && i < front::kMaxRank; ++i) materialise_entry(szd->extents[i], mode);
    return reinterpret_cast<Record*>(szd);
}

Var* unify_module_entity(Var* variable) {
    if (!variable || !(variable->fe_flag_byte & kModuleEntityMark)) return variable;
    bool allocatable = (variable->flags2 & kAllocatable) != 0;
    if (!allocatable && variable->type != il::type::kStruct) return variable;
    LoweringState& s = lowering_state();
    const scan::Attributes* a = scan::attributes_of(variable);
    for (auto* u = static_cast<UnifiedEntity*>(s.unified_module_entities); u; u = static_cast<UnifiedEntity*>(u->link)) {
        Var* other = u->variable;
        if (other == variable) return other;
        if (!(other->fe_flag_byte & kModuleEntityMark)) continue;
        if (((other->flags2 & kAllocatable) != 0) != allocatable) continue;
        const scan::Attributes* b = scan::attributes_of(other);
        // The entity's name and its module (the owning top unit) must agree.
        if (!a || !b || a->top_unit != b->top_unit) continue;
        if (same_name(a->name, b->name)) return other;
    }
    auto* node = il::new_perm_record<UnifiedEntity>(fe3_kind::kUnifiedEntity);
    node->variable = variable;
    node->link = s.unified_module_entities;
    s.unified_module_entities = node;
    return variable;
}

}  // namespace rzq::lower
