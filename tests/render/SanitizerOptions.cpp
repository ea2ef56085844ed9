// llvmpipe's pipeline without blending leaves a dynamic thread-local block that
// AddressSanitizer's tracking of __tls_get_addr misreads, and the leak check at exit
// then faults in its own tracer. Not following those calls keeps the leak check
// whole; only this program's sanitizer runtime reads the function.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
