#include "front/decl/declaration_statements.h"
#include "front/decl/define_file_statement.h"

namespace rzq::decl {

bool dispatch_remaining_declaration(scan::Fe1Unit& u, std::uint8_t code) {
    switch (code) {
    case scan::code::kImplicit: fe1_implicit_statement(u); return true;
    case scan::code::kDimension: fe1_dimension_statement(u); return true;
    case scan::code::kOptional: fe1_optional_statement(u); return true;
    case scan::code::kIntent: fe1_intent_statement(u); return true;
    case scan::code::kIntrinsic: fe1_intrinsic_statement(u); return true;
    case scan::code::kExternal: fe1_external_statement(u); return true;
    case scan::code::kDllExport: fe1_dllexport_statement(u); return true;
    case scan::code::kDllImport: fe1_dllimport_statement(u); return true;
    case scan::code::kChangeEntry: fe1_changeentry_statement(u); return true;
    case scan::code::kData: fe1_data_statement(u); return true;
    case scan::code::kEquivalence: fe1_equivalence_statement(u); return true;
    case scan::code::kFormat: fe1_format_statement(u); return true;
    case scan::code::kModule: fe1_module_statement(u); return true;
    case scan::code::kInterface: fe1_interface_statement(u); return true;
    case scan::code::kEndInterface: fe1_end_interface_statement(u); return true;
    case scan::code::kDefineFile: fe1_define_file_statement(u); return true;
    case scan::code::kStructure: u.fe1_structure_statement(); return true;
    case scan::code::kEndStructure: u.fe1_end_structure_statement(); return true;
    case scan::code::kRecord: u.fe1_record_statement(); return true;
    case scan::code::kUnion: u.fe1_union_statement(); return true;
    case scan::code::kEndUnion: u.fe1_end_union_statement(); return true;
    case scan::code::kMap: u.fe1_map_statement(); return true;
    case scan::code::kEndMap: u.fe1_end_map_statement(); return true;
    case scan::code::kEnum: u.fe1_enum_statement(); return true;
    case scan::code::kEnumerator: u.fe1_enumerator_statement(); return true;
    case scan::code::kEndEnum: u.fe1_end_enum_statement(); return true;
    case scan::code::kModuleProcedure: note_module_procedure_names(u); return false;
    default: return false;
    }
}

}  // namespace rzq::decl
