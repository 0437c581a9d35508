// ALO storage layout: locals marks, default area kinds by storage class,
// the frame of each procedure with its dummy-argument slots, the static and
// staticunix areas and the memory constants.
#include "back/storage_layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/data_emitter.h"
#include "back/frames.h"
#include "back/constant_slots.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/long_options.h"
#include "driver/base/option_block.h"
#include "back/layout_state.h"
#include "il/front_records.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::back {

namespace {

using il::Var;
namespace ak = il::area_kind;
namespace sc = il::storage_class;
namespace vl = il::var_layout;

constexpr std::int64_t kStaticLimit = 0x7fffffff;
constexpr int kSlotSize = 4;

// Alignment by value type code (32-bit and 64-bit address modes).
constexpr std::uint8_t kAlignment32[il::type::kCount] = {0, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 8, 8, 8, 8, 1,
                                                         4, 1, 1, 1, 1, 1, 1, 1, 1, 2, 8, 1, 8, 4, 8};
constexpr std::uint8_t kAlignment64[il::type::kCount] = {0, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 16, 8, 8, 16, 1,
                                                         4, 1, 1, 1, 1, 1, 1, 1, 1, 2, 8, 1, 8, 4, 8};
// Sizes; 88 and 99 mean the entity's own length, 77 a derived type's size.
constexpr std::uint8_t kSizes[il::type::kCount] = {0, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 16, 8, 16, 32, 1,
                                                   4, 88, 77, 88, 88, 99, 99, 77, 99, 2, 8, 1, 16, 4, 8};
// Section of each static area kind: 1 initialised, 2 uninitialised, 3 COMMON, 5 read-only.
constexpr std::uint8_t kAreaSections[22] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 5, 0};

// Size classes of the placement lists.
enum SizeClass { kArrays, k1, k2, k4, k8, k16, kComplexDerived, kCharacter, kClassCount };

// An equivalence class outside COMMON, placed as one block: its members
// take the block's offset plus their own offsets in the class.
struct EquivalenceGroup {
    il::EquivalenceSet* head = nullptr;
    int area = 0;
};

struct FrameRecord {
    il::Pud* unit = nullptr;
    std::vector<Var*> classes[kClassCount];
    std::vector<Var*> fixed_offset;
    std::vector<il::Esd*> argument_lists;
    std::vector<EquivalenceGroup> groups;
};

struct AloState {
    il::Cud* cud = nullptr;
    il::Pud* unit = nullptr;
    const driver::OptionBlock* options = nullptr;
    std::uint32_t next_variable = 310001;
    std::vector<Var*> static_classes[kClassCount];
    std::vector<Var*> plain_static, named_by_init, initialised_static, staticunix;
    // Equivalence groups: of units with static locals, marked for static
    // storage, initialised, and at 512 bytes or more in staticunix.
    std::vector<EquivalenceGroup> local_groups, static_groups, initialised_groups, staticunix_groups;
    std::vector<il::Esd*> static_argument_lists;
    std::vector<FrameRecord> frames;
    std::int64_t offset = 0;
    int page_threshold = 0;
    bool data_only = false;
    std::int64_t first_end = 0, second_end = 0;
    bool wide = false;
};

AloState& st() {
    static AloState s;
    return s;
}

struct FileState {
    int unit_counter = 0;
    AloSwitches switches;
    back::StorageLayoutState layout;
};
FileState& file() {
    static FileState f;
    return f;
}

const driver::OptionBlock& default_options() {
    static const driver::OptionBlock block{};
    return block;
}

const driver::OptionBlock& unit_options(const il::Pud* unit) {
    if (unit && unit->option_block) return *static_cast<const driver::OptionBlock*>(unit->option_block);
    if (driver::g_context && driver::ctx().current_options) return *driver::ctx().current_options;
    return default_options();
}

char target_code(const driver::OptionBlock& o) { return o.target_processor[0]; }

// 8640 static, 8641 frame; 8642 and 8643 in the 64-bit address mode.
[[noreturn]] void report_layout_overflow(int number) {
    if (il::address_width() == 64) number += 2;
    driver::report_fatal_unit_error(number, nullptr, st().unit);
}

// Initial values come from the front end's mark or the layout's own.
bool has_initial_values(const Var* v) {
    return (v->flags1 & il::kVar1Initialised) || (v->layout_flags & vl::kInitialised);
}

bool is_character_type(int type) { return type == il::type::kChar || type == il::type::kNchar; }

bool is_complex_or_derived(int type) {
    return il::type_in_class(type, il::type_class::kComplex) || type == il::type::kStruct ||
           type == il::type::kUnion;
}

SizeClass size_class_of(const Var* v) {
    if (v->layout_flags & vl::kArray) return kArrays;
    if (is_character_type(v->type)) return kCharacter;
    if (is_complex_or_derived(v->type)) return kComplexDerived;
    std::uint64_t size = entity_byte_size(v);
    SizeClass c = size >= 16 ? k16 : size >= 8 ? k8 : size >= 4 ? k4 : size >= 2 ? k2 : k1;
    // A variable marked for wider alignment moves one class up.
    if ((v->layout_flags & vl::kWideAlignment) && c < k16) c = static_cast<SizeClass>(c + 1);
    return c;
}

