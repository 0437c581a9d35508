// Element and storage sizes, and the layout of a unit's COMMON blocks:
// member offsets, block sizes, alignment and padding.
#include <algorithm>
#include <vector>

#include "driver/base/context.h"
#include "front/scan/declared_sizes.h"
#include "front/sema/equivalence.h"
#include "front/sema/fe2.h"
#include "front/sema/type_promotion.h"

namespace rzq::sema {

namespace {

constexpr int kAdd = 3;

bool address64() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0; }

const driver::OptionBlock* unit_options(const il::Pud& u) {
    if (u.option_block) return static_cast<const driver::OptionBlock*>(u.option_block);
    if (driver::g_context) return driver::ctx().current_options;
    return nullptr;
}

const decl::ArraySpec* spec_of(const il::Var& v) {
    const scan::Attributes* d = scan::attributes_of(v);
    return d ? static_cast<const decl::ArraySpec*>(d->dimension) : nullptr;
}

// Adds b to *offset through the folder: 1 on a 32-bit overflow.
int add_offset(std::int32_t* offset, std::int64_t b) {
    il::Cnt* left = decl::make_integer_constant(3, *offset);
    il::Cnt* right = decl::make_integer_constant(3, b);
    il::Cnt* sum = nullptr;
    if (!left || !right || decl::fold_integers(&sum, left, right, kAdd)) return 1;
    std::int64_t value = 0;
    if (!decl::integer_constant_value(sum, &value) || value > INT32_MAX || value < INT32_MIN) return 1;
    *offset = static_cast<std::int32_t>(value);
    return 0;
}

// A POINTER or an ALLOCATABLE array is its descriptor, aligned as an address.
int alignment_of(const il::Var& v) {
    const bool array = (v.shape_flags & scan::kShapeArray) != 0;
    if ((v.flags2 & scan::kVar2Pointer) || (array && (v.flags2 & scan::kVar2Allocatable))) return address64() ? 8 : 4;
    return v.alignment ? v.alignment : 1;
}

// Rounds *offset up to the alignment: 1 on overflow.
int align_to(std::int32_t* offset, int alignment) {
    if (alignment <= 1) return 0;
    const std::int64_t mask = alignment - 1;
    const std::int64_t rounded = (static_cast<std::int64_t>(*offset) + mask) & ~mask;
    return add_offset(offset, rounded - *offset);
}

bool all_members_arrays(const scan::CommonMember* m) {
    for (; m; m = m->next)
        if (!(m->symbol->shape_flags & scan::kShapeArray)) return false;
    return true;
}

bool is_eight_byte_real(int type) { return type == 10 || type == 11 || type == 13 || type == 14; }

void report_when_positioned(int number, const void* entity, const void* position) {
    if (position) fe2_diagnose_entity(number, entity);
}

// The unit size of a member's type (for the COMMON array alignment).
int unit_size(const il::Var& v) {
    if (v.type == 17) return 1;
    if (v.type == 19) return 2;
    if (v.type == 18) return v.descriptor ? v.descriptor->alignment : 0;
    return 0;
}

// The finished class among `classes` that reaches the block and holds the entity.
decl::EquivalenceSet* class_of(decl::EquivalenceSet* classes, const scan::CommonBlock& b, const il::Var* v,
                               decl::EquivalenceObject** object) {
    for (decl::EquivalenceSet* h = classes; h; h = h->next) {
        if (h->common_block != &b) continue;
        for (decl::EquivalenceObject* o = h->first; o; o = o->next)
            if (o->variable == v) {
                *object = o;
                return h;
            }
    }
    return nullptr;
}

// One block: 1 after an overflow message. With `classes`, a member of one
// of them places its whole class where it falls (aligned for every member),
// the members after it following the class; a later member of a placed
// class keeps its place in it.
// With quiet no message is given; size_of gives each member's bytes.
int lay_out_block(il::Pud& u, scan::CommonBlock& b, const driver::OptionBlock* o,
                  decl::EquivalenceSet* classes = nullptr, bool quiet = false,
                  std::int64_t (*size_of)(const il::Var&) = storage_size) {
    const void* position = quiet ? nullptr : b.statement;
    fe2_set_current_statement(position);
    const bool module_block = (b.flags & 0x0001) != 0;
    const bool common_statement_block =
        !module_block && !(b.flags & (il::kCommonUseAssociated | il::kCommonUnitStatic));
    const bool suppressed = o && (o->common_layout_suppressed & 0x1);
    const std::int32_t array_alignment = o ? o->common_alignment : 0;
    const std::uint32_t padding = o ? driver::common_padding(*o) : 0;
    const bool padding_condition = !(o && o->common_padding) || all_members_arrays(b.members);
    const int mode = o ? o->misalignment_mode : 0;
    const bool four_ok = !(o && o->eight_byte_aligned == 1);
    std::int32_t offset = 0;
    const scan::CommonMember* previous = nullptr;
    std::vector<const decl::EquivalenceSet*> placed;
    // Module files keep no DLL mark: a module's block is not imported.
    if (u.unit_kind == 7 && (b.flags & il::kCommonImported) && b.name && !quiet)
        report_when_positioned(1758, b.name, position);
    auto overflow = [&]() {
        if (module_block) {
            const void* saved = fe2_unit_state().fe2_position;
            fe2_set_current_statement(u.first_statement);
            fe2_diagnose_entity(2460, u.name);
            fe2_set_current_statement(saved);
        } else if (!b.name) {
            report_when_positioned(2423, nullptr, position);
        } else {
            report_when_positioned(address64() ? 2418 : 2422, b.name, position);
        }
        return 1;
    };
    for (scan::CommonMember* m = b.members; m; m = m->next) {
        il::Var& v = *m->symbol;
        if (v.flags1 & scan::kVar1Initialised) b.flags |= il::kCommonInitialised;
        // A block imported from a DLL takes no initial values from its user.
        if ((v.flags1 & scan::kVar1Initialised) && (b.flags & il::kCommonImported) && !quiet)
            report_when_positioned(1789, &v, position);
        // A derived-type member of a COMMON block is of a sequence type.
        if (const scan::Attributes* d = common_statement_block ? scan::attributes_of(v) : nullptr) {
            const auto* t = static_cast<const scan::DerivedTypeDef*>(d->derived_type);
            if (t && !(t->type_flags & scan::kTypeFlagSequence)) report_when_positioned(2437, &v, position);
            else if (t && (t->type_flags & scan::kTypeFlagAllocatableComponent))
                report_when_positioned(2439, &v, position);
        }
        if (!b.name) v.flags3 |= scan::kVar3BlankCommon;
        if (suppressed) continue;
        decl::EquivalenceObject* in_class = nullptr;
        decl::EquivalenceSet* h = classes ? class_of(classes, b, &v, &in_class) : nullptr;
        if (h && std::find(placed.begin(), placed.end(), h) != placed.end()) {
            m->offset = in_class->offset;
            continue;
        }
        if (array_alignment > 0 && previous && (v.shape_flags & scan::kShapeArray) &&
            unit_size(*previous->symbol) < array_alignment && offset % array_alignment != 0)
            if (add_offset(&offset, array_alignment - offset % array_alignment)) return overflow();
        if (padding && previous && padding_condition)
            if (add_offset(&offset, padding)) return overflow();
        std::int32_t aligned = offset;
        if (h) {
            int alignment = 1;
            for (const decl::EquivalenceObject* c = h->first; c; c = c->next)
                alignment = std::max(alignment, alignment_of(*c->variable));
            if (align_to(&aligned, alignment)) return overflow();
            for (decl::EquivalenceObject* c = h->first; c; c = c->next)
                if (add_offset(&c->offset, aligned)) return overflow();
            placed.push_back(h);
            m->offset = in_class->offset;
            offset = aligned;
            if (add_offset(&offset, h->class_size)) return overflow();
            previous = m;
            continue;
        }
        if (align_to(&aligned, alignment_of(v))) return overflow();
        if (aligned != offset && !module_block) {
            std::int32_t lowered = offset;
            const bool lowerable = is_eight_byte_real(v.type) && four_ok;
            if (lowerable && align_to(&lowered, 4)) return overflow();
            if (mode == 1) {
                if (lowerable) {
                    v.alignment = 4;
                    aligned = lowered;
                    report_when_positioned(lowered == offset ? 2440 : 2441, &v, position);
                } else {
                    report_when_positioned(2441, &v, position);
                }
            } else if (lowerable && lowered == offset) {
                v.alignment = 4;
                report_when_positioned(2440, &v, position);
                aligned = offset;
            } else {
                if (lowerable) v.alignment = 4;
                report_when_positioned(2470, &v, position);
                for (scan::CommonMember* all = b.members; all; all = all->next)
                    all->symbol->class_bytes[0] |= kClassByteMisaligned;
                aligned = offset;
            }
        }
        offset = aligned;
        m->offset = offset;
        if (add_offset(&offset, size_of(v))) return overflow();
        previous = m;
    }
    if (!suppressed) b.size = offset;
    return 0;
}

}  // namespace

