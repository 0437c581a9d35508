// EQUIVALENCE sets and objects, as the EQUIVALENCE handler builds them: the
// records are the IL's (il/front_records.h).
#pragma once

#include "il/front_records.h"

namespace rzq::decl {

using il::EquivalenceObject;
using il::EquivalenceSet;
using il::kEquivalenceDuplicate;
using il::kEquivalenceEndOmitted;
using il::kEquivalenceLinked;
using il::kEquivalenceObjectKind;
using il::kEquivalenceSetKind;
using il::kEquivalenceStartOmitted;
using il::kEquivalenceSubscriptLimit;
using il::kEquivalenceSubscripted;
using il::kEquivalenceSubstring;
using il::kObjectCommonMarkTaken;
using il::kSetCharacter;
using il::kSetErroneous;
using il::kSetHeaderMark;
using il::kSetInitialised;
using il::kSetMerged;
using il::kSetNational;
using il::kSetOtherType;
using il::kSetReachesCommon;
using il::kSetResultAssociation;
using il::kSetStatic;
using il::kSetTargetCopy;

}  // namespace rzq::decl