// Classes from the widest down, then arrays last (the layout order).
constexpr SizeClass kLayoutOrder[] = {k16, k8, k4, k2, k1, kCharacter, kComplexDerived, kArrays};

std::int64_t round_up(std::int64_t v, std::int64_t a) { return a <= 1 ? v : (v + a - 1) / a * a; }
std::int64_t round_down(std::int64_t v, std::int64_t a) {
    if (a <= 1) return v;
    std::int64_t r = v % a;
    return r == 0 ? v : v - (r < 0 ? r + a : r);
}

void set_placement(Var* v, int area, std::int64_t offset) {
    v->area_kind = static_cast<std::uint8_t>(area);
    v->offset = static_cast<std::int32_t>(offset);
    v->layout_flags |= vl::kOffsetAssigned;
    v->attribute_byte |= il::var_attribute::kAllocated;  // what IE's storage references require
}

// Upward placement in a static area.
void place_up(Var* v, int area) {
    if (v->layout_flags & vl::kOffsetAssigned) return;
    std::uint64_t size = entity_byte_size(v);
    int alignment = variable_alignment(v);
    check_static_offset_limit(area, size, static_cast<std::uint64_t>(alignment));
    AloState& s = st();
    s.offset = round_up(s.offset, alignment);
    set_placement(v, area, s.offset);
    s.offset += static_cast<std::int64_t>(size);
}

// Downward placement in a frame.
void place_down(Var* v) {
    if (v->layout_flags & vl::kOffsetAssigned) return;
    std::uint64_t size = entity_byte_size(v);
    int alignment = variable_alignment(v);
    check_frame_limit(size, static_cast<std::uint64_t>(alignment));
    AloState& s = st();
    s.offset = round_down(s.offset - static_cast<std::int64_t>(size), alignment);
    set_placement(v, v->area_kind, s.offset);
}

// Same-type spacing between consecutive variables of one list.
class Spacing {
public:
    explicit Spacing(bool upward) : upward_(upward) {}
    void before(const Var* v) {
        AloState& s = st();
        const AloSwitches& w = file().switches;
        if (have_previous_ && v->type == previous_type_) {
            std::int64_t gap = 0;
            if (w.fixed_spacing >= 0) {
                gap = w.fixed_spacing;
            } else if (s.page_threshold > 0) {
                std::int64_t d = upward_ ? s.offset - previous_start_ : previous_start_ - s.offset;
                bool far = upward_ ? d > 4095 : d >= 4096;
                if (far && d % 4096 < s.page_threshold) gap = s.page_threshold - d % 4096;
            }
            s.offset += upward_ ? gap : -gap;
        }
        have_previous_ = true;
        previous_type_ = v->type;
        previous_start_ = s.offset;
    }

private:
    bool upward_;
    bool have_previous_ = false;
    int previous_type_ = 0;
    std::int64_t previous_start_ = 0;
};

// ---- step A: locals marks ---------------------------------------------------------

void mark_locals(il::Pud* unit) {
    const driver::OptionBlock& o = unit_options(unit);
    // Under OpenMP a procedure may run in several threads at once.
    bool recursive = (unit->frame_flags & il::pud_frame::kRecursive) || o.recursive || driver::openmp_directives();
    int k = unit->unit_kind;
    if (k == 1 || k == 2 || k == 7) {
        unit->locals_mark = 1;
    } else if (target_code(o) == 'F' || o.automatic_storage) {
        unit->locals_mark = 4;
    } else if (recursive) {
        unit->locals_mark = 2;
    } else {
        unit->locals_mark = 1;
    }
}

// ---- step B: default areas and lists -------------------------------------------------

bool frame_locals(const il::Pud* unit) {
    return unit->locals_mark == 2 || unit->locals_mark == 4 || file().switches.all_frame;
}

int default_area(const il::Pud* unit, const Var* v, char target) {
    const bool init = has_initial_values(v);
    switch (v->storage_class) {
    case sc::kExtrCom: return target == 'F' ? ak::kCommon : 0;
    case sc::kExtrRef: return target == 'F' ? ak::kDynamic : ak::kDarg;
    case sc::kStatic:
        return entity_byte_size(v) >= 512 && !init && !(v->layout_flags & vl::kNamedByInit) ? ak::kStaticUnix
                                                                                            : ak::kStatic;
    case sc::kStaticSav: return 0;
    case sc::kAuto:
        if (v->layout_flags & vl::kSmallFrame) return ak::kInstakUnder4k;
        if (init && target != 'F') return ak::kStatic;
        return ak::kInstak;
    case sc::kDynamic: case sc::kDummy: return ak::kDynamic;
    case sc::kFortLocal:
        if (frame_locals(unit)) return ak::kInstak;
        if (init || (v->layout_flags & vl::kGroupMember) || entity_byte_size(v) < 512) return ak::kStatic;
        return ak::kStaticUnix;
    default: return 0;
    }
}

