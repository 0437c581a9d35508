// The INTERFACE and END INTERFACE statements: the unit's interface block
// (DIB) of each generic specification, the generic name's binding, and the
// check of END INTERFACE against the open block.
#include <cctype>
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"
#include "front/scan/name_checks.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

constexpr std::uint8_t kAssignmentCode = opc::kAssign;
constexpr std::uint8_t kIntrinsicRole = 7;
constexpr std::uint8_t kUsageGenericName = 13, kUsageOperator = 14, kUsageAssignment = 15;

enum class Spec : std::uint8_t { kPlain, kAssignment, kIntrinsicOperator, kDefinedOperator, kName, kAbstract };

struct GenericSpec {
    Spec spec = Spec::kPlain;
    std::uint8_t code = 0;       // intrinsic operator code
    std::string text;            // defined operator (upper case) or generic name
    bool extension = false;      // .XOR. or .EOR. as a defined operator
    Checkpoint name_token{};     // kName: the name as the current token
};

struct OperatorSpelling {
    const char* text;
    std::uint8_t code;
};
constexpr OperatorSpelling kSymbols[] = {
    {"**", opc::kPower}, {"//", opc::kConcat}, {"==", opc::kEq}, {"/=", opc::kNe}, {"<=", opc::kLe},
    {">=", opc::kGe},    {"+", opc::kPlus},    {"-", opc::kMinus}, {"*", opc::kStar}, {"/", opc::kSlash},
    {"<", opc::kLt},     {">", opc::kGt},
};
constexpr OperatorSpelling kDotted[] = {
    {"EQ", opc::kEq},   {"NE", opc::kNe},   {"LT", opc::kLt},     {"LE", opc::kLe},     {"GT", opc::kGt},
    {"GE", opc::kGe},   {"NOT", opc::kNot}, {"OR", opc::kOr},     {"AND", opc::kAnd},   {"EQV", opc::kEqv},
    {"NEQV", opc::kNeqv}, {"XOR", opc::kXor}, {"EOR", opc::kEor},
};

void skip_blanks(const std::string& t, std::size_t& p) {
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t')) ++p;
}

// The operator from the statement text after "OPERATOR(" up to its ")":
// 0 with the specification (the scan position after the ")"), or the
// message number (1035, 1118, 1273 with *insert).
int read_operator(scan::Fe1Unit& u, GenericSpec& g, std::string* insert) {
    scan::Lexer& lx = u.lexer;
    const std::string& t = u.current()->text;
    std::size_t p = static_cast<std::size_t>(lx.position());
    skip_blanks(t, p);
    if (p < t.size() && t[p] == '.') {
        std::size_t q = p + 1;
        std::string letters;
        bool other = false;
        while (q < t.size() && t[q] != '.' && t[q] != ')') {
            const char ch = t[q++];
            if (ch == ' ' || ch == '\t') continue;
            if (!std::isalpha(static_cast<unsigned char>(ch))) other = true;
            letters.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
        }
        if (q >= t.size() || t[q] != '.') return 1035;
        p = q + 1;
        if (letters.empty()) return 1035;
        if (other || letters.size() > 240) {
            *insert = letters.substr(0, 240);
            return 1273;
        }
        bool found = false;
        for (const OperatorSpelling& o : kDotted) {
            if (letters != o.text) continue;
            found = true;
            if (o.code == opc::kXor || o.code == opc::kEor) {
                g.spec = Spec::kDefinedOperator;
                g.text = letters;
                g.extension = true;
            } else {
                g.spec = Spec::kIntrinsicOperator;
                g.code = o.code;
            }
        }
        if (!found) {
            if (letters.size() > 31 && u.options().f95_standard_level == 4) report(u, 3127, current_place(u),
                                                                                    letters.c_str());
            g.spec = Spec::kDefinedOperator;
            g.text = letters;
        }
    } else {
        bool found = false;
        for (const OperatorSpelling& o : kSymbols) {
            const std::size_t n = std::strlen(o.text);
            if (t.compare(p, n, o.text) != 0) continue;
            g.spec = Spec::kIntrinsicOperator;
            g.code = o.code;
            p += n;
            found = true;
            break;
        }
        if (!found) return 1035;
    }
    skip_blanks(t, p);
    if (p >= t.size() || t[p] != ')') return 1118;
    lx.set_position(static_cast<int>(p + 1));
    lx.next_token();
    return 0;
}

