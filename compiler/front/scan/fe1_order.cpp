// Statement order checks: whether a statement may stand where it stands in
// its unit, and the unit's move from its specification to its executable part.
#include "front/scan/fe1.h"
#include "front/scan/type_layout.h"

namespace rzq::scan {

namespace {

bool in_list(std::uint8_t c, std::initializer_list<int> codes) {
    for (int x : codes)
        if (x == c) return true;
    return false;
}

bool is_specification(std::uint8_t c) {
    if ((c >= 105 && c <= 108) || (c >= 135 && c <= 139) || (c >= 141 && c <= 146) ||
        (c >= 190 && c <= 196))
        return true;
    return in_list(c, {36, 62, 63, 64, 67, 68, 69, 71, 72, 74, 80, 81, 84, 87, 88, 89, 91, 93, 94,
                       98, 99, 129, 131, 132, 148, 149, 186});
}

// The statements that may stand inside a derived-type definition (without
// its type-bound part).
bool in_definition(std::uint8_t c) {
    if ((c >= 105 && c <= 107) || (c >= 120 && c <= 123) || (c >= 128 && c <= 130) || (c >= 190 && c <= 196))
        return true;
    return in_list(c, {62, 64, 65, 69, 71, 72, 73, 80, 81, 84, 87, 91, 94, 99, 135, 136});
}

constexpr std::uint8_t kBlockDataKind = 2;
constexpr std::uint8_t kMainKind = 1;
constexpr std::uint8_t kModuleKind = 7;

}  // namespace

void Fe1Unit::reject(int number, const StatementNode& node, const char* insert) {
    sink_.fe1_message({number, &node, node.position.file, node.position.head.line, 0, insert ? insert : ""});
}

// The kind of the innermost scope: the unit's, or a contained procedure's
// (taken as a subroutine or function, where RETURN may stand).
std::uint8_t Fe1Unit::scope_kind() const {
    if (!nesting_.empty() && nesting_.back().frame != Frame::kInterfaceBlock) return 4;
    return unit_.kind;
}

// Inside a derived-type definition: 1401 for a statement that cannot stand
// there, 1423 directly inside a UNION, 1663 in the type-bound part, 1257 in
// a DELEGATE type.
int Fe1Unit::definition_order_check(std::uint8_t c, const StatementNode& node) {
    const TypeNameBinding& b = *open_definition_;
    const std::uint32_t flags = b.definition ? b.definition->type_flags : 0;
    const bool bindings = (flags & kTypeFlagTypeBound) != 0;
    // PARAMETER stands in a STRUCTURE outside a derived-type definition.
    const bool parameter = c == code::kParameter && !in_derived_type();
    if (!in_definition(c) && !parameter && !(bindings && in_list(c, {109, 119, 147, 184}))) {
        reject(1401, node);
        return 1;
    }
    if (directly_in_union_ && !in_list(c, {191, 194, 195})) {
        reject(1423, node);
        return 1;
    }
    if (bindings && !in_list(c, {65, 72, 91, 109, 119, 147, 184})) {
        reject(1663, node);
        return 1;
    }
    if ((flags & kTypeFlagDelegate) && c != code::kEndType) {
        reject(1257, node);
        return 1;
    }
    return 0;
}

int Fe1Unit::check_statement_order(AssembledStatement& s) {
    StatementNode& node = *s.node;
    const std::uint8_t c = node.code;
    const std::uint8_t kind = scope_kind();
    const bool in_body = !nesting_.empty() && nesting_.back().frame == Frame::kInterfaceBody;
    // The first statement of a contained procedure or interface body that is no header.
    if (first_in_scope_) {
        const bool header = c == code::kFunction || c == code::kSubroutine || (c >= 120 && c <= 123);
        if ((unit_state == kInModuleProcedure || unit_state == kInInternalProcedure) && !header) {
            set_default_unit_kind();
            assumed_procedure = scopes.scope;
            reject(1313, node);
            if (c == code::kBlockData || c == code::kModule || c == code::kProgram) return 1;
        } else if (unit_state == kInInterfaceBody && !header && c != code::kContains &&
                   c != code::kEndInterface && c != code::kModuleProcedure) {
            set_default_unit_kind();
            reject(1271, node);
        }
    }
    if (!node.executable) {
        if ((c == code::kBlockData || c == code::kModule || c == code::kProgram) &&
            unit_state != kUnitStart) {
            reject(1130, node, c == code::kBlockData ? "BLOCKDATA" : c == code::kModule ? "MODULE" : "PROGRAM");
            return 1;
        }
        if (case_expected) {
            reject(1311, node);
            return 1;
        }
        if (where_depth_ > 0 && !in_list(c, {65, 121, 122, 123})) {
            reject(1391, node);
            return 1;
        }
        if (open_definition_ && definition_order_check(c, node) != 0) return 1;
        if (open_enum_ && c != code::kEnumerator && c != code::kEndEnum) {
            reject(1281, node);
            return 1;
        }
        if (forall_depth_ > 0 && !in_list(c, {65, 121, 122, 123})) {
            reject(1083, node);
            return 1;
        }
        if (!in_list(c, {61, 78, 85, 92, 96, 97, 121, 122, 123})) specification_ended_ = true;
        auto late = [&]() {
            if (executable_started() && c != 36)
                reject(1318, node);
        };
        if (c == code::kData) return 0;
        if (is_specification(c)) {
            if (c != code::kParameter) set_state_flag(frame::kSpecificationSeen, true);
            late();
            return 0;
        }
        if (in_list(c, {76, 83, 86, 60, 90, 104})) {
            set_state_flag(frame::kSpecificationSeen, true);
            if (kind == kBlockDataKind && c != code::kIntrinsic) {
                reject(1306, node);
                return 1;
            }
            late();
            return 0;
        }
        switch (c) {
        case code::kEntry:
            // An entry point starts a flow of its own.
            label_after_construct = false;
            unreachable = false;
            case_expected = false;
            if (block_depth > 0) {
                reject(1130, node, "ENTRY");
                return 1;
            }
            return 0;
        case code::kSave:
            set_state_flag(frame::kSpecificationSeen, true);
            if (kind == kMainKind) reject(1321, node);
            late();
            return 0;
        case code::kIntent:
            set_state_flag(frame::kSpecificationSeen, true);
            late();
            return 0;
        case code::kContains:
        case code::kDebug:
            if (kind == kBlockDataKind) {
                reject(1306, node);
                return 1;
            }
            if (c == code::kContains && in_body) {
                reject(1130, node, "CONTAINS");
                return 1;
            }
            return 0;
        case code::kAt:
            reject(1130, node, "AT");
            return 1;
        case code::kEndDebug:
            reject(1130, node, "ENDDEBUG");
            return 1;
        default:
            return 0;
        }
    }
    if (label_after_construct && !labelled_ && executable_started()) add_label_item(nullptr, 1);
    label_after_construct = false;
    specification_ended_ = true;
    if (c == code::kEnd) return 0;
    if (kind == kBlockDataKind) {
        reject(1306, node);
        return 1;
    }
    if (kind == kModuleKind) {
        reject(1372, node);
        return 1;
    }
    if (in_body) {
        reject(1371, node);
        return 1;
    }
    if (open_definition_) {
        reject(1401, node);
        return 1;
    }
    if (open_enum_) {
        reject(1281, node);
        return 1;
    }
    if (where_depth_ > 0 && !in_list(c, {1, 23, 24, 25, 144})) {
        reject(1391, node);
        return 1;
    }
    if (forall_depth_ > 0 && !in_list(c, {1, 23, 24, 25, 37, 38, 39, 144})) {
        reject(1083, node);
        return 1;
    }
    set_state_flag(frame::kExecutableStarted, true);
    if (unreachable) {
        const bool exempt = in_list(c, {9, 10, 11, 15, 20, 22, 144});
        if (!exempt && !labelled_) {
            reject(1309, node);
            add_label_item(nullptr, 1);
            unreachable = false;
        } else if (c == code::kOpenMp) {
            add_label_item(nullptr, 1);
        } else {
            unreachable = false;
        }
    }
    if (case_expected) {
        case_expected = false;
        if (c != code::kCase && c != code::kEndSelect) {
            reject(1311, node);
            return 1;
        }
    }
    if (c == code::kReturn) return return_placement_check(node);
    return 0;
}

int Fe1Unit::return_placement_check(StatementNode& node) {
    const std::uint8_t kind = scope_kind();
    if (in_list(kind, {3, 4, 5, 6, 8, 9})) return 0;
    if (kind == kMainKind && options_.language_level == '6') {
        reject(1307, node);
        node.code = code::kStop;
        return 0;
    }
    reject(1308, node);
    return 1;
}

}  // namespace rzq::scan