void sort_variable(FrameRecord& frame, Var* v) {
    AloState& s = st();
    // Members of an EQUIVALENCE class are placed with their class.
    if (v->layout_flags & (vl::kOffsetAssigned | vl::kNeedsNoStorage | vl::kGroupMember)) return;
    switch (v->area_kind) {
    case ak::kInstakUnder4k: case ak::kInstak:
        if (v->layout_flags & vl::kFixedOffset)
            frame.fixed_offset.push_back(v);
        else
            frame.classes[size_class_of(v)].push_back(v);
        break;
    case ak::kStaticUnder4k: case ak::kStatic:
        if (v->storage_class == sc::kStatic) {
            if (has_initial_values(v))
                s.initialised_static.push_back(v);
            else if (v->layout_flags & vl::kNamedByInit)
                s.named_by_init.push_back(v);
            else
                s.plain_static.push_back(v);
        } else {
            s.static_classes[size_class_of(v)].push_back(v);
        }
        break;
    case ak::kStaticUnix: s.staticunix.push_back(v); break;
    case ak::kAuto: case ak::kDynamic: case ak::kDarg: set_placement(v, v->area_kind, 0); break;
    default: break;
    }
}

bool has_hidden_result(const il::Pud* unit) {
    if (unit->frame_flags & il::pud_frame::kHiddenResult) return true;
    if (!unit->result) return false;
    int t = unit->result->type;
    return t == il::type::kR16 || t == il::type::kStruct ||
           (il::type_in_class(t, il::type_class::kComplex) && il::address_width() == 32);
}

// A CHARACTER result in the caller's buffer (address and length); a POINTER
// or ALLOCATABLE one comes back through the caller's descriptor, followed
// by the length when the caller computes it (the unit has a length slot).
bool character_function(const il::Pud* unit) {
    return unit->result && is_character_type(unit->result->type) &&
           (!(unit->result->flags2 & il::var_flag2::kDescriptorHeld) || unit->result_length);
}

// The first argument slot (1-based) after the hidden result slots.
int first_argument_slot(const il::Pud* unit) {
    if (character_function(unit)) return file().switches.two_length_slots ? 4 : 3;
    if (has_hidden_result(unit)) return 2;
    return 1;
}

// Argument slots of one dummy.
int argument_slots(const il::DummyArgument* d) {
    if (!d->by_value || !d->address) return 1;
    int size = alo_type_size(d->address->type);
    return size > kSlotSize && size < 77 ? size / kSlotSize : 1;
}

void record_argument_bytes(il::Pud* unit) {
    int kind = unit->convention;
    if (!(kind == 1 || kind == 2 || kind == 6 || kind == 7)) return;
    int slots = 0;
    for (const il::DummyArgument* d = unit->dummies; d; d = d->next) {
        slots += argument_slots(d);
        if (d->length && kind != 1) ++slots;
    }
    unit->argument_bytes = static_cast<std::uint32_t>(slots * kSlotSize);
}

// ---- COMMON members and equivalence groups ------------------------------------------

constexpr std::int64_t kStaticUnixGroupSize = 512;

bool in_block_list(const il::CommonBlock& b, const Var* v) {
    for (const il::CommonMember* m = b.members; m; m = m->next)
        if (m->symbol == v) return true;
    return false;
}

// COMMON members are addressed through their block: area 11, the block as
// their group, their offset in the block. The block's record carries its
// linker name for the code that addresses them; a block imported from a DLL
// is reached through the address its import-table entry holds.
void place_common_member(Var* v, il::CommonBlock* b, std::int32_t offset) {
    v->storage_group = reinterpret_cast<il::Record*>(b);
    if (is_dll_import_block(*b)) v->flags2 |= il::var_flag2::kHeldAtSymbol;
    if (!(v->layout_flags & vl::kOffsetAssigned)) set_placement(v, ak::kCommon, offset);
}

void place_common_members(il::Pud* unit) {
    for (il::CommonBlock* b = unit->common_blocks; b; b = b->next) {
        const std::string label = b->flags & il::kCommonUnitStatic ? std::string(b->name->text(), b->name->length)
                                                                   : common_block_linker_name(*b);
        set_record_linker_name(reinterpret_cast<il::Record*>(b), label.c_str());
        // No data of the file declares an import-table entry: the text names it.
        if (is_dll_import_block(*b) && text_output()) enter_name(label, false);
        for (il::CommonMember* m = b->members; m; m = m->next)
            if (m->symbol) place_common_member(m->symbol, b, m->offset);
    }
}

std::int64_t group_size(const il::EquivalenceSet& h) { return h.class_size > 0 ? h.class_size : 8; }

