#pragma once
// Qt keeps its font engines' FreeType faces, and fontconfig its caches, for the life of the thread
// and frees them only after the leak check has run. Qt is built without frame pointers, so such an
// allocation's stack ends in the library itself; an object of the program that leaks still shows,
// since its allocation's stack starts in the program. Include this in one source file of a test
// program. SANE's test device, which the scanning tests keep loaded, leaves its reader's
// buffer behind.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Gui.so\n"
           "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libsane-test.so\n";
}
