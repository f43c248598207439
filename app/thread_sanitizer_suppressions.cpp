// Under ThreadSanitizer only: races inside the host's software renderer
// (Mesa's swrast, which SDL's window uses under Xvfb) when its X server goes
// away mid-run are that library's own, not ours; the sanitizer reads this
// list at start.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
#endif
