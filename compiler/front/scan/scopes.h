// Scopes of a unit and the names in them: the scope tables, lookup through
// a scope and its hosts, symbol entries, reference nodes, implicit typing
// with the promotion options, and the unit scopes with their host frames.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/base/option_block.h"
#include "front/scan/lexer.h"
#include "front/scan/name_checks.h"
#include "front/const/symbols.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

// The options that shape a scope's names and types.
struct ScopeOptions {
    bool keep_case = false;        // -AU
    bool promote_single = false;   // REAL(4) -> REAL(8), COMPLEX(8) -> COMPLEX(16)
    bool promote_double = false;   // REAL(8) -> REAL(16), COMPLEX(16) -> COMPLEX(32)
    bool implicit_off = false;     // no default implicit types
    bool double_default_real = false;
    int default_integer = 4;       // 2, 4 or 8
    bool unsigned_default = false; // developer flag U of "ffe"
    // First-dimension padding of arrays: mode 0 off, 1 constant bounds only,
    // 2 always; value 0 gives an extent of a power of two from 16 on one more.
    std::uint8_t first_dimension_padding = 0;
    std::uint32_t first_dimension_padding_value = 0;
};

// Messages of the end-of-unit pass: the entity, the type it names (or
// none) and the statement they stand at (none: the current one).
class UnitPassSink {
public:
    virtual void unit_pass_message(int number, const il::Spl* entity, const il::Spl* type,
                                   const StatementNode* at) = 0;
protected:
    ~UnitPassSink() = default;
};

// The parse-state fields the name services read and write.
struct ScopeContext {
    RecordArena* scope_area = nullptr;   // tables, entries, reference nodes, frames
    RecordArena* permanent = nullptr;    // VAR, DPD, PUD, SED
    RecordArena* items = nullptr;        // DPL
    RecordArena* statement_local = nullptr;   // emptied after declarations; else scope_area
    Lexer* lexer = nullptr;
    TypeTables* types = nullptr;
    CheckContext check;
    ScopeOptions options;
    il::Pud* scope = nullptr;     // current scope
    UnitInfo* info = nullptr;            // its unit information
    ImplicitTable* implicit = nullptr;   // current implicit table
    HostFrame* frames = nullptr;         // host-frame stack
    std::uint8_t unit_state = 1;
    ScopeEntry* last_found = nullptr;
    ScopeEntry* last_scanned = nullptr;  // find_name_in_scope's last result
    std::uint32_t last_bucket = 0;
    il::Ted* pending_type = nullptr;  // set by a type declaration
    const void* pending_derived = nullptr;
    FrameFields state;                   // what a host frame saves
    bool managed = false;                // managed target
    // Of the run: given to external procedures (and each statement), and
    // the address mode (1 32-bit, 2 64-bit) with its integer's type code.
    std::uint8_t default_calling_convention = 4;
    std::uint8_t address_mode = 1;
    std::uint8_t address_integer_code = 3;
    // The compiler context's services (labels, its options and compile
    // unit) are used; off where FE1 runs without a context.
    bool use_context = false;
    // The unit's options (else the context's current ones) and the copy all
    // scopes of the unit share.
    const driver::OptionBlock* unit_options = nullptr;
    driver::OptionBlock* option_copy = nullptr;
    UnitPassSink* pass_sink = nullptr;   // else check.sink, with the entity only
    // The PUDs made in this run: a node keeps its PUD after the run's areas
    // are gone, so only these are taken again.
    std::vector<const il::Pud*> descriptors;
    std::unordered_set<const il::Pud*> descriptor_set;   // the same, to look up
    // The contained procedure appended last while it is still the last on
    // its host's list: the next one is appended without a walk.
    il::Pud* child_tail = nullptr;
    // The names of a host's contained procedures read so far, up to `upto`,
    // for the check of a later one's name against them.
    struct SiblingNames {
        const il::Pud* host = nullptr;
        const il::Pud* upto = nullptr;
        std::unordered_set<std::string> names;
    } sibling_names;
    // While an array constructor's implied DO is read: the entries its
    // lookups make, and no lookup clears a constructor implied-DO mark.
    std::vector<ScopeEntry*>* made_entries = nullptr;
};

// The bucket of a name: its text as little-endian 32-bit words, the last
// padded with zero bytes, exclusive-ored, modulo 503.
std::uint32_t hash_name(const char* text, std::uint32_t length);

struct LookupResult {
    int status;              // 0 out holds the entry, 1 rejected
    std::uint32_t bucket;
};

// Lookup modes: 0 this scope only; 1 (reference) and 2 (declaration) also
// the hosts, with host-association copies.
inline constexpr int kLookupLocal = 0, kLookupHostReference = 1, kLookupHostDeclaration = 2;

// Looks the current token up in scope (and its hosts).
LookupResult lookup_symbol(ScopeContext& c, ScopeEntry** out, int mode, il::Pud* scope,
                           int requested, std::uint32_t class_mask, const LookupRequest& request,
                           int kind);
// The entry of a name in one scope table, by class separation; null when none.
ScopeEntry* find_entry_of_class(const ScopeTable& table, const char* text, std::uint32_t length,
                                int requested);
