// Identification entry of the math library.
// RZQ_LIBRARY_NAME is set per build ("qbrung", ...) by runtime/CMakeLists.txt.

extern "C" const char *rzv_glid(void)
{
    return RZQ_LIBRARY_NAME;
}
