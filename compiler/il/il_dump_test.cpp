#include "il/il_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;
using testing::ErrorCapture;

class IlDump : public BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        dump_switches() = DumpSwitches{};
        dump_environment() = DumpEnvironment{};
        file_ = std::tmpfile();
        previous_ = set_dump_stream(file_);
        backend_env().block_counter = 0;
    }
    void TearDown() override {
        set_dump_stream(previous_);
        std::fclose(file_);
        dump_switches() = DumpSwitches{};
        BackendRunTest::TearDown();
    }
    std::string text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string s;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) s.append(buffer, n);
        std::rewind(file_);
        return s;
    }
    // sub1: one block holding "x = y + 5" through a storage reference.
    void build_unit() {
        cud_.kind = kind::kCud;
        unit_.kind = kind::kPud;
        unit_.name = make_spelling("sub1");
        unit_.unit_kind = 5;
        unit_.nesting_level = 1;
        cud_.first_unit = &unit_;
        Oud* b = new_oud(nullptr, nullptr);
        unit_.first_block = unit_.last_block = b;
        Var* x = add_pud_var(&unit_, type_descriptor(type::kI4), "x");
        Var* y = add_pud_var(&unit_, type_descriptor(type::kI4), "y");
        Lgs* ref = make_lgs(kind::kBxd, type::kI4, 8, y, 0, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
        new_gen(op::kAdd, type::kI4, b->begin_marker(), x, ref,
                make_il_constant(type::kI4, 0, 5));
    }
    std::FILE* file_ = nullptr;
    std::FILE* previous_ = nullptr;
};

TEST_F(IlDump, UnitCodeNamesRecordsAndOperands) {
    build_unit();
    parse_zdbg_option("A");
    dump_pud_code(&unit_);
    EXPECT_EQ(text(),
              "\n; Function: pud:(\"sub1\" externalsubroutine) externalsubroutine, nest=1, opt=0\n"
              ";  oud:$label_1\n"
              "; sid       none  nil\n"
              "; add       i4  var:(\"x\"(auto ?)/0 1) bxd:i4:( var:(\"y\"(auto ?)/0 1)+8  nil nil"
              "(b4:m0)) cnt:i4:0x5\n"
              "; efu       none \n");
}

// An argument list's immediate words (setup 3) print as numbers.
TEST_F(IlDump, ImmediateWordsOfAnArgumentList) {
    parse_zdbg_option("A");
    auto* e = new_perm_record<Esd>(kind::kEsd, 2 * sizeof(EsdEntry));
    e->argument_count = 2;
    e->entries()[0].kind = 3;
    e->entries()[0].operand = reinterpret_cast<Record*>(std::uintptr_t{0xa209});
    e->entries()[1].kind = 1;
    e->entries()[1].operand = make_il_constant(type::kI4, 0, 2);
    print_il_operand(e);
    EXPECT_EQ(text(), " esd:args:2(#0xa209  cnt:i4:0x2)");
}

TEST_F(IlDump, OperationLinesAndUnknownOpcodes) {
    parse_zdbg_option("A");
    Gen* g = new_gen(op::kGoto, type::kNone, nullptr, nullptr);
    g->flags = 0x0228;
    std::FILE* other = std::tmpfile();
    print_il_node_line(g, other);
    EXPECT_EQ(get_dump_stream(), file_);
    g->opcode = 2000;
    print_il_node_line(g, other);
    std::rewind(other);
    char line[200];
    ASSERT_NE(std::fgets(line, sizeof line, other), nullptr);
    EXPECT_STREQ(line, "! goto   /2 NOFLT /nex none  nil\n");
    ASSERT_NE(std::fgets(line, sizeof line, other), nullptr);
    EXPECT_STREQ(line, "! UNKNOWN/2 NOFLT /nex none \n");
    std::fclose(other);
    EXPECT_EQ(text(), "");
}

