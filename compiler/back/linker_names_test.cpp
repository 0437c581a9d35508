#include "back/linker_names.h"

#include <gtest/gtest.h>

namespace rzq::back {
namespace {

SymbolRecord unit(int kind, const char* name, int convention = 3, int bytes = 0) {
    SymbolRecord s;
    s.record_kind = 5;
    s.unit_kind = kind;
    s.name = {name, false};
    s.convention = convention;
    s.argument_bytes = bytes;
    return s;
}

TEST(LinkerNames, ProgramUnitsByKind) {
    EXPECT_EQ(obe_spell_symbol(unit(unit_kind::kMain, "hello")), "_MAIN__");
    EXPECT_EQ(obe_spell_symbol(unit(unit_kind::kExternalSubroutine, "sub", 1, 8)), "_sub@8");
    EXPECT_EQ(obe_spell_symbol(unit(unit_kind::kExternalFunction, "f", 3)), "_f_");
    EXPECT_EQ(obe_spell_symbol(unit(unit_kind::kExternalFunction, "f", 0)), "_f");
    EXPECT_EQ(obe_spell_symbol(unit(unit_kind::kExternalSubroutine, "c", 7)), "c");
    EXPECT_EQ(obe_spell_symbol(unit(unit_kind::kBlockData, "__BLKDT__")), "__BLKDT__");
    SymbolRecord p = unit(unit_kind::kModuleSubroutine, "p");
    p.hosts = {{"m", false}};
    EXPECT_EQ(obe_spell_symbol(p), "_m@_p_");
    SymbolRecord twin = unit(unit_kind::kExternalSubroutine, "WORK", 0);
    twin.name.twin = true;
    EXPECT_EQ(obe_spell_symbol(twin), "_work");
}

TEST(LinkerNames, ExternalReferences) {
    SymbolRecord f;
    f.record_kind = 6;
    f.name = {"f", false};
    f.convention = 3;
    f.imported = true;
    EXPECT_EQ(obe_spell_symbol(f), "__imp__f_");
    f.imported = false;
    f.no_suffix = true;
    EXPECT_EQ(obe_spell_symbol(f), "_f");
}

TEST(LinkerNames, ReferenceNames) {
    EXPECT_EQ(spell_external_name(ref_kind::kMain, nullptr), "MAIN__");
    EXPECT_EQ(spell_external_name(ref_kind::kPlain, nullptr), "__BLNK__");
    EXPECT_EQ(spell_external_name(ref_kind::kPlain, "WORK"), "_work_");
    EXPECT_EQ(spell_external_name(ref_kind::kImport, "F"), "__imp__f_");
    EXPECT_EQ(spell_external_name(ref_kind::kPlain, "__fdivflag"), "__fdivflag");
    // Module entities of different modules get different names.
    EXPECT_EQ(spell_external_name(ref_kind::kModuleEntity, "X", "M1"), "_m1@x_");
    EXPECT_NE(spell_external_name(ref_kind::kModuleEntity, "X", "M1"),
              spell_external_name(ref_kind::kModuleEntity, "X", "M2"));
    EXPECT_EQ(spell_external_name(ref_kind::kModuleImport, "x", "m"), "__imp__m@x_");
    name_options().case_sensitive = true;
    EXPECT_EQ(spell_external_name(ref_kind::kPlain, "Work"), "_Work_");
    name_options().case_sensitive = false;
}

TEST(LinkerNames, TooLongName) {
    EXPECT_DEATH(spell_name({std::string(4097, 'a'), false}), "CO:Too long Spell");
    EXPECT_EQ(spell_name({std::string(4096, 'a'), false}).size(), 4097u);
}

TEST(RuntimeNames, ByCode) {
    for (int code : {513, 514, 660, 661}) EXPECT_EQ(OBE_FSpellValue(code, nullptr), "__ftol") << code;
    EXPECT_EQ(OBE_FSpellValue(1, nullptr), "_f_int");
    EXPECT_EQ(OBE_FSpellValue(1295, nullptr), "_pk_qfloorj");
    EXPECT_EQ(obe_spell_service(1, nullptr), "_rzv_isfm");
    EXPECT_EQ(obe_spell_service(29, nullptr), "_rzv_xint");
    EXPECT_EQ(obe_spell_service(56, nullptr), "_rzv_xagt");
    EXPECT_EQ(obe_spell_service(6, nullptr), "_rzv_ilst");
    EXPECT_EQ(obe_spell_service(2003, nullptr), "_memcpy");
    EXPECT_EQ(obe_spell_service(800, nullptr), "_f_achar");
    Spelling foo{"foo", false};
    EXPECT_EQ(obe_spell_service(900, &foo), "_foo");
    // Statement codes without an entry take the record's own name.
    for (int code : {0, 50, 57}) EXPECT_EQ(obe_spell_service(code, &foo), "_foo") << code;
}

TEST(RuntimeNames, CodesWithoutNames) {
    EXPECT_DEATH(OBE_FSpellValue(9999, nullptr), "OBE_FSpellValue : not suport IND_kind = 0x270f=9999");
    EXPECT_DEATH(obe_spell_service(50, nullptr), "0xf1000a|f1000a|internal error");
    EXPECT_DEATH(obe_spell_service(805, nullptr), "internal error: 0xf1\\(10\\)");
}

}  // namespace
}  // namespace rzq::back
