// The DWARF phases and code output's hooks: which entries the program
// units, their variables, arrays, COMMON blocks and modules get.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/dwarf_side_file.h"
#include "back/frames.h"
#include "back/linker_names.h"
#include "driver/base/context.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::back::dwarf {

namespace {

struct State {
    bool armed = false;          // debug information for object output
    bool begin_at_procedure = false;
    bool procedure_open = false;
    bool end_seen = false;       // the procedure's END statement has been met
    int procedure_key = 0;       // label list 4 key of the open procedure
    int next_procedure_key = 0;
    struct Module {
        const il::Pud* unit;
        int key;         // label list 4 key of its code end
        int area = 0;    // the id of its data area's block entry, 0 none
        std::string symbol{};  // its data area's symbol
        bool closed = false;
    };
    std::vector<Module> modules;
    // Module data areas described in the file: symbol and block entry id.
    std::vector<std::pair<std::string, int>> areas;
    int unnamed_types = 0;  // running number of structure types without a name
    int fake_names = 0;     // running number of the names of UNIONs and MAPs
    int open_entries = 0;        // ENTRY statements not yet matched by an END
    bool declaration_line = false;  // a declaration has had its line entry
    const il::Pud* unit = nullptr;              // the procedure open
    std::vector<const il::Sed*> entry_points;   // the ENTRY points described
    std::vector<const il::Record*> statements;  // the statements of the procedure with line entries
    std::vector<std::string> procedure_names;   // the linker names of the procedures described
    // While a host's entity is described: the host and its distance, whose
    // frame holds the entity's bounds and lengths.
    const il::Pud* bound_host = nullptr;
    int bound_distance = 0;
};

State& state() {
    static State s;
    return s;
}

// A frame variable's offset from the frame base of its procedure (the one
// open unless a host is named), as the procedure's code reaches it.
std::int32_t slot_offset(const il::Var* v, const il::Pud* owner = nullptr) {
    return frame_variable_offset(owner ? owner : state().unit, v);
}

std::int32_t text_offset() { return obj_running_size(sect::kText) + obj_item_counter(sect::kText); }

std::string spelling(const il::Spl* s) { return s ? std::string(s->text(), s->length) : std::string(); }

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void begin_file() {
    const driver::CompilerContext& c = driver::ctx();
    FileSetup setup;
    setup.stream = c.debug_stream;
    setup.file_name = c.debug_name ? c.debug_name : "";
    setup.source_name = c.source_name ? c.source_name : "";
    if (c.version_number) setup.version = c.version_number;
    setup.time_stamp = obj_time_stamp();
    setup.identification = ("_Qv" + obj_identification()).substr(0, 19);
    side_file().begin(setup);
}

// ---- type attributes ------------------------------------------------------

// The front end's facts of an entity's declaration (none without them).
il::EntityFacts facts_of(const il::Var* v) {
    return il::backend_env().entity_facts ? il::backend_env().entity_facts(v) : il::EntityFacts{};
}

int value_type(const il::Var* v) { return v->descriptor ? v->descriptor->type : v->type; }

// The modifier bytes of a modified type: pointer levels, then constant.
void type_modifiers(int pointers, bool constant) {
    SideFileWriter& w = side_file();
    for (int i = 0; i < pointers; ++i) w.u8(mod::kPointerTo);
    if (constant) w.u8(mod::kConst);
}

// The fundamental type attribute of a value type, with pointer levels and
// the constant modifier.
void fundamental_attribute(int code, int pointers, bool constant) {
    SideFileWriter& w = side_file();
    std::uint16_t ft = fundamental_type(code);
    if (pointers == 0 && !constant) {
        if (ft == 0) return;
        w.attribute(at::kFundType);
        w.u16(ft);
        return;
    }
    w.attribute(at::kModFundType);
    std::size_t block = w.begin_block();
    type_modifiers(pointers, constant);
    w.u16(ft);
    w.end_block(block);
}

void user_type_attribute(int id, int pointers, bool constant) {
    SideFileWriter& w = side_file();
    if (pointers == 0 && !constant) {
        w.attribute(at::kUserDefType);
        w.reference(id);
        return;
    }
    w.attribute(at::kModUDType);
    std::size_t block = w.begin_block();
    type_modifiers(pointers, constant);
    w.reference(id);
    w.end_block(block);
}

void variable_location(const il::Var* v);
void bound_location(const il::Var* v);

// A CHARACTER entity's string type: its length a constant, or where the
// variable that holds it lives. Answers the entry's id, 0 for other types.
int write_string_type(const il::Var* v) {
    if (value_type(v) != il::type::kChar || !v->descriptor) return 0;
    SideFileWriter& w = side_file();
    int id = w.new_id();
    w.begin_entry(tag::kStringType, false, id);
    w.attribute(at::kStringLength);
    const il::Record* length = v->descriptor->size;
    if (length && length->kind == il::kind::kCnt) {
        std::size_t block = w.begin_block();
        w.u8(op::kConst);
        w.u32(static_cast<const il::Cnt*>(length)->word(0));
        w.end_block(block);
    } else {
        bound_location(length && length->kind == il::kind::kVar ? static_cast<const il::Var*>(length) : nullptr);
    }
    w.end_entry();
    return id;
}

void element_attribute(const il::Var* v, int string_type) {
    if (string_type)
        user_type_attribute(string_type, 0, false);
    else
        fundamental_attribute(value_type(v), 0, false);
}

int write_type_entries(const il::Var* v);
void type_attribute(const il::Var* v, int type_entry);
void offset_and_dereferences(std::int32_t offset, int dereferences);

// A member entry: its name, type attribute and offset in its structure.
void member_entry(const std::string& name, const std::function<void()>& type, std::int32_t offset) {
    SideFileWriter& w = side_file();
    w.begin_entry(tag::kMember);
    w.attribute(at::kName);
    w.string(name);
    type();
    w.attribute(at::kLocation);
    std::size_t block = w.begin_block();
    offset_and_dereferences(offset, 0);
    w.end_block(block);
    w.end_entry();
}

// The bytes of an entity: its array's bytes (as declared, else from
// constant bounds), else its type's.
std::int32_t entity_size(const il::Var* v) {
    const il::EntityFacts facts = facts_of(v);
    std::int64_t element = storage_size_of(v->descriptor ? v->descriptor->size : nullptr);
    if (facts.lower.empty()) return static_cast<std::int32_t>(element);
    if (std::int64_t declared = storage_size_of(facts.array_size)) return static_cast<std::int32_t>(declared);
    std::int64_t size = element;
    for (std::size_t d = 0; d < facts.lower.size(); ++d) {
        if (!facts.lower[d].constant || !facts.upper[d].constant) return 0;
        size *= std::max<std::int64_t>(0, std::int64_t{facts.upper[d].value} - facts.lower[d].value + 1);
    }
    return static_cast<std::int32_t>(size);
}

// The members of a structure or MAP: components, and UNION blocks each of
// MAPs. A UNION starts where its first component lies.
struct UnionBlock;
struct MemberList {
    struct Member {
        const il::Var* component = nullptr;
        std::shared_ptr<UnionBlock> block;
    };
    std::vector<Member> members;
    int id = 0, number = 0;  // a MAP's structure entry and its name's number
};
struct UnionBlock {
    std::vector<MemberList> maps;
    std::int32_t start = -1;
    int id = 0, number = 0;
};

// Reads members from items[at] up to the end of the enclosing block.
MemberList read_members(const std::vector<il::ComponentItem>& items, std::size_t& at);

std::shared_ptr<UnionBlock> read_union(const std::vector<il::ComponentItem>& items, std::size_t& at) {
    auto u = std::make_shared<UnionBlock>();
    while (at < items.size() && items[at].mark != il::ComponentMark::kEndUnion) {
        if (items[at++].mark == il::ComponentMark::kMap) u->maps.push_back(read_members(items, at));
    }
    ++at;
    return u;
}

MemberList read_members(const std::vector<il::ComponentItem>& items, std::size_t& at) {
    MemberList list;
    while (at < items.size()) {
        const il::ComponentItem& item = items[at++];
        if (item.mark == il::ComponentMark::kEndMap || item.mark == il::ComponentMark::kEndUnion) break;
        if (item.mark == il::ComponentMark::kUnion)
            list.members.push_back({nullptr, read_union(items, at)});
        else if (item.mark == il::ComponentMark::kComponent && item.component->name.spelling)
            list.members.push_back({item.component, nullptr});
    }
    return list;
}

std::int32_t first_offset(const MemberList& list);
std::int32_t union_start(UnionBlock& u) {
    if (u.start < 0)
        for (const MemberList& m : u.maps)
            if (std::int32_t o = first_offset(m); o >= 0) {
                u.start = o;
                break;
            }
    return u.start;
}
std::int32_t first_offset(const MemberList& list) {
    for (const MemberList::Member& m : list.members) {
        std::int32_t o = m.component ? m.component->offset : union_start(*m.block);
        if (o >= 0) return o;
    }
    return -1;
}

std::int32_t map_size(const MemberList& list);
std::int32_t union_size(const UnionBlock& u) {
    std::int32_t size = 0;
    for (const MemberList& m : u.maps) size = std::max(size, map_size(m));
    return size;
}
std::int32_t map_size(const MemberList& list) {
    std::int32_t size = 0;
    for (const MemberList::Member& m : list.members) size += m.component ? entity_size(m.component) : union_size(*m.block);
    return size;
}

std::string fake_name(int number) { return "." + std::to_string(number) + "fake"; }

// Type entries first, ids and name numbers for every UNION and MAP.
void prepare_members(MemberList& list, std::vector<std::pair<const il::Var*, int>>& types) {
    for (MemberList::Member& m : list.members) {
        if (m.component) {
            types.emplace_back(m.component, write_type_entries(m.component));
            continue;
        }
        UnionBlock& u = *m.block;
        union_start(u);
        u.id = side_file().new_id();
        u.number = state().fake_names++;
        for (MemberList& map : u.maps) {
            map.id = side_file().new_id();
            map.number = state().fake_names++;
            prepare_members(map, types);
        }
    }
}

int type_entry_of(const std::vector<std::pair<const il::Var*, int>>& types, const il::Var* v) {
    for (const auto& [c, id] : types)
        if (c == v) return id;
    return 0;
}

// The members of a structure or MAP, offsets from base.
void write_members(const MemberList& list, std::int32_t base, const std::vector<std::pair<const il::Var*, int>>& types) {
    for (const MemberList::Member& m : list.members) {
        if (m.component) {
            const il::Var* c = m.component;
            member_entry(lower(spelling(c->name.spelling)), [&] { type_attribute(c, type_entry_of(types, c)); },
                         c->offset - base);
        } else {
            int id = m.block->id;
            member_entry(fake_name(m.block->number), [id] { user_type_attribute(id, 0, false); },
                         std::max(m.block->start, base) - base);
        }
    }
}

// The head of a named type's entry with children: its name and byte size.
void named_type_head(std::uint16_t tag_code, int id, const std::string& name, std::uint32_t size) {
    SideFileWriter& w = side_file();
    w.begin_entry(tag_code, true, id);
    w.attribute(at::kName);
    w.string(name);
    w.attribute(at::kByteSize);
    w.u32(size);
    w.end_entry();
}

// After the structure or MAP: each UNION's type with a member per MAP, then
// each MAP's structure type, then the UNIONs inside them.
void write_unions(const MemberList& list, const std::vector<std::pair<const il::Var*, int>>& types) {
    SideFileWriter& w = side_file();
    for (const MemberList::Member& m : list.members) {
        if (!m.block) continue;
        const UnionBlock& u = *m.block;
        named_type_head(tag::kUnionType, u.id, fake_name(u.number), static_cast<std::uint32_t>(union_size(u)));
        for (const MemberList& map : u.maps) {
            int id = map.id;
            member_entry(fake_name(map.number), [id] { user_type_attribute(id, 0, false); }, 0);
        }
        w.end_children();
        std::int32_t start = std::max(u.start, 0);
        for (const MemberList& map : u.maps) {
            named_type_head(tag::kStructureType, map.id, fake_name(map.number), static_cast<std::uint32_t>(map_size(map)));
            write_members(map, start, types);
            w.end_children();
        }
        for (const MemberList& map : u.maps) write_unions(map, types);
    }
}

// A derived type or record structure, once: the entries its components
// need, then the structure type with one member per component at its
// offset (a UNION by a member of a union type written after it).
int write_structure_type(const void* derived_type) {
    SideFileWriter& w = side_file();
    auto key = reinterpret_cast<std::uintptr_t>(derived_type);
    if (int id = w.type_id(key)) return id;
    const il::DerivedTypeFacts type =
        il::backend_env().derived_type_facts ? il::backend_env().derived_type_facts(derived_type) : il::DerivedTypeFacts{};
    // The type's id is known before its components' entries, so that a
    // component pointing to the type itself names it.
    int id = w.new_id();
    w.label_type(key, id);
    std::size_t at = 0;
    MemberList members = read_members(type.components, at);
    std::vector<std::pair<const il::Var*, int>> types;
    prepare_members(members, types);
    named_type_head(tag::kStructureType, id,
                    type.name ? lower(spelling(type.name)) : "." + std::to_string(state().unnamed_types++) + "sfake",
                    type.size_bytes);
    write_members(members, 0, types);
    w.end_children();
    write_unions(members, types);
    return id;
}

// The type of a dummy procedure: the type attribute of a function's result,
// its own entries first; none for a subroutine.
int write_subroutine_type(const il::Var* v, const il::EntityFacts& facts) {
    int result_type = 0;
    if (facts.function) {
        result_type = write_string_type(v);
        if (facts.derived_type) result_type = write_structure_type(facts.derived_type);
    }
    SideFileWriter& w = side_file();
    int id = w.new_id();
    w.begin_entry(tag::kSubroutineType, false, id);
    if (facts.function) element_attribute(v, result_type);
    w.end_entry();
    return id;
}

// Type entries an entity needs before its own: a CHARACTER length, a
// derived type, an array's shape. Answers the id of the entry its type
// attribute names, 0 when the fundamental type serves.
int write_type_entries(const il::Var* v) {
    const il::EntityFacts facts = facts_of(v);
    if (facts.dummy_procedure) return write_subroutine_type(v, facts);
    int string_type = write_string_type(v);
    if (facts.derived_type) string_type = write_structure_type(facts.derived_type);
    if (facts.lower.empty()) return string_type;
    SideFileWriter& w = side_file();
    int id = w.new_id();
    w.begin_entry(tag::kArrayType, false, id);
    w.attribute(at::kOrdering);
    w.u16(1);
    w.attribute(at::kSubscrData);
    std::size_t block = w.begin_block();
    for (std::size_t d = 0; d < facts.lower.size(); ++d) {
        const il::DeclaredBound bounds[2] = {facts.lower[d], facts.upper[d]};
        w.u8((bounds[0].constant ? 0 : 2) | (bounds[1].constant ? 0 : 1));
        w.u16(kFtSignedInteger);
        for (const il::DeclaredBound& b : bounds) {
            if (b.constant)
                w.u32(static_cast<std::uint32_t>(b.value));
            else
                bound_location(b.variable);
        }
    }
    w.u8(fmt::kEt);
    element_attribute(v, string_type);
    w.end_block(block);
    w.end_entry();
    return id;
}

void type_attribute(const il::Var* v, int type_entry) {
    const il::EntityFacts facts = facts_of(v);
    int pointers = facts.pointer ? 1 : 0;
    if (type_entry)
        user_type_attribute(type_entry, pointers, facts.named_constant);
    else
        fundamental_attribute(value_type(v), pointers, facts.named_constant);
}

// ---- locations ------------------------------------------------------------

// A location's tail: OP_CONST of the offset, OP_ADD, then the dereferences.
void offset_and_dereferences(std::int32_t offset, int dereferences) {
    SideFileWriter& w = side_file();
    w.u8(op::kConst);
    w.u32(static_cast<std::uint32_t>(offset));
    w.u8(op::kAdd);
    for (int i = 0; i < dereferences; ++i) w.u8(op::kDeref4);
}

void frame_location(std::int32_t offset, int dereferences) {
    SideFileWriter& w = side_file();
    w.attribute(at::kLocation);
    std::size_t block = w.begin_block();
    w.u8(op::kBaseReg);
    w.u32(kFrameBaseRegister);
    offset_and_dereferences(offset, dereferences);
    w.end_block(block);
}

// The static form: OP_ADDR of the area's block, OP_CONST of the offset,
// OP_ADD, then the dereferences.
void static_location(const Address& block_address, std::int32_t offset, int dereferences, bool imported = false) {
    SideFileWriter& w = side_file();
    w.attribute(at::kLocation);
    std::size_t block = w.begin_block();
    w.u8(op::kAddr);
    w.address(block_address);
    if (imported) w.u8(op::kDeref4);
    offset_and_dereferences(offset, dereferences);
    w.end_block(block);
}

// The block a static variable lives in: the unit's data blocks by label
// list (5 data, 6 read-only data, 7 uninitialised data) keyed by the unit's
// area number, a COMMON block or module area by its symbol.
Address variable_block(const il::Var* v) {
    Address a;
    switch (v->area_kind) {
    case il::area_kind::kStaticUnix: a.label_list = 7; break;
    case il::area_kind::kStaticConst: a.label_list = 6; break;
    case il::area_kind::kCommon: a.symbol = static_symbol_of(v).name; return a;
    default: a.label_list = 5; break;
    }
    a.key = emitter_state().label_number;
    return a;
}

// A member of a COMMON block imported from a DLL: its symbol is the
// import-table entry that holds the block's address.
bool imported_member(const il::Var* v) {
    const il::Record* group = v->area_kind == il::area_kind::kCommon ? v->storage_group : nullptr;
    return group && group->kind == il::kind::kCom &&
           (reinterpret_cast<const il::CommonBlock*>(group)->flags & il::kCommonImported);
}

void empty_location() {
    SideFileWriter& w = side_file();
    w.attribute(at::kLocation);
    w.u16(0);
}

bool in_frame(const il::Var* v) {
    return v->area_kind == il::area_kind::kInstakUnder4k || v->area_kind == il::area_kind::kInstak ||
           v->area_kind == il::area_kind::kDarg;
}

bool in_static_area(const il::Var* v) {
    switch (v->area_kind) {
    case il::area_kind::kDynamic:
    case il::area_kind::kStaticUnder4k:
    case il::area_kind::kStatic:
    case il::area_kind::kStaticUnix:
    case il::area_kind::kCommon:
    case il::area_kind::kStaticConst:
        return true;
    default:
        return false;
    }
}

// A bound held in a variable: its location block alone.
void bound_location(const il::Var* v) {
    SideFileWriter& w = side_file();
    if (!v) {
        w.u16(0);
        return;
    }
    std::size_t block = w.begin_block();
    if (in_frame(v)) {
        const State& s = state();
        w.u8(op::kBaseReg);
        w.u32(kFrameBaseRegister);
        for (int i = 0; i < s.bound_distance; ++i) offset_and_dereferences(kStaticLinkOffset, 1);
        w.u8(op::kConst);
        w.u32(static_cast<std::uint32_t>(slot_offset(v, s.bound_host)));
        w.u8(op::kAdd);
    } else if (in_static_area(v)) {
        w.u8(op::kAddr);
        w.address(variable_block(v));
        if (imported_member(v)) w.u8(op::kDeref4);
        w.u8(op::kConst);
        w.u32(static_cast<std::uint32_t>(v->offset));
        w.u8(op::kAdd);
    }
    w.end_block(block);
}

void variable_location(const il::Var* v) {
    if (in_frame(v))
        frame_location(slot_offset(v), 0);
    else if (in_static_area(v))
        static_location(variable_block(v), v->offset, 0, imported_member(v));
    else
        empty_location();
}

// An entity entry: its type entries first, then the entry.
void entity_entry(std::uint16_t entry_tag, const il::Var* v, const std::function<void(const il::Var*)>& location) {
    int type_entry = write_type_entries(v);
    SideFileWriter& w = side_file();
    w.begin_entry(entry_tag);
    w.attribute(at::kName);
    w.string(lower(spelling(v->name.spelling)));
    type_attribute(v, type_entry);
    location(v);
    w.end_entry();
}

void close_procedure() {
    State& s = state();
    if (!s.procedure_open) return;
    obj_add_position_record(4, obj_item_counter(sect::kText), s.procedure_key);
    side_file().end_children();
    s.procedure_open = false;
}

// An empty name stands for the primary source file.
bool primary_file(std::string_view file) {
    const char* source = driver::ctx().source_name;
    return file.empty() || (source && file == source);
}

bool is_dummy(const il::Var* v) { return facts_of(v).dummy; }

// Whether a variable of the unit gets an entry of its own: compiler
// variables, dummy arguments (described as formal parameters) and the names
// of external functions do not.
bool described(const il::Var* v) {
    if (v->kind != il::kind::kVar || (v->flags & il::var_flag::kNumbered) || !v->name.spelling) return false;
    const il::EntityFacts facts = facts_of(v);
    return facts.declared && !facts.dummy && !facts.procedure;
}

// A dummy argument: through the address in its slot, a frame slot or, in a
// procedure with ENTRY statements, the static copy of that address.
void dummy_location(const il::Var* v) {
    const il::Var* slot = v->companion;
    if (slot && in_frame(slot))
        frame_location(slot_offset(slot), 1);
    else if (slot && in_static_area(slot))
        static_location(variable_block(slot), slot->offset, 1);
    else
        empty_location();
}

// Whether an entity's storage is reached through the address at the start
// of its companion (an allocatable or automatic entity's descriptor or
// pointer); a POINTER is described where its pointer stands.
bool through_companion(const il::Var* v) {
    return v->area_kind == il::area_kind::kDynamic && v->companion && !facts_of(v).pointer;
}

// A variable's location: a dummy argument through the address in its slot,
// a pointer entity where its descriptor stands, an allocatable or automatic
// one through the address its companion holds, a hidden result argument
// (a COMPLEX or CHARACTER function's) through the address in its slot,
// others by their area.
void entity_location(const il::Var* v) {
    if (is_dummy(v)) {
        dummy_location(v);
        return;
    }
    if (v->area_kind == il::area_kind::kDynamic && v->companion) {
        const il::Var* c = v->companion;
        int dereferences = through_companion(v) ? 1 : 0;
        if (in_frame(c))
            frame_location(slot_offset(c), dereferences);
        else if (in_static_area(c))
            static_location(variable_block(c), c->offset, dereferences);
        else
            empty_location();
        return;
    }
    if (v->area_kind == il::area_kind::kDarg && !(v->layout_flags & il::var_layout::kByValue)) {
        frame_location(slot_offset(v), 1);
        return;
    }
    variable_location(v);
}

struct AreaMember {
    const il::Var* symbol;
    std::int32_t offset;
};

// A COMMON block or module data area: the structure type of its members,
// then the block entry, whose one child, a global variable, has the
// structure's type. Answers the block entry's id.
int describe_area(const std::vector<AreaMember>& members, std::int32_t size, const std::string& symbol,
                  const std::string& name, bool imported = false) {
    SideFileWriter& w = side_file();
    std::vector<int> member_types;
    for (const AreaMember& m : members) member_types.push_back(write_type_entries(m.symbol));
    int structure = w.new_id();
    w.begin_entry(tag::kStructureType, true, structure);
    w.attribute(at::kByteSize);
    w.u32(static_cast<std::uint32_t>(size));
    w.end_entry();
    for (std::size_t k = 0; k < members.size(); ++k) {
        const il::Var* symbol = members[k].symbol;
        int type = member_types[k];
        member_entry(lower(spelling(symbol->name.spelling)), [&] { type_attribute(symbol, type); }, members[k].offset);
    }
    w.end_children();

    int id = w.new_id();
    w.begin_entry(tag::kCommonBlock, true, id);
    w.attribute(at::kLocation);
    std::size_t block = w.begin_block();
    w.u8(op::kAddr);
    w.address(Address{symbol, 0, 0, 0});
    if (imported) w.u8(op::kDeref4);
    w.end_block(block);
    w.attribute(at::kName);
    w.string(name);
    w.end_entry();
    w.begin_entry(tag::kGlobalVariable);
    w.attribute(at::kUserDefType);
    w.reference(structure);
    w.end_entry();
    w.end_children();
    return id;
}

// The block entry of a module data area already described in the file, 0 none.
int described_area(const std::string& symbol) {
    for (const auto& [name, id] : state().areas)
        if (name == symbol) return id;
    return 0;
}

// The block entries of the unit's COMMON blocks, in list order. The data
// area of a module used from another file is one of them: it is described
// once in the file, named by its symbol.
std::vector<AreaMember> area_members(const il::CommonBlock* b) {
    std::vector<AreaMember> members;
    for (const il::CommonMember* m = b->members; m; m = m->next)
        if (m->symbol) members.push_back(AreaMember{m->symbol, m->offset});
    return members;
}

// A COMMON block's entry (each procedure that has the block writes one), or
// a used module's data area (described once per file, by its symbol).
int block_area(const il::CommonBlock* b) {
    std::vector<AreaMember> members = area_members(b);
    std::string symbol = emit_extern_reference(b);
    if (!(b->flags & il::kCommonUseAssociated))
        return describe_area(members, b->size, symbol, b->name ? lower(spelling(b->name)) : symbol,
                             (b->flags & il::kCommonImported) != 0);
    int id = described_area(symbol);
    if (!id) {
        id = describe_area(members, b->size, symbol, symbol);
        state().areas.emplace_back(symbol, id);
    }
    return id;
}

std::vector<int> describe_common_blocks(const il::Pud* unit) {
    std::vector<int> ids;
    for (const il::CommonBlock* b = unit->common_blocks; b; b = b->next) ids.push_back(block_area(b));
    return ids;
}

State::Module& describe_module(const il::Pud* module);

// The COMMON blocks and used modules' data areas that an internal or module
// procedure sees through its hosts and has not of its own, each once.
void add_host_areas(const il::Pud* unit, std::vector<int>& ids) {
    std::vector<std::string> seen;
    for (const il::CommonBlock* b = unit->common_blocks; b; b = b->next) seen.push_back(emit_extern_reference(b));
    for (const il::Pud* h = unit->parent; h; h = h->parent) {
        // A module's own data area is its module entry's.
        if (h->unit_kind == unit_kind::kModule) seen.push_back(describe_module(h).symbol);
        for (const il::CommonBlock* b = h->common_blocks; b; b = b->next) {
            std::string symbol = emit_extern_reference(b);
            if (std::find(seen.begin(), seen.end(), symbol) != seen.end()) continue;
            seen.push_back(symbol);
            ids.push_back(block_area(b));
        }
    }
}

// A module, once: its entry, then its data area (the variables the module
// holds in the area named after it).
State::Module& describe_module(const il::Pud* module) {
    State& s = state();
    for (State::Module& m : s.modules)
        if (m.unit == module) return m;
    SideFileWriter& w = side_file();
    s.modules.push_back(State::Module{module, ++s.next_procedure_key});
    State::Module& m = s.modules.back();
    std::string name = lower("_" + spelling(module->name) + "_");
    std::vector<AreaMember> members;
    std::string symbol;
    std::int32_t size = 0;
    for (const il::Var* v = module->variables; v; v = static_cast<const il::Var*>(v->link)) {
        const il::EntityFacts facts = facts_of(v);
        if (!described(v) || v->area_kind != il::area_kind::kCommon || !facts.module_data) continue;
        members.insert(members.begin(), AreaMember{v, v->offset});
        symbol = static_symbol_of(v).name;
        size = std::max(size, v->offset + entity_size(v));
    }
    w.begin_entry(tag::kModule);
    w.attribute(at::kName);
    w.string(name);
    w.attribute(at::kLowPc);
    if (!symbol.empty())
        w.address(Address{symbol, 0, 0, 0});
    else
        w.address(Address{"", 2, 0, text_offset()});
    w.attribute(at::kHighPc);
    w.address(Address{"", 4, m.key, 0});
    w.end_entry();
    m.symbol = symbol;
    if (!members.empty()) {
        m.area = describe_area(members, size, symbol, symbol);
        s.areas.emplace_back(symbol, m.area);
    }
    return m;
}

std::vector<const il::Var*> dummies_of(const front::Der* list) {
    std::vector<const il::Var*> out;
    if (il::backend_env().dummy_variables)
        for (const il::Var* v : il::backend_env().dummy_variables(list))
            if (v->name.spelling) out.push_back(v);
    return out;
}

void describe_dummies(const front::Der* list) {
    for (const il::Var* v : dummies_of(list)) entity_entry(tag::kFormalParameter, v, entity_location);
}

bool is_internal(const il::Pud* unit) {
    return unit->unit_kind == unit_kind::kInternalFunction || unit->unit_kind == unit_kind::kInternalSubroutine;
}

// The procedures whose frames an internal procedure reaches through its
// static link, the nearest first (a module has no frame).
std::vector<const il::Pud*> frame_hosts(const il::Pud* unit) {
    std::vector<const il::Pud*> hosts;
    if (!is_internal(unit)) return hosts;
    for (const il::Pud* h = unit->parent; h && h->unit_kind != unit_kind::kModule; h = h->parent) hosts.push_back(h);
    return hosts;
}

// A slot of the frame of the host at a distance: the static link of each
// level leads to the next frame base.
void host_frame_location(int distance, std::int32_t offset, int dereferences) {
    SideFileWriter& w = side_file();
    w.attribute(at::kLocation);
    std::size_t block = w.begin_block();
    w.u8(op::kBaseReg);
    w.u32(kFrameBaseRegister);
    for (int i = 0; i < distance; ++i) offset_and_dereferences(kStaticLinkOffset, 1);
    offset_and_dereferences(offset, dereferences);
    w.end_block(block);
}

// A host's dummy argument: through the address in the host's argument slot.
void host_dummy_location(const il::Pud* host, int distance, const il::Var* v) {
    const il::Var* slot = v->companion;
    if (slot && in_frame(slot))
        host_frame_location(distance, slot_offset(slot, host), 1);
    else
        dummy_location(v);
}

// A host's variable: its frame slot through the static link, static data
// as in the host itself.
void host_variable_location(const il::Pud* host, int distance, const il::Var* v) {
    const il::Var* place = v->area_kind == il::area_kind::kDynamic && v->companion ? v->companion : v;
    int dereferences = through_companion(v) ? 1 : 0;
    if (in_frame(place))
        host_frame_location(distance, slot_offset(place, host), dereferences);
    else if (in_static_area(place))
        static_location(variable_block(place), place->offset, dereferences, imported_member(place));
    else
        empty_location();
}

// The host variables an internal procedure describes: those of the host's
// frame and static data. COMMON and module data are seen through their
// blocks' inclusions.
bool host_variable_described(const il::Var* v) {
    switch (v->storage_class) {
    case il::storage_class::kStatic:
    case il::storage_class::kDummy:
        return true;
    case il::storage_class::kExtrRef:
        return v->area_kind == il::area_kind::kStatic;
    case il::storage_class::kFortLocal:
        return v->area_kind != il::area_kind::kCommon && (in_frame(v) || in_static_area(v));
    default:
        return v->area_kind == il::area_kind::kInstakUnder4k || v->area_kind == il::area_kind::kInstak;
    }
}

// A host's entity seen from an internal procedure: its bounds and lengths
// in the host's frame too.
void host_entity_entry(const il::Pud* host, int distance, const il::Var* v,
                       const std::function<void(const il::Var*)>& location) {
    State& s = state();
    s.bound_host = host;
    s.bound_distance = distance;
    entity_entry(tag::kLocalVariable, v, location);
    s.bound_host = nullptr;
    s.bound_distance = 0;
}

// The procedure's dummy arguments, its hosts' dummy arguments and
// variables of the procedure and of its hosts, at most one entry per name:
// the procedure's own names hide its hosts'.
void describe_scopes(const il::Pud* unit) {
    std::vector<std::string> names;
    auto first_of_name = [&names](const il::Var* v) {
        std::string name = lower(spelling(v->name.spelling));
        if (std::find(names.begin(), names.end(), name) != names.end()) return false;
        names.push_back(name);
        return true;
    };
    std::vector<const il::Var*> own;
    for (const il::Var* v : dummies_of(unit->dummy_list)) first_of_name(v);
    for (const il::Var* v = unit->variables; v; v = static_cast<const il::Var*>(v->link))
        if (described(v) && first_of_name(v)) own.push_back(v);
    describe_dummies(unit->dummy_list);
    const std::vector<const il::Pud*> hosts = frame_hosts(unit);
    for (std::size_t h = 0; h < hosts.size(); ++h) {
        int distance = static_cast<int>(h + 1);
        const il::Pud* host = hosts[h];
        for (const il::Var* v : dummies_of(host->dummy_list))
            if (first_of_name(v))
                host_entity_entry(host, distance, v,
                                  [host, distance](const il::Var* d) { host_dummy_location(host, distance, d); });
    }
    for (const il::Var* v : own) entity_entry(tag::kLocalVariable, v, entity_location);
    for (std::size_t h = 0; h < hosts.size(); ++h) {
        int distance = static_cast<int>(h + 1);
        const il::Pud* host = hosts[h];
        for (const il::Var* v = host->variables; v; v = static_cast<const il::Var*>(v->link))
            if (described(v) && host_variable_described(v) && first_of_name(v))
                host_entity_entry(host, distance, v,
                                  [host, distance](const il::Var* x) { host_variable_location(host, distance, x); });
    }
}

// An ENTRY point, the first time its statement is met: its entry, then its
// dummy arguments as its children.
void describe_entry_point(const il::Pud* unit, const il::Record* statement) {
    State& s = state();
    const il::Sed* entry = unit ? unit->entries : nullptr;
    while (entry && static_cast<const void*>(entry->statement) != statement) entry = static_cast<const il::Sed*>(entry->link);
    if (!entry) return;
    for (const il::Sed* seen : s.entry_points)
        if (seen == entry) return;
    s.entry_points.push_back(entry);
    SideFileWriter& w = side_file();
    const il::Var* result = entry->result;
    int result_type = result ? write_type_entries(result) : 0;
    w.begin_entry(tag::kEntryPoint, true);
    std::string name = static_symbol_of(entry).name;
    w.attribute(at::kName);
    w.string(name);
    if (result) type_attribute(result, result_type);
    w.attribute(at::kLowPc);
    w.address(Address{name, 0, 0, 0});
    w.end_entry();
    describe_dummies(entry->dummies);
    w.end_children();
}

// A statement label, named by its digits, at the statement's code.
void describe_label(std::uint32_t label) {
    SideFileWriter& w = side_file();
    w.begin_entry(tag::kLabel);
    w.attribute(at::kName);
    w.string(std::to_string(label));
    w.attribute(at::kLowPc);
    w.address(Address{"", 2, 0, text_offset()});
    w.end_entry();
}

}  // namespace