std::int64_t element_size_by_type(const il::Var& v) {
    switch (v.type) {
    case 1: case 5: case 15: return 1;
    case 2: case 6: case 25: return 2;
    case 3: case 7: case 9: case 16: return 4;
    case 4: case 8: case 10: case 12: case 26: return 8;
    case 11: case 13: return 16;
    case 14: return 32;
    case 17:
    case 19: {
        std::int64_t n = 0;
        if (!v.descriptor || !decl::integer_constant_value(v.descriptor->size, &n)) return 0;
        return v.type == 19 ? 2 * n : n;
    }
    case 18: return v.descriptor ? v.descriptor->size_bytes : 0;
    default: return 0;
    }
}

std::int64_t storage_size(const il::Var& v) {
    const bool array = (v.shape_flags & scan::kShapeArray) != 0;
    const bool descriptor = (v.flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0;
    const decl::ArraySpec* spec = array ? spec_of(v) : nullptr;
    const std::int64_t rank = spec ? spec->rank : 0;
    if (descriptor && array) return address64() ? rank * 32 + 24 : rank * 16 + 12;
    if ((v.flags2 & scan::kVar2Pointer) && !array) return address64() ? 16 : 8;
    const std::int64_t element = element_size_by_type(v);
    if (!array) return element;
    std::int64_t count = 0;
    if (!spec || !spec->extents || !decl::integer_constant_value(spec->extents->element_count, &count)) return 0;
    return element * count;
}

int fe2_lay_out_module_block(il::Pud& u, scan::CommonBlock& b, decl::EquivalenceSet* classes) {
    const void* saved = fe2_unit_state().fe2_position;
    const int failed = lay_out_block(u, b, unit_options(u), classes);
    fe2_set_current_statement(saved);
    return failed;
}

namespace {

// A member's bytes: an array's without extents (an interface body's)
// from its constant bounds; 0 when not known.
std::int64_t declared_storage_size(const il::Var& v) {
    const decl::ArraySpec* spec = (v.shape_flags & scan::kShapeArray) ? spec_of(v) : nullptr;
    if (!spec || spec->extents) return storage_size(v);
    if (!spec->bounds || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank)) return 0;
    std::int64_t count = 1;
    for (int i = 0; i < static_cast<int>(spec->rank); ++i) {
        std::int64_t lower = 1, upper = 0;
        const front::Dex* l = spec->bounds->lower(i);
        const front::Dex* h = spec->bounds->upper(i);
        auto constant = [](const front::Dex* d, std::int64_t* x) {
            return d && !d->next && d->form == front::dex_form::kOperand && decl::integer_constant_value(d->operand, x);
        };
        std::int64_t span = 0;
        if ((l && !constant(l, &lower)) || !constant(h, &upper) || __builtin_sub_overflow(upper, lower, &span) ||
            span >= INT32_MAX)
            return 0;
        count *= std::max<std::int64_t>(span + 1, 0);
        if (count > INT32_MAX) return 0;
    }
    std::int64_t bytes = 0;
    if (__builtin_mul_overflow(element_size_by_type(v), count, &bytes) || bytes > INT32_MAX) return 0;
    return bytes;
}

// An interface body's block of COMMON statements, laid out without
// messages so that a caller that does not declare it can read its
// members: each member, widened as in its definition under the promotion
// of the unit u holding the body, takes its type's alignment. Left unlaid
// (members without alignment) when a member's size is not known.
void lay_out_interface_block(const il::Pud& u, il::Pud& body, scan::CommonBlock& b) {
    if (b.flags & (0x0001 | il::kCommonUseAssociated | il::kCommonUnitStatic | il::kCommonPlacedByModule)) return;
    if (!b.members) return;
    for (const scan::CommonMember* m = b.members; m; m = m->next) {
        const il::Var* v = m->symbol;
        if (!v || v->alignment || !v->descriptor || (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) ||
            declared_storage_size(*v) <= 0)
            return;
    }
    promote_interface_common(u, b);
    for (scan::CommonMember* m = b.members; m; m = m->next)
        m->symbol->alignment = static_cast<std::uint8_t>(std::max<int>(m->symbol->descriptor->alignment, 1));
    const void* saved = fe2_unit_state().fe2_position;
    if (lay_out_block(body, b, unit_options(body), nullptr, true, declared_storage_size))
        for (scan::CommonMember* m = b.members; m; m = m->next) m->symbol->alignment = 0;
    fe2_set_current_statement(saved);
}

}  // namespace

