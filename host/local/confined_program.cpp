// Linked into every program that confines itself (drovix-ocr and the test's
// probe). In a sanitizer build, LeakSanitizer's check at exit stops the
// process's threads by tracing them and lists them from /proc: a confined
// process may do neither, so the check would end every run with a fatal
// error. Leaks stay caught by the tests that run the same code unconfined.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
