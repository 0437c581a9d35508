// The unit's THREADPRIVATE directive record (OMP, kind 61, directive code
// 22): the COMMON blocks its directives name, as nodes of kind 63, and their
// count. The OpenMP directive handler makes it; until it does, nothing in a
// compiler run does, and the end-of-unit marks read it when it is there.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::decl {

inline constexpr std::uint8_t kOmpDirectiveKind = 61;
inline constexpr std::uint8_t kOmpThreadprivate = 22;     // directive code
inline constexpr std::uint8_t kOmpCommonNodeKind = 63;

struct OmpCommonNode {
    OmpCommonNode* next;
    std::uint8_t kind;          // kOmpCommonNodeKind
    scan::CommonBlock* block;
};

struct ThreadprivateRecord {
    ThreadprivateRecord* next;
    std::uint8_t kind;          // kOmpDirectiveKind
    std::uint8_t directive;     // kOmpThreadprivate
    OmpCommonNode* nodes;
    std::uint32_t count;
    const scan::StatementNode* statement;
};

}  // namespace rzq::decl