// The generic specification after INTERFACE or END INTERFACE, from the
// current token; 0 or 1 after a message (the specification then plain).
int read_generic_spec(scan::Fe1Unit& u, GenericSpec& g) {
    scan::Lexer& lx = u.lexer;
    if (lx.token_class != tok::kName) {
        g.spec = Spec::kPlain;
        if (lx.op != opc::kEnd) return report(u, 1121, current_place(u)), 1;
        return 0;
    }
    std::string folded(lx.token, lx.length);
    for (char& ch : folded) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (folded == "ASSIGNMENT" && lx.op == opc::kLeftParen) {
        lx.next_token();
        if (lx.op != opc::kAssign) return report(u, 1125, current_place(u)), 1;
        lx.next_token();
        if (lx.op != opc::kRightParen) return report(u, 1118, delimiter_place(u)), 1;
        lx.next_token();
        g.spec = Spec::kAssignment;
    } else if (folded == "OPERATOR" && (lx.op == opc::kLeftParen || lx.op == opc::kArrayOpen)) {
        // "(//)" and "(/)" were read as an array constructor's "(/": the
        // operator starts at its "/".
        if (lx.op == opc::kArrayOpen) lx.set_position(lx.position() - 1);
        std::string insert;
        const scan::TokenPlace at = peek_place(u);
        const int m = read_operator(u, g, &insert);
        if (m) {
            g.spec = Spec::kPlain;
            report(u, m, m == 1118 ? delimiter_place(u) : at, m == 1273 ? insert.c_str() : nullptr);
            return 1;
        }
    } else {
        g.spec = Spec::kName;
        g.text = u.options().a_U == 1 ? std::string(lx.token, lx.length) : folded;
        g.name_token = save(lx);
        lx.next_token();
    }
    if (lx.op != opc::kEnd || lx.token_class != tok::kNone) return report(u, 1121, delimiter_place(u)), 1;
    return 0;
}

il::Spl* spec_name(scan::Fe1Unit& u, const std::string& text) {
    return scan::make_name(declaration_area(u), text.c_str(), text.c_str(), static_cast<std::uint32_t>(text.size()),
                           u.options().a_U != 0);
}

bool same_name(const il::Spl* name, const std::string& text) {
    return name && scan::name_equals(name, text.c_str(), static_cast<std::uint32_t>(text.size()));
}

scan::GenericBlock* new_block(scan::Fe1Unit& u, il::Pud& unit) {
    auto* b = declaration_area(u).make<scan::GenericBlock>(scan::kGenericBlockKind);
    b->level = unit.nesting_level;
    b->outermost = unit.info ? unit.info->top_unit : nullptr;
    b->next = static_cast<scan::GenericBlock*>(unit.defined_operators);
    unit.defined_operators = b;
    return b;
}

