// Run-time options of the sanitizers in the sanitizer build (tools/sanitize/Sanitize.cmake):
// the sanitizer runtimes ask the program for these before they read the environment.
extern "C" {

// Leaks are checked at exit; a fault shows the whole stack.
//
// intercept_tls_get_addr=0: the runtime of our compiler watches the thread-local blocks of
// libraries loaded at run time, and takes a block that malloc happens to return 16 bytes into a
// page for one of a C library older than ours, reading the allocator's own header before it as
// the block's bounds. The leak check at exit then scans those made-up bounds and dies ("Tracer
// caught signal 11"). The GL driver's block lands there or not by how much was allocated before
// it, which is why the window tests died at exit on some machines and not on others. Without the
// interception the blocks are ordinary heap blocks that the check still scans through the
// threads' block tables (tests/sanitize/DynamicTlsLeakCheckTest.cpp).
const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:strict_string_checks=1:intercept_tls_get_addr=0";
}

// Leaks inside the system libraries (GL driver, fontconfig, D-Bus, ALSA) are theirs to fix;
// the list names only those, never our own code.
const char* __lsan_default_options() {
    return "suppressions=" YANDREL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// Libraries stay loaded until the process ends. The GL driver is loaded and unloaded at run
// time; once unloaded, LeakSanitizer could not name it in its report at exit, and so the
// suppressions, which go by library name, could not tell its leaks from ours.
int dlclose(void*) {
    return 0;
}

}  // extern "C"
