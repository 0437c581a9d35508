// Linker names of procedures, entries, external references, COMMON areas and
// module entities, and the names of the run-time entries by code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rzq::back {

struct NameOptions {
    bool case_sensitive = false;
    char target = 0;  // 'F': the managed target
};
NameOptions& name_options();

// A name as the front end spelled it; `twin` when a source-case twin exists.
struct Spelling {
    std::string text;
    bool twin = false;
};

// "_" and the characters (lowered when the spelling has a twin).
std::string spell_name(const Spelling& name);

namespace unit_kind {
inline constexpr int kMain = 1, kBlockData = 2, kInternalFunction = 3, kInternalSubroutine = 4,
                     kExternalSubroutine = 5, kExternalFunction = 6, kModule = 7, kModuleSubroutine = 8,
                     kModuleFunction = 9;
}  // namespace unit_kind

// What the symbol speller reads of a program unit, external reference or SED.
struct SymbolRecord {
    int record_kind = 5;  // 5 PUD, 6 ERD, 128 SED
    int unit_kind = 0;
    Spelling name;
    int convention = 0;
    int argument_bytes = 0;
    std::vector<Spelling> hosts;  // enclosing units, outermost first
    bool has_module = false;
    Spelling module;
    bool imported = false;        // ERD imported from a DLL
    bool no_suffix = false;       // ERD marked as having no suffix
    bool internal_procedure = false;  // SED of an internal procedure
};

std::string obe_spell_symbol(const SymbolRecord& symbol);

namespace ref_kind {
inline constexpr int kMain = 1, kPlain = 2, kImport = 3, kModuleEntity = 4, kModuleImport = 5;
}  // namespace ref_kind
// A reference name; `module` names the module of kinds 4 and 5.
std::string spell_external_name(int kind, const char* name, const char* module = nullptr);

// Run-time entries by code.
std::string OBE_FSpellValue(int code, const Spelling* own_name);
std::string obe_spell_service(int code, const Spelling* own_name);

}  // namespace rzq::back
