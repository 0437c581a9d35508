// Identification entry of the I/O and service library.
// RZQ_LIBRARY_NAME is set per build ("qbruni", ...) by runtime/CMakeLists.txt.

extern "C" const char *rzv_ilid(void)
{
    return RZQ_LIBRARY_NAME;
}
