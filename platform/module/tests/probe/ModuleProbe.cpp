// A tiny module with one exported function, loaded by the module loader's tests.
extern "C" int ModuleProbeAnswer() {
    return 42;
}