// Each equivalence class of the unit: a class that extends a COMMON block
// places its other members in the block; any other class becomes a group
// of the frame, the static or the staticunix area.
void classify_equivalence_groups(il::Pud* unit, FrameRecord& frame) {
    AloState& s = st();
    if (!unit->info) return;
    // An outlined region shares its host's unit information: the host's
    // classes are laid out with the host.
    if (unit->prl_marks & il::pud_prl::kOutlined) return;
    for (il::EquivalenceSet* h = unit->info->equivalence_sets; h; h = h->next) {
        if (h->class_head != h && h->class_head) continue;
        if (!h->first || (h->flags & il::kSetErroneous)) continue;
        if (h->common_block) {
            auto* b = static_cast<il::CommonBlock*>(h->common_block);
            for (il::EquivalenceObject* o = h->first; o; o = o->next)
                if (o->variable && !in_block_list(*b, o->variable)) {
                    // ALO2 finds the block of its DATA through the variable.
                    o->variable->common_block = b;
                    place_common_member(o->variable, b, o->offset);
                }
            continue;
        }
        bool initialised = (h->flags & il::kSetInitialised) != 0, dynamic = false;
        for (il::EquivalenceObject* o = h->first; o; o = o->next) {
            const Var* v = o->variable;
            if (!v) continue;
            initialised = initialised || has_initial_values(v);
            dynamic = dynamic || v->storage_class == sc::kDynamic || v->storage_class == sc::kDummy;
        }
        EquivalenceGroup g{h, 0};
        if (dynamic) {
            g.area = ak::kDynamic;
        } else if (initialised) {
            g.area = ak::kStatic;
            s.initialised_groups.push_back(g);
        } else if (h->flags & il::kSetStatic) {
            g.area = group_size(*h) >= kStaticUnixGroupSize ? ak::kStaticUnix : ak::kStatic;
            (g.area == ak::kStaticUnix ? s.staticunix_groups : s.static_groups).push_back(g);
        } else if (frame_locals(unit)) {
            g.area = ak::kInstak;
            frame.groups.push_back(g);
        } else {
            g.area = group_size(*h) >= kStaticUnixGroupSize ? ak::kStaticUnix : ak::kStatic;
            (g.area == ak::kStaticUnix ? s.staticunix_groups : s.local_groups).push_back(g);
        }
        for (il::EquivalenceObject* o = h->first; o; o = o->next) {
            Var* v = o->variable;
            if (!v) continue;
            v->area_kind = static_cast<std::uint8_t>(g.area);
            v->layout_flags |= vl::kGroupMember;
            if (dynamic) set_placement(v, g.area, 0);
        }
    }
}

int group_alignment(const il::EquivalenceSet& h) {
    const driver::OptionBlock* o = st().options;
    if (o && o->local_alignment != 0)
        for (const il::EquivalenceObject* m = h.first; m; m = m->next)
            if (m->variable && (m->variable->layout_flags & vl::kArray)) return mapped_alignment(o->local_alignment);
    return 8;
}

// A group upwards in a static area or downwards in the frame; skipped when
// a member is placed already.
void place_group(const EquivalenceGroup& g, bool upward) {
    AloState& s = st();
    for (const il::EquivalenceObject* m = g.head->first; m; m = m->next)
        if (m->variable && (m->variable->layout_flags & vl::kOffsetAssigned)) return;
    const std::int64_t size = group_size(*g.head);
    const int alignment = group_alignment(*g.head);
    std::int64_t at = 0;
    if (upward) {
        check_static_offset_limit(g.area, static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(alignment));
        s.offset = round_up(s.offset, alignment);
        at = s.offset;
        s.offset += size;
    } else {
        check_frame_limit(static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(alignment));
        s.offset = round_down(s.offset - size, alignment);
        at = s.offset;
    }
    for (const il::EquivalenceObject* m = g.head->first; m; m = m->next)
        if (m->variable) set_placement(m->variable, g.area, at + m->offset);
}

void classify_unit(il::Pud* unit) {
    AloState& s = st();
    s.unit = unit;
    s.options = &unit_options(unit);
    unit->frame_offset = 0;
    unit->frame_extent = 0;
    s.frames.emplace_back();
    FrameRecord& frame = s.frames.back();
    frame.unit = unit;
    record_argument_bytes(unit);
    char target = target_code(*s.options);
    if (target != 'F') {
        place_common_members(unit);
        classify_equivalence_groups(unit, frame);
    }
    for (il::Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        Var* v = static_cast<Var*>(r);
        if (v->area_kind == 0) v->area_kind = static_cast<std::uint8_t>(default_area(unit, v, target));
        if (v->area_kind >= ak::kSp) continue;
        sort_variable(frame, v);
    }
    // Constants passed by address need memory.
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link))
        for (int i = 0; i < e->argument_count; ++i) {
            il::EsdEntry& entry = e->entries()[i];
            if (entry.kind != il::esd_entry::kValue && entry.kind != il::esd_entry::kImmediate && entry.operand && entry.operand->kind == il::kind::kCnt)
                static_cast<il::Cnt*>(entry.operand)->flags |= il::cnt_flag::kMemory;
        }
    if (s.data_only) return;
    bool continuation = false;
    for (il::Esd* e = unit->esd_list; e; e = static_cast<il::Esd*>(e->link)) {
        // The lists that continue a chain lie in its head's block.
        bool continued = continuation;
        continuation = chained_list(e);
        if (continued) {
            e->flags |= il::esd_flag::kAreaLaidOut;
            continue;
        }
        if (e->flags & il::esd_flag::kAreaLaidOut) continue;
        int k = e->list_kind;
        if (k == 4 || k == 5) {
            e->area_kind = ak::kInstakUnder4k;
            frame.argument_lists.push_back(e);
        } else if ((k == 1 || k == 2) && (unit->locals_mark == 4 || (unit->locals_mark == 2 && driver::openmp_directives()))) {
            // Under OpenMP the threads of a team each fill their own lists.
            e->area_kind = ak::kInstak;
            frame.argument_lists.push_back(e);
        } else if ((k == 7 || k == 8) && (unit->locals_mark == 2 || unit->locals_mark == 4)) {
            e->area_kind = ak::kInstak;
            frame.argument_lists.push_back(e);
        } else if (k == 1 && (e->flags2 & 0x01)) {
            e->area_kind = ak::kInstakUnder4k;
            frame.argument_lists.push_back(e);
        } else {
            e->area_kind = ak::kStatic;
            s.static_argument_lists.push_back(e);
        }
    }
}