// The block of a generic name, found or made, with the name's binding.
scan::GenericBlock* generic_name_block(scan::Fe1Unit& u, il::Pud& unit, const GenericSpec& g, bool* plain) {
    scan::GenericBlock* found = nullptr;
    for (auto* b = static_cast<scan::GenericBlock*>(unit.defined_operators); b; b = b->next)
        if ((b->flags & scan::kGenericName) && same_name(b->name, g.text)) found = b;
    // The name's binding in this scope.
    scan::Lexer& lx = u.lexer;
    const Checkpoint cp = save(lx);
    restore(lx, g.name_token);
    const scan::TokenPlace at = current_place(u);
    scan::ScopeEntry* e = nullptr;
    // A function result cannot be a generic name (1782).
    const bool bound = scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, &unit, scan::symclass::kUnset, 0,
                                           {0, 0, 0x2000}, scan::kLookupNormal).status == 0 && e;
    restore(lx, cp);
    if (!bound) {
        *plain = true;
        return nullptr;
    }
    auto* node = scan::record_kind(e->object) == scan::kReferenceNodeKind ? static_cast<scan::ReferenceNode*>(e->object)
                                                                          : nullptr;
    std::uint32_t extra = 0;
    il::Spl* intrinsic_name = nullptr;
    switch (e->symbol_class) {
    case scan::symclass::kSubroutine: case scan::symclass::kFunction: case scan::symclass::kReductionName:
    case scan::symclass::kModuleSubroutine: case scan::symclass::kModuleFunction: {
        const auto* don = node ? static_cast<const scan::ProcedureName*>(node->procedure_reference) : nullptr;
        if (don && (don->flags & scan::kDonForeign)) {
            report(u, 1763, at, e->name);
            *plain = true;
            return nullptr;
        }
        if (node && node->procedure == &unit) extra |= scan::kGenericSpecificHere;
        break;
    }
    case kIntrinsicRole:
        if (node) {
            if (auto* don = static_cast<scan::ProcedureName*>(node->procedure_reference); don && unit.info) {
                for (scan::ProcedureName** p = &unit.info->procedure_references; *p; p = &(*p)->next) {
                    if (*p != don) continue;
                    *p = don->next;
                    break;
                }
            }
            node->procedure_reference = nullptr;
        }
        extra |= scan::kGenericExtendsIntrinsic;
        intrinsic_name = e->name;
        break;
    case scan::symclass::kDataEntity:
        if (auto* v = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
            v && (v->flags3 & scan::kVar3Excluded)) {
            report(u, 1723, at, e->name);
            *plain = true;
            return nullptr;
        }
        break;
    case scan::symclass::kDerivedType: {
        // A derived type of the name in the same scope: the generic is bound
        // to the type (an overloaded structure constructor); the name stays the type's.
        auto* binding = scan::record_kind(e->object) == scan::kTypeNameBindingKind
                            ? static_cast<scan::TypeNameBinding*>(e->object)
                            : nullptr;
        scan::DerivedTypeDef* type = binding ? binding->definition : nullptr;
        if (!type) {
            report(u, 1730, at, e->name);
            *plain = true;
            return nullptr;
        }
        scan::GenericBlock* b = type->constructor_generic;
        if (!b) {
            b = new_block(u, unit);
            b->flags = scan::kGenericName;
            b->name = b->second_name = e->name;
            b->entity = e;
            type->constructor_generic = b;
        }
        return b;
    }
    case scan::symclass::kGenericInterface:
        if (node && node->generic) found = static_cast<scan::GenericBlock*>(node->generic);
        else found = nullptr;
        break;
    default:
        // A statement function or namelist group of the name.
        if (e->object && !node && scan::record_kind(e->object) != il::kind::kVar) {
            report(u, scan::class_message(e->symbol_class), at, e->name);
            *plain = true;
            return nullptr;
        }
        break;
    }
    scan::GenericBlock* b = found;
    if (!b) {
        b = new_block(u, unit);
        b->flags = scan::kGenericName | extra;
        if (unit.unit_kind == 7 && work_area(u).system_module) b->flags |= scan::kGenericServiceRoutines;
        b->name = e->name;
        b->second_name = intrinsic_name ? intrinsic_name : e->name;
    } else {
        b->flags |= extra;
    }
    if (!node) {
        il::Var* former = scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
        // A variable only an access statement made for the name is not an
        // entity of the unit: it leaves the unit's list (its access stays).
        if (former && !(former->flags3 & scan::kVar3ExplicitType))
            for (il::Var** p = &unit.variables; *p; p = reinterpret_cast<il::Var**>(&(*p)->link))
                if (*p == former) {
                    *p = static_cast<il::Var*>(former->link);
                    former->link = nullptr;
                    break;
                }
        scan::make_reference_node(u.scopes, &node, e->name, former ? former->descriptor : nullptr, true);
        node->var = former;
        if (former && (former->flags2 & scan::kVar2Private)) b->flags |= scan::kGenericPrivate;
        e->object = node;
    }
    node->generic = b;
    b->entity = node;
    e->symbol_class = scan::symclass::kGenericInterface;
    return b;
}

