// ALO2's DATA steps: the COMMON registration, the evaluation of the DATA
// statements into initial-value items per storage group, the declared
// initial values of COMMON members and the hand-over to the registry.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "back/code_output.h"
#include "back/linker_names.h"
#include "back/common_registry.h"
#include "driver/base/context.h"
#include "driver/data/data_emitter.h"
#include "driver/base/option_block.h"
#include "driver/data/static_data.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/data_designators.h"
#include "front/const/diagnostic_api.h"
#include "front/const/fold.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/const/assembly.h"
#include "front/const/declaration_records.h"
#include "front/const/records.h"
#include "front/const/symbols.h"
#include "front/const/data_items.h"
#include "front/scan/type_layout.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/records.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::driver {

namespace {

using front::Cnt;

constexpr std::uint8_t kUnitKindBlockData = 2;
constexpr std::uint8_t kUnitKindModule = 7;
constexpr std::uint8_t kNullValueKind = 7;
constexpr std::uint32_t kNoRegistryNode = 0x820000;
constexpr std::uint32_t kBadTokenPair = 0x8221ca;
constexpr std::int64_t kDenseLimit = 10000;
constexpr std::int32_t kImageLimit = 0x100000;
constexpr int kOperandStackSize = 30;
constexpr int kDoLevels = 26;

// COM flag bits the DATA steps read.

// The state of one ALO2 run's DATA steps.
struct DataRun {
    StorageLayoutState* s = nullptr;
    std::unordered_map<const void*, int> groups;         // entity or area -> group number
    std::vector<const scan::CommonBlock*> representatives;  // by group number (0: none)
    std::vector<std::uint8_t> group_flags;               // by group number
    const void* cached_entity = nullptr;                 // the last lookup
    int cached_group = 0;
};

DataRun& run_state() {
    static DataRun r;
    return r;
}

std::string block_name(const scan::CommonBlock& b) {
    if (!b.name) return back::spell_external_name(back::ref_kind::kPlain, nullptr);
    return std::string(b.name->text(), b.name->length);
}

const front::StatementPosition* position_of(const void* statement) {
    return static_cast<const front::StatementPosition*>(statement);
}

void message(int number, const front::StatementPosition* at, const char* insert = nullptr) {
    front::issue_backend_diagnostic(number, at, nullptr, insert ? 1 : 0, insert, nullptr, nullptr);
}

std::int32_t area_size(const scan::CommonBlock* a) { return a ? a->size : 0; }

// ---- registration --------------------------------------------------------------------

void number_group(DataRun& r, const StorageGroupNode& g, int number) {
    const scan::CommonBlock* representative = nullptr;
    for (const StorageGroupMember* m = g.members; m; m = m->next) {
        if (!m->area) continue;
        if (!representative || m->area->size > representative->size) representative = m->area;
        r.groups[m->area] = number;
        for (const scan::CommonMember* e = m->area->members; e; e = e->next)
            if (e->symbol) r.groups[e->symbol] = number;
    }
    r.representatives[static_cast<std::size_t>(number)] = representative;
    r.group_flags[static_cast<std::size_t>(number)] = g.flags;
}

CommonRegistryNode* register_block(CommonRegistryNode*& list, const scan::CommonBlock& b, bool initialised,
                                   const StorageLayoutState& s, bool report) {
    const bool import = is_dll_import_block(b);
    const std::string name = b.name ? std::string(b.name->text(), b.name->length) : std::string();
    CommonRegistryNode* node =
        find_or_add_common(list, b.name ? name.c_str() : nullptr, static_cast<int>(name.size()), import);
    if (report && b.statement) {
        const auto* at = position_of(b.statement);
        if ((node->flags & registry_flag::kInitialised) && initialised && !import)
            message(8690, at, block_name(b).c_str());
        if (node->size && node->size != static_cast<std::uint32_t>(b.size) && b.name)
            message(8692, at, name.c_str());
    }
    node->size = std::max(node->size, static_cast<std::uint32_t>(std::max(b.size, 0)));
    if (import) node->flags |= registry_flag::kImported;
    if (b.flags & il::kCommonExported) node->export_byte |= 0x01;
    if (s.unit && s.unit->name && b.name) {
        const std::string own(s.unit->name->text(), s.unit->name->length);
        if (name == own || name == "__" + own) node->flags |= registry_flag::kDefinedHere;
    }
    if ((b.flags & il::kCommonDll) || (s.unit && s.unit->unit_kind == kUnitKindModule))
        node->flags |= registry_flag::kDllOrModule;
    return node;
}

// ---- DATA expressions ----------------------------------------------------------------

struct Evaluation {
    const front::StatementPosition* at = nullptr;
    bool narrow = false;  // 32-bit arithmetic (ALO option l)
    std::int64_t slots[kDoLevels] = {};
    std::unordered_map<const void*, int> do_levels;  // DO variable -> its nesting level
};

int precedence(int op) {
    switch (op) {
        case 1: case 2: case 3: case 4: return 1;  // the signs bind as the additive operators
        case 5: case 6: return 2;
        case 7: return 3;
        default: return 0;
    }
}

// Message 8659 ends the compilation.
[[noreturn]] void too_deep(const Evaluation& e) {
    SourcePosition at{};
    if (e.at) {
        at.line = e.at->head.line;
        if (e.at->file) {
            at.file_name = e.at->file->text;
            at.file_name_length = e.at->file->length;
        }
    }
    report_fatal_unit_error(8659, e.at ? &at : nullptr, nullptr);
}

// One reduction through the front end's folding; false after its message.
bool reduce(Evaluation& e, std::vector<std::int64_t>& values, int op) {
    const int type = e.narrow ? front::kInteger4 : front::kInteger8;
    auto constant = [&](std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        const std::uint32_t w[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
        return front::make_constant(type, 0, w);
    };
    std::int64_t right = values.back();
    values.pop_back();
    std::int64_t left = 0;
    int fold = op;
    if (op == 1 || op == 2) {
        fold = op == 1 ? front::kOpAdd : front::kOpSubtract;  // 0 plus or minus the operand
    } else {
        if (values.empty()) il::backend_internal_error(kBadTokenPair);
        left = values.back();
        values.pop_back();
    }
    // Sums, differences, products and quotients that fit are worked out here:
    // folding makes a constant of each value, and the constant table's chains
    // grow with the number of values an implied DO walks.
    if (fold != front::kOpPower) {
        const std::int64_t a = e.narrow ? static_cast<std::int32_t>(left) : left;
        const std::int64_t b = e.narrow ? static_cast<std::int32_t>(right) : right;
        std::int64_t r = 0;
        bool fits = false;
        switch (fold) {
            case front::kOpAdd: fits = !__builtin_add_overflow(a, b, &r); break;
            case front::kOpSubtract: fits = !__builtin_sub_overflow(a, b, &r); break;
            case front::kOpMultiply: fits = !__builtin_mul_overflow(a, b, &r); break;
            case front::kOpDivide:
                fits = b != 0 && !(a == INT64_MIN && b == -1);
                if (fits) r = a / b;
                break;
            default: break;
        }
        if (fits && e.narrow) fits = r >= INT32_MIN && r <= INT32_MAX;
        if (fits) {
            values.push_back(r);
            return true;
        }
    }
    Cnt* out = nullptr;
    if (front::fold_operation(&out, constant(left), constant(right), fold, e.at, 0) || !out) return false;
    values.push_back(front::integer_value(out));
    return true;
}

// The value of an expression part: a constant, or a chain of ICE tokens.
bool evaluate(Evaluation& e, const void* part, std::int64_t& result) {
    if (!part) return false;
    if (scan::record_kind(part) == il::kind::kCnt) {
        result = front::integer_value(static_cast<const Cnt*>(part));
        return true;
    }
    if (scan::record_kind(part) != sema::kCompileTimeTokenKind) il::backend_internal_error(kNoRegistryNode);
    std::vector<std::int64_t> values;
    std::vector<int> ops;
    int assign_level = -1;
    auto operand_value = [&](const void* operand, std::int64_t& v) {
        if (scan::record_kind(operand) == il::kind::kCnt) {
            v = front::integer_value(static_cast<const Cnt*>(operand));
            return true;
        }
        auto found = e.do_levels.find(operand);
        if (found == e.do_levels.end()) il::backend_internal_error(kNoRegistryNode);
        v = e.slots[found->second];
        return true;
    };
    auto reduce_while = [&](int op) {
        while (!ops.empty() && ops.back() != 32) {
            const int top = ops.back();
            const int p = precedence(op);
            // Exponentiation groups to the right.
            if (op && (precedence(top) < p || (top == 7 && op == 7))) break;
            ops.pop_back();
            if (!reduce(e, values, top)) return false;
        }
        return true;
    };
    for (auto* t = static_cast<const sema::CompileTimeToken*>(part); t; t = t->next) {
        if (t->code == 27) {
            auto found = e.do_levels.find(t->operand);
            if (found == e.do_levels.end()) il::backend_internal_error(kNoRegistryNode);
            assign_level = found->second;
            continue;
        }
        if (t->operand) {
            std::int64_t v = 0;
            operand_value(t->operand, v);
            values.push_back(v);
            if (static_cast<int>(values.size()) > kOperandStackSize) too_deep(e);
        }
        switch (t->code) {
            case 47: break;
            case 1: case 2: case 32:
                if (t->operand) il::backend_internal_error(kBadTokenPair);
                ops.push_back(t->code);
                break;
            case 3: case 4: case 5: case 6: case 7:
                if (!reduce_while(t->code)) return false;
                ops.push_back(t->code);
                break;
            case 37:
                if (!reduce_while(0)) return false;
                if (ops.empty()) il::backend_internal_error(kBadTokenPair);
                ops.pop_back();
                break;
            case 48:
                if (!reduce_while(0)) return false;
                if (!ops.empty() || values.size() != 1) il::backend_internal_error(kBadTokenPair);
                result = values.back();
                if (e.narrow) result = static_cast<std::int32_t>(result);
                if (assign_level >= 0) e.slots[assign_level] = result;
                return true;
            default: il::backend_internal_error(kNoRegistryNode);
        }
        if (static_cast<int>(ops.size()) > kOperandStackSize) too_deep(e);
    }
    il::backend_internal_error(kBadTokenPair);
}

// ---- values ---------------------------------------------------------------------------

// The values of a DATA statement one element at a time: each value entry as
// often as its repeat factor says, a named-constant array element by element.
class ValueCursor {
public:
    ValueCursor(const scan::ValueItem* first, std::int64_t first_repeat) : item_(first) {
        repeats_ = first ? first_repeat : 0;
        settle();
    }
    bool done() const { return !item_; }
    const void* value() const { return run_ ? run_->value : item_->value; }
    // n advances, a value's repeats and an array's runs taken whole.
    void skip(std::int64_t n) {
        while (n > 0 && item_) {
            if (run_) {
                const std::int64_t k = std::min(n, run_left_);
                run_left_ -= k;
                n -= k;
                if (run_left_ > 0) return;
                run_ = run_->next;
                if (run_) {
                    run_left_ = repeat_of(run_);
                    continue;
                }
                --repeats_;
                settle();
                continue;
            }
            const std::int64_t k = std::min(n, repeats_);
            repeats_ -= k;
            n -= k;
            settle();
        }
    }
    void advance() { skip(1); }

private:
    const scan::ValueItem* item_;
    std::int64_t repeats_ = 0;
    const scan::ValueItem* run_ = nullptr;
    std::int64_t run_left_ = 0;

    static std::int64_t repeat_of(const scan::ValueItem* v) {
        return v->repeat && scan::record_kind(v->repeat) == il::kind::kCnt
                   ? front::integer_value(static_cast<const Cnt*>(v->repeat))
                   : 1;
    }
    static bool array_value(const void* value) { return front::is_array_object(value); }
    static const scan::ValueItem* runs_of(const void* value) {
        if (!array_value(value)) return nullptr;
        return reinterpret_cast<const scan::ValueItem*>(static_cast<const il::Var*>(value)->value_list);
    }
    // Moves to the next value with repeats left (values repeated 0 times or
    // less are dropped), opening a named-constant array at its first run.
    void settle() {
        for (;;) {
            while (item_ && repeats_ <= 0) {
                item_ = item_->next;
                if (item_) repeats_ = repeat_of(item_);
            }
            if (!item_) return;
            run_ = runs_of(item_->value);
            if (!array_value(item_->value)) return;  // a constant or a structure value
            while (run_ && repeat_of(run_) <= 0) run_ = run_->next;
            if (run_) {
                run_left_ = repeat_of(run_);
                return;
            }
            repeats_ = 0;  // an empty array gives no value
        }
    }
};

// ---- the walk -------------------------------------------------------------------------

// The elements of a whole array in a default initialization take the first
// element's bytes: that element is stored, the rest copied from it at the end.
struct Replication {
    int group;
    std::int32_t offset;
    std::uint32_t length;
    std::int64_t count;
    il::Var* object;
    bool operator<(const Replication& o) const {
        return std::tie(group, offset, length, count) < std::tie(o.group, o.offset, o.length, o.count);
    }
};
constexpr std::uint32_t kReplicatedElementLimit = 0x10000;

struct Walk {
    DataRun& r;
    StorageLayoutState& s;
    Evaluation e;
    const il::Pud* unit = nullptr;
    bool overlap_check = true;
    bool check_only = false;
    std::unordered_set<const il::Var*> reported;
    std::unordered_map<int, std::map<std::int32_t, std::int32_t>> covered;  // by group
    // The bytes of the previous store, reused when equal.
    const unsigned char* last_copy = nullptr;
    std::uint32_t last_length = 0;
    // What types' default initialization covers, by group: an object's own
    // initial value replaces it silently, a DATA statement does not.
    std::unordered_map<int, std::map<std::int32_t, std::int32_t>> defaulted;
    bool default_values = false;  // the item is a type's default initialization
    bool data_statement = false;  // the item comes from a DATA statement
    bool unstored = false;        // the object takes its values without storing them
    // INTEGER(8) nodes outside the constant table, rewritten for each
    // element's subscripts and substring positions (interned constants of
    // every value would make the table's chains grow with the elements).
    Cnt* scratch[sema::kDataDimensionLimit + 2] = {};
    // The replications in the order first met (an outer array before its inner ones).
    std::vector<Replication> replications = {};
    std::set<Replication> replicated = {};
    // The unit's default-initialization paths (their parts' variables): a
    // path that has another as a prefix is overridden inside its arrays
    // element by element, so its arrays are not replicated.
    const il::Pud* paths_unit = nullptr;
    std::set<std::vector<const il::Var*>> default_paths = {};
};

bool compiler_made(const il::Var* v) { return (v->flags & il::var_flag::kNumbered) != 0; }

std::string name_of(const il::Var* v) {
    const il::Spl* n = front::record_name(v);
    return n ? std::string(n->text(), n->length) : std::string();
}

// A message about the object, once per statement.
void object_message(Walk& w, int number, const il::Var* v) {
    if (compiler_made(v) || w.reported.count(v)) return;
    w.reported.insert(v);
    message(number, w.e.at, name_of(v).c_str());
}

int group_of(DataRun& r, const void* entity) {
    if (entity == r.cached_entity) return r.cached_group;
    auto found = r.groups.find(entity);
    // A variable that EQUIVALENCE placed in a block is no member of its list.
    if (found == r.groups.end() && scan::record_kind(entity) == il::kind::kVar)
        if (const void* block = static_cast<const il::Var*>(entity)->common_block) found = r.groups.find(block);
    r.cached_entity = entity;
    r.cached_group = found == r.groups.end() ? 0 : found->second;
    return r.cached_group;
}

bool in_common(const il::Var* v) { return v->common_block || (v->fe_flag_byte & 0x02); }

// The object checks of a DATA object; false ends the statement. An object
// that cannot be initialised here still takes its values, storing nothing.
// An entity the front end reported (a unit with a serious message is checked
// too) is passed over silently.
bool check_object(Walk& w, const il::Var* v) {
    w.unstored = false;
    if (v->flags3 & scan::kVar3Erroneous) return false;
    const bool block_data = w.unit && w.unit->unit_kind == kUnitKindBlockData;
    if (in_common(v)) {
        const int g = group_of(w.r, v);
        const scan::CommonBlock* block = static_cast<const scan::CommonBlock*>(v->common_block);
        if (!block && g) block = w.r.representatives[static_cast<std::size_t>(g)];
        if (block && !block->name) {
            object_message(w, 8657, v);
            w.unstored = true;
        } else if (block && !block_data && !(block->flags & il::kCommonExternal) && !is_dll_import_block(*block)) {
            object_message(w, 8653, v);
        }
        return true;
    }
    if (block_data) {
        object_message(w, 8655, v);
        w.unstored = true;
    }
    return true;
}

bool character_type(int t) { return t == front::kCharacter || t == front::kNational; }
bool typeless_type(int t) { return t >= front::kBinary && t <= front::kHexadecimal; }
bool logical_type(int t) {
    return t == front::kLogical1 || t == front::kLogical2 || t == front::kLogical4 || t == front::kLogical8;
}
bool complex_type(int t) { return t >= front::kComplex4 && t <= front::kComplex16; }
bool integer_type(int t) { return t >= front::kInteger1 && t <= front::kInteger8; }
bool numeric_type(int t) { return t >= front::kInteger1 && t <= front::kComplex16; }

// Typeless bytes (most significant first) right-aligned in n bytes (none
// for a zero-length target, whose buffer may be null).
void typeless_into(const Cnt* c, std::uint32_t n, unsigned char* out) {
    if (n == 0) return;
    std::memset(out, 0, n);
    const std::uint32_t length = c->char_length();
    const auto* text = reinterpret_cast<const unsigned char*>(c->char_text());
    for (std::uint32_t i = 0; i < n && i < length; ++i) out[n - 1 - i] = text[length - 1 - i];
}

void characters_into(const Cnt* c, std::uint32_t n, unsigned char* out) {
    if (n == 0) return;
    const std::uint32_t k = std::min(n, c->char_length());
    std::memcpy(out, c->char_text(), k);
    std::memset(out + k, ' ', n - k);
}

// The value bytes of a converted constant, `length` of them.
void constant_into(const Cnt* c, std::uint32_t length, unsigned char* out) {
    std::memset(out, 0, length);
    if (complex_type(c->type)) {
        const std::uint32_t half = length / 2;
        if (c->real_part()) std::memcpy(out, c->real_part()->value(), half);
        if (c->imaginary_part()) std::memcpy(out + half, c->imaginary_part()->value(), half);
        return;
    }
    if (character_type(c->type)) {
        characters_into(c, length, out);
        return;
    }
    std::memcpy(out, c->value(), std::min<std::uint32_t>(length, 16));
}

// The value as the object's bytes; false after message 8651.
bool convert_value(Walk& w, const il::Var* object, const il::Var* target, const void* value, std::uint32_t length,
                   std::vector<unsigned char>& out) {
    out.assign(length, 0);
    const int to = target->type;
    // A POINTER or ALLOCATABLE object's storage is its descriptor, which NULL() leaves zero.
    const bool pointer = (target->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0;
    const bool null_value = scan::record_kind(value) == kNullValueKind || scan::record_kind(value) == il::kind::kInd;
    if (pointer || null_value) {
        if (pointer && null_value) return true;  // the type's zero
        object_message(w, 8651, object);
        return false;
    }
    if (scan::record_kind(value) != il::kind::kCnt) {
        object_message(w, 8651, object);
        return false;
    }
    const auto* c = static_cast<const Cnt*>(value);
    const int from = c->type;
    const OptionBlock* o = ctx().current_options;
    if (typeless_type(from) && o && o->f95_standard_level == 4 && !integer_type(to)) object_message(w, 3300, object);
    if (character_type(to)) {
        if (character_type(from) && from != to) {
            object_message(w, 8651, object);
            return false;
        }
        if (character_type(from)) characters_into(c, length, out.data());
        else if (typeless_type(from)) typeless_into(c, length, out.data());
        else {
            object_message(w, 8651, object);
            return false;
        }
        return true;
    }
    if (from == front::kCharacter && (numeric_type(to) || logical_type(to))) {
        message(510, w.e.at);
        characters_into(c, length, out.data());
        return true;
    }
    if (typeless_type(from) && (numeric_type(to) || logical_type(to))) {
        // Right-aligned, then least significant byte first (per half of a complex).
        typeless_into(c, length, out.data());
        const std::uint32_t part = complex_type(to) ? length / 2 : length;
        for (std::uint32_t at = 0; at < length; at += part) std::reverse(out.begin() + at, out.begin() + at + part);
        return true;
    }
    int result = 0;
    if (front::operation_result_type(&result, front::kOpAssign, to, from) != 0) {
        const bool logical_for_number = logical_type(from) && numeric_type(to);
        const bool number_for_logical = numeric_type(from) && logical_type(to);
        if (!logical_for_number && !number_for_logical) {
            object_message(w, 8651, object);
            return false;
        }
        const int wide = (from == front::kLogical8 || to == front::kLogical8) ? front::kInteger8 : front::kInteger4;
        const Cnt* step = logical_for_number ? front::convert_constant(c, wide, 0, nullptr, nullptr, 0) : c;
        const Cnt* last = step ? front::convert_constant(step, logical_for_number ? to : wide, 0, nullptr, nullptr, 0)
                               : nullptr;
        if (!last) {
            object_message(w, 8651, object);
            return false;
        }
        object_message(w, 511, object);
        constant_into(last, length, out.data());
        return true;
    }
    const Cnt* converted = front::convert_constant(c, to, character_type(to) ? length : 0, nullptr, nullptr, 0);
    if (!converted) {
        object_message(w, 8651, object);
        return false;
    }
    constant_into(converted, length, out.data());
    return true;
}

// Whether [start, end) of the group was stored before; records it (the
// ranges of a group are kept merged).
// Whether [start, end) meets the ranges, which then take it in.
bool overlaps(std::map<std::int32_t, std::int32_t>& ranges, std::int32_t start, std::int32_t end) {
    auto it = ranges.upper_bound(start);
    if (it != ranges.begin() && std::prev(it)->second >= start) --it;
    bool hit = false;
    std::int32_t low = start, high = end;
    while (it != ranges.end() && it->first <= end) {
        if (it->first < end && start < it->second) hit = true;
        low = std::min(low, it->first);
        high = std::max(high, it->second);
        it = ranges.erase(it);
    }
    ranges[low] = high;
    return hit;
}

// The bytes of a zero-length value may be null: none are compared or copied.
const unsigned char* keep_bytes(Walk& w, const unsigned char* bytes, std::uint32_t n) {
    if (w.last_copy && w.last_length == n && (n == 0 || std::memcmp(w.last_copy, bytes, n) == 0))
        return w.last_copy;
    auto* copy = static_cast<unsigned char*>(il::alloc_common(n ? n : 1));
    if (n) std::memcpy(copy, bytes, n);
    w.last_copy = copy;
    w.last_length = n;
    return copy;
}

void store_bytes(Walk& w, int group, std::int32_t offset, const unsigned char* bytes, std::uint32_t n,
                 il::Var* object) {
    DataItemGroup& g = w.s.data_items[group];
    if (group > 0) {
        const CommonRegistryNode* node = w.s.group_nodes ? w.s.group_nodes[group] : nullptr;
        if (!node) il::backend_internal_error(kNoRegistryNode);
        if (node->flags & registry_flag::kInitialised) return;  // another unit initialised the block
    }
    if (g.flags & kDataGroupImage) {
        write_data_image(g, offset, bytes, n);
        return;
    }
    insert_data_item(g, offset, keep_bytes(w, bytes, n), n, object);
}

// A POINTER or ALLOCATABLE variable or component: its storage is its descriptor.
bool descriptor_storage(const il::Var* v) { return (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0; }

// The bytes one element of a variable or component takes in storage.
std::int64_t stored_element_length(const il::Var* v) {
    if (!descriptor_storage(v)) return front::element_length(v);
    scan::LayoutOptions layout;
    layout.wide = il::address_width() == 64;
    return scan::component_storage_size(*v, layout);
}

const scan::DerivedTypeDef* derived_type_of(const il::Var* v) {
    const auto* a = static_cast<const scan::Attributes*>(v->attributes);
    return a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
}

bool is_structure_value(const void* value) {
    return scan::record_kind(value) == il::kind::kVar && !front::is_array_object(value) &&
           static_cast<const il::Var*>(value)->type == front::kDerived;
}

bool same_type_name(const scan::DerivedTypeDef* a, const scan::DerivedTypeDef* b) {
    if (!a || !b || !a->name || !b->name) return a == b && a;
    return a->name->length == b->name->length && std::memcmp(a->name->text(), b->name->text(), a->name->length) == 0;
}

void store_element(Walk& w, il::Var* object, const il::Var* target, std::int32_t offset, std::uint32_t length,
                   const void* value, bool check_overlap);

// A structure value: each component at its offset, element by element.
void store_structure(Walk& w, il::Var* object, const il::Var* target, std::int32_t offset, const il::Var* value,
                     bool check_overlap) {
    const scan::DerivedTypeDef* type = derived_type_of(target);
    if (!same_type_name(type, derived_type_of(value))) {
        object_message(w, 8651, object);
        return;
    }
    const auto* v = reinterpret_cast<const scan::ValueItem*>(value->value_list);
    for (const il::Var* c = type->first_component; c && v; c = static_cast<const il::Var*>(c->link)) {
        if (c->kind != il::kind::kVar) continue;
        const std::int64_t element = stored_element_length(c);
        const std::int64_t count =
            !descriptor_storage(c) && front::is_array_variable(c) && element ? front::storage_length(c) / element : 1;
        // The component's values: an array's runs, or the one value for every element.
        const scan::ValueItem* run = front::is_array_object(v->value)
                                         ? reinterpret_cast<const scan::ValueItem*>(
                                               static_cast<const il::Var*>(v->value)->value_list)
                                         : nullptr;
        std::int64_t left = run && scan::record_kind(run->repeat) == il::kind::kCnt
                                ? front::integer_value(static_cast<const Cnt*>(run->repeat))
                                : 1;
        for (std::int64_t i = 0; i < count; ++i) {
            const void* x = run ? run->value : v->value;
            if (run && !x) break;
            store_element(w, object, c, offset + c->offset + static_cast<std::int32_t>(i * element),
                          static_cast<std::uint32_t>(element), x, check_overlap);
            if (run && --left <= 0) {
                run = run->next;
                if (!run) break;
                left = scan::record_kind(run->repeat) == il::kind::kCnt
                           ? front::integer_value(static_cast<const Cnt*>(run->repeat))
                           : 1;
            }
        }
        v = v->next;
    }
}

// One element of an object: converted, checked for overlap and stored.
void store_element(Walk& w, il::Var* object, const il::Var* target, std::int32_t offset, std::uint32_t length,
                   const void* value, bool check_overlap) {
    // A POINTER kept in its descriptor has no storage of its own: the
    // descriptor starts disassociated. In the checking run of a unit with a
    // serious message no descriptor was made and the POINTER has no place.
    if (target == object && (object->flags2 & scan::kVar2Pointer) &&
        (w.check_only ||
         (object->companion && (object->companion->flags2 & front::kVar2DescriptorObject)))) {
        // A value other than NULL() cannot associate it.
        const bool null_value =
            scan::record_kind(value) == kNullValueKind || scan::record_kind(value) == il::kind::kInd;
        if (!null_value && !is_structure_value(value)) object_message(w, 8651, object);
        return;
    }
    // Nor does a POINTER or its descriptor take the type's default
    // initialisation: the storage is a descriptor, not a structure.
    if (target == object && (object->flags2 & (scan::kVar2Pointer | front::kVar2DescriptorObject)) &&
        is_structure_value(value))
        return;
    if (target->type == front::kDerived && is_structure_value(value)) {
        store_structure(w, object, target, offset, static_cast<const il::Var*>(value), check_overlap);
        return;
    }
    std::vector<unsigned char> bytes;
    if (!convert_value(w, object, target, value, length, bytes) || w.unstored) return;
    const int group = group_of(w.r, object);
    if (w.overlap_check && check_overlap) {
        const std::uint32_t part = complex_type(target->type) ? length / 2 : length;
        for (std::uint32_t at = 0; at < length; at += part) {
            const std::int32_t start = offset + static_cast<std::int32_t>(at);
            const std::int32_t end = start + static_cast<std::int32_t>(part);
            bool hit = false;
            if (w.default_values) {
                overlaps(w.defaulted[group], start, end);
            } else {
                hit = overlaps(w.covered[group], start, end);
                if (w.data_statement && overlaps(w.defaulted[group], start, end)) hit = true;
            }
            if (hit && !compiler_made(object)) {
                if (!w.reported.count(object)) {
                    w.reported.insert(object);
                    message(8658, w.e.at, name_of(object).c_str());
                }
            }
        }
    }
    if (w.check_only) return;
    store_bytes(w, group, offset, bytes.data(), length, object);
}

// The declared bounds of dimension d.
bool declared_bounds(const il::Var* v, int d, std::int64_t& lower, std::int64_t& upper) {
    return front::constant_bounds(v, d, lower, upper);
}

Cnt* integer_constant(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return front::make_constant(front::kInteger8, 0, w);
}

// Scratch node slot of w holding v.
Cnt* scratch_constant(Walk& w, int slot, std::int64_t v) {
    Cnt*& c = w.scratch[slot];
    if (!c) {
        Cnt* zero = integer_constant(0);
        if (front::fold_operation(&c, zero, zero, front::kOpAdd, nullptr, 1) || !c) {
            c = nullptr;
            return integer_constant(v);
        }
    }
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    std::memcpy(c->value(), words, sizeof words);
    return c;
}

// One dimension of a section: its subscripts in order.
bool section_subscripts(Walk& w, const il::Var* v, int d, const sema::Triplet& t, std::vector<std::int64_t>& out) {
    out.clear();
    if (t.start && scan::record_kind(t.start) == il::kind::kVar && !t.end && !t.stride) {
        // A vector subscript: the named-constant array's values.
        const auto* runs = reinterpret_cast<const scan::ValueItem*>(static_cast<const il::Var*>(t.start)->value_list);
        for (; runs; runs = runs->next) {
            const std::int64_t n = scan::record_kind(runs->repeat) == il::kind::kCnt
                                       ? front::integer_value(static_cast<const Cnt*>(runs->repeat))
                                       : 1;
            if (scan::record_kind(runs->value) != il::kind::kCnt) return false;
            for (std::int64_t i = 0; i < n; ++i) out.push_back(front::integer_value(static_cast<const Cnt*>(runs->value)));
        }
        return true;
    }
    std::int64_t lower = 1, upper = 0;
    const bool bounded = declared_bounds(v, d, lower, upper);
    std::int64_t first = lower, last = upper, step = 1;
    if (t.start && !evaluate(w.e, t.start, first)) return false;
    if (t.end && !evaluate(w.e, t.end, last)) return false;
    if (t.stride && !evaluate(w.e, t.stride, step)) return false;
    if (step == 0) {
        front::init_message(2240, w.e.at);
        return false;
    }
    const bool empty = step > 0 ? last < first : last > first;
    if (!empty && bounded && (first < lower || first > upper)) {
        front::init_message(2222, w.e.at);
        return false;
    }
    const __int128 count = empty ? 0 : (static_cast<__int128>(last) - first) / step + 1;
    // Subscripts within the bounds are distinct: a longer section passes them.
    if (!bounded || count > static_cast<__int128>(upper) - lower + 1) {
        front::init_message(2222, w.e.at);
        return false;
    }
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(count); ++i) out.push_back(first + i * step);
    return true;
}

// The elements of a designator: for each, the offset within the group and
// the element length; false ends the statement.
struct Element {
    std::int32_t offset;
    std::uint32_t length;
    std::int64_t count = 1;  // consecutive elements of the length (a whole array)
};

bool designator_elements(Walk& w, const sema::DataItem& item, std::int32_t base, std::vector<Element>& out,
                         bool& whole_array) {
    out.clear();
    whole_array = false;
    il::Var* v = item.variable;
    const std::int64_t element = stored_element_length(v);
    const std::uint8_t kind = item.kind;
    // Substring positions.
    std::int64_t start = 0, end = 0;
    const bool substring = kind == sema::kDataSubstringKind || kind == sema::kDataElementSubstringKind ||
                           kind == sema::kDataSectionSubstringKind;
    if (substring && (!evaluate(w.e, item.substring_start, start) || !evaluate(w.e, item.substring_end, end)))
        return false;
    // The element's constant form, checked and placed by the designator services.
    auto place = [&](const std::int64_t* subscripts, int count) {
        sema::DataItem probe{};
        probe.kind = substring ? (count ? sema::kDataElementSubstringKind : sema::kDataSubstringKind)
                               : (count ? sema::kDataElementKind : sema::kDataVariableKind);
        probe.variable = v;
        probe.dimension_count = static_cast<std::uint8_t>(count);
        for (int i = 0; i < count; ++i) probe.subscripts[i] = scratch_constant(w, i, subscripts[i]);
        if (substring) {
            probe.substring_start = scratch_constant(w, sema::kDataDimensionLimit, start);
            probe.substring_end = scratch_constant(w, sema::kDataDimensionLimit + 1, end);
        }
        if (front::check_designator(&probe, w.e.at, 0)) return false;
        std::int32_t at = 0;
        std::uint16_t length = 0;
        front::designator_offset(&probe, &at, &length, 0, 0);
        if (substring && length == 0) return true;  // a zero-length substring stores nothing
        out.push_back({base + at, substring ? length : static_cast<std::uint32_t>(element)});
        return true;
    };
    switch (kind) {
        case sema::kDataVariableKind:
        case sema::kDataSubstringKind: {
            // A POINTER or ALLOCATABLE array is its descriptor: one value.
            if (kind == sema::kDataVariableKind && front::is_array_variable(v) && !descriptor_storage(v)) {
                whole_array = true;
                // Elements of length 0 (CHARACTER(len=0)) counted from the declared bounds.
                const std::int64_t n = element ? front::storage_length(v) / element : scan::declared_constant_elements(*v);
                if (n > 0) out.push_back({base, static_cast<std::uint32_t>(element), n});
                return true;
            }
            return place(nullptr, 0);
        }
        case sema::kDataElementKind:
        case sema::kDataElementSubstringKind: {
            std::int64_t subscripts[sema::kDataDimensionLimit] = {};
            for (int d = 0; d < item.dimension_count; ++d)
                if (!evaluate(w.e, item.subscripts[d], subscripts[d])) return false;
            return place(subscripts, item.dimension_count);
        }
        case sema::kDataSectionKind:
        case sema::kDataSectionSubstringKind: {
            const int rank = item.dimension_count;
            std::vector<std::vector<std::int64_t>> dims(static_cast<std::size_t>(rank));
            for (int d = 0; d < rank; ++d) {
                if (!section_subscripts(w, v, d, item.triplets[d], dims[static_cast<std::size_t>(d)])) return false;
                if (dims[static_cast<std::size_t>(d)].empty()) return true;  // an empty section
            }
            // Odometer, the first dimension fastest.
            std::vector<std::size_t> at(static_cast<std::size_t>(rank), 0);
            for (;;) {
                std::int64_t subscripts[sema::kDataDimensionLimit] = {};
                for (int d = 0; d < rank; ++d) subscripts[d] = dims[static_cast<std::size_t>(d)][at[static_cast<std::size_t>(d)]];
                if (!place(subscripts, rank)) return false;
                int d = 0;
                for (; d < rank; ++d) {
                    auto& i = at[static_cast<std::size_t>(d)];
                    if (++i < dims[static_cast<std::size_t>(d)].size()) break;
                    i = 0;
                }
                if (d == rank) return true;
            }
        }
        default: il::backend_internal_error(kNoRegistryNode);
    }
}

const void* next_record(const void* r) { return *static_cast<void* const*>(r); }

// The elements of a structure-component chain: the first part within the
// base object, each later part within its component; the last part gives
// the element length.
bool component_elements(Walk& w, const sema::DataComponentPath& path, std::vector<Element>& out, bool& whole_array,
                        std::vector<Element>* replicate) {
    std::vector<std::int32_t> offsets{path.parts[0]->variable->offset};
    std::vector<Element> part;
    for (int i = 0; i < path.part_count; ++i) {
        const sema::DataItem* item = path.parts[i];
        if (!item) il::backend_internal_error(kNoRegistryNode);
        bool whole = false;
        if (!designator_elements(w, *item, i ? item->variable->offset : 0, part, whole)) return false;
        if (i == path.part_count - 1) {
            // The last part keeps a whole array's element run: a longer
            // character value covers several of its elements.
            whole_array = whole;
            out.clear();
            for (std::int32_t at : offsets)
                for (const Element& e : part) out.push_back({at + e.offset, e.length, e.count});
            return true;
        }
        std::vector<std::int32_t> next;
        for (std::int32_t at : offsets)
            for (const Element& e : part) {
                std::int64_t n = e.count;
                if (replicate && n > 1 && e.length && e.length <= kReplicatedElementLimit) {
                    replicate->push_back({at + e.offset, e.length, n});
                    n = 1;
                }
                for (std::int64_t k = 0; k < n; ++k)
                    next.push_back(at + e.offset + static_cast<std::int32_t>(k * e.length));
            }
        offsets.swap(next);
    }
    out.clear();
    return true;
}

// The repeat factor the first value takes when it has none.
std::int64_t first_repeat(const void* first_object, const scan::ValueItem* first) {
    if (first->repeat) {
        return scan::record_kind(first->repeat) == il::kind::kCnt
                   ? front::integer_value(static_cast<const Cnt*>(first->repeat))
                   : 1;
    }
    if (scan::record_kind(first_object) == sema::kDataVariableKind) {
        const il::Var* v = static_cast<const sema::DataItem*>(first_object)->variable;
        if (front::is_array_variable(v) && !(v->flags2 & scan::kVar2Pointer)) {
            if (scan::record_kind(first->value) == il::kind::kVar && !is_structure_value(first->value))
                return static_cast<const il::Var*>(first->value)->value_list ? 1 : 0;
            const std::int64_t element = front::element_length(v);
            return element ? front::storage_length(v) / element : -1;
        }
    }
    return 1;
}

// The elements of a statement's only object when it is a whole array (for a
// chain of whole components, the product of its arrays' sizes), with the
// variable or component that takes the values; 0 otherwise.
std::int64_t whole_array_elements(const void* object, const il::Var*& target) {
    if (next_record(object)) return 0;
    const sema::DataItem* alone = static_cast<const sema::DataItem*>(object);
    const sema::DataItem* const* parts = nullptr;
    int count = 0;
    if (scan::record_kind(object) == sema::kDataComponentKind) {
        const auto* path = static_cast<const sema::DataComponentPath*>(object);
        if (path->flags & sema::kPathFromComponentInitialization) return 0;
        parts = path->parts;
        count = path->part_count;
    } else if (scan::record_kind(object) == sema::kDataVariableKind) {
        parts = &alone;
        count = 1;
    }
    std::int64_t n = 1;
    bool array = false;
    for (int i = 0; i < count; ++i) {
        const sema::DataItem* part = parts[i];
        if (!part || part->kind != sema::kDataVariableKind || !part->variable) return 0;
        const il::Var* v = part->variable;
        target = v;
        if (!front::is_array_variable(v) || descriptor_storage(v)) continue;
        const std::int64_t element = front::element_length(v);
        if (!element || __builtin_mul_overflow(n, front::storage_length(v) / element, &n)) return 0;
        array = true;
    }
    return array ? n : 0;
}

// One value written without a repeat factor for a whole array, the
// statement's only object and value, serves every element (an extension):
// the value's repeat count, or 0 when the statement is not of that form.
std::int64_t one_value_for_every_element(const void* first_object, const scan::ValueItem* first) {
    if (!(first->flags & scan::kValueWithoutRepeatFactor) || first->next) return 0;
    const void* value = first->value;
    if (scan::record_kind(value) == il::kind::kVar && !is_structure_value(value)) return 0;
    const il::Var* target = nullptr;
    const std::int64_t n = whole_array_elements(first_object, target);
    if (n <= 1) return 0;
    // A character value for a numeric or logical array covers elements by its length.
    if (scan::record_kind(value) == il::kind::kCnt && static_cast<const Cnt*>(value)->type == front::kCharacter &&
        !character_type(target->type))
        return 0;
    return n;
}

// True when the records from r up to stop are implied DOs that add no
// element whatever values the DO variables in varying take: each has no
// trips, or a body of that kind, and no trip count uses those variables.
bool adds_nothing(Evaluation& e, const void* r, const void* stop, std::vector<const void*>& varying) {
    while (r != stop) {
        if (!r || scan::record_kind(r) != sema::kDataDoStartKind) return false;
        const auto* start = static_cast<const sema::DataDoStart*>(r);
        for (const sema::CompileTimeToken* t = start->trip_count; t; t = t->next)
            if (t->operand && std::find(varying.begin(), varying.end(), t->operand) != varying.end()) return false;
        std::int64_t count = 0;
        if (!start->end || !evaluate(e, start->trip_count, count)) return false;
        if (count > 0) {
            varying.push_back(start->start_assignment ? start->start_assignment->operand : nullptr);
            const bool nothing = adds_nothing(e, start->next, start->end, varying);
            varying.pop_back();
            if (!nothing) return false;
        }
        r = start->end->next;
    }
    return true;
}

// True when the body of the implied DO that ends at end adds no element
// in any further iteration.
bool body_adds_nothing(Evaluation& e, const sema::DataDoEnd* end, const void* variable) {
    std::vector<const void*> varying{variable};
    return adds_nothing(e, end->first_body_item, end, varying);
}

std::vector<const il::Var*> path_variables(const sema::DataComponentPath& path, int parts) {
    std::vector<const il::Var*> key;
    for (int i = 0; i < parts; ++i) key.push_back(path.parts[i] ? path.parts[i]->variable : nullptr);
    return key;
}

// Whether a default-initialization path of the unit is a proper prefix of
// this one (a component's own initial value over its type's defaults).
bool overridden_path(Walk& w, const sema::DataComponentPath& path) {
    if (w.paths_unit != w.unit) {
        w.paths_unit = w.unit;
        w.default_paths.clear();
        for (const decl::DataItem* d = w.unit ? w.unit->data_list : nullptr; d; d = d->next)
            for (const void* r = d->objects; r; r = next_record(r)) {
                if (scan::record_kind(r) != sema::kDataComponentKind) continue;
                const auto& p = *static_cast<const sema::DataComponentPath*>(r);
                if (p.flags & sema::kPathFromComponentInitialization)
                    w.default_paths.insert(path_variables(p, p.part_count));
            }
    }
    for (int n = 1; n < path.part_count; ++n)
        if (w.default_paths.count(path_variables(path, n))) return true;
    return false;
}

// An expression's value and how it moves as the DO variable of one level
// rises: 0 not at all, 1 up, -1 down, 2 any way.
struct Trend {
    std::int64_t value = 0;
    int direction = 0;
};

int combined(int a, int b) {
    if (a == 2 || b == 2) return 2;
    if (!a) return b;
    if (!b || a == b) return a;
    return 2;
}

// One operation without the front end's folding: false where that would be
// needed (an overflow, a zero divisor, a power).
bool quiet_reduce(const Evaluation& e, std::vector<Trend>& values, int op) {
    if (values.empty()) return false;
    Trend right = values.back();
    values.pop_back();
    Trend left;
    if (op != 1 && op != 2) {
        if (values.empty()) return false;
        left = values.back();
        values.pop_back();
    }
    const std::int64_t a = left.value;
    const std::int64_t b = right.value;
    Trend r;
    bool fits = false;
    switch (op) {
        case 1: case 3:
            fits = !__builtin_add_overflow(a, b, &r.value);
            r.direction = combined(left.direction, right.direction);
            break;
        case 2: case 4:
            fits = !__builtin_sub_overflow(a, b, &r.value);
            r.direction = combined(left.direction, right.direction == 2 ? 2 : -right.direction);
            break;
        case 5:
            fits = !__builtin_mul_overflow(a, b, &r.value);
            if (left.direction && right.direction) r.direction = 2;
            else if (left.direction) r.direction = left.direction == 2 ? 2 : b > 0 ? left.direction : b < 0 ? -left.direction : 0;
            else if (right.direction) r.direction = right.direction == 2 ? 2 : a > 0 ? right.direction : a < 0 ? -right.direction : 0;
            break;
        case 6:
            fits = b != 0 && !(a == INT64_MIN && b == -1) && !right.direction;
            if (fits) r.value = a / b;
            r.direction = left.direction == 2 ? 2 : b > 0 ? left.direction : -left.direction;
            break;
        default: return false;
    }
    if (fits && e.narrow) fits = r.value >= INT32_MIN && r.value <= INT32_MAX;
    if (!fits) return false;
    values.push_back(r);
    return true;
}

// The value of a chain of ICE tokens as evaluate gives it, and its trend in
// the DO variable of level; false where evaluate would fold or report, or
// where a DO variable of a deeper level is read.
bool quiet_evaluate(const Evaluation& e, const void* part, int level, Trend& result) {
    if (!part) return false;
    if (scan::record_kind(part) == il::kind::kCnt) {
        result = Trend{front::integer_value(static_cast<const Cnt*>(part)), 0};
        return true;
    }
    if (scan::record_kind(part) != sema::kCompileTimeTokenKind) return false;
    std::vector<Trend> values;
    std::vector<int> ops;
    auto reduce_while = [&](int op) {
        while (!ops.empty() && ops.back() != 32) {
            const int top = ops.back();
            if (op && (precedence(top) < precedence(op) || (top == 7 && op == 7))) break;
            ops.pop_back();
            if (!quiet_reduce(e, values, top)) return false;
        }
        return true;
    };
    for (auto* t = static_cast<const sema::CompileTimeToken*>(part); t; t = t->next) {
        if (t->code == 27) continue;  // the assignment of a start value, not made here
        if (t->operand) {
            Trend v;
            if (scan::record_kind(t->operand) == il::kind::kCnt) {
                v.value = front::integer_value(static_cast<const Cnt*>(t->operand));
            } else {
                auto found = e.do_levels.find(t->operand);
                if (found == e.do_levels.end() || found->second > level) return false;
                v.value = e.slots[found->second];
                v.direction = found->second == level ? 1 : 0;
            }
            if (e.narrow) {
                if (v.direction && (v.value < INT32_MIN || v.value > INT32_MAX)) return false;
                v.value = static_cast<std::int32_t>(v.value);
            }
            values.push_back(v);
            if (static_cast<int>(values.size()) > kOperandStackSize) return false;
        }
        switch (t->code) {
            case 47: break;
            case 1: case 2: case 32:
                if (t->operand) return false;
                ops.push_back(t->code);
                break;
            case 3: case 4: case 5: case 6:
                if (!reduce_while(t->code)) return false;
                ops.push_back(t->code);
                break;
            case 37:
                if (!reduce_while(0) || ops.empty()) return false;
                ops.pop_back();
                break;
            case 48:
                if (!reduce_while(0) || !ops.empty() || values.size() != 1) return false;
                result = values.back();
                if (e.narrow) result.value = static_cast<std::int32_t>(result.value);
                return true;
            default: return false;  // a power
        }
        if (static_cast<int>(ops.size()) > kOperandStackSize) return false;
    }
    return false;
}

// True when the implied DOs from r up to stop add no element and evaluate
// without a message at the DO variable of level as it stands: each trip
// count moves one way with that variable and is not positive, or is fixed
// and the body, whose trip counts do not read deeper DO variables, is such.
bool nothing_at(Evaluation& e, const void* r, const void* stop, int level) {
    for (; r != stop; r = static_cast<const sema::DataDoStart*>(r)->end->next) {
        if (!r || scan::record_kind(r) != sema::kDataDoStartKind) return false;
        const auto* start = static_cast<const sema::DataDoStart*>(r);
        if (!start->end) return false;
        Trend count;
        if (!quiet_evaluate(e, start->trip_count, level, count) || count.direction == 2) return false;
        if (count.value <= 0) continue;
        Trend first;
        if (count.direction || !quiet_evaluate(e, start->start_assignment, level, first) ||
            !nothing_at(e, start->next, start->end, level))
            return false;
    }
    return true;
}

// True when iteration k of the implied DO that ends at end adds no element
// and evaluates without a message (nothing_at its body). The DO variable
// is left at that value.
bool iteration_adds_nothing(Evaluation& e, const sema::DataDoEnd* end, int level, std::int64_t from,
                            std::int64_t step, std::int64_t k) {
    std::int64_t offset = 0;
    if (__builtin_mul_overflow(k, step, &offset) || __builtin_add_overflow(from, offset, &e.slots[level]))
        return false;
    return nothing_at(e, end->first_body_item, end, level);
}

// The number of further iterations of the implied DO that ends at end, of
// the trips left, that add no element and need no message; they are passed
// over together and the DO variable set to the last of them. Those that do
// so form a run from the next (each trip count and every part of it moves
// one way), found by halving.
std::int64_t empty_iterations(Evaluation& e, const sema::DataDoEnd* end, int level, std::int64_t trips) {
    const void* first = end->first_body_item;
    if (trips <= 0 || !first || scan::record_kind(first) != sema::kDataDoStartKind) return 0;
    Trend step;
    if (!quiet_evaluate(e, end->increment, level - 1, step)) return 0;
    const std::int64_t from = e.slots[level];
    if (!iteration_adds_nothing(e, end, level, from, step.value, 1)) {
        e.slots[level] = from;
        return 0;
    }
    std::int64_t low = 1;
    std::int64_t high = trips;
    while (low < high) {
        const std::int64_t mid = low + (high - low + 1) / 2;
        if (iteration_adds_nothing(e, end, level, from, step.value, mid)) low = mid;
        else high = mid - 1;
    }
    e.slots[level] = from + low * step.value;
    return low;
}

void walk_statement(Walk& w, const decl::DataItem& statement) {
    const void* first_object = statement.objects;
    const scan::ValueItem* values = statement.values;
    if (!first_object || !values) return;
    w.e.at = position_of(statement.statement);
    w.e.do_levels.clear();
    w.reported.clear();
    w.data_statement = statement.statement && statement.statement->code == scan::code::kData;
    w.overlap_check = ctx().current_options ? ctx().current_options->message_level != 'S' &&
                                                  ctx().current_options->message_level != 'E'
                                            : true;
    std::int64_t repeat = first_repeat(first_object, values);
    if (repeat < 0) return;  // an array whose element count is not constant
    if (const std::int64_t every = one_value_for_every_element(first_object, values)) {
        const OptionBlock* o = ctx().current_options;
        if (o && o->f95_standard_level == 4) message(3100, w.e.at);
        repeat = every;
    }
    ValueCursor cursor(values, repeat);
    std::int64_t trips[kDoLevels] = {};
    const void* do_variables[kDoLevels] = {};
    std::vector<Element> elements;
    std::vector<Element> replicate;
    for (const void* r = first_object; r;) {
        const std::uint8_t kind = scan::record_kind(r);
        if (kind == sema::kDataDoStartKind) {
            const auto* start = static_cast<const sema::DataDoStart*>(r);
            const int level = std::min<int>(start->depth, kDoLevels - 1);
            if (start->start_assignment) w.e.do_levels[start->start_assignment->operand] = level;
            std::int64_t count = 0;
            if (!evaluate(w.e, start->trip_count, count)) return;
            if (count <= 0) {
                r = start->end ? start->end->next : nullptr;
                continue;
            }
            trips[level] = count;
            do_variables[level] = start->start_assignment ? start->start_assignment->operand : nullptr;
            std::int64_t first = 0;
            if (!evaluate(w.e, start->start_assignment, first)) return;
            r = start->next;
            continue;
        }
        if (kind == sema::kDataDoEndKind) {
            const auto* end = static_cast<const sema::DataDoEnd*>(r);
            const int level = std::min<int>(end->depth, kDoLevels - 1);
            if (--trips[level] > 0 && body_adds_nothing(w.e, end, do_variables[level])) trips[level] = 0;
            if (trips[level] > 0) trips[level] -= empty_iterations(w.e, end, level, trips[level]);
            if (trips[level] > 0) {
                std::int64_t step = 0;
                if (!evaluate(w.e, end->increment, step)) return;
                w.e.slots[level] += step;
                r = end->first_body_item;
                continue;
            }
            r = end->next;
            continue;
        }
        il::Var* object = nullptr;
        const il::Var* target = nullptr;
        bool whole_array = false;
        w.default_values = false;
        if (kind == sema::kDataComponentKind) {
            const auto& path = *static_cast<const sema::DataComponentPath*>(r);
            w.default_values = (path.flags & sema::kPathFromComponentInitialization) != 0;
            if (!path.part_count || !path.parts[0]) il::backend_internal_error(kNoRegistryNode);
            object = path.parts[0]->variable;
            target = path.parts[path.part_count - 1]->variable;
            if (!check_object(w, object)) return;
            // An object of its own initial value, or one that shares storage, takes every element.
            const scan::Attributes* a = scan::attributes_of(object);
            const bool copies = w.default_values && !w.check_only && !(object->flags2 & scan::kVar2Equivalenced) &&
                                !(a && (a->size_flags & scan::kSizeDataObject));
            replicate.clear();
            if (!component_elements(w, path, elements, whole_array,
                                    copies && !overridden_path(w, path) ? &replicate : nullptr))
                return;
        } else if (kind >= sema::kDataVariableKind && kind <= sema::kDataSectionSubstringKind) {
            const auto& item = *static_cast<const sema::DataItem*>(r);
            object = item.variable;
            target = object;
            if (!check_object(w, object)) return;
            if (!designator_elements(w, item, object->offset, elements, whole_array)) return;
        } else {
            il::backend_internal_error(kNoRegistryNode);
        }
        std::int64_t consumed = 0;
        for (const Element& el : elements) {
            for (std::int64_t k = 0; k < el.count;) {
                if (cursor.done()) {
                    message(8654, w.e.at);
                    return;
                }
                // A longer character value for a numeric whole array covers
                // as many elements as its length needs.
                std::int64_t covered = 1;
                const void* v = cursor.value();
                if (whole_array && numeric_type(target->type) && scan::record_kind(v) == il::kind::kCnt &&
                    static_cast<const Cnt*>(v)->type == front::kCharacter && el.length &&
                    static_cast<const Cnt*>(v)->char_length() > el.length) {
                    covered = std::min<std::int64_t>(
                        (static_cast<const Cnt*>(v)->char_length() + el.length - 1) / el.length, el.count - k);
                }
                store_element(w, object, target, el.offset + static_cast<std::int32_t>(k * el.length),
                              el.length * static_cast<std::uint32_t>(covered), v, true);
                k += covered;
                cursor.advance();
                ++consumed;
            }
        }
        if (kind == sema::kDataComponentKind && !replicate.empty()) {
            // The values the copied elements would have taken.
            std::int64_t copies = 1;
            for (const Element& e : replicate)
                if (__builtin_mul_overflow(copies, e.count, &copies)) copies = std::numeric_limits<std::int64_t>::max();
            std::int64_t skipped = 0;
            if (__builtin_mul_overflow(consumed, copies - 1, &skipped)) skipped = std::numeric_limits<std::int64_t>::max();
            cursor.skip(skipped);
            const int group = group_of(w.r, object);
            for (const Element& e : replicate) {
                const Replication p{group, e.offset, e.length, e.count, object};
                if (w.replicated.insert(p).second) w.replications.push_back(p);
            }
        }
        r = next_record(r);
    }
    if (!cursor.done()) message(8654, w.e.at);
}

// Copies each replicated element over the rest of its array, inner arrays first.
void apply_replications(Walk& w);

// Calls f for the unit and every unit it contains, in order.
template <typename F>
void for_each_unit(const il::Pud* unit, F&& f) {
    for (; unit; unit = static_cast<const il::Pud*>(unit->link)) {
        f(unit);
        for_each_unit(unit->first_child, f);
    }
}

const il::Pud* first_unit(const StorageLayoutState& s) {
    if (s.compile_unit && s.compile_unit->first_unit) return s.compile_unit->first_unit;
    return s.unit;
}

// The component values of a structure value, through nested structures.
std::int64_t component_values(const il::Var* structure) {
    std::int64_t n = 0;
    for (auto* v = reinterpret_cast<const scan::ValueItem*>(structure->value_list); v; v = v->next)
        n += is_structure_value(v->value) ? component_values(static_cast<const il::Var*>(v->value)) : 1;
    return n;
}

// The elements a structure-component chain designates: the product of the
// sizes of the arrays along it.
std::int64_t chain_elements(const sema::DataComponentPath& path) {
    std::int64_t n = 1;
    for (int i = 0; i < path.part_count; ++i) {
        const il::Var* v = path.parts[i] ? path.parts[i]->variable : nullptr;
        const std::int64_t element = v ? front::element_length(v) : 0;
        if (v && front::is_array_variable(v) && element) n *= front::storage_length(v) / element;
    }
    return n;
}

// Whether the DATA statements of the compile unit call for images.
bool dense_compile_unit(const StorageLayoutState& s) {
    std::int64_t entries = 0, components = 0, chained = 0;
    bool dense = false;
    for_each_unit(first_unit(s), [&](const il::Pud* u) {
        for (const decl::DataItem* d = u->data_list; d && !dense; d = d->next) {
            bool large_repeat = false, odd_step = false;
            for (const scan::ValueItem* v = d->values; v; v = v->next) {
                const std::int64_t repeat = scan::record_kind(v->repeat) == il::kind::kCnt
                                                ? front::integer_value(static_cast<const Cnt*>(v->repeat))
                                                : 1;
                if (++entries > kDenseLimit) dense = true;
                if (repeat > kDenseLimit) large_repeat = true;
                if (is_structure_value(v->value) &&
                    (components += component_values(static_cast<const il::Var*>(v->value)) * repeat) > kDenseLimit)
                    dense = true;
            }
            for (const void* r = d->objects; r; r = next_record(r)) {
                if (scan::record_kind(r) == sema::kDataComponentKind &&
                    (chained += chain_elements(*static_cast<const sema::DataComponentPath*>(r))) > kDenseLimit)
                    dense = true;
                if (scan::record_kind(r) != sema::kDataDoEndKind) continue;
                const sema::CompileTimeToken* inc = static_cast<const sema::DataDoEnd*>(r)->increment;
                if (inc && inc->code == 48 && scan::record_kind(inc->operand) == il::kind::kCnt) {
                    const std::int64_t step = front::integer_value(static_cast<const Cnt*>(inc->operand));
                    if (step != 1 && step != -1) odd_step = true;
                }
            }
            if (large_repeat && odd_step) dense = true;
        }
    });
    return dense;
}

InitItem* new_image(std::int32_t offset, std::int32_t size) {
    auto* item = static_cast<InitItem*>(il::alloc_common(sizeof(InitItem)));
    auto* bytes = static_cast<unsigned char*>(il::alloc_common(static_cast<std::size_t>(size)));
    std::memset(bytes, 0, static_cast<std::size_t>(size));
    *item = InitItem{static_cast<std::uint32_t>(size), nullptr, bytes, nullptr, offset, 1};
    return item;
}

void decide_images(StorageLayoutState& s) {
    const bool dense = dense_compile_unit(s);
    const std::int32_t range = s.highest_initialised - s.lowest_initialised;
    if (range > 0 && (s.option_p || (dense && range < kImageLimit))) {
        DataItemGroup& g = s.data_items[0];
        g.head = g.tail = new_image(s.lowest_initialised, range);
        g.flags |= kDataGroupImage;
    }
    DataRun& r = run_state();
    for (int n = 1; n <= s.data_group_count; ++n) {
        if (!(r.group_flags[static_cast<std::size_t>(n)] & group_flag::kInitialised)) continue;
        const std::int32_t size = area_size(r.representatives[static_cast<std::size_t>(n)]);
        if (size <= 0 || !(s.option_p || (dense && size < kImageLimit))) continue;
        CommonRegistryNode* node = s.group_nodes[n];
        if (node->flags & registry_flag::kInitialised) continue;
        DataItemGroup& g = s.data_items[n];
        g.head = g.tail = new_image(0, size);
        g.flags |= kDataGroupImage;
        node->flags |= registry_flag::kCompressed;
        if (s.module_registry && s.module_group_nodes[n]) s.module_group_nodes[n]->flags |= registry_flag::kCompressed;
    }
}

}  // namespace

int storage_group_number(const void* entity) { return group_of(run_state(), entity); }

void register_common_blocks(StorageLayoutState& s) {
    DataRun& r = run_state();
    r = DataRun{};
    r.s = &s;
    int count = 0;
    for (const StorageGroupNode* g = s.storage_groups; g; g = g->next) ++count;
    r.representatives.assign(static_cast<std::size_t>(count) + 1, nullptr);
    r.group_flags.assign(static_cast<std::size_t>(count) + 1, 0);
    s.group_nodes = static_cast<CommonRegistryNode**>(il::alloc_common(sizeof(CommonRegistryNode*) * (count + 1)));
    s.module_group_nodes = static_cast<CommonRegistryNode**>(il::alloc_common(sizeof(CommonRegistryNode*) * (count + 1)));
    std::memset(s.group_nodes, 0, sizeof(CommonRegistryNode*) * (count + 1));
    std::memset(s.module_group_nodes, 0, sizeof(CommonRegistryNode*) * (count + 1));
    int number = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const StorageGroupNode* g = s.storage_groups; g; g = g->next) {
            const bool initialised = (g->flags & group_flag::kInitialised) != 0;
            if (initialised != (pass == 0)) continue;
            number_group(r, *g, ++number);
            const scan::CommonBlock* rep = r.representatives[static_cast<std::size_t>(number)];
            if (!rep) continue;
            s.group_nodes[number] = register_block(common_registry().all, *rep, initialised, s, true);
            if (s.module_registry)
                s.module_group_nodes[number] = register_block(common_registry().module, *rep, initialised, s, false);
        }
    }
    s.data_group_count = number;
    s.data_items = static_cast<DataItemGroup*>(il::alloc_common(sizeof(DataItemGroup) * (number + 1)));
    for (int i = 0; i <= number; ++i) s.data_items[i] = DataItemGroup{};
}