void fe2_lay_out_interface_blocks(il::Pud& u) {
    // Blocks are not laid out where the unit's own are not.
    const driver::OptionBlock* o = unit_options(u);
    if (o && (o->managed_target || (o->common_layout_suppressed & 0x1))) return;
    for (auto* body = u.info ? static_cast<il::Pud*>(u.info->interface_bodies) : nullptr; body;
         body = static_cast<il::Pud*>(static_cast<void*>(body->link))) {
        if (body == &u) continue;
        for (scan::CommonBlock* b = body->common_blocks; b; b = b->next) lay_out_interface_block(u, *body, *b);
    }
}

int fe2_lay_out_common_and_equivalence(il::Pud& u) {
    const driver::OptionBlock* o = unit_options(u);
    const void* saved = fe2_unit_state().fe2_position;
    for (scan::CommonBlock** p = &u.common_blocks; *p;) {
        scan::CommonBlock& b = **p;
        if (o && o->managed_target) {
            p = &b.next;
            continue;
        }
        if (!b.members && (b.flags & 0x0004)) {
            fe2_set_current_statement(b.statement);
            report_when_positioned(2438, b.name, b.statement);
            b.size = 0;
            *p = b.next;
            continue;
        }
        if ((b.flags & il::kCommonPlacedByModule) && !(o && (o->common_layout_suppressed & 0x1))) {
            // Its module file placed the members.
            p = &b.next;
            continue;
        }
        if (lay_out_block(u, b, o)) {
            fe2_set_current_statement(saved);
            return 1;
        }
        p = &b.next;
    }
    fe2_set_current_statement(saved);
    check_equivalence_sets(u);
    return 0;
}

}  // namespace rzq::sema
