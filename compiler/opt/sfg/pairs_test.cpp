#include <cstdio>
#include <map>
#include <string>

#include "il/constants.h"
#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/sfg/linear_forms.h"
#include "opt/sfg/sfg_test_support.h"

namespace rzq::opt::sfg {
namespace {

using testing::c4;
using testing::form;
using testing::sst;

std::map<const il::Lgs*, il::Sst*>& subscript_lists() {
    static std::map<const il::Lgs*, il::Sst*> lists;
    return lists;
}
std::map<const il::Scr*, LevelLoop>& loop_forms() {
    static std::map<const il::Scr*, LevelLoop> loops;
    return loops;
}

class PairsTest : public testing::SfgTest {
protected:
    void SetUp() override {
        SfgTest::SetUp();
        set_subscript_list_reader([](const il::Lgs* r) {
            auto it = subscript_lists().find(r);
            return it == subscript_lists().end() ? nullptr : it->second;
        });
        set_loop_form_reader([](il::Scr* loop, LevelLoop* out) {
            auto it = loop_forms().find(loop);
            if (it == loop_forms().end()) return false;
            *out = it->second;
            return true;
        });
        MP_sfg_prepare_unit();
        i = var("i");
        n = var("n");
        a = array("a", 3);
        loop = il::new_scr();
        body = block();
        body->region = loop;
        loop_forms()[loop] = LevelLoop{i, form({{1}}), form({{1, n}}), form({{1}}), &control};
        sfg_state().loop = loop;
        sfg_state().levels = 1;
        MP_sfg_new_table(kCoordinates + 2);
    }
    void TearDown() override {
        set_subscript_list_reader(nullptr);
        set_loop_form_reader(nullptr);
        subscript_lists().clear();
        loop_forms().clear();
        SfgTest::TearDown();
    }
    il::Var* array(const char* name, int cid) {
        il::Var* v = var(name);
        v->layout_flags |= il::var_layout::kArray;
        v->coordinate_id = static_cast<std::int16_t>(cid);
        return v;
    }
    il::Var* scalar(const char* name, int cid) {
        il::Var* v = var(name);
        v->coordinate_id = static_cast<std::int16_t>(cid);
        return v;
    }
    // base(i + offset)
    il::Lgs* element(il::Var* base, std::int32_t offset) {
        il::Lgs* r = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, base, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        r->field16 = static_cast<std::uint16_t>(base->coordinate_id);
        il::Sst* s = offset ? sst({{i, 3, {}}, {c4(offset < 0 ? -offset : offset), offset < 0 ? std::uint8_t{4} : std::uint8_t{3}, {}}})
                            : sst({{i, 3, {}}});
        subscript_lists()[r] = s;
        return r;
    }
    il::Lgs* section(il::Var* base) {
        il::Lgs* r = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, base, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        r->field16 = static_cast<std::uint16_t>(base->coordinate_id);
        subscript_lists()[r] = sst({{sst({{c4(1), 3, {}}}), 0, {}}, {sst({{n, 3, {}}}), 0, {}}, {sst({{c4(1), 3, {}}}), 0, {}}},
                                   sst_flag::kTriplet);
        return r;
    }
    void add(il::Gen* g) { MP_sfg_add_gen_refs(g, nullptr, nullptr, body, 1); }
    // The pairs whose two elements refer to the variable.
    std::vector<Sfg*> pairs_of(const il::Record* v) {
        std::vector<Sfg*> out;
        for (Sfg* p = sfg_state().pairs; p; p = p->next)
            if (MP_sfg_ref_operand(p->f) == v && MP_sfg_ref_operand(p->g) == v) out.push_back(p);
        return out;
    }
    bool reason_recorded(int code, const il::Record* operand) {
        for (SfgReason* r = sfg_state().reasons[code - reason::kFirst]; r; r = r->next)
            if (r->operands[0] == operand) return true;
        return false;
    }

    static constexpr int kCoordinates = 10;
    il::Var *i, *n, *a;
    il::Scr* loop;
    il::Oud* body;
    int control = 0;
};

TEST_F(PairsTest, AdjacentElementsHaveDistanceOne) {
    // t = a(i-1); a(i) = t
    il::Var* t = scalar("t", 5);
    add(gen(body, 1, {t, element(a, -1)}));
    add(gen(body, 2, {element(a, 0), t}));
    MP_sfg_build_pairs();
    const std::vector<Sfg*> p = pairs_of(a);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->values[1], -1);  // f is the earlier read a(i-1)
    EXPECT_EQ(p[0]->f->r, 2);
    EXPECT_EQ(p[0]->g->r, 1);

