// The cross-reference name lists of the compile group's units, built from
// the reference records (DXR) of FE1 and FE2, and the stream that lists
// them in the information file.
#pragma once

#include <cstdint>
#include <string>

#include "driver/base/option_block.h"
#include "front/const/references.h"
#include "front/sema/xref_stream.h"
#include "il/unit_records.h"

namespace rzq::sema {

// The listing sub-options the stream's head names: 1 -Qa, 2 -Qd, 4 -Qg, 8 -Qx.
std::uint32_t xref_listing_word(const driver::OptionBlock& o);

// The spelling under which a name record is listed: the original-case twin
// when it has one.
std::string xref_spelling(const il::Spl* name);
// 1 when a sorts after b, 2 when equal, 3 when before (unsigned bytes).
int compare_xref_spellings(const std::string& a, const std::string& b);

// The stream of the units from `first` on (host first, depth first) over
// the references, newest first. Null first: the head and the end tag only.
// The procedure interface section lists the interfaces given.
struct ProcedureInterface;
XrefStream build_xref_stream(const il::Pud* first, const front::CrossReference* references,
                             const driver::OptionBlock& o, bool wide_values,
                             const ProcedureInterface* interfaces = nullptr);

// When the options ask for it and an information file is named: builds the
// name lists of the compile group and writes its "Xref" record.
void write_xref_stream();

}  // namespace rzq::sema