TEST_F(IlDump, DbgLettersSelectTheParts) {
    build_unit();
    parse_zdbg_option("Agb");
    dump_after_phase();
    std::string header = text();
    EXPECT_EQ(header.rfind("\n#### filename !(noname) phase FFE\n#### user ", 0), 0u) << header;
    EXPECT_NE(header.find("#### !bugs\n"), std::string::npos);
    EXPECT_EQ(header.find("; Function:"), std::string::npos);
    EXPECT_EQ(header.find("\n####\n"), std::string::npos);

    std::FILE* f = file_;
    file_ = std::tmpfile();
    set_dump_stream(file_);
    std::fclose(f);
    dump_switches() = DumpSwitches{};
    parse_zdbg_option("");
    dump_after_phase();
    std::string all = text();
    EXPECT_NE(all.find("; Function: pud:$"), std::string::npos);
    EXPECT_NE(all.find("\n####\ncud:cud("), std::string::npos);
    EXPECT_NE(all.find("pud:pud("), std::string::npos);
    EXPECT_NE(all.find("\n%% iod graph\n"), std::string::npos);
    EXPECT_NE(all.find("\nend Function: pud:$"), std::string::npos);
}

TEST_F(IlDump, LetterSwitches) {
    parse_zdbg_option("Agv");
    EXPECT_FALSE(dump_switches().addresses);
    EXPECT_FALSE(dump_switches().code_dump);
    EXPECT_TRUE(dump_switches().verbose_aliases);
    parse_zdbg_option("x");
    EXPECT_TRUE(dump_switches().code_dump);
    parse_zdbg_option("i");
    EXPECT_TRUE(dump_switches().numbered);
    EXPECT_TRUE(dump_switches().short_variables);
    EXPECT_FALSE(dump_switches().structure_dump);
}

TEST_F(IlDump, RecordDumpWarnsOnAnotherKind) {
    ErrorCapture errors;
    Cnt* c = make_il_constant(type::kI2, 0, 0xffff);
    dump_record(c, "val", "name", kind::kVar);
    EXPECT_NE(errors.text().find("linda internal error: 0x"), std::string::npos);
    EXPECT_NE(errors.text().find(" requires var but 0x11\n"), std::string::npos);
    std::string out = text();
    EXPECT_EQ(out.rfind("val:cnt(", 0), 0u) << out;
    EXPECT_NE(out.find(") \"name\" -1 \n  "), std::string::npos) << out;
    dump_record(nullptr, "pud-esd", nullptr, 0);
    dump_record(nullptr, "", nullptr, 0);
    EXPECT_NE(text().find("NO pud-esd\n"), std::string::npos);
}

// The header names the unit's entries, its dummy arguments and its result.
TEST_F(IlDump, UnitHeaderEntriesAndDescriptors) {
    build_unit();
    parse_zdbg_option("A");
    Var* a = add_pud_var(&unit_, type_descriptor(type::kI4), "a");
    Var* r = add_pud_var(&unit_, type_descriptor(type::kI4), "r");
    DummyArgument dummy{nullptr, a, nullptr, false};
    unit_.dummies = &dummy;
    unit_.result = r;
    Sed* entry = new_perm_record<Sed>(kind::kSed);
    entry->name = make_spelling("e2");
    unit_.entries = entry;
    dump_pud_code(&unit_);
    std::string out = text();
    std::string head = "\n; Function: pud:(\"sub1\" externalsubroutine) externalsubroutine, nest=1, opt=0\n"
                       "; Entry:   sed:";
    EXPECT_EQ(out.rfind(head, 0), 0u) << out;
    EXPECT_NE(out.find("\n; param:  var:(\"a\""), std::string::npos) << out;
    EXPECT_NE(out.find("\n; result:  var:(\"r\""), std::string::npos) << out;
    EXPECT_LT(out.find("; result: "), out.find(";  oud:$label_"));
}

