// Every entry of the MATMUL, MAXVAL/MINVAL, scalar MAX/MIN, RESHAPE/SPREAD,
// TRANSPOSE/TRANSFER, MODULO, bit, MERGE, storage, ASSOCIATED and kind
// selection families is defined by the library and listed in its .def
// file, from which the compiler learns which entries it may call.
#include "intrinsic_lib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

using Entry = void (*)();
template <class F> Entry entry(F *f) { return reinterpret_cast<Entry>(f); }

struct Named {
    const char *name;
    Entry address;
};

const Named named[] = {
    {"f_modlj", entry(f_modlj)},
    {"f_iand", entry(f_iand)},
    {"f_jand", entry(f_jand)},
    {"f_iiand", entry(f_iiand)},
    {"f_ior", entry(f_ior)},
    {"f_jor", entry(f_jor)},
    {"f_iior", entry(f_iior)},
    {"f_ieor", entry(f_ieor)},
    {"f_jeor", entry(f_jeor)},
    {"f_iieor", entry(f_iieor)},
    {"f_not", entry(f_not)},
    {"f_jnot", entry(f_jnot)},
    {"f_inot", entry(f_inot)},
    {"f_ibcr1", entry(f_ibcr1)},
    {"f_ibcr2", entry(f_ibcr2)},
    {"f_ibr22", entry(f_ibr22)},
    {"f_ibclr", entry(f_ibclr)},
    {"f_ibcrj", entry(f_ibcrj)},
    {"f_ibcr8", entry(f_ibcr8)},
    {"f_ibst1", entry(f_ibst1)},
    {"f_ibst2", entry(f_ibst2)},
    {"f_ibt22", entry(f_ibt22)},
    {"f_ibset", entry(f_ibset)},
    {"f_ibstj", entry(f_ibstj)},
    {"f_ibst8", entry(f_ibst8)},
    {"f_ibchn1", entry(f_ibchn1)},
    {"f_ibchn2", entry(f_ibchn2)},
    {"f_ibchn", entry(f_ibchn)},
    {"f_ibchn8", entry(f_ibchn8)},
    {"f_btst1", entry(f_btst1)},
    {"f_btst18", entry(f_btst18)},
    {"f_btst2", entry(f_btst2)},
    {"f_btst28", entry(f_btst28)},
    {"f_btest", entry(f_btest)},
    {"f_btest8", entry(f_btest8)},
    {"f_btstj", entry(f_btstj)},
    {"f_btesj8", entry(f_btesj8)},
    {"f_ibits1", entry(f_ibits1)},
    {"f_ibits2", entry(f_ibits2)},
    {"f_ibits", entry(f_ibits)},
    {"f_ibitsj", entry(f_ibitsj)},
    {"f_ishft1", entry(f_ishft1)},
    {"f_ishft2", entry(f_ishft2)},
    {"f_isht22", entry(f_isht22)},
    {"f_ishft", entry(f_ishft)},
    {"f_ishftj", entry(f_ishftj)},
    {"f_ishft8", entry(f_ishft8)},
    {"f_isftc1", entry(f_isftc1)},
    {"f_isftc2", entry(f_isftc2)},
    {"f_isftc", entry(f_isftc)},
    {"f_isftcj", entry(f_isftcj)},
    {"f_isfco1", entry(f_isfco1)},
    {"f_isfco2", entry(f_isfco2)},
    {"f_isfco", entry(f_isfco)},
    {"f_isfcoj", entry(f_isfcoj)},
    {"f_isha1", entry(f_isha1)},
    {"f_isha2", entry(f_isha2)},
    {"f_isha", entry(f_isha)},
    {"f_isha8", entry(f_isha8)},
    {"f_lshft", entry(f_lshft)},
    {"f_lshftj", entry(f_lshftj)},
    {"f_rshft", entry(f_rshft)},
    {"f_rshftj", entry(f_rshftj)},
    {"f_lrsft", entry(f_lrsft)},
    {"f_lrsftj", entry(f_lrsftj)},
    {"f_izext", entry(f_izext)},
    {"f_izext2", entry(f_izext2)},
    {"f_jzext2", entry(f_jzext2)},
    {"f_jzext", entry(f_jzext)},
    {"f_jzext4", entry(f_jzext4)},
    {"f_mrgi1", entry(f_mrgi1)},
    {"f_mrgl1", entry(f_mrgl1)},
    {"f_mrgi2", entry(f_mrgi2)},
    {"f_mrgl2", entry(f_mrgl2)},
    {"f_mrgi4", entry(f_mrgi4)},
    {"f_mrgl4", entry(f_mrgl4)},
    {"f_mrgj", entry(f_mrgj)},
    {"f_mrgl8", entry(f_mrgl8)},
    {"f_mrgch", entry(f_mrgch)},
    {"f_mrgdv", entry(f_mrgdv)},
    {"f_malloc", entry(f_malloc)},
    {"f_free", entry(f_free)},
    {"f_assct", entry(f_assct)},
    {"f_assct8", entry(f_assct8)},
    {"f_sintk", entry(f_sintk)},
    {"f_sintkj", entry(f_sintkj)},
    {"f_sralk", entry(f_sralk)},
    {"f_sralkj", entry(f_sralkj)},
    {"f_max", entry(f_max)},
    {"f_max0", entry(f_max0)},
    {"f_min", entry(f_min)},
    {"f_min0", entry(f_min0)},
    {"f_amax1", entry(f_amax1)},
    {"f_amin1", entry(f_amin1)},
    {"f_dmax1", entry(f_dmax1)},
    {"f_dmin1", entry(f_dmin1)},
    {"f_amax0", entry(f_amax0)},
    {"f_amin0", entry(f_amin0)},
    {"f_max1", entry(f_max1)},
    {"f_min1", entry(f_min1)},
    {"f_max1o", entry(f_max1o)},
    {"f_min1o", entry(f_min1o)},
    {"f_max2o", entry(f_max2o)},
    {"f_min2o", entry(f_min2o)},
    {"f_maxo", entry(f_maxo)},
    {"f_maxo0", entry(f_maxo0)},
    {"f_mino", entry(f_mino)},
    {"f_mino0", entry(f_mino0)},
    {"f_jmaxo", entry(f_jmaxo)},
    {"f_jmino", entry(f_jmino)},
    {"f_amaxo1", entry(f_amaxo1)},
    {"f_amino1", entry(f_amino1)},
    {"f_dmaxo1", entry(f_dmaxo1)},
    {"f_dmino1", entry(f_dmino1)},
    {"g_qmaxo1", entry(g_qmaxo1)},
    {"g_qmino1", entry(g_qmino1)},
    {"g_qmax1", entry(g_qmax1)},
    {"g_qmin1", entry(g_qmin1)},
    {"f_maxvl", entry(f_maxvl)},
    {"f_minvl", entry(f_minvl)},
    {"f_matml1", entry(f_matml1)},
    {"f_matml2", entry(f_matml2)},
    {"f_matmlj", entry(f_matmlj)},
    {"f_matmll", entry(f_matmll)},
    {"f_matll2", entry(f_matll2)},
    {"f_matml4", entry(f_matml4)},
    {"f_matll8", entry(f_matll8)},
    {"f_matml", entry(f_matml)},
    {"f_rshap", entry(f_rshap)},
    {"f_spred", entry(f_spred)},
    {"f_trnsp", entry(f_trnsp)},
    {"f_trans", entry(f_trans)},
    {"rzv_fsai", entry(rzv_fsai)},
};

std::set<std::string> def_entries()
{
    std::ifstream in(RZQ_INTRINSIC_DEF);
    std::set<std::string> names;
    std::string line;
    bool exports = false;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find(';'));
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        const std::string word = line.substr(first, line.find_first_of(" \t=", first) - first);
        if (word == "EXPORTS")
            exports = true;
        else if (exports)
            names.insert(word);
    }
    return names;
}

TEST(FuncExports, EveryEntryIsDefinedAndExported)
{
    const std::set<std::string> exported = def_entries();
    ASSERT_FALSE(exported.empty()) << RZQ_INTRINSIC_DEF;
    for (const Named &n : named) {
        EXPECT_NE(n.address, nullptr) << n.name;
        EXPECT_TRUE(exported.count(n.name)) << n.name << " is not in the .def file";
    }
    // The re-laying routine of RESHAPE stays internal.
    EXPECT_FALSE(exported.count("rzv_fodr"));
}

} // namespace