void evaluate_data_statements(StorageLayoutState& s) {
    DataRun& r = run_state();
    if (r.s != &s) register_common_blocks(s);
    r.cached_entity = nullptr;
    r.cached_group = 0;
    if (s.mode != 1) decide_images(s);
    Walk w{r, s, {}, nullptr, true, s.mode == 1, {}, {}, nullptr, 0, {}, false, false};
    w.e.narrow = s.option_l;
    const front::CurrentUnitScope scope(front::current_unit());
    for_each_unit(first_unit(s), [&](const il::Pud* u) {
        if (!u->data_list) return;
        front::set_current_unit(const_cast<il::Pud*>(u));
        w.unit = u;
        for (const decl::DataItem* d = u->data_list; d; d = d->next) walk_statement(w, *d);
    });
    apply_replications(w);
}

void store_common_initialisers(StorageLayoutState& s) {
    DataRun& r = run_state();
    Walk w{r, s, {}, s.unit, false, s.mode == 1, {}, {}, nullptr, 0, {}, false, false};
    for (const StorageGroupNode* g = s.storage_groups; g; g = g->next) {
        if ((g->flags & (group_flag::kInitialised | group_flag::kDeclaredValues)) !=
            (group_flag::kInitialised | group_flag::kDeclaredValues))
            continue;
        for (const StaticVarNode* n = g->declared_values; n; n = n->next) {
            il::Var* v = n->var;
            const ElementGeometry geometry = element_geometry(*n, s);
            std::uint32_t i = 0;
            auto store = [&](const il::Record* value, std::uint32_t copies) {
                for (std::uint32_t k = 0; k < copies && i < geometry.count; ++k, ++i)
                    store_element(w, v, v, n->offset + static_cast<std::int32_t>(i * geometry.length),
                                  geometry.length, value, false);
            };
            if (n->single_value) store(n->single_value, 1);
            for (const InitEntry* e = n->entries; e; e = e->next) store(e->value, storage_size_of(e->count));
        }
    }
}

