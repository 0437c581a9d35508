#include "il/records.h"

#include <cstdio>

#include "il/backend_env.h"
#include "il/operations.h"

namespace rzq::il {

const char* const record_kind_names[256] = {
    "NON ", "CUD ", "*** ", "*** ", "*** ", "PUD ", "ERD ", "IND ",
    "LBD ", "MRD ", "OPT ", "OPE ", "GPL ", "*** ", "*** ", "*** ",
    "VAR ", "CNT ", "*** ", "*** ", "PRG ", "STD ", "VTD ", "CTD ",
    "VCT ", "*** ", "ARD ", "ULD ", "SZD ", "SFD ", "TED ", "*** ",
    "OUD ", "VCR ", "IOD ", "*** ", "*** ", "ADD ", "ADE ", "AAD ",
    "AAE ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ",
    "ASD ", "TSD ", "ICD ", "EHD ", "*** ", "SST ", "STA ", "DPD ",
    "DDT ", "*** ", "SPL ", "*** ", "*** ", "OMP ", "*** ", "*** ",
    "SIB ", "OCL ", "OCO ", "OCT ", "SSI ", "IFN ", "XRE ", "*** ",
    "BTL ", "*** ", "SCR ", "BVD ", "EOL ", "LNV ", "IPD ", "ISD ",
    "*** ", "*** ", "*** ", "*** ", "*** ", "GVT ", "*** ", "*** ",
    "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ",
    "DEM ", "ILC ", "REG ", "HDI ", "*** ", "*** ", "BXD ", "AXD ",
    "EXD ", "LEN ", "LPE ", "*** ", "*** ", "*** ", "*** ", "LGH ",
    "ASM ", "RRF ", "ADC ", "DEC ", "*** ", "*** ", "*** ", "*** ",
    "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ",
    "SED ", "ESD ", "VSR ", "VSF ", "COM ", "CME ", "EQU ", "EQE ",
    "NLN ", "NLE ", "VID ", "FND ", "FMD ", "*** ", "*** ", "*** ",
    "IVL ", "IVR ", "IAE ", "IAS ", "IVS ", "IES ", "ISS ", "SDO ",
    "EDO ", "ICE ", "IDE ", "*** ", "*** ", "*** ", "*** ", "*** ",
    "DAD ", "DRE ", "DGR ", "DCA ", "DCS ", "DFD ", "DFS ", "DFR ",
    "DDB ", "DER ", "DUL ", "DAL ", "DDL ", "DPM ", "DCN ", "DSG ",
    "DFT ", "DPI ", "DRN ", "DXR ", "DST ", "DSE ", "DPS ", "DOP ",
    "DOS ", "DUS ", "DON ", "DIS ", "DRA ", "DCL ", "DPR ", "DSN ",
    "DSB ", "DCO ", "DAS ", "DPA ", "DSU ", "DSS ", "DCT ", "DDO ",
    "DIO ", "DIT ", "DAD ", "DSD ", "DAE ", "DYS ", "DKF ", "DCR ",
    "DEX ", "DDY ", "DSY ", "DTS ", "DTE ", "DAO ", "*** ", "DPF ",
    "DPL ", "DIB ", "DCU ", "DSP ", "DAN ", "DOC ", "DAM ", "DCM ",
    "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ",
    "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ",
    "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ", "*** ",
    "*** ", "*** ", "DDT ", "DUM ", "DPD ", "*** ", "*** ", "*** ",
};

namespace {

struct KindName {
    int kind;
    const char* name;
};

constexpr KindName kLowerKindNames[] = {
    {1, "cud"}, {5, "pud"}, {6, "erd"}, {7, "ind"}, {8, "lbd"}, {9, "mrd"},
    {10, "opt"}, {11, "ope"}, {12, "gpl"}, {16, "var"}, {17, "cnt"}, {20, "prg"},
    {21, "std"}, {22, "vtd"}, {23, "ctd"}, {24, "vct"}, {26, "ard"}, {27, "uld"},
    {28, "szd"}, {29, "sfd"}, {30, "ted"}, {32, "oud"}, {33, "vcr"}, {34, "iod"},
    {37, "add"}, {38, "ade"}, {39, "aad"}, {40, "aae"}, {49, "tsd"}, {50, "icd"},
    {51, "ehd"}, {53, "sst"}, {58, "spl"}, {59, "omd"}, {61, "omp"}, {62, "omr"},
    {64, "sib"}, {65, "ocl"}, {66, "oco"}, {67, "oct"}, {68, "ssi"}, {69, "ifn"},
    {70, "xre"}, {72, "btl"}, {74, "scr"}, {75, "bvd"}, {76, "eol"}, {77, "inv"},
    {78, "ipd"}, {79, "isd"}, {85, "gvt"}, {97, "ilc"}, {98, "reg"}, {99, "hdi"},
    {102, "bxd"}, {103, "axd"}, {104, "exd"}, {106, "lpe"}, {111, "lgh"}, {112, "asm"},
    {113, "rrf"}, {114, "adc"}, {115, "dec"}, {128, "sed"}, {129, "esd"}, {130, "vsr"},
    {131, "vsf"}, {132, "com"}, {133, "cme"}, {134, "equ"}, {135, "eqe"}, {136, "nln"},
    {137, "nle"}, {138, "vid"}, {139, "fnd"}, {140, "fmd"}, {144, "ivl"}, {145, "ivr"},
    {146, "iae"}, {147, "ias"}, {148, "ivs"}, {149, "ies"}, {150, "iss"}, {151, "sdo"},
    {152, "edo"}, {153, "ice"},
    {0, nullptr},
};

}  // namespace

const KindSizeEntry kind_size_table[kKindSizeTableLength] = {
    {0, 0, 0, nullptr},
    {1, 0, 296, "cud"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {5, 0, 304, "pud"},
    {6, 0, 36, "erd"},
    {7, 0, 36, "ind"},
    {8, 0, 36, "lbd"},
    {9, 0, 0, "mrd"},
    {10, 0, 524, "opt"},
    {11, 0, 12, "ope"},
    {12, 0, 12, "gpl"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {16, 0, 84, "var"},
    {17, 0, 48, "cnt"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {20, 0, 16, "prg"},
    {21, 0, 16, "std"},
    {22, 0, 52, "vtd"},
    {23, 0, 20, "ctd"},
    {24, 0, 16, "vct"},
    {0, 0, 0, nullptr},
    {26, 0, 36, "ard"},
    {27, 0, 0, "uld"},
    {28, 0, 0, "szd"},
    {29, 0, 0, "sfd"},
    {30, 0, 24, "ted"},
    {0, 0, 0, nullptr},
    {32, 0, 128, "oud"},
    {33, 0, 128, "vcr"},
    {34, 0, 116, "iod"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {37, 0, 24, "add"},
    {38, 0, 28, "ade"},
    {39, 0, 48, "aad"},
    {40, 0, 44, "aae"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {48, 0, 0, nullptr},
    {49, 0, 0, "tsd"},
    {50, 0, 16, "icd"},
    {51, 0, 0, "ehd"},
    {0, 0, 0, nullptr},
    {53, 0, 0, "sst"},
    {54, 0, 16, nullptr},
    {55, 0, 0, nullptr},
    {56, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {58, 0, 16, "spl"},
    {59, 0, 28, "omd"},
    {0, 0, 0, nullptr},
    {61, 0, 80, "omp"},
    {62, 0, 20, "omr"},
    {0, 0, 0, nullptr},
    {64, 0, 56, "sib"},
    {65, 0, 20, "ocl"},
    {66, 0, 16, "oco"},
    {67, 0, 120, "oct"},
    {68, 0, 12, "ssi"},
    {69, 0, 0, "ifn"},
    {70, 0, 16, "xre"},
    {0, 0, 0, nullptr},
    {72, 0, 0, "btl"},
    {0, 0, 0, nullptr},
    {74, 0, 100, "scr"},
    {75, 0, 12, "bvd"},
    {76, 0, 12, "eol"},
    {77, 0, 20, "inv"},
    {78, 0, 12, "ipd"},
    {79, 0, 20, "isd"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {85, 0, 0, "gvt"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {96, 0, 0, nullptr},
    {97, 0, 0, "ilc"},
    {98, 0, 0, "reg"},
    {99, 0, 0, "hdi"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {102, 0, 48, "bxd"},
    {103, 0, 48, "axd"},
    {104, 0, 48, "exd"},
    {105, 0, 48, nullptr},
    {106, 0, 16, "lpe"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {111, 0, 56, "lgh"},
    {112, 0, 12, "asm"},
    {113, 0, 16, "rrf"},
    {114, 0, 48, "adc"},
    {115, 0, 0, "dec"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {128, 0, 56, "sed"},
    {129, 0, 0, "esd"},
    {130, 0, 12, "vsr"},
    {131, 0, 16, "vsf"},
    {132, 0, 48, "com"},
    {133, 0, 20, "cme"},
    {134, 0, 40, "equ"},
    {135, 0, 0, "eqe"},
    {136, 0, 44, "nln"},
    {137, 0, 28, "nle"},
    {138, 0, 32, "vid"},
    {139, 0, 48, "fnd"},
    {140, 0, 0, "fmd"},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {0, 0, 0, nullptr},
    {144, 0, 20, "ivl"},
    {145, 0, 16, "ivr"},
    {146, 0, 0, "iae"},
    {147, 0, 0, "ias"},
    {148, 0, 24, "ivs"},
    {149, 0, 0, "ies"},
    {150, 0, 0, "iss"},
    {151, 0, 32, "sdo"},
    {152, 0, 28, "edo"},
    {153, 0, 16, "ice"},
};

const char* record_kind_name(int kind) {
    for (const KindName* k = kLowerKindNames; k->name; ++k)
        if (k->kind == kind) return k->name;
    return "unknown";
}

namespace {

RecordCountReader count_readers[256] = {};

// The count of a kind whose layout another library owns; false without a reader.
bool read_count(const Record* record, std::uint32_t& count) {
    RecordCountReader reader = count_readers[record->kind];
    if (!reader) return false;
    count = reader(record);
    return true;
}

}  // namespace

void set_record_count_reader(int kind, RecordCountReader reader) {
    if (kind >= 0 && kind < 256) count_readers[kind] = reader;
}

std::uint32_t record_size(const Record* record) {
    int k = record->kind;
    if (k < kKindSizeTableLength && kind_size_table[k].size != 0) return kind_size_table[k].size;
    std::uint32_t count = 0;
    switch (k) {
        case kind::kHdi:
            return 28;
        case kind::kBtl:
            return 36 + 4 * static_cast<const Btl*>(record)->count;
        case kind::kEsd:
            return 32 + 8 * static_cast<const Esd*>(record)->argument_count;
        case kind::kUld:
            if (read_count(record, count)) return 16 + 8 * count;
            break;
        case kind::kSzd:
            if (read_count(record, count)) return 16 + 4 * count;
            break;
        case kind::kSfd:
            if (read_count(record, count)) return 12 + 4 * count;
            break;
        case kind::kEhd:
            if (read_count(record, count)) return 36 + 12 * count;
            break;
        case kind::kSst:
            if (read_count(record, count)) return 24 + 8 * count;
            break;
        case kind::kIfn:
            return 16 + static_cast<const Ifn*>(record)->length;
        case kind::kEqe:
            if (read_count(record, count)) return 28 + 4 * count;
            break;
        default:
            break;
    }
    std::fprintf(error_stream(), "bo error id=%d\n", k);
    return 0;
}

// ---- value type codes ---------------------------------------------------------

TypeProperty type_property_table[type::kCount] = {
    {"none", 0, 0, 0, 0, 0x001},   {"i1", 1, 1, 1, 0, 0x095},     {"i2", 2, 2, 2, 0, 0x095},
    {"i4", 3, 4, 4, 0, 0x095},     {"i8", 4, 8, 8, 0, 0x095},     {"u1", 5, 1, 1, 0, 0x0a5},
    {"u2", 6, 2, 2, 0, 0x0a5},     {"u4", 7, 4, 4, 0, 0x0a5},     {"u8", 8, 8, 8, 0, 0x0a5},
    {"r4", 9, 4, 4, 0, 0x089},     {"r8", 10, 8, 8, 0, 0x089},    {"r16", 11, 16, 8, 0, 0x089},
    {"c8", 12, 8, 8, 0, 0x200},    {"c16", 13, 16, 16, 0, 0x200}, {"c32", 14, 32, 8, 0, 0x200},
    {"l1", 15, 1, 1, 0, 0x100},    {"l4", 16, 4, 4, 0, 0x100},    {"char", 17, 1, 1, 0, 0x100},
    {"struct", 18, 0, 0, 0, 0x002}, {"nchar", 19, 0, 0, 0, 0},    {"bin", 20, 0, 0, 0, 0},
    {"octal", 21, 0, 0, 0, 0},     {"hexa", 22, 0, 0, 0, 0},      {"union", 23, 0, 0, 0, 0x002},
    {"cc", 24, 0, 0, 0, 0x040},    {"l2", 25, 2, 2, 0, 0x100},    {"l8", 26, 8, 8, 0, 0x100},
    {"ccr", 27, 0, 0, 0, 0},       {"r10", 28, 12, 8, 0, 0x089},  {"p4", 29, 4, 4, 0, 0x0a5},
    {"p8", 30, 8, 8, 0, 0x0a5},
};

bool is_type_code(int code) { return code >= 0 && code < type::kCount; }

bool type_in_class(int code, std::uint32_t class_bits) {
    return is_type_code(code) && (type_property_table[code].class_flags & class_bits) != 0;
}

namespace {
ValueTypeCode g_address_integer_type = type::kI4;
ValueTypeCode g_pointer_type = type::kI4;
int g_address_width = 32;
}  // namespace

void set_address_size(int mode) {
    std::uint8_t wide_alignment = 8;
    if (mode == 0) {
        g_address_integer_type = type::kI4;
        g_pointer_type = type::kI4;
        g_address_width = 32;
    } else if (mode == 3) {
        g_address_integer_type = type::kI4;
        g_pointer_type = type::kP4;
        g_address_width = 32;
    } else {
        g_address_integer_type = type::kI8;
        g_pointer_type = type::kI8;
        g_address_width = 64;
        wide_alignment = 16;
    }
    type_property_table[type::kR16].alignment = wide_alignment;
    type_property_table[type::kC32].alignment = wide_alignment;
}

ValueTypeCode address_integer_type() { return g_address_integer_type; }
ValueTypeCode pointer_type() { return g_pointer_type; }
int address_width() { return g_address_width; }

}  // namespace rzq::il