// ---- frames ----------------------------------------------------------------------

void layout_arguments(il::Pud* unit) {
    AloState& s = st();
    int base = frame_base_offset();
    int arg_area = target_code(*s.options) == 'F' ? ak::kDarg : ak::kInstak;
    int first = first_argument_slot(unit);
    if (has_hidden_result(unit) || character_function(unit)) {
        // A result reached through the hidden address has no storage of
        // its own; one the unit keeps locally (REAL(16)) is laid out as a
        // local and copied out on return.
        if (unit->result && unit->result->storage_class == il::storage_class::kDummy)
            set_placement(unit->result, unit->result->area_kind, 0);
        // With ENTRY statements the address gets a slot of its own in the frame.
        if (unit->result_address && !unit->entries) set_placement(unit->result_address, ak::kInstak, base);
        if (unit->result_length && character_function(unit))
            set_placement(unit->result_length, ak::kInstak,
                          base + kSlotSize * (file().switches.two_length_slots ? 2 : 1));
    }
    std::int64_t b = base + static_cast<std::int64_t>(first - 1) * kSlotSize;
    int slot = 0, slots = 0;
    bool by_value = false;
    for (const il::DummyArgument* d = unit->dummies; d; d = d->next) {
        slots += argument_slots(d);
        by_value = by_value || d->by_value;
    }
    // The entries of a unit with alternate entries and no value argument
    // reach their arguments otherwise.
    if (unit->entries && !by_value) return;
    int lengths = 0;
    for (il::DummyArgument* d = unit->dummies; d; d = d->next) {
        if (d->address) {
            set_placement(d->address, arg_area, b + slot * kSlotSize);
            if (d->by_value) {
                int a = alo_type_alignment(d->address->type);
                if (a > 0 && (b + slot * kSlotSize) % a == 0 && d->address->alignment < a)
                    d->address->alignment = static_cast<std::uint8_t>(a);
            }
        }
        slot += argument_slots(d);
        if (d->length) set_placement(d->length, arg_area, b + (slots + lengths++) * kSlotSize);
    }
    s.offset = b + (slots + lengths) * kSlotSize;
}

void layout_frame(FrameRecord& frame) {
    AloState& s = st();
    il::Pud* unit = frame.unit;
    s.unit = unit;
    s.options = &unit_options(unit);
    for (Var* v : frame.fixed_offset) set_placement(v, v->area_kind, frame_base_offset());
    s.offset = frame_base_offset();
    layout_arguments(unit);
    bool nested = unit->parent != nullptr || unit->first_child != nullptr;
    s.offset = nested ? -24 : 0;
    // Any entry's result may come through the address.
    if (unit->entries && unit->result_address) {
        unit->result_address->area_kind = ak::kInstak;
        place_down(unit->result_address);
    }
    std::int64_t lowest = s.offset;
    for (il::Esd* e : frame.argument_lists) {
        std::uint32_t size = argument_area_size(e);
        check_frame_limit(size, kSlotSize);
        s.offset = round_down(s.offset - size, kSlotSize);
        e->offset = static_cast<std::int32_t>(s.offset);
        e->flags |= il::esd_flag::kAreaLaidOut;
    }
    for (SizeClass c : kLayoutOrder) {
        Spacing spacing(false);
        for (Var* v : frame.classes[c]) {
            if (c == kArrays) spacing.before(v);
            place_down(v);
        }
    }
    for (const EquivalenceGroup& g : frame.groups) place_group(g, false);
    if (s.offset < lowest) lowest = s.offset;
    unit->frame_offset = static_cast<std::int32_t>(lowest);
    unit->frame_extent = 0;
    if (!file().switches.no_checks && unit->frame_extent - lowest - kStaticLimit > 0) report_layout_overflow(8641);
}

// ---- static areas ------------------------------------------------------------------

void place_constant(il::Cnt* c, int area) {
    AloState& s = st();
    std::int64_t size = alo_type_size(c->type);
    if (is_character_type(c->type)) {
        size = c->char_length();
        s.offset = round_up(s.offset, c->alignment ? c->alignment : 1);
    }
    check_static_offset_limit(area, static_cast<std::uint64_t>(size), 1);
    c->storage_class = static_cast<std::uint8_t>(area);
    c->slot_offset = static_cast<std::int32_t>(s.offset);
    c->flags |= il::cnt_flag::kSlotAssigned;
    if (il::type_in_class(c->type, il::type_class::kComplex) && c->parts) {
        std::int64_t part = size / 2;
        auto* real = c->parts;
        auto* imaginary = static_cast<il::Cnt*>(real->link);
        real->storage_class = c->storage_class;
        real->slot_offset = c->slot_offset;
        real->flags |= il::cnt_flag::kSlotAssigned;
        if (imaginary) {
            imaginary->storage_class = c->storage_class;
            imaginary->slot_offset = static_cast<std::int32_t>(s.offset + part);
            imaginary->flags |= il::cnt_flag::kSlotAssigned;
        }
    }
    s.offset += size;
}