void append_specific(scan::Fe1Unit& u, scan::GenericBlock& block, il::Pud* unit) {
    for (const scan::Der* c = block.first; c; c = c->next)
        if (c->object == unit) return;
    auto* cell = declaration_area(u).make<scan::Der>(scan::kDerKind);
    cell->object = unit;
    if (block.last) block.last->next = cell;
    else block.first = cell;
    block.last = cell;
}

// The interface bodies made in the host since the block opened are tied to
// it; a generic specification lists each named one as a specific.
void attach_bodies(scan::Fe1Unit& u, scan::GenericBlock& block) {
    il::Pud* host = u.scopes.scope;
    if (!host || !host->info) return;
    const bool generic =
        (block.flags & (scan::kGenericName | scan::kGenericIntrinsicOperator | scan::kGenericAssignment)) != 0;
    for (auto* b = static_cast<il::Pud*>(host->info->interface_bodies); b;
         b = static_cast<il::Pud*>(static_cast<void*>(b->link))) {
        scan::InterfaceBodyTie* tie = b->interface_tie;
        if (!tie || tie->interface_block) continue;
        tie->interface_block = &block;
        if (generic && b->name) append_specific(u, block, b);
    }
}

scan::TokenPlace keyword_place(scan::Fe1Unit& u) {
    return scan::token_position(*u.current(), u.lexer.token_start);
}

}  // namespace

void fe1_interface_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    il::Pud* unit = u.scopes.scope;
    if (!unit || !u.current()) return;
    WorkArea& w = work_area(u);
    lx.read_keyword_text(9);
    const scan::TokenPlace keyword_at = keyword_place(u);
    const int keyword_end = lx.operator_start;
    if (unit->unit_kind == 2) {
        // The block stays open (for its END INTERFACE) but holds nothing of the unit's.
        report(u, 1306, peek_place(u));
        auto* detached = declaration_area(u).make<scan::GenericBlock>(scan::kGenericBlockKind);
        detached->flags = scan::kGenericPlainBlock;
        w.interface_blocks.push_back(detached);
        return;
    }
    GenericSpec g;
    std::string first(lx.token, lx.length);
    for (char& ch : first) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (first == "INTERFACE") {
        lx.next_token();
        if (lx.token_class == tok::kName && lx.token_start == keyword_end && free_form_check(u))
            report(u, 3137, current_place(u));
        read_generic_spec(u, g);
    } else {
        // ABSTRACT INTERFACE.
        lx.rewind();
        lx.read_keyword_text(8);
        const int abstract_end = lx.operator_start;
        lx.read_keyword_text(9);
        if (lx.token_start == abstract_end && free_form_check(u)) report(u, 3137, keyword_place(u));
        lx.next_token();
        g.spec = Spec::kAbstract;
        if (lx.op != opc::kEnd || lx.token_class != tok::kNone) report(u, 1121, current_place(u));
    }
    if (u.options().managed_target && unit->name == nullptr && g.spec != Spec::kAbstract && g.spec != Spec::kPlain)
        report(u, 1295, keyword_at);
    scan::GenericBlock* block = nullptr;
    bool plain = false;
    if (g.spec == Spec::kName) {
        block = generic_name_block(u, *unit, g, &plain);
        if (plain) g.spec = Spec::kPlain;
    }
    if (!block) {
        for (auto* b = static_cast<scan::GenericBlock*>(unit->defined_operators); b && !block; b = b->next) {
            switch (g.spec) {
            case Spec::kAssignment: if (b->flags & scan::kGenericAssignment) block = b; break;
            case Spec::kIntrinsicOperator:
                if ((b->flags & scan::kGenericIntrinsicOperator) && b->generic_kind == g.code) block = b;
                break;
            case Spec::kDefinedOperator:
                if (b->generic_kind == scan::kGenericKindDefinedOperator && same_name(b->name, g.text)) block = b;
                break;
            case Spec::kPlain: if (b->flags & scan::kGenericPlainBlock) block = b; break;
            case Spec::kAbstract: if (b->abstract & scan::kGenericAbstract) block = b; break;
            case Spec::kName: break;
            }
        }
    }
    if (!block) {
        block = new_block(u, *unit);
        switch (g.spec) {
        case Spec::kAssignment:
            block->flags = scan::kGenericAssignment;
            block->generic_kind = kAssignmentCode;
            break;
        case Spec::kIntrinsicOperator:
            block->flags = scan::kGenericIntrinsicOperator;
            block->generic_kind = g.code;
            break;
        case Spec::kDefinedOperator:
            block->flags = scan::kGenericIntrinsicOperator | (g.extension ? scan::kGenericExtensionOperator : 0);
            block->generic_kind = scan::kGenericKindDefinedOperator;
            block->name = block->second_name = spec_name(u, g.text);
            break;
        case Spec::kPlain: block->flags = scan::kGenericPlainBlock; break;
        case Spec::kAbstract: block->abstract = scan::kGenericAbstract; break;
        case Spec::kName: break;
        }
    }
    block->flags = (block->flags | scan::kGenericOpen) & ~scan::kGenericReopened;
    block->statement = u.current()->node;
    w.interface_blocks.push_back(block);
    if (u.references.cross_reference && g.spec != Spec::kPlain && g.spec != Spec::kAbstract) {
        const std::uint8_t usage = g.spec == Spec::kName         ? kUsageGenericName
                                   : g.spec == Spec::kAssignment ? kUsageAssignment
                                                                 : kUsageOperator;
        scan::add_reference(u.references, u.current()->node, block, 2, usage, nullptr);
    }
}

