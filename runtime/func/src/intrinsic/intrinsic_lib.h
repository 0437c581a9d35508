// Frame of the intrinsic-procedure library: array records, argument blocks,
// argument-error reports, and the entries other parts of the library call.
#ifndef RZV_INTRINSIC_LIB_H
#define RZV_INTRINSIC_LIB_H

#include <rzv/common_area.h>

#include <cstdint>
#include <cstring>

namespace rzv::intrinsic {

inline constexpr int max_rank = 7;
// The dimensions a declaration takes; the records of RANDOM_NUMBER's HARVEST
// and of the inquiry functions have a cell for each.
inline constexpr int max_declared_rank = 30;

struct ArrayDimension {
    std::int32_t *stride_cell;
    std::int32_t *extent_cell;
};

// Description of one array operand or array result, with room for Rank dimensions.
template <int Rank>
struct ArrayRecordOf {
    void *data_address;
    std::uint8_t type_code;
    std::int8_t rank;
    std::uint8_t array_flag;
    std::uint8_t aux_byte;
    std::uint32_t element_length;
    using Dimension = ArrayDimension;
    Dimension dims[Rank];
};
using ArrayArgumentRecord = ArrayRecordOf<max_rank>;
static_assert(offsetof(ArrayArgumentRecord, type_code) == 4);
static_assert(offsetof(ArrayArgumentRecord, rank) == 5);
static_assert(offsetof(ArrayArgumentRecord, array_flag) == 6);
static_assert(offsetof(ArrayArgumentRecord, element_length) == 8);
static_assert(offsetof(ArrayArgumentRecord, dims) == 12);
static_assert(sizeof(ArrayArgumentRecord) == 68);

// Value type codes.
enum : std::uint8_t {
    t_int1 = 1, t_int2 = 2, t_int4 = 3, t_int8 = 4,
    t_real4 = 9, t_real8 = 10, t_real16 = 11,
    t_complex4 = 12, t_complex8 = 13, t_complex16 = 14,
    t_logical1 = 15, t_logical4 = 16, t_character = 17, t_derived = 18,
    t_logical2 = 25, t_logical8 = 26,
};

// Element length of a type code; 0 for codes without a fixed length.
std::uint32_t element_length_of(std::uint8_t code);
// Element length of a record: by type code, or element_length for
// CHARACTER and derived types.
std::uint32_t element_length_of(const ArrayArgumentRecord &r);

inline bool is_logical(std::uint8_t code)
{
    return code == t_logical1 || code == t_logical2 || code == t_logical4 || code == t_logical8;
}

// LOGICAL truth of an element of the given logical code.
bool logical_true(const void *p, std::uint8_t code);

// A value of T read from or written to storage of any alignment.
template <class T> T load(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void put(char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// A signed integer of type code 1 to 4; INTEGER(8) by its low word.
inline std::int32_t read_integer(const void *p, std::uint32_t type)
{
    switch (type) {
    case t_int1: return *static_cast<const std::int8_t *>(p);
    case t_int2: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    default: {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

// An extent cell holding a negative value counts as 0.
inline std::int32_t extent(const ArrayArgumentRecord &r, int i)
{
    std::int32_t e = *r.dims[i].extent_cell;
    return e < 0 ? 0 : e;
}

// A REAL(16) value as four words, the sign and exponent in w[3].
struct QuadWords {
    std::uint32_t w[4];
};

// Sign-magnitude order of REAL(16) patterns: true when a >= b.
inline bool quad_ge(const QuadWords &a, const QuadWords &b)
{
    const bool na = (a.w[3] >> 31) != 0, nb = (b.w[3] >> 31) != 0;
    if (na != nb)
        return nb;
    int cmp = 0;
    for (int i = 3; i >= 0 && cmp == 0; --i) {
        const std::uint32_t x = i == 3 ? a.w[3] & 0x7FFFFFFFu : a.w[i];
        const std::uint32_t y = i == 3 ? b.w[3] & 0x7FFFFFFFu : b.w[i];
        cmp = x < y ? -1 : (x > y ? 1 : 0);
    }
    return na ? cmp <= 0 : cmp >= 0;
}

// -HUGE (max) or +HUGE of REAL(16): the start values of MAX and MIN.
inline QuadWords quad_start(bool max)
{
    return {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, max ? 0xFFFEFFFFu : 0x7FFEFFFFu}};
}

// Reports an argument error with name-text inserts (insert1 null for
// none; the later ones may be null) and calls the monitor once.
void report(std::int32_t number, const char *insert1, const char *insert2, const char *insert3 = nullptr);

// Message 912 for a result of required bytes that cannot be had.
void report_shortage(std::uint64_t required);

// Clears every stride and extent cell of an array result's record.
void empty_result(const ArrayArgumentRecord &result);

// INTEGER(8) operator helpers report only with trapping on and exceptions
// unmasked.
inline bool arithmetic_reports_on()
{
    return rzv_lca.fp_trap == 1 && rzv_lca.opt_Ri == 0;
}

inline constexpr int max_retries = 1000;

// Compares two texts as if the shorter were blank-padded, each byte taken
// through map: negative, 0 or positive; a negative length counts as 0.
template <class Map>
std::int32_t padded_compare(const char *a, const char *b, std::int32_t la, std::int32_t lb, Map map)
{
    la = la < 0 ? 0 : la;
    lb = lb < 0 ? 0 : lb;
    const std::int32_t n = la > lb ? la : lb;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t x = i < la ? map(static_cast<unsigned char>(a[i])) : ' ';
        const std::int32_t y = i < lb ? map(static_cast<unsigned char>(b[i])) : ' ';
        if (x != y)
            return x - y;
    }
    return 0;
}

} // namespace rzv::intrinsic

extern "C" {
RZV_CDECL void f_sum(void **block);
RZV_CDECL void f_dtpro(void **block);
RZV_CDECL void f_prdct(void **block);
RZV_CDECL void f_all(void **block);
RZV_CDECL void f_any(void **block);
RZV_CDECL void f_count(void **block);
RZV_CDECL std::int64_t f_size(void **block);
RZV_CDECL void f_shape(void **block);
RZV_CDECL void f_lbund(void **block);
RZV_CDECL void f_ubund(void **block);
RZV_CDECL void f_maxlc(void **block);
RZV_CDECL void f_minlc(void **block);
RZV_CDECL void f_cshft(void **block);
RZV_CDECL void rzv_fcsh1(void **block);
RZV_CDECL void rzv_fcsh2(void **block);
RZV_CDECL void rzv_fcsh4(void **block);
RZV_CDECL void rzv_fcsh8(void **block);
RZV_CDECL void f_eshft(void **block);
RZV_CDECL void f_pack(void **block);
RZV_CDECL void f_upack(void **block);
RZV_CDECL void f_maxvl(void **block);
RZV_CDECL void f_minvl(void **block);
RZV_CDECL void f_matml1(void **block);
RZV_CDECL void f_matml2(void **block);
RZV_CDECL void f_matml(void **block);
RZV_CDECL void f_matmlj(void **block);
RZV_CDECL void f_matmll(void **block);
RZV_CDECL void f_matll2(void **block);
RZV_CDECL void f_matml4(void **block);
RZV_CDECL void f_matll8(void **block);
RZV_CDECL void f_rshap(void **block);
RZV_CDECL void f_spred(void **block);
RZV_CDECL void f_trnsp(void **block);
RZV_CDECL void f_trans(void **block);
// The shape with one dimension removed: {rank byte, extent cells, output
// cells (count first), DIM's address}.
RZV_CDECL void rzv_fsai(const void *block);

RZV_CDECL std::int64_t f_a8ad(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int64_t f_a8sb(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int64_t f_ajmj(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int64_t f_ajdj(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int64_t f_modj(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int64_t f_ajxj(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int32_t f_aixi(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int64_t f_jmin(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int64_t f_jmax(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int32_t rzv_fjci(std::int64_t *result, std::int32_t value);
RZV_CDECL std::int64_t rzv_fjcv(std::uint32_t low, std::uint32_t high);
RZV_CDECL std::uint64_t rzv_fumu(std::uint32_t a, std::uint32_t b);
RZV_CDECL std::uint64_t rzv_fvvv(std::uint32_t al, std::uint32_t ah, std::uint32_t bl, std::uint32_t bh);
RZV_CDECL std::uint64_t rzv_fvav(std::uint32_t al, std::uint32_t ah, std::uint32_t bl, std::uint32_t bh,
                                 std::int32_t *carry);
RZV_CDECL std::int64_t rzv_fjdu(std::uint32_t low, std::uint32_t high, std::uint32_t divisor);
RZV_CDECL std::int32_t rzv_fnzb(std::uint32_t value);

RZV_CDECL std::int32_t f_int(const float *x);
RZV_CDECL std::int32_t f_ifix(const float *x);
RZV_CDECL std::int32_t f_hfix(const float *x);
RZV_CDECL std::int32_t f_idint(const double *x);
RZV_CDECL std::int32_t f_iidint(const double *x);
RZV_CDECL std::int64_t f_jint(const float *x);
RZV_CDECL std::int64_t f_jdint(const double *x);
RZV_CDECL std::int32_t f_nint(const float *x);
RZV_CDECL std::int32_t f_i2nint(const float *x);
RZV_CDECL std::int32_t f_idnint(const double *x);
RZV_CDECL std::int32_t f_iidnnt(const double *x);
RZV_CDECL std::int64_t f_jnint(const float *x);
RZV_CDECL std::int64_t f_jdnint(const double *x);
RZV_CDECL float f_aint(const float *x);
RZV_CDECL double f_dint(const double *x);
RZV_CDECL long double f_anint(const float *x);
RZV_CDECL double f_dnint(const double *x);
RZV_CDECL std::int32_t f_floor(const float *x);
RZV_CDECL std::int32_t f_flord(const double *x);
RZV_CDECL std::int64_t f_jfloor(const float *x);
RZV_CDECL std::int64_t f_jflord(const double *x);
RZV_CDECL std::int32_t f_ceil(const float *x);
RZV_CDECL std::int32_t f_ceild(const double *x);
RZV_CDECL std::int64_t f_jceil(const float *x);
RZV_CDECL std::int64_t f_jceild(const double *x);
RZV_CDECL std::int32_t g_florq(const void *x);
RZV_CDECL std::int32_t g_ceilq(const void *x);
RZV_CDECL std::int64_t f_jflorq(const void *x);
RZV_CDECL std::int64_t f_jceilq(const void *x);
RZV_CDECL float f_real(const std::int32_t *x);
RZV_CDECL float f_float(const std::int32_t *x);
RZV_CDECL float f_floati(const std::int16_t *x);
RZV_CDECL double f_dfloat(const std::int32_t *x);
RZV_CDECL double f_dfloti(const std::int16_t *x);
RZV_CDECL double f_dble(const float *x);
RZV_CDECL float f_sngl(const double *x);
RZV_CDECL double f_dreal(const double *z);
RZV_CDECL float f_aimag(const float *z);
RZV_CDECL float f_imag(const float *z);
RZV_CDECL double f_dimag(const double *z);
RZV_CDECL void f_conjg(float *result, const float *z);
RZV_CDECL void f_dconjg(double *result, const double *z);
RZV_CDECL void f_cmplx(float *result, const float *x, const float *y);
RZV_CDECL void f_dcmplx(double *result, const double *x, const double *y);
RZV_CDECL void f_cmplxo(float *result, const float *x, const void *y, const std::int32_t *present,
                        const std::uint8_t *type);
RZV_CDECL void f_dcmpxo(double *result, const double *x, const void *y, const std::int32_t *present,
                        const std::uint8_t *type);

RZV_CDECL float f_abs(const float *a);
RZV_CDECL double f_dabs(const double *a);
RZV_CDECL std::int32_t f_iabs(const std::int32_t *a);
RZV_CDECL std::int32_t f_i2abs(const std::int16_t *a);
RZV_CDECL std::int64_t f_jabs(const std::int64_t *a);
RZV_CDECL std::int32_t f_mod(const std::int32_t *a, const std::int32_t *p);
RZV_CDECL std::int32_t f_i2mod(const std::int16_t *a, const std::int16_t *p);
RZV_CDECL long double f_amod(const float *a, const float *p);
RZV_CDECL long double f_dmod(const double *a, const double *p);
RZV_CDECL std::int32_t f_modl1(const std::int8_t *a, const std::int8_t *p);
RZV_CDECL std::int32_t f_modl2(const std::int16_t *a, const std::int16_t *p);
RZV_CDECL std::int32_t f_modl4(const std::int32_t *a, const std::int32_t *p);
RZV_CDECL float f_sign(const float *a, const float *b);
RZV_CDECL double f_dsign(const double *a, const double *b);
RZV_CDECL std::int32_t f_isign(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int32_t f_i2sign(const std::int16_t *a, const std::int16_t *b);
RZV_CDECL std::int64_t f_jsign(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL long double f_dim(const float *a, const float *b);
RZV_CDECL long double f_ddim(const double *a, const double *b);
RZV_CDECL std::int32_t f_idim(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int32_t f_i2dim(const std::int16_t *a, const std::int16_t *b);
RZV_CDECL std::int64_t f_jdim(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL double f_dprod(const float *a, const float *b);
RZV_CDECL std::int64_t f_modlj(const std::int64_t *a, const std::int64_t *p);

// Bit intrinsics (INTEGER(1) and INTEGER(2) results in the low bits).
RZV_CDECL std::int32_t f_iand(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int64_t f_jand(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int32_t f_iiand(const std::int16_t *a, const std::int16_t *b);
RZV_CDECL std::int32_t f_ior(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int64_t f_jor(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int32_t f_iior(const std::int16_t *a, const std::int16_t *b);
RZV_CDECL std::int32_t f_ieor(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int64_t f_jeor(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int32_t f_iieor(const std::int16_t *a, const std::int16_t *b);
RZV_CDECL std::int32_t f_not(const std::int32_t *a);
RZV_CDECL std::int64_t f_jnot(const std::int64_t *a);
RZV_CDECL std::int32_t f_inot(const std::int16_t *a);
RZV_CDECL std::int32_t f_ibcr1(const std::int8_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibcr2(const std::int16_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibr22(const std::int16_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibclr(const std::int32_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_ibcrj(const std::int64_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_ibcr8(const std::int64_t *i, const std::int64_t *pos);
RZV_CDECL std::int32_t f_ibst1(const std::int8_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibst2(const std::int16_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibt22(const std::int16_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibset(const std::int32_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_ibstj(const std::int64_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_ibst8(const std::int64_t *i, const std::int64_t *pos);
RZV_CDECL std::int32_t f_ibchn1(const std::int8_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibchn2(const std::int16_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibchn(const std::int32_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_ibchn8(const std::int64_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_btst1(const std::int8_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_btst18(const std::int8_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_btst2(const std::int16_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_btst28(const std::int16_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_btest(const std::int32_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_btest8(const std::int32_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_btstj(const std::int64_t *i, const std::int32_t *pos);
RZV_CDECL std::int64_t f_btesj8(const std::int64_t *i, const std::int32_t *pos);
RZV_CDECL std::int32_t f_ibits1(const std::int8_t *i, const std::int32_t *pos, const std::int32_t *len);
RZV_CDECL std::int32_t f_ibits2(const std::int16_t *i, const std::int32_t *pos, const std::int32_t *len);
RZV_CDECL std::int32_t f_ibits(const std::int32_t *i, const std::int32_t *pos, const std::int32_t *len);
RZV_CDECL std::int64_t f_ibitsj(const std::int64_t *i, const std::int32_t *pos, const std::int32_t *len);
RZV_CDECL std::int32_t f_ishft1(const std::int8_t *i, const std::int32_t *shift);
RZV_CDECL std::int32_t f_ishft2(const std::int16_t *i, const std::int32_t *shift);
RZV_CDECL std::int32_t f_isht22(const std::int16_t *i, const std::int32_t *shift);
RZV_CDECL std::int32_t f_ishft(const std::int32_t *i, const std::int32_t *shift);
RZV_CDECL std::int64_t f_ishftj(const std::int64_t *i, const std::int32_t *shift);
RZV_CDECL std::int64_t f_ishft8(const std::int64_t *i, const std::int64_t *shift);
RZV_CDECL std::int32_t f_isftc1(const std::int8_t *i, const std::int32_t *shift, const std::int32_t *size);
RZV_CDECL std::int32_t f_isftc2(const std::int16_t *i, const std::int32_t *shift, const std::int32_t *size);
RZV_CDECL std::int32_t f_isftc(const std::int32_t *i, const std::int32_t *shift, const std::int32_t *size);
RZV_CDECL std::int64_t f_isftcj(const std::int64_t *i, const std::int32_t *shift, const std::int32_t *size);
RZV_CDECL std::int32_t f_isfco1(const std::int8_t *i, const std::int32_t *shift, const void *size,
                                const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_isfco2(const std::int16_t *i, const std::int32_t *shift, const void *size,
                                const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_isfco(const std::int32_t *i, const std::int32_t *shift, const void *size,
                               const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int64_t f_isfcoj(const std::int64_t *i, const std::int32_t *shift, const void *size,
                                const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_isha1(const std::int8_t *i, const std::int32_t *shift);
RZV_CDECL std::int32_t f_isha2(const std::int16_t *i, const std::int32_t *shift);
RZV_CDECL std::int32_t f_isha(const std::int32_t *i, const std::int32_t *shift);
RZV_CDECL std::int64_t f_isha8(const std::int64_t *i, const std::int32_t *shift);
RZV_CDECL std::int32_t f_lshft(const std::int32_t *i, const std::int32_t *n);
RZV_CDECL std::int64_t f_lshftj(const std::int64_t *i, const std::int32_t *n);
RZV_CDECL std::int32_t f_rshft(const std::int32_t *i, const std::int32_t *n);
RZV_CDECL std::int64_t f_rshftj(const std::int64_t *i, const std::int32_t *n);
RZV_CDECL std::int32_t f_lrsft(const std::int32_t *i, const std::int32_t *n);
RZV_CDECL std::int64_t f_lrsftj(const std::int64_t *i, const std::int32_t *n);
RZV_CDECL std::int32_t f_izext(const std::uint8_t *i);
RZV_CDECL std::int32_t f_izext2(const std::int16_t *i);
RZV_CDECL std::int32_t f_jzext2(const std::uint16_t *i);
RZV_CDECL std::int32_t f_jzext(const std::int32_t *i);
RZV_CDECL std::int32_t f_jzext4(const std::int32_t *i);

// MERGE of scalars, storage entries, ASSOCIATED (one block), kind selection.
RZV_CDECL std::int32_t f_mrgi1(const std::int8_t *t, const std::int8_t *f, const std::int32_t *mask);
RZV_CDECL std::int32_t f_mrgl1(const std::uint8_t *t, const std::uint8_t *f, const std::int32_t *mask);
RZV_CDECL std::int32_t f_mrgi2(const std::int16_t *t, const std::int16_t *f, const std::int32_t *mask);
RZV_CDECL std::int32_t f_mrgl2(const std::uint16_t *t, const std::uint16_t *f, const std::int32_t *mask);
RZV_CDECL std::int32_t f_mrgi4(const std::int32_t *t, const std::int32_t *f, const std::int32_t *mask);
RZV_CDECL std::int32_t f_mrgl4(const std::int32_t *t, const std::int32_t *f, const std::int32_t *mask);
RZV_CDECL std::int64_t f_mrgj(const std::int64_t *t, const std::int64_t *f, const std::int32_t *mask);
RZV_CDECL std::int64_t f_mrgl8(const std::int64_t *t, const std::int64_t *f, const std::int32_t *mask);
RZV_CDECL void f_mrgch(char *result, std::int32_t result_length, const char *t, const char *f,
                       const std::int32_t *mask, std::int32_t t_length, std::int32_t f_length);
RZV_CDECL void f_mrgdv(void *result, std::int32_t, const void *t, const void *f, const std::int32_t *mask,
                       std::int32_t t_size, std::int32_t f_size);
RZV_CDECL void *f_malloc(const std::int64_t *size);
RZV_CDECL void f_free(void *const *block);
RZV_CDECL std::int32_t f_assct(const void *block);
RZV_CDECL std::int64_t f_assct8(const void *block);
RZV_CDECL std::int32_t f_sintk(const std::int32_t *r);
RZV_CDECL std::int64_t f_sintkj(const std::int64_t *r);
RZV_CDECL std::int32_t f_sralk(const void *p, const void *r, const std::uint8_t *ptype, const std::uint8_t *rtype);
RZV_CDECL std::int64_t f_sralkj(const void *p, const void *r, const std::uint8_t *ptype, const std::uint8_t *rtype);

// Scalar MAX and MIN and the optional-argument loaders (value, present flag,
// type code; REAL(16) through a result address).
RZV_CDECL std::int32_t f_max(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int32_t f_max0(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int32_t f_min(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int32_t f_min0(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL float f_amax1(const float *a, const float *b);
RZV_CDECL float f_amin1(const float *a, const float *b);
RZV_CDECL double f_dmax1(const double *a, const double *b);
RZV_CDECL double f_dmin1(const double *a, const double *b);
RZV_CDECL long double f_amax0(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL long double f_amin0(const std::int32_t *a, const std::int32_t *b);
RZV_CDECL std::int32_t f_max1(const float *a, const float *b);
RZV_CDECL std::int32_t f_min1(const float *a, const float *b);
RZV_CDECL std::int32_t f_max1o(const std::int8_t *v, const std::int32_t *present);
RZV_CDECL std::int32_t f_min1o(const std::int8_t *v, const std::int32_t *present);
RZV_CDECL std::int32_t f_max2o(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_min2o(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_maxo(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_maxo0(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_mino(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int32_t f_mino0(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int64_t f_jmaxo(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL std::int64_t f_jmino(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL float f_amaxo1(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL float f_amino1(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL double f_dmaxo1(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL double f_dmino1(const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL void *g_qmaxo1(void *result, const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL void *g_qmino1(void *result, const void *v, const std::int32_t *present, const std::uint8_t *type);
RZV_CDECL void *g_qmax1(void *result, const void *a, const void *b);
RZV_CDECL void *g_qmin1(void *result, const void *a, const void *b);

// Floor routines of the math library.
RZV_CDECL float rzv_gflo(const float *x);
RZV_CDECL double rzv_gfld(const double *x);

// REAL(16) arithmetic and conversions of the math library.
RZV_CDECL void *g_aqaq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqsq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqmq(void *result, const void *x, const void *y);
RZV_CDECL float g_snglq(const void *x);
RZV_CDECL double g_dbleq(const void *x);
RZV_CDECL void *g_qext(void *result, const float *x);
RZV_CDECL void *g_qextd(void *result, const double *x);
RZV_CDECL void *g_aqcj(void *result, const std::int64_t *n);

// Blank-padded CHARACTER moves: destination, source, their lengths.
RZV_CDECL void f_cmove(char *destination, const char *source, std::int32_t destination_length,
                       std::int32_t source_length);
RZV_CDECL void f_scmov(char *destination, const char *source, std::int32_t destination_length,
                       std::int32_t source_length);
// Blank-padded CHARACTER comparison: the difference of the first unequal
// bytes (unsigned), 0 when the texts are equal.
RZV_CDECL std::int32_t f_ccomp(const char *a, const char *b, std::int32_t a_length, std::int32_t b_length);

// Character intrinsics (character lengths by value after the other
// arguments; BACK as value, present flag and type code, or in the a forms
// as the address of a LOGICAL(4), null when absent).
RZV_CDECL void f_ajstl(char *result, std::int32_t result_length, const char *s, std::int32_t length);
RZV_CDECL void f_ajstr(char *result, std::int32_t result_length, const char *s, std::int32_t length);
RZV_CDECL std::int32_t f_index(const char *s, const char *sub, std::int32_t ls, std::int32_t lsub);
RZV_CDECL std::int64_t f_indexj(const char *s, const char *sub, std::int32_t ls, std::int32_t lsub);
RZV_CDECL std::int32_t f_indexa(const char *s, const char *sub, const std::int32_t *back, std::int32_t ls,
                                std::int32_t lsub);
RZV_CDECL std::int64_t f_indxaj(const char *s, const char *sub, const std::int32_t *back, std::int32_t ls,
                                std::int32_t lsub);
RZV_CDECL std::int32_t f_indexo(const char *s, const char *sub, const void *back, const std::int32_t *present,
                                const std::uint8_t *type, std::int32_t ls, std::int32_t lsub);
RZV_CDECL std::int64_t f_indxoj(const char *s, const char *sub, const void *back, const std::int32_t *present,
                                const std::uint8_t *type, std::int32_t ls, std::int32_t lsub);
RZV_CDECL std::int32_t f_scan(const char *s, const char *set, const void *back, const std::int32_t *present,
                              const std::uint8_t *type, std::int32_t ls, std::int32_t lset);
RZV_CDECL std::int64_t f_scanj(const char *s, const char *set, const void *back, const std::int32_t *present,
                               const std::uint8_t *type, std::int32_t ls, std::int32_t lset);
RZV_CDECL std::int32_t f_verfy(const char *s, const char *set, const void *back, const std::int32_t *present,
                               const std::uint8_t *type, std::int32_t ls, std::int32_t lset);
RZV_CDECL std::int64_t f_verfyj(const char *s, const char *set, const void *back, const std::int32_t *present,
                                const std::uint8_t *type, std::int32_t ls, std::int32_t lset);
RZV_CDECL std::int32_t f_lena(const char *s, std::int32_t length);
RZV_CDECL std::int64_t f_lenaj(const char *s, std::int32_t length);
RZV_CDECL std::int32_t f_lntrm(const char *s, std::int32_t length);
RZV_CDECL std::int64_t f_lntrmj(const char *s, std::int32_t length);
// TRIM and zc_charnb: {result, INTEGER(4) length cell, source, source length}.
RZV_CDECL void f_trim(void **block);
RZV_CDECL void zc_charnb(void **block);
// REPEAT: {result, unread word, source, NCOPIES's address, source length}.
RZV_CDECL void f_rpeat(void **block);
// ASCII comparison; name: the calling intrinsic's name text.
RZV_CDECL std::int32_t rzv_fasc(const char *a, const char *b, std::int32_t la, std::int32_t lb, const char *name);
RZV_CDECL std::int32_t f_lgea(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL std::int32_t f_lgta(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL std::int32_t f_llea(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL std::int32_t f_llta(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL std::int64_t f_lgea8(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL std::int64_t f_lgta8(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL std::int64_t f_llea8(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL std::int64_t f_llta8(const char *a, const char *b, std::int32_t la, std::int32_t lb);
RZV_CDECL void f_chara(char *result, std::int32_t result_length, const std::int32_t *i);
RZV_CDECL std::int32_t f_ichara(const char *c, std::int32_t length);
RZV_CDECL std::int64_t f_jchara(const char *c, std::int32_t length);
}

#endif
