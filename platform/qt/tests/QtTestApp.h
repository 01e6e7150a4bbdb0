#pragma once
// The one Qt application of a test process, made when a test first needs it (the tests run on the
// offscreen platform) and ended when the tests are done, before the program's exit handlers run.

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

class CQtTestEnvironment : public testing::Environment {
public:
    void TearDown() override { m_pApp.reset(); }

    std::unique_ptr<QApplication> m_pApp;
};

inline QApplication& TestApp() {
    static QApplication* const pApp = [] {
        // The tests never need a display, whatever the environment says.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char arg0[] = "tests";
        static char* argv[] = {arg0, nullptr};
        auto* pEnvironment = new CQtTestEnvironment; // the test framework owns it
        pEnvironment->m_pApp = std::make_unique<QApplication>(argc, argv);
        testing::AddGlobalTestEnvironment(pEnvironment);
        return pEnvironment->m_pApp.get();
    }();
    return *pApp;
}

// Handles the interface's events until the condition holds; false when it still fails after a
// bound that only a fault reaches.
template <typename TCondition> bool PumpUntil(TCondition condition) {
    return QTest::qWaitFor(condition, 30000);
}