void close_open_interface_block(scan::Fe1Unit& u) {
    if (u.unit_state != scan::kInInterfaceBlock || !u.current()) return;
    WorkArea& w = work_area(u);
    const scan::StatementNode* at = nullptr;
    if (!w.interface_blocks.empty()) {
        scan::GenericBlock* block = w.interface_blocks.back();
        w.interface_blocks.pop_back();
        attach_bodies(u, *block);
        at = block->statement;
    }
    u.pass_messages().unit_pass_message(1278, nullptr, nullptr, at);
    u.close_interface_nesting();
}

void fe1_end_interface_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    if (!u.current()) return;
    WorkArea& w = work_area(u);
    lx.read_keyword_text(3);
    const scan::TokenPlace end_at = keyword_place(u);
    lx.read_keyword_text(9);
    const int keyword_end = lx.operator_start;
    if (w.interface_blocks.empty()) return report(u, 1130, end_at, "END INTERFACE");
    scan::GenericBlock* block = w.interface_blocks.back();
    w.interface_blocks.pop_back();
    attach_bodies(u, *block);
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kEnd) return;
    if (lx.token_class == tok::kName && lx.token_start == keyword_end && free_form_check(u))
        report(u, 3137, current_place(u));
    GenericSpec g;
    if (read_generic_spec(u, g)) return;
    bool match = false;
    switch (g.spec) {
    case Spec::kAssignment: match = (block->flags & scan::kGenericAssignment) != 0; break;
    case Spec::kIntrinsicOperator:
        match = (block->flags & scan::kGenericIntrinsicOperator) && block->generic_kind == g.code;
        break;
    case Spec::kDefinedOperator:
        match = block->generic_kind == scan::kGenericKindDefinedOperator && same_name(block->name, g.text);
        break;
    case Spec::kName: match = (block->flags & scan::kGenericName) && same_name(block->name, g.text); break;
    default: match = true; break;
    }
    if (!match) return report(u, 1608, end_at);
    if (u.options().f95_extension_check) report(u, 3613, end_at);
}

