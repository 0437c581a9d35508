// Stand-ins for the vendor's SSE2 math entries that code compiled with
// -zsse2=intellib calls: each takes its argument in XMM0 and returns its
// result there, and forwards to the run time's entry of the same function
// (the argument by address, the result in ST(0)).

// The frame: the entry's argument address at 0, the argument at 16.
#define RZQ_VENDOR_ENTRY(name, entry, move, x87_store)                                              \
    extern "C" __attribute__((naked, used)) void name()                                             \
    {                                                                                               \
        __asm__("subl $28, %esp\n\t" #move " %xmm0, 16(%esp)\n\t"                                   \
                "leal 16(%esp), %eax\n\t"                                                           \
                "movl %eax, (%esp)\n\t"                                                             \
                "call " #entry "\n\t" #x87_store " 16(%esp)\n\t" #move " 16(%esp), %xmm0\n\t"      \
                "addl $28, %esp\n\t"                                                                \
                "ret");                                                                             \
    }
#define RZQ_VENDOR_ENTRY8(name, entry) RZQ_VENDOR_ENTRY(name, entry, movsd, fstpl)
#define RZQ_VENDOR_ENTRY4(name, entry) RZQ_VENDOR_ENTRY(name, entry, movss, fstps)

RZQ_VENDOR_ENTRY8(__libm_sse2_sin, g_dsin)
RZQ_VENDOR_ENTRY8(__libm_sse2_cos, g_dcos)
RZQ_VENDOR_ENTRY8(__libm_sse2_tan, g_dtan)
RZQ_VENDOR_ENTRY8(__libm_sse2_exp, g_dexp)
RZQ_VENDOR_ENTRY8(__libm_sse2_log, g_dlog)
RZQ_VENDOR_ENTRY8(__libm_sse2_log10, g_dlog10)
RZQ_VENDOR_ENTRY8(__libm_sse2_asin, g_dasin)
RZQ_VENDOR_ENTRY8(__libm_sse2_acos, g_dacos)
RZQ_VENDOR_ENTRY8(__libm_sse2_atan, g_datan)
RZQ_VENDOR_ENTRY4(__libm_sse2_sinf, g_sin)
RZQ_VENDOR_ENTRY4(__libm_sse2_cosf, g_cos)
RZQ_VENDOR_ENTRY4(__libm_sse2_tanf, g_tan)
RZQ_VENDOR_ENTRY4(__libm_sse2_expf, g_exp)
RZQ_VENDOR_ENTRY4(__libm_sse2_logf, g_alog)
RZQ_VENDOR_ENTRY4(__libm_sse2_log10f, g_alog10)
RZQ_VENDOR_ENTRY4(__libm_sse2_asinf, g_asin)
RZQ_VENDOR_ENTRY4(__libm_sse2_acosf, g_acos)
RZQ_VENDOR_ENTRY4(__libm_sse2_atanf, g_atan)