void layout_constants(int area) {
    using namespace il::cnt_list;
    static const int kOrder[] = {kC32, kR16, kC16, kR8, kU8, kI8, kL8, kC8, kR4, kU4,
                                 kI4,  kL4,  kU2,  kI2, kL2, kU1, kI1, kL1, kChar, kNchar};
    AloState& s = st();
    if (!s.cud) return;
    s.offset = round_up(s.offset, 8);
    for (int list : kOrder)
        for (il::Record* r = s.cud->constant_lists[list]; r; r = r->link) {
            auto* c = static_cast<il::Cnt*>(r);
            if (c->flags & il::cnt_flag::kMemory) place_constant(c, area);
        }
}

void layout_staticunix() {
    AloState& s = st();
    s.offset = 0;
    Spacing spacing(true);
    for (Var* v : s.staticunix) {
        spacing.before(v);
        place_up(v, ak::kStaticUnix);
    }
    for (const EquivalenceGroup& g : s.staticunix_groups) place_group(g, true);
    int alignment = s.options && s.options->basic_item_alignment ? mapped_alignment(s.options->basic_item_alignment) : 8;
    check_static_offset_limit(ak::kStaticUnix, 0, static_cast<std::uint64_t>(alignment));
    file().layout.uninitialised_size = static_cast<std::int32_t>(round_up(s.offset, alignment));
}

void layout_static() {
    AloState& s = st();
    const AloSwitches& w = file().switches;
    bool read_only = w.read_only && s.options && s.options->object_model != 'B';
    s.offset = 0;
    if (!read_only) layout_constants(ak::kStatic);
    for (il::Esd* e : s.static_argument_lists) {
        std::uint32_t size = argument_area_size(e);
        check_static_offset_limit(ak::kStatic, size, kSlotSize);
        s.offset = round_up(s.offset, kSlotSize);
        e->offset = static_cast<std::int32_t>(s.offset);
        e->flags |= il::esd_flag::kAreaLaidOut;
        s.offset += size;
    }
    for (SizeClass c : kLayoutOrder)
        for (Var* v : s.static_classes[c]) place_up(v, v->area_kind);
    for (const EquivalenceGroup& g : s.local_groups) place_group(g, true);
    for (Var* v : s.plain_static) place_up(v, v->area_kind);
    for (const EquivalenceGroup& g : s.static_groups) place_group(g, true);
    s.first_end = s.offset;
    for (Var* v : s.named_by_init) place_up(v, v->area_kind);
    for (Var* v : s.initialised_static) place_up(v, v->area_kind);
    for (const EquivalenceGroup& g : s.initialised_groups) place_group(g, true);
    s.second_end = s.offset;
    check_static_offset_limit(ak::kStatic, 0, 8);
    file().layout.static_data_size = static_cast<std::int32_t>(round_up(s.offset, 8));
    if (read_only) {
        s.offset = 0;
        layout_constants(ak::kStaticConst);
        file().layout.read_only_size = static_cast<std::int32_t>(round_up(s.offset, 8));
    }
}

// ---- storage groups ---------------------------------------------------------------

constexpr std::uint16_t kComHoldsInitialised = 0x0002;

// Records ALO2 reads after the phase: from the common pool, zeroed.
template <typename T>
T* layout_record() {
    void* p = il::alloc_common(sizeof(T));
    std::memset(p, 0, sizeof(T));
    return static_cast<T*>(p);
}

// Each COMMON block of the compile unit's program units is a storage group
// of its own. Its members take their offsets in the block; the group is
// initialised here when a member is and the unit may initialise it (a
// BLOCK DATA, a module's data area, or a block the linker resolves
// externally).
void collect_storage_groups(back::StorageLayoutState& layout) {
    back::StorageGroupNode** tail = &layout.storage_groups;
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        for (il::CommonBlock* b = unit->common_blocks; b; b = b->next) {
            if (b->flags & il::kCommonUnitStatic) continue;  // laid out with its own unit
            bool initialised = (b->flags & kComHoldsInitialised) != 0;
            for (il::CommonMember* m = b->members; m; m = m->next) {
                Var* v = m->symbol;
                if (!v) continue;
                if (v->flags1 & il::kVar1Initialised) initialised = true;
                if (!(v->layout_flags & vl::kOffsetAssigned)) set_placement(v, ak::kCommon, m->offset);
                // Code output names the member's storage by its block.
                if (!v->storage_group) v->storage_group = reinterpret_cast<il::Record*>(b);
            }
            auto* member = layout_record<back::StorageGroupMember>();
            member->area = b;
            auto* g = layout_record<back::StorageGroupNode>();
            g->members = member;
            // DATA outside block data is warned about (8653) and still applies.
            if (initialised) g->flags |= back::group_flag::kInitialised;
            *tail = g;
            tail = &g->next;
        }
    }
}

// The range of the unit's own static area that initialised variables take
// (where the DATA items of group 0 fall).
void note_initialised_range(back::StorageLayoutState& layout) {
    bool any = false;
    std::int64_t low = 0, high = 0;
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit))
        for (il::Record* r = unit->variables; r; r = r->link) {
            if (r->kind != il::kind::kVar) continue;
            const Var* v = static_cast<const Var*>(r);
            if (v->area_kind != ak::kStatic || !(v->layout_flags & vl::kOffsetAssigned)) continue;
            if (!has_initial_values(v)) continue;
            const std::int64_t end = v->offset + static_cast<std::int64_t>(entity_byte_size(v));
            low = any ? std::min<std::int64_t>(low, v->offset) : v->offset;
            high = any ? std::max(high, end) : end;
            any = true;
        }
    layout.lowest_initialised = static_cast<std::int32_t>(low);
    layout.highest_initialised = static_cast<std::int32_t>(high);
}

}  // namespace