    il::set_dump_stream(std::tmpfile());
    MP_dump_zsfg();
    MP_dump_zelm();
    std::FILE* dump = il::get_dump_stream();
    const std::string text = il::testing::stream_text(dump);
    il::set_dump_stream(nullptr);
    std::fclose(dump);
    EXPECT_NE(text.find("*** ZSFG: <f,g> local bo ***   dim=1"), std::string::npos) << text;
    EXPECT_NE(text.find(" -1 <a,a>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("*** COORDINATE = 3, COUNT = 2 *** \"a\"\n"), std::string::npos) << text;
}

TEST_F(PairsTest, SubscriptsTheLoopRedefinesAreNotAnalysable) {
    // k = ...; t = a(k); a(i) = t, with k defined in the loop.
    il::Var* k = scalar("k", 6);
    il::Var* t = scalar("t", 5);
    il::Lgs* ak = element(a, 0);
    subscript_lists()[ak] = sst({{k, 3, {}}});
    add(gen(body, 1, {t, ak}));
    add(gen(body, 2, {element(a, 0), t}));
    Bvd* def = new_bvd(4);
    bv_set(def, 6);
    loop->def = def;
    sfg_state().collect_reasons = true;
    MP_sfg_build_pairs();
    const std::vector<Sfg*> p = pairs_of(a);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->values[1], dep::kUnknown);
    EXPECT_TRUE(reason_recorded(reason::kModifiedInLoop, a));
    // Not defined in the loop: k is an invariant, and a(k) may meet a(i) anywhere.
    bv_reset(def, 6);
    MP_sfg_build_pairs();
    EXPECT_FALSE(reason_recorded(reason::kModifiedInLoop, a));
}

TEST_F(PairsTest, TwoReadsMakeAPairOnlyWhenAsked) {
    il::Var* t1 = scalar("t1", 5);
    il::Var* t2 = scalar("t2", 6);
    add(gen(body, 1, {t1, element(a, 0)}));
    add(gen(body, 1, {t2, element(a, -1)}));
    MP_sfg_build_pairs();
    EXPECT_TRUE(pairs_of(a).empty());
    sfg_state().read_pairs = true;
    MP_sfg_build_pairs();
    EXPECT_EQ(pairs_of(a).size(), 1u);
}

TEST_F(PairsTest, ScalarSumCarriesADependence) {
    // t = a(i); s = s + t
    il::Var* s = scalar("s", 4);
    il::Var* t = scalar("t", 5);
    add(gen(body, 1, {t, element(a, 0)}));
    add(gen(body, 9, {s, s, t}));
    sfg_state().collect_reasons = true;
    struct Case {
        int levels;
        int value;
    };
    for (const Case c : {Case{2, dep::kAny}, Case{1, dep::kUnknown}}) {
        sfg_state().levels = c.levels;
        MP_sfg_build_pairs();
        const std::vector<Sfg*> p = pairs_of(s);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0]->values[1], c.value);
        EXPECT_TRUE(reason_recorded(reason::kScalarCarried, s));
    }
}

TEST_F(PairsTest, CallWithASectionArgumentIsNotAnalysable) {
    // a(i) = 0; call sub(a(1:n))
    add(gen(body, 2, {element(a, 0), c4(0)}));
    auto* args = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry));
    args->argument_count = 1;
    args->entries()[0] = il::EsdEntry{il::esd_entry::kReference, {il::esd_use::kRead, 0}, 0, section(a)};
    add(gen(body, 96, {nullptr, c4(0), args}));
    MP_sfg_build_pairs();
    const std::vector<Sfg*> p = pairs_of(a);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->values[1], dep::kUnknown);
    EXPECT_EQ(sfg_state().reason, reason::kNotAnalysable);
}

TEST_F(PairsTest, ArgumentsACallMayChangeArePairedLikeWrites) {
    il::Var* t = scalar("t", 5);
    add(gen(body, 1, {t, element(a, 0)}));
    auto* args = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry));
    args->argument_count = 1;
    args->entries()[0] = il::EsdEntry{il::esd_entry::kReference, {il::esd_use::kBoth, 0}, 0, element(a, 1)};
    add(gen(body, 96, {nullptr, c4(0), args}));
    MP_sfg_build_pairs();
    const std::vector<Sfg*> p = pairs_of(a);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0]->g->flags & zelm_flag::kSide);
    EXPECT_EQ(p[0]->g->r, 1);
    EXPECT_EQ(p[0]->values[1], dep::kUnknown);
    EXPECT_EQ(sfg_state().reason, reason::kCallArgument);
}