void note_module_procedure_names(scan::Fe1Unit& u) {
    WorkArea& w = work_area(u);
    if (u.unit_state != scan::kInInterfaceBlock || w.interface_blocks.empty() || !u.current()) return;
    scan::GenericBlock* block = w.interface_blocks.back();
    scan::Lexer& lx = u.lexer;
    if (!(block->flags & (scan::kGenericName | scan::kGenericIntrinsicOperator | scan::kGenericAssignment))) {
        // Only a generic block lists module procedures.
        lx.read_keyword_text(6);
        report(u, 1130, keyword_place(u), "MODULE PROCEDURE");
        lx.rewind();
        return;
    }
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.read_keyword_text(6);
    lx.read_keyword_text(9);
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kDoubleColon) lx.next_token();
    while (lx.token_class == tok::kName) {
        std::string name(lx.token, lx.length), shown = name;
        if (u.options().a_U != 1)
            for (std::size_t i = 0; i < name.size(); ++i) {
                name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
                shown[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(shown[i])));
            }
        w.module_procedure_names.push_back(
            {block, u.scopes.scope, u.scopes.scope, name, shown, scan::token_position(*u.current(), lx.token_start)});
        if (lx.op != opc::kComma) break;
        lx.next_token();
    }
    lx.suppress = quiet;
    lx.rewind();
}

namespace {

// A specific of a host's generic block joins the block and the copies of it
// that the host's contained procedures took when they began (a copy keeps
// the host's level; its statement is the procedure's own when it adds a
// block of the name).
void append_specific_with_copies(scan::Fe1Unit& u, scan::GenericBlock& block, const il::Pud& host, il::Pud* unit) {
    append_specific(u, block, unit);
    for (il::Pud* c = host.first_child; c; c = static_cast<il::Pud*>(static_cast<void*>(c->link))) {
        for (auto* b = static_cast<scan::GenericBlock*>(c->defined_operators); b; b = b->next)
            if (b != &block && scan::record_kind(b) == scan::kGenericBlockKind &&
                (b->statement == block.statement || b->level == block.level) && b->name == block.name &&
                b->generic_kind == block.generic_kind)
                append_specific(u, *b, unit);
        append_specific_with_copies(u, block, *c, unit);
    }
}

}  // namespace

void list_module_procedure_specifics(scan::Fe1Unit& u) {
    WorkArea& w = work_area(u);
    il::Pud* host = u.scopes.scope;
    if (!host) return;
    auto& names = w.module_procedure_names;
    for (auto it = names.begin(); it != names.end();) {
        if (it->host != host) {
            ++it;
            continue;
        }
        il::Pud* specific = nullptr;
        for (il::Pud* c = host->first_child; c && !specific; c = static_cast<il::Pud*>(static_cast<void*>(c->link)))
            if ((c->unit_kind == 8 || c->unit_kind == 9) && same_name(c->name, it->name)) specific = c;
        // A module procedure of another module, reached by USE.
        const scan::ScopeTable* table = host->info ? host->info->scope_table : nullptr;
        scan::ScopeEntry* e = !specific && table ? scan::find_entry_of_class(*table, it->name.data(),
                                                                             static_cast<std::uint32_t>(it->name.size()),
                                                                             scan::symclass::kUnset)
                                                 : nullptr;
        if (e && scan::record_kind(e->object) == scan::kReferenceNodeKind) {
            auto* p = static_cast<il::Pud*>(static_cast<scan::ReferenceNode*>(e->object)->procedure);
            if (scan::record_kind(p) == il::kind::kPud && (p->unit_kind == 8 || p->unit_kind == 9)) specific = p;
        }
        if (!specific && !e && host->parent) {
            // A name the unit does not have is its host's: looked up at the
            // host's END, when all its procedures are known.
            it->host = host->parent;
            ++it;
            continue;
        }
        if (specific) append_specific_with_copies(u, *it->block, *it->owner, specific);
        else report(u, 1261, it->at, it->spelling.c_str());
        it = names.erase(it);
    }
}

}  // namespace rzq::decl
