/*
 * Supplies a whole main as a macro, so that a benchmark source expands it once and its registered
 * benchmarks run while a QApplication exists.
 */
#pragma once
// The main of a benchmark whose windows need the Qt application, on the offscreen platform.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

// The platform has to be set before QApplication is constructed, which reads it; the final 0 keeps
// a value already in the environment. Qt also takes its own options out of argv first.
#define VOLTARI_WIDGET_BENCHMARK_MAIN()                                                                      \
    int main(int argc, char** argv) {                                                                        \
        setenv("QT_QPA_PLATFORM", "offscreen", 0);                                                           \
        QApplication app(argc, argv);                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