void declare_group_symbols(StorageLayoutState& s) {
    DataRun& r = run_state();
    int number = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const StorageGroupNode* g = s.storage_groups; g; g = g->next) {
            const bool initialised = (g->flags & group_flag::kInitialised) != 0;
            if (initialised != (pass == 0)) continue;
            ++number;
            if ((g->flags & group_flag::kExternalReference) && g->members && g->members->area)
                back::emit_extern_reference(g->members->area);
            if (!initialised) continue;
            DataItemGroup& items = s.data_items[number];
            if (CommonRegistryNode* node = s.group_nodes[number]) {
                if (!(node->flags & registry_flag::kInitialised)) {
                    node->items = items.head;
                    node->flags |= registry_flag::kInitialised;
                }
            }
            if (CommonRegistryNode* node = s.module_registry ? s.module_group_nodes[number] : nullptr) {
                if (!(node->flags & registry_flag::kInitialised)) {
                    node->items = items.head;  // the module copy shares the unit's items
                    node->flags |= registry_flag::kInitialised;
                }
            }
        }
    }
    r.s = nullptr;
}

// ---- the store callbacks --------------------------------------------------------------

namespace {

InitItem* new_item(std::uint32_t length, const unsigned char* bytes, il::Var* object, std::int32_t offset,
                   std::uint32_t count) {
    auto* item = static_cast<InitItem*>(il::alloc_common(sizeof(InitItem)));
    *item = InitItem{length, nullptr, bytes, object, offset, count};
    return item;
}

std::int32_t end_of(const InitItem* i) {
    return i->offset + static_cast<std::int32_t>(i->length * i->count);
}

bool same_element(const InitItem* i, const unsigned char* bytes, std::uint32_t width) {
    return i->length == width && (i->bytes == bytes || std::memcmp(i->bytes, bytes, width) == 0);
}

// The part of an item before `at` (whole elements a run, a partial element
// an item of its bytes), or null.
InitItem* part_before(InitItem* i, std::int32_t at, InitItem** last) {
    InitItem* first = nullptr;
    *last = nullptr;
    const std::int32_t span = at - i->offset;
    if (span <= 0) return nullptr;
    const std::uint32_t whole = static_cast<std::uint32_t>(span) / i->length;
    const std::uint32_t rest = static_cast<std::uint32_t>(span) % i->length;
    if (whole) first = *last = new_item(i->length, i->bytes, i->object, i->offset, whole);
    if (rest) {
        InitItem* p = new_item(rest, i->bytes, i->object, i->offset + static_cast<std::int32_t>(whole * i->length), 1);
        if (*last) (*last)->next = p;
        else first = p;
        *last = p;
    }
    return first;
}

// The part of an item from `at` on, or null.
InitItem* part_after(InitItem* i, std::int32_t at, InitItem** last) {
    InitItem* first = nullptr;
    *last = nullptr;
    const std::int32_t end = end_of(i);
    if (at >= end) return nullptr;
    const std::uint32_t into = static_cast<std::uint32_t>(at - i->offset);
    const std::uint32_t element = into / i->length;
    const std::uint32_t within = into % i->length;
    std::uint32_t next_whole = element;
    if (within) {
        first = *last = new_item(i->length - within, i->bytes + within, i->object, at, 1);
        next_whole = element + 1;
    }
    if (next_whole < i->count) {
        InitItem* p = new_item(i->length, i->bytes, i->object,
                               i->offset + static_cast<std::int32_t>(next_whole * i->length), i->count - next_whole);
        if (*last) (*last)->next = p;
        else first = p;
        *last = p;
    }
    return first;
}

}  // namespace

