// Name-class conflicts (the last word of a lookup that finds a name) and the
// operator-sequence check of the expression parser.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::scan {

class Lexer;

// Lookup kinds.
inline constexpr int kLookupNormal = 0, kLookupQuiet = 1, kLookupTentative = 2, kLookupNoMark = 3;

// Three request words; each set bit asks for one check.
struct LookupRequest {
    std::uint32_t w1 = 0, w2 = 0, w3 = 0;
};

// A request bit of the second word: a procedure entry that names the unit
// whose table holds it is refused by its class (1711, 1712, ...).
inline constexpr std::uint32_t kRequestOwnUnit = 0x200;

// The lookup of an interface body's name in its host: the classes it refuses
// (unit, internal and module procedure, statement function, construct,
// group, enumerator, module and type names), a function result (1782) and
// the host procedure's own name.
inline constexpr std::uint32_t kInterfaceBodyHostMask =
    1u << symclass::kProgram | 1u << symclass::kBlockData | 1u << symclass::kInternalSubroutine |
    1u << symclass::kInternalFunction | 1u << symclass::kStatementFunction | 1u << symclass::kConstructName |
    1u << symclass::kNamelistGroup | 1u << symclass::kEnumerator | 1u << symclass::kModule |
    1u << symclass::kModuleSubroutine | 1u << symclass::kModuleFunction | 1u << symclass::kDerivedType;
inline constexpr LookupRequest kInterfaceBodyHostRequest{0, kRequestOwnUnit, 0x2000};

// The classes a derived-type definition's name refuses: the names of
// program units, procedures (called ones too), statement functions,
// constructs, groups and enumerators.
inline constexpr std::uint32_t kTypeDefinitionClassMask =
    1u << symclass::kProgram | 1u << symclass::kSubroutine | 1u << symclass::kFunction |
    1u << symclass::kCalledSubroutine |
    1u << symclass::kBlockData | 1u << symclass::kInternalSubroutine | 1u << symclass::kInternalFunction |
    1u << symclass::kStatementFunction | 1u << symclass::kConstructName | 1u << symclass::kNamelistGroup |
    1u << symclass::kEnumerator | 1u << symclass::kModule | 1u << symclass::kModuleSubroutine |
    1u << symclass::kModuleFunction;

// A STRUCTURE's name, written in slashes, may be the name of the main
// program, subroutine, function, module or block data it is declared in.
inline constexpr std::uint32_t kStructureDefinitionClassMask =
    kTypeDefinitionClassMask & ~(1u << symclass::kProgram | 1u << symclass::kSubroutine | 1u << symclass::kFunction |
                                 1u << symclass::kBlockData | 1u << symclass::kModule);

// Receives name messages: at the current token's start, or with no position.
class SymbolSink {
public:
    virtual void symbol_message(int number, const il::Spl* insert, bool at_token) = 0;
protected:
    ~SymbolSink() = default;
};

// What the checks read of the parse state.
struct CheckContext {
    SymbolSink* sink = nullptr;
    const void* top_unit = nullptr;
    const void* scope = nullptr;   // the unit whose table holds the entry met
    const StatementNode* statement = nullptr;
    bool executable = false;
    char language = '9';        // language byte: '9', 'F' (-Xf6, -Xf7), ...
    bool suite_driver = false;  // run from the suite driver
};

// Whether an entry of class entry_class is passed over by a lookup for
// requested (common-block names live apart from most classes).
bool classes_live_apart(int requested, int entry_class);

// The message for a name of the class met where another use is asked for.
int class_message(int symbol_class);

// 1 accepted, 0 rejected (reported unless the lookup kind keeps it silent).
int check_name_class_conflict(const CheckContext& context, ScopeEntry& entry, int requested,
                              std::uint32_t class_mask, const LookupRequest& request, int kind);

// The named constant a kind name stands for, searched in scope and then its
// hosts (the first entry of the name that is a variable): 0 with *value, the
// constant marked referenced; 1380 when it is no named constant with a
// value; 1379 when its type is no INTEGER kind (or an INTEGER(8) value has a
// high word). *found: the entity met, or null.
int find_kind_constant(const il::Pud* scope, const char* name, std::uint32_t length,
                       std::int64_t* value, il::Var** found);
// The defined-operator block of the name (its letters without the periods)
// in scope's list of generic blocks, or null.
void* find_defined_operator(const il::Pud* scope, const char* name, std::uint32_t length);

// Judges current against the previous operator code: 0 go on, 1 the
// expression ends before current, 2 error (1035 reported). May rewrite
// current (unary signs, 30 for a parenthesised expression); 1445 warns.
// report(number) issues a message at the operator position.
template <class Report>
int check_operator_sequence(std::uint8_t previous, std::uint8_t& current, bool managed,
                            bool executable, Report report);

// The table step alone: action 0 go on, 1 E, 2 S, 3 U, 4 W, 5 P; -1 no row
// or column for the codes.
int operator_sequence_action(std::uint8_t previous, std::uint8_t current);

template <class Report>
int check_operator_sequence(std::uint8_t previous, std::uint8_t& current, bool managed,
                            bool executable, Report report) {
    if (previous == 49 || current == 49) {
        report(1035, nullptr);
        return 2;
    }
    if (managed && executable && previous == 41 && current != 48)
        report(9999, "Operation with array constructor");
    switch (operator_sequence_action(previous, current)) {
    case 1:
        report(1035, nullptr);
        return 2;
    case 2: return 1;
    case 3:
        if (current == 3) current = 1;
        else if (current == 4) current = 2;
        return 0;
    case 4:
        report(1445, nullptr);
        return 0;
    case 5:
        current = 30;
        return 0;
    case 0: return 0;
    default:
        report(1035, nullptr);   // a code the parser never passes
        return 2;
    }
}

}  // namespace rzq::scan