// The entry named like the current token (hashed by hash_token_name) in
// scope's table: mode 0 from the bucket's head, mode 1 after the entry last
// returned. Returns 1 with *out set, or 0 with *out null.
int find_name_in_scope(ScopeContext& c, ScopeEntry** out, const il::Pud* scope, int mode);

// Re-types *entry from the pending type, or makes a new VAR and DPD for the
// name (chained on the scope's variable list unless no_chain).
il::Var* make_symbol_entry(ScopeContext& c, il::Var** entry, il::Spl* name, bool no_chain);
void apply_real_promotion(ScopeContext& c, il::Var& symbol);
// A new entry of the name and class in the scope's table; null when the
// scope already has an entry of the name.
ScopeEntry* enter_name(ScopeContext& c, il::Pud* scope, il::Spl* name, int cls);
ReferenceNode* make_reference_node(ScopeContext& c, ReferenceNode** out, il::Spl* name,
                                   il::Ted* type, bool keep_size);
// A name that DLLEXPORT or DLLIMPORT gave (class 20), named as a COMMON
// block: the entry becomes the block's (class 6, no object), the name stands
// for no procedure, and the answer is the marks the block takes
// (il::kCommonExported, il::kCommonImported).
std::uint16_t take_over_dll_name(il::Pud* scope, ScopeEntry& entry);

// In an executable statement, a dummy argument that is not one of the most
// recent ENTRY's dummy arguments: 1187 with the entry's name.
void check_entry_dummy_reference(ScopeContext& c, const ScopeEntry& entry);

// Lists the object on the unit information's unreferenced list.
void add_unreferenced_object(ScopeContext& c, void* object);
// 1662 for each declared, public variable of the unit's variable list;
// 1680 for each contained procedure whose SED is neither used nor exempt.
void report_unreferenced_entities(ScopeContext& c, il::Pud& unit);

// A module's end: with PRIVATE the default (a PRIVATE statement without a
// list, or private_default and no PUBLIC statement without one), every entry
// not named in a PUBLIC statement becomes private; then the module's public
// variables made here are gathered in a common block named after the module.
// Between them: procedure reference records for referenced procedure names,
// the unreferenced list, and the private types of public entities (1365,
// 1189, 1170; 1194 and 1195 for procedures whose result or dummy arguments
// have one).
void end_of_unit_pass(ScopeContext& c, il::Pud& module, bool private_default);

// The implicit-table letter of a folded name's first character (0-52), or -1.
int implicit_letter(char first);
void set_default_implicit_types(ScopeContext& c, ImplicitTable& table);
ImplicitTable* copy_host_implicit_table(ScopeContext& c, const ImplicitTable& host);

// The fields a new scope starts with: the host's item tail, derived-type
// state and the fields a frame does not save carry on; of the flags only
// `kept_flags`.
FrameFields fields_of_new_scope(const FrameFields& host, std::uint16_t kept_flags);

// Unit scopes.
il::Pud* make_unit_descriptor(ScopeContext& c, UnitScopeNode& node, il::Spl* name);
il::Sed* make_procedure_record(ScopeContext& c, UnitScopeNode& node, il::Spl* name);
// Opens node's scope: its table, its implicit table (a copy of the host's
// for a contained procedure, the defaults otherwise) and the state step.
il::Pud* make_unit_scope(ScopeContext& c, UnitScopeNode& node);
// Per list of nodes (by its first node): a node before which every node is
// taken. Emptied whenever a node is released.
using TakenNodes = std::unordered_map<const UnitScopeNode*, UnitScopeNode*>;
// The next unused node after the current one (states 3, 5) or of the
// interface's bodies (state 7); null when none. `taken` (may be null) spares
// walking again over the nodes taken before.
UnitScopeNode* next_unit_node(UnitScopeNode* current, UnitScopeNode* interface_bodies,
                              std::uint8_t unit_state, TakenNodes* taken = nullptr);
// Makes a node that was taken available again (its scope was withdrawn).
void release_unit_node(UnitScopeNode& node);
// Pushes a host frame with the parse-state fields, clears them and opens
// node's scope.
il::Pud* open_contained_scope(ScopeContext& c, UnitScopeNode& node);
// Back to the host (a contained procedure stays on its host's list): the
// frame's fields go back into the parse state, the declaration bytes are reset.
void pop_host_frame(ScopeContext& c);

// The unit's OptionBlock copy (made at its first scope, shared after), with
// its option name lists copied; null without options.
const driver::OptionBlock* copy_scope_options(ScopeContext& c);
// Copies an option name list in order; mode 1 folds a-z unless keep_case.
driver::OptionNameNode* copy_scope_option_names(RecordArena& arena,
                                                const driver::OptionNameNode* list, int mode,
                                                bool keep_case);
// The unit's name from its record's folded and as-written texts, made as a
// name token with messages suppressed; stored in the PUD and its DPL.
il::Spl* declare_unit_name(ScopeContext& c, il::Pud& unit, const il::Spl& name);

}  // namespace rzq::scan
