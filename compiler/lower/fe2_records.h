// The records FE2 leaves in the statement nodes as FE3 reads them (FE2's own
// definitions), and where a unit's statement items are found.
#pragma once

#include <cstdint>

#include "front/const/declaration_records.h"
#include "front/const/assembly.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"
#include "il/records.h"
#include "il/unit_records.h"

namespace rzq::lower {

// FE2's value descriptors, operation nodes, references and analysed
// assignments, as FE3 reads them.
using sema::AnalysedAssignment;
using sema::Dco;
using sema::Ddy;
using sema::Dsb;
using sema::Dse;
using sema::Dys;
using sema::kDcoKind;
using sema::kDcoLogicalNumericMix;
using sema::kDdyKind;
using sema::kDdyLogicalAsInteger;
using sema::kDsbKind;
using sema::kDsbWholeEntity;
using sema::kDseKind;
using sema::kDysKind;
using sema::Das;
using sema::Dsu;
using sema::kDasKind;
using sema::kDasVector;
using sema::kDasSectionMark;
using sema::kDsbSection;
using sema::kDsuKind;
inline constexpr std::uint8_t kDseSection = sema::kDseMark5;  // flags_a: a section

// The first and the last of the unit's statement items, for a unit whose
// statements FE2 has put in no blocks; false when the unit records do not
// hold them.
bool unit_statement_range(const il::Pud* unit, scan::StatementItem** first, scan::StatementItem** last);

}  // namespace rzq::lower
