// The sanitize build's run-time options, linked into each of its executables (tests and orlind alike), so that
// a run by hand reports as ctest does. Options in ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still win.

extern "C" {

// Leaks are checked at exit; a report makes the run fail.
const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

// What the system's libraries keep on their own is named in one file.
const char* __lsan_default_options() {
    return "suppressions=" ORLIND_LSAN_SUPPRESSIONS;
}

// Undefined behaviour ends the run (the build does not recover from it); the report says where it came from.
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
}