void insert_data_item(DataItemGroup& g, std::int32_t offset, const unsigned char* bytes, std::uint32_t width,
                      il::Var* object, std::uint32_t count) {
    const std::int32_t end = offset + static_cast<std::int32_t>(width * count);
    if (!g.head) {
        g.head = g.tail = new_item(width, bytes, object, offset, count);
        return;
    }
    if (offset >= end_of(g.tail)) {
        if (offset == end_of(g.tail) && same_element(g.tail, bytes, width)) g.tail->count += count;
        else g.tail = g.tail->next = new_item(width, bytes, object, offset, count);
        return;
    }
    if (end <= g.head->offset) {
        if (end == g.head->offset && same_element(g.head, bytes, width)) {
            g.head->offset = offset;
            g.head->count += count;
            return;
        }
        InitItem* i = new_item(width, bytes, object, offset, count);
        i->next = g.head;
        g.head = i;
        return;
    }
    // The general case: cut the items the store overlaps (the later store
    // wins), put it in its place and join it with equal neighbours.
    InitItem* before = nullptr;  // the last item ending at or before the store
    InitItem* i = g.head;
    // Stores mostly come in rising order: start after the last one placed.
    if (g.last_placed && end_of(g.last_placed) <= offset) {
        before = g.last_placed;
        i = before->next;
    }
    while (i && end_of(i) <= offset) {
        before = i;
        i = i->next;
    }
    InitItem* head_part = nullptr;
    InitItem* head_last = nullptr;
    InitItem* tail_part = nullptr;
    InitItem* tail_last = nullptr;
    while (i && i->offset < end) {
        InitItem* next = i->next;
        if (i->offset < offset) head_part = part_before(i, offset, &head_last);
        if (end_of(i) > end) tail_part = part_after(i, end, &tail_last);
        i = next;
    }
    InitItem* after = i;  // the first item starting at or after the store's end
    InitItem* fresh = new_item(width, bytes, object, offset, count);
    // Link: before, head part, fresh, tail part, after.
    InitItem* chain = head_part ? head_part : fresh;
    if (head_last) head_last->next = fresh;
    InitItem* last = fresh;
    if (tail_part) {
        fresh->next = tail_part;
        last = tail_last;
    }
    last->next = after;
    if (before) before->next = chain;
    else g.head = chain;
    if (!after) g.tail = last;
    // Join with equal neighbours.
    InitItem* left = head_last ? head_last : before;
    if (left && end_of(left) == offset && same_element(left, bytes, width) && left->next == fresh) {
        left->count += fresh->count;
        left->next = fresh->next;
        if (g.tail == fresh) g.tail = left;
        fresh = left;
    }
    InitItem* right = fresh->next;
    if (right && right->offset == end_of(fresh) && right->length == fresh->length &&
        std::memcmp(right->bytes, fresh->bytes, fresh->length) == 0) {
        fresh->count += right->count;
        fresh->next = right->next;
        if (g.tail == right) g.tail = fresh;
    }
    g.last_placed = fresh;
}