TEST_F(PairsTest, SelfPairsAndIndependentPairs) {
    add(gen(body, 2, {element(a, 0), c4(0)}));
    sfg_state().self_pairs = true;
    MP_sfg_build_pairs();
    std::vector<Sfg*> p = pairs_of(a);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->attribute, sfg_attr::kSelf);
    EXPECT_EQ(p[0]->values[1], 0);
    sfg_state().self_pairs = false;
    // a(2i) = 0; a(2i+1) = 0 never meet: the pair is dropped unless kept.
    MP_sfg_new_table(kCoordinates + 2);
    il::Lgs* even = element(a, 0);
    il::Lgs* odd = element(a, 1);
    subscript_lists()[even] = sst({{c4(2), 3, {}}, {i, 5, {}}});
    subscript_lists()[odd] = sst({{c4(2), 3, {}}, {i, 5, {}}, {c4(1), 3, {}}});
    add(gen(body, 2, {even, c4(0)}));
    add(gen(body, 2, {odd, c4(0)}));
    MP_sfg_build_pairs();
    EXPECT_TRUE(pairs_of(a).empty());
    sfg_state().keep_independent = true;
    MP_sfg_build_pairs();
    p = pairs_of(a);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->values[1], dep::kNone);
}

TEST_F(PairsTest, UntrackedAssociationsStayUnknown) {
    // EQUIVALENCE and COMMON members, POINTER and TARGET entities: 105 at every level.
    struct Case {
        std::uint32_t flags;
        std::uint8_t fe_flags;
    };
    for (const Case c : {Case{il::var_flag::kEquivalenceMember, 0}, Case{il::var_flag::kTarget, 0}, Case{0, 0x02}}) {
        MP_sfg_new_table(kCoordinates + 2);
        il::Var* e = array("e", 7);
        e->flags |= c.flags;
        e->fe_flag_byte |= c.fe_flags;
        il::Var* t = scalar("t", 5);
        add(gen(body, 1, {t, element(e, -1)}));
        add(gen(body, 2, {element(e, 0), t}));
        sfg_state().collect_reasons = true;
        MP_sfg_build_pairs();
        const std::vector<Sfg*> p = pairs_of(e);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0]->values[1], dep::kUnknown);
        // "may overlap" of one base with itself is filed as not analysable.
        EXPECT_TRUE(reason_recorded(reason::kNotAnalysable, e));
    }
}

TEST_F(PairsTest, ReferencesWithoutCoordinatesStayInTheirSlot) {
    il::Var* x = array("x", -1);
    il::Var* y = array("y", -1);
    il::Var* t = scalar("t", 5);
    add(gen(body, 1, {t, element(x, 0)}));
    add(gen(body, 2, {element(y, 0), t}));
    add(gen(body, 2, {element(a, 0), t}));
    MP_sfg_build_pairs();
    int slot_pairs = 0;
    for (Sfg* p = sfg_state().pairs; p; p = p->next) {
        const il::Record* bf = MP_sfg_ref_operand(p->f);
        const il::Record* bg = MP_sfg_ref_operand(p->g);
        if (bf == a || bg == a) ADD_FAILURE() << "a was paired across slots";
        if ((bf == x && bg == y) || (bf == y && bg == x)) {
            ++slot_pairs;
            EXPECT_EQ(p->values[1], dep::kUnknown);  // slot -1 is not classified
        }
    }
    EXPECT_EQ(slot_pairs, 1);
}

TEST_F(PairsTest, InconsistentInputIsAnInternalError) {
    EXPECT_DEATH(MP_sfg_table_slot(kCoordinates + 3), "0x42\\(0\\)");
    il::Record* length = il::new_perm_record<il::Record>(105);
    EXPECT_DEATH(add(gen(body, 8, {scalar("t", 5), length})), "0x42\\(0\\)");
    Zelm flagged;
    flagged.flags = zelm_flag::kInd;
    EXPECT_DEATH(MP_sfg_ref_operand(&flagged), "0x42\\(0\\)");
    il::Var* beyond = array("b", kCoordinates + 1);
    EXPECT_DEATH(add(gen(body, 2, {element(beyond, 0), c4(0)})), "0x42\\(0\\)");
}

}  // namespace
}  // namespace rzq::opt::sfg