// ---- switches and small services -------------------------------------------------

AloSwitches& alo_switches() { return file().switches; }

void alo_options(const char* text) {
    AloSwitches& w = file().switches;
    for (const char* p = text; p && *p; ++p) {
        char c = *p;
        if (c == 'L' || c == 'a' || c == 'c') {
            if (p[1] < '0' || p[1] > '9') continue;
            int n = std::atoi(p + 1);
            if (c == 'L') w.fixed_spacing = n;
            if (c == 'a') w.page_threshold = n;
            if (c == 'c') {
                w.common_alignment = n;
                set_comm_alignment(n);
            }
            return;
        }
        switch (c) {
        case 'C': w.no_checks = true; break;
        case 'd': w.comments = true; break;
        case 'l': w.letter_l = true; break;
        case 'p': w.letter_p = true; break;
        case 'r': w.read_only = true; break;
        case 's': w.two_length_slots = true; break;
        case 'v': w.all_frame = true; break;
        default: break;  // t and unknown letters
        }
    }
}

void sa_phase() {}
void ilo_phase() {}
void sa_options(const char*) {}
void ilo_options(const char*) {}

bool any_unit_exceeds_gen_limit() {
    il::Cud* cud = il::backend_env().compile_unit;
    if (!cud) return false;
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        int n = 0;
        for (il::Record* r = unit->prgs; r; r = r->link)
            if (++n >= 32000) return true;
    }
    return false;
}

int alo_unit_counter() { return file().unit_counter; }
int frame_base_offset() { return frame_argument_base(st().unit); }
int page_spacing_threshold() { return st().page_threshold; }
back::StorageLayoutState& alo_layout_state() { return file().layout; }
std::int64_t& alo_current_offset() { return st().offset; }

int alo_type_alignment(int type) {
    if (type < 0 || type >= il::type::kCount) return 1;
    return il::address_width() == 64 ? kAlignment64[type] : kAlignment32[type];
}
int alo_type_size(int type) { return type >= 0 && type < il::type::kCount ? kSizes[type] : 0; }
int area_section(int area) { return area >= 0 && area < 22 ? kAreaSections[area] : 0; }

void check_static_offset_limit(int area, std::uint64_t size, std::uint64_t alignment) {
    (void)area;
    // In the 64-bit address mode the static limit is never reached.
    if (file().switches.no_checks || il::address_width() == 64) return;
    std::int64_t end = kStaticLimit - st().offset - static_cast<std::int64_t>(size) -
                       static_cast<std::int64_t>(alignment) + 1;
    if (end < 0) report_layout_overflow(8640);
}

void check_frame_limit(std::uint64_t size, std::uint64_t alignment) {
    if (file().switches.no_checks) return;
    std::int64_t end = st().offset + kStaticLimit - static_cast<std::int64_t>(size) -
                       static_cast<std::int64_t>(alignment) + 1;
    if (end < 0) report_layout_overflow(8641);
}

void check_static_area_limit(const il::Pud* unit, std::uint64_t size, std::uint64_t alignment) {
    std::uint64_t most = 0xffffffffu;
    back::check_static_area_limit(static_cast<const void*>(unit),
                                  static_cast<std::uint32_t>(size < most ? size : most),
                                  static_cast<std::uint32_t>(alignment < most ? alignment : most));
}

bool chained_list(const il::Esd* list) { return il::next_in_chain(list) != nullptr; }

std::uint32_t argument_area_size(const il::Esd* list) {
    std::uint32_t size = 0;
    for (;;) {
        const il::EsdEntry* entries = const_cast<il::Esd*>(list)->entries();
        for (int i = 0; i < list->argument_count; ++i) {
            const il::EsdEntry& e = entries[i];
            switch (e.kind) {
            case 0: case 1: size += kSlotSize; break;  // an address
            case 2: case 3: {  // a value, or a constant of the entry's type byte
                int t = e.kind == 3 ? e.bytes[0] : e.operand ? e.operand->type : 0;
                int n = alo_type_size(t);
                if (n == 0 || n >= 77) il::report_internal_error(0x8221CB);
                size += static_cast<std::uint32_t>(round_up(n, kSlotSize));
                break;
            }
            default: il::report_internal_error(0x8221CB);
            }
        }
        if (!chained_list(list)) return size;
        list = static_cast<const il::Esd*>(list->link);
    }
}

std::uint64_t ted_storage_size(const il::Ted* descriptor) {
    if (!descriptor) return 0;
    // A derived type: the size its layout gave it (its size word names the type).
    if (descriptor->type == il::type::kStruct && descriptor->size_bytes) return descriptor->size_bytes;
    return descriptor->size ? storage_size_of(descriptor->size) : 0;
}

std::uint64_t entity_byte_size(const il::Var* v) {
    std::uint64_t size = ted_storage_size(v->descriptor);
    // A front-end array or an array temporary whose descriptor gives its element: the whole array.
    if ((v->shape_flags & il::kShapeArray) || v->array_descriptor) {
        const auto length = il::backend_env().array_storage_length;
        const std::int64_t whole = length ? length(v) : 0;
        if (whole > 0 && static_cast<std::uint64_t>(whole) > size) size = static_cast<std::uint64_t>(whole);
    }
    if (size == 0) {
        int natural = alo_type_size(v->type);
        size = natural > 0 && natural < 77 ? static_cast<std::uint64_t>(natural) : 8;
    }
    return size;
}

