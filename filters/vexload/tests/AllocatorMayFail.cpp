// The loaders run here with an allocator that may fail: a hostile size in a file must come back as a
// result code, never abort the program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