void dwf1_phase() {
    const driver::CompilerContext& c = driver::ctx();
    State& s = state();
    s = State{};
    if (c.output_kind != 'O' || !c.debug_stream) return;
    s.armed = true;
    const il::Cud* cud = il::current_compile_unit();
    const il::Pud* first = cud ? cud->first_unit : nullptr;
    bool no_code = first && (first->unit_kind == unit_kind::kBlockData ||
                             (first->unit_kind == unit_kind::kModule && !first->first_child));
    if (no_code)
        s.begin_at_procedure = true;
    else
        begin_file();
}

void procedure_hook(const il::Pud* unit) {
    State& s = state();
    if (!s.armed || !unit) return;
    if (!side_file().begun()) {
        if (!s.begin_at_procedure) return;
        begin_file();
    }
    close_procedure();
    s.statements.clear();
    s.end_seen = false;
    s.open_entries = 0;
    s.declaration_line = false;
    s.unit = unit;
    SideFileWriter& w = side_file();
    if (unit->unit_kind == unit_kind::kModule) return;
    // The data area of the module that holds the procedure or its host.
    int module_area = 0;
    for (const il::Pud* h = unit->parent; h; h = h->parent)
        if (h->unit_kind == unit_kind::kModule) {
            module_area = describe_module(h).area;
            break;
        }
    std::vector<int> blocks = describe_common_blocks(unit);
    if (module_area) blocks.insert(blocks.begin(), module_area);
    add_host_areas(unit, blocks);
    s.procedure_key = ++s.next_procedure_key;
    const il::Var* result = unit->result;
    int result_type = result ? write_type_entries(result) : 0;
    w.begin_entry(is_internal(unit) ? tag::kSubroutine : tag::kGlobalSubroutine, true);
    std::string name = static_symbol_of(unit).name;
    w.attribute(at::kName);
    w.string(name);
    if (result) type_attribute(result, result_type);
    // Contained procedures without a header share one linker name, which
    // only the first defines: the others start at their own code offset.
    w.attribute(at::kLowPc);
    if (std::find(s.procedure_names.begin(), s.procedure_names.end(), name) == s.procedure_names.end()) {
        s.procedure_names.push_back(name);
        w.address(Address{name, 0, 0, 0});
    } else {
        w.address(Address{"", 2, 0, text_offset()});
    }
    w.attribute(at::kHighPc);
    w.address(Address{"", 4, s.procedure_key, 0});
    w.end_entry();
    s.procedure_open = true;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        w.begin_entry(tag::kCommonInclusion);
        w.attribute(at::kCommonReference);
        w.reference(*it);
        w.end_entry();
    }
    describe_scopes(unit);
}

