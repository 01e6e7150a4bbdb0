// The mark program: the tracing program's start-up and event loop.

#include "tracer/window/MarkMain.h"

int main(int argc, char** argv) {
    return mark::MarkMain(argc, argv);
}