void write_data_image(DataItemGroup& g, std::int32_t offset, const unsigned char* bytes, std::uint32_t width) {
    InitItem* image = g.head;
    if (!image) il::backend_internal_error(kNoRegistryNode);
    const std::int64_t at = static_cast<std::int64_t>(offset) - image->offset;
    if (at < 0 || at + width > image->length) il::backend_internal_error(kNoRegistryNode);
    std::memcpy(const_cast<unsigned char*>(image->bytes) + at, bytes, width);
}

namespace {

void apply_replications(Walk& w) {
    for (auto p = w.replications.rbegin(); p != w.replications.rend(); ++p) {
        DataItemGroup& g = w.s.data_items[p->group];
        if (p->group > 0) {
            const CommonRegistryNode* node = w.s.group_nodes ? w.s.group_nodes[p->group] : nullptr;
            if (!node || (node->flags & registry_flag::kInitialised)) continue;
        }
        const std::int32_t start = p->offset;
        const std::int32_t stop = start + static_cast<std::int32_t>(p->length);
        if (g.flags & kDataGroupImage) {
            const InitItem* image = g.head;
            const std::int64_t at = static_cast<std::int64_t>(start) - image->offset;
            if (at < 0 || at + p->length * p->count > image->length) il::backend_internal_error(kNoRegistryNode);
            auto* bytes = const_cast<unsigned char*>(image->bytes) + at;
            for (std::int64_t k = 1; k < p->count; ++k) std::memcpy(bytes + k * p->length, bytes, p->length);
            continue;
        }
        // The first element's bytes from the items it meets (a gap is zero).
        auto* element = static_cast<unsigned char*>(il::alloc_common(p->length));
        std::memset(element, 0, p->length);
        bool any = false;
        for (const InitItem* i = g.head; i && i->offset < stop; i = i->next) {
            if (!i->length) continue;
            const std::int32_t from = std::max(start, i->offset), to = std::min(stop, end_of(i));
            for (std::int32_t x = from; x < to; ++x) {
                element[x - start] = i->bytes[static_cast<std::uint32_t>(x - i->offset) % i->length];
                any = true;
            }
        }
        if (!any) continue;
        insert_data_item(g, start, element, p->length, p->object, static_cast<std::uint32_t>(p->count));
    }
}

}  // namespace

}  // namespace rzq::driver
