// Automatic type promotion by the AUTODBL digits: entities, actual
// arguments, COMMON and EQUIVALENCE members widened before the storage
// layout and the statement walk.
#pragma once

#include <cstdint>

#include "front/sema/equivalence.h"

namespace rzq::sema {

// Bits of the promotion word (the option block's AUTODBL mask).
inline constexpr std::uint32_t kPromoteStorage = 0x1;        // AUTODBL given: COMMON and EQUIVALENCE pass
inline constexpr std::uint32_t kPromoteNoReal = 0x2;         // first digit 0
// Second-digit groups.
inline constexpr std::uint32_t kPromoteEquivalenced = 0x80;  // digit 2: equivalenced actuals, links spread
inline constexpr std::uint32_t kPromoteSpread = 0x100;       // digit 3
inline constexpr std::uint32_t kPromoteOutsideCommon = 0x200;   // digit 4: sets clear of COMMON
inline constexpr std::uint32_t kPromoteAll = 0x400;          // digit 5: every entity of the unit
inline constexpr std::uint32_t kPromoteDummies = 0x140;      // digits 1 and 3 (and 5 through kPromoteAll)
inline constexpr std::uint32_t kPromoteCommonAndActuals = 0x540;   // digits 1, 3 and 5
inline constexpr std::uint32_t kPromoteAllSets = 0x600;      // digits 4 and 5
inline constexpr std::uint32_t kPromoteAny = 0x7C0;          // digits 1 to 5
// The promoted mark of an entity (second flag word).
inline constexpr std::uint32_t kVar2AutoPromoted = 0x800000;
// An EQUIVALENCE set whose members are promoted.
inline constexpr std::uint16_t kSetPromoted = 0x0008;

// The unit's promotion word (0 without options).
std::uint32_t promotion_word(const il::Pud& u);
// The four promotion bytes repacked from the word: LOGICAL, INTEGER, REAL
// and COMPLEX, and 0.
void build_promotion_bytes(std::uint32_t word, std::uint8_t bytes[4]);
// The type code promoted to, or 0 when there is no wider type.
int promoted_type_code(int code);
// The type is promoted under the unit's promotion bytes.
bool type_promotable(int code);

// 1 when the record (an entity, a constant or a type record) is or
// becomes promoted; only an entity changes: its type, alignment, and an
// array's byte size and constant byte strides double.
int promote_entity(void* record);
// Every entity under kPromoteAll, dummies under kPromoteDummies.
void promote_unit_entities(il::Pud& u);
// A module, a PURE or ELEMENTAL unit, a unit with contained procedures,
// module use or automatic objects: the entity digit does not promote it
// (2050), nor an interface body of such a procedure.
bool entity_promotion_refused(const il::Pud& u);
// The entities and constants the unit's CALL statements pass.
void promote_arguments(il::Pud& u);
// The COMMON members and the EQUIVALENCE sets promoted, then the unit's
// storage laid out (the storage-association step): 1 when unusable.
int relayout_promoted_storage(il::Pud& u);
// An interface body's COMMON members widened as its definition's are,
// under the promotion word of the unit u that holds the body.
void promote_interface_common(const il::Pud& u, scan::CommonBlock& b);
// The unit's promotion before its storage and statements: the promotion
// bytes, the actual arguments and the entities.
void promote_unit(il::Pud& u);
// Promotion carried along the links until nothing changes.
void spread_promotion(EquivalenceLink* links);
// The promoted marks cleared; links with a set in error removed.
EquivalenceLink* drop_failed_links(EquivalenceLink* links);
// A member of either list is excluded (widened already by a REAL option).
bool set_has_excluded(const decl::EquivalenceObject* a, const decl::EquivalenceObject* b);
// A set of the chain, or one sharing a member entity with it, is in COMMON.
bool set_reaches_common(const il::Pud& u, const decl::EquivalenceSet* set);

}  // namespace rzq::sema