// The structure dump of a unit labels each of its lists.
TEST_F(IlDump, PudStructureLabels) {
    build_unit();
    parse_zdbg_option("A");
    unit_.variables->layout_flags |= var_layout::kInitialised;
    dump_pud(&unit_);
    std::string out = text();
    const char* labels[] = {"pud:pud(", "pud-scrbase is unknown\n", "NO pud-opt\n", "NO pud-ocl\n",
                            "NO pud-ade\n", "NO pud-esd\n", "pud-var:var(", "var-init\n", "OUD:oud("};
    std::size_t at = 0;
    for (const char* l : labels) {
        std::size_t next = out.find(l, at);
        EXPECT_NE(next, std::string::npos) << l << " in\n" << out;
        if (next != std::string::npos) at = next;
    }
}

// An annotated operation gets a second line with its text in the opcode's
// column; copies of the block keep it.
TEST_F(IlDump, AnnotationLineUnderItsOperation) {
    build_unit();
    parse_zdbg_option("A");
    Gen* add = static_cast<Gen*>(unit_.first_block->begin->link);
    Ifn* note = annotate_gen(add, "hoisted from loop 2");
    EXPECT_EQ(note->kind, kind::kIfn);
    EXPECT_EQ(record_size(note), 16u + 19u);
    dump_pud_code(&unit_);
    EXPECT_EQ(text(),
              "\n; Function: pud:(\"sub1\" externalsubroutine) externalsubroutine, nest=1, opt=0\n"
              ";  oud:$label_1\n"
              "; sid       none  nil\n"
              "; add       i4  var:(\"x\"(auto ?)/0 1) bxd:i4:( var:(\"y\"(auto ?)/0 1)+8  nil nil"
              "(b4:m0)) cnt:i4:0x5\n"
              ";;hoisted from loop 2\n"
              "; efu       none \n");

    // With addresses the text starts where the opcode does, after "; %.8x ".
    dump_switches().addresses = true;
    annotate_gen(add, "");
    std::fclose(file_);
    file_ = std::tmpfile();
    set_dump_stream(file_);
    dump_pud_code(&unit_);
    std::string out = text();
    std::size_t line = out.find("\n;;");
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_EQ(out.substr(line, 13), "\n;;         \n");
    // The one-line form for messages carries no annotation.
    std::fclose(file_);
    file_ = std::tmpfile();
    set_dump_stream(file_);
    annotate_gen(add, "x");
    print_il_node_line(add, file_);
    EXPECT_EQ(text().find(";;"), std::string::npos);
}

// A dummy whose argument comes in a register shows it on its param line.
TEST_F(IlDump, ParamLinesMarkRegisterArguments) {
    build_unit();
    parse_zdbg_option("A");
    Var* a = add_pud_var(&unit_, type_descriptor(type::kI4), "a");
    Var* b = add_pud_var(&unit_, type_descriptor(type::kI4), "b");
    Var* c = add_pud_var(&unit_, type_descriptor(type::kI4), "c");
    DummyArgument third{nullptr, c, nullptr, false};
    DummyArgument second{&third, b, nullptr, false};
    DummyArgument first{&second, a, nullptr, false};
    unit_.dummies = &first;
    Prg* in_register = new_prg(type::kI4, &unit_);
    in_register->flags |= prg_flag::kHasRegister;
    in_register->register_number = 2;
    Prg* spilled = new_prg(type::kI4, &unit_);
    Aad* arguments = new_perm_record<Aad>(kind::kAad);
    Record* g1 = new_perm_record<Record>(kind::kGpl, sizeof(Record*));
    Record* g2 = new_perm_record<Record>(kind::kGpl, sizeof(Record*));
    *record_word(g1, 3) = in_register;
    *record_word(g2, 3) = spilled;
    g1->link = g2;
    arguments->words[1] = g1;
    unit_.argument_descriptor = arguments;
    dump_pud_code(&unit_);
    std::string out = text();
    EXPECT_NE(out.find("; param:  var:(\"a\"(auto ?)/0 1)/R2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("; param:  var:(\"b\"(auto ?)/0 1)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("; param:  var:(\"c\"(auto ?)/0 1)\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace rzq::il