// Whether the first program unit of the file is a main program.
bool file_begins_with_main() {
    const il::Cud* cud = il::current_compile_unit();
    return cud && cud->first_unit && cud->first_unit->unit_kind == unit_kind::kMain;
}

// Whether a statement gets a line entry, by its kind; counts the ENTRY
// statements that END statements match.
bool takes_line_entry(const StatementSource& source) {
    State& s = state();
    if (source.returns) return false;
    if (source.declaration) {
        if (s.declaration_line || !file_begins_with_main()) return false;
        s.declaration_line = true;
        return true;
    }
    if (source.entry) {
        ++s.open_entries;
        return true;
    }
    if (!source.end) return true;
    if (s.open_entries > 0) {
        --s.open_entries;
        return true;
    }
    if (!s.end_seen) return true;
    return file_begins_with_main() || is_internal(s.unit) || s.unit->unit_kind == unit_kind::kModuleSubroutine ||
           s.unit->unit_kind == unit_kind::kModuleFunction;
}

void statement_hook(const il::Record* statement) {
    State& s = state();
    if (!s.armed || !side_file().begun() || !statement || statement->kind != il::kind::kSib) return;
    if (!s.unit || s.unit->unit_kind == unit_kind::kModule) return;
    StatementSource source = statement_source(statement);
    // A main program's code from another file (an INCLUDE) stands for the
    // source file's next statement.
    if (!primary_file(source.file) && s.unit->unit_kind == unit_kind::kMain) {
        while (statement && !primary_file(source.file)) {
            statement = source.next;
            source = statement ? statement_source(statement) : StatementSource{};
        }
    }
    if (!statement || source.line <= 0 || !primary_file(source.file)) return;
    // An ENTRY statement is the statement of one of the unit's entries.
    if (s.procedure_open) describe_entry_point(s.unit, statement);
    // A statement that begins more than one block has one line entry.
    for (const il::Record* seen : s.statements)
        if (seen == statement) return;
    s.statements.push_back(statement);
    if (source.label && s.procedure_open && !s.end_seen && driver::ctx().current_options->inline_internal != 1)
        describe_label(source.label);
    bool line = takes_line_entry(source);
    if (source.end) s.end_seen = true;
    if (line) side_file().line_entry(source.line, text_offset());
}

void dwf2_phase() {
    State& s = state();
    if (!s.armed || !side_file().begun()) return;
    close_procedure();
    for (State::Module& m : s.modules)
        if (!m.closed) {
            obj_add_position_record(4, obj_item_counter(sect::kText), m.key);
            m.closed = true;
        }
}

void dwf_finish_file() {
    State& s = state();
    if (!s.armed || !side_file().begun()) return;
    close_procedure();
    side_file().finish(obj_running_size(sect::kText));
    s.armed = false;
}

}  // namespace rzq::back::dwarf
