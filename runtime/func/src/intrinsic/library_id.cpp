// Identification entry of the intrinsic-procedure library.
// RZQ_LIBRARY_NAME is set per build ("qbrunf", ...) by runtime/CMakeLists.txt.

extern "C" const char *rzv_flid(void)
{
    return RZQ_LIBRARY_NAME;
}