int mapped_alignment(int value) {
    if (value >= 1 && value <= 16) return 16;
    if (value >= 17 && value <= 32) return 32;
    if (value >= 65 && value <= 128) return 128;
    if (value >= 129 && value <= 256) return 256;
    if (value == -1) return 16;
    return 64;
}

int variable_alignment(const il::Var* v) {
    int t = v->type;
    // The array alignment value of the option block (-Kalignl=).
    const driver::OptionBlock* o = st().options;
    if ((v->layout_flags & vl::kArray) && o && o->local_alignment != 0) return mapped_alignment(o->local_alignment);
    if (t == il::type::kR16 || il::type_in_class(t, il::type_class::kComplex)) return alo_type_alignment(t);
    if (is_character_type(t) && !(v->layout_flags & vl::kArray)) {
        std::uint64_t n = entity_byte_size(v);
        if (n > 7) return 8;
        if (n > 3) return 4;
        if (n >= 2) return 2;
        return t == il::type::kNchar ? 2 : 1;
    }
    int a = v->descriptor ? v->descriptor->alignment : v->alignment;
    return a > 0 ? a : 1;
}

void int_constant_to_pair(std::int64_t* pair, const il::Cnt* c) {
    if (c->type == il::type::kI8 || c->type == il::type::kU8 || c->type == il::type::kL8)
        *pair = static_cast<std::int64_t>(c->word_pair());
    else
        *pair = static_cast<std::int32_t>(c->word(0));
}

void copy_int_constant_value(il::Cnt* destination, const il::Cnt* source) {
    std::int64_t v = 0;
    int_constant_to_pair(&v, source);
    std::uint64_t u = static_cast<std::uint64_t>(v);
    std::uint32_t words[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    int n = alo_type_size(destination->type) == 8 ? 8 : 4;
    std::memcpy(destination->value(), words, static_cast<std::size_t>(n));
}

bool is_numeric_or_logical_constant(int record_kind, int type) {
    return record_kind == il::kind::kCnt && ((type >= 1 && type <= 16) || type == 25 || type == 26);
}

void* alo_pool_alloc(std::size_t n) { return il::alloc_temp_zeroed(n); }

void alo_start_file() { file().unit_counter = 0; }

void reset_storage_layout() {
    file() = FileState{};
    st() = AloState{};
}

// ---- the phase ------------------------------------------------------------------------

void alo_phase() {
    FileState& f = file();
    il::Cud* cud = il::current_compile_unit();
    cud->unit_number = static_cast<std::uint32_t>(++f.unit_counter);
    st() = AloState{};
    AloState& s = st();
    s.cud = cud;
    s.unit = cud->first_unit;
    s.options = &unit_options(cud->first_unit);
    const driver::OptionBlock& o = *s.options;
    s.wide = o.address_mode != 0;
    // Mode 1 lays out a unit whose code is not generated: data only.
    s.data_only = driver::g_context && driver::ctx().static_data_mode == 1;
    set_data_label_base(static_cast<std::uint8_t>(o.object_model), o.object_model == 'B' ? "_" : "",
                        f.unit_counter, 0, f.switches.comments);

    // Page spacing threshold.
    if (f.switches.page_threshold >= 0) {
        s.page_threshold = f.switches.page_threshold;
    } else if (o.optimization_level != 0 || o.local_padding) {
        if (o.local_padding_value) {
            s.page_threshold = static_cast<int>(o.local_padding_value);
        } else {
            switch (o.target_processor[1]) {
            case 1: case 6: s.page_threshold = 128; break;
            case 10: s.page_threshold = 144; break;
            case 11: case 14: s.page_threshold = 156; break;
            case 13: case 15: s.page_threshold = 160; break;
            default: s.page_threshold = 0; break;
            }
        }
    }
    if (target_code(o) == 'F') f.switches.no_checks = true;

    back::StorageLayoutState& layout = f.layout;
    back::clear_layout_state(layout);
    layout.compile_unit = cud;
    layout.unit = cud->first_unit;
    layout.address_size = s.wide ? 8 : 4;
    layout.unit_number = f.unit_counter;
    layout.option_d = f.switches.comments;
    layout.option_r = f.switches.read_only;
    layout.option_bsd = o.object_model == 'B';
    layout.no_limit_checks = f.switches.no_checks || s.wide;
    layout.option_p = f.switches.letter_p;
    layout.option_l = f.switches.letter_l;

    // Step A, hosts before their contained units; step B, children first.
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) mark_locals(unit);
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) classify_unit(unit);
    // Step C.
    if (!s.data_only)
        for (FrameRecord& frame : s.frames) layout_frame(frame);
    s.unit = cud->first_unit;
    layout_staticunix();
    layout_static();
    collect_storage_groups(layout);
    note_initialised_range(layout);
    // Constant slots of this unit go after its static data.
    back::begin_constant_slots(layout.static_data_size);
    // A compile unit without program units has no data to write.
    back::set_current_layout_state(cud->first_unit ? &layout : nullptr);
}

}  // namespace rzq::back
