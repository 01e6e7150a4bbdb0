#pragma once
// The process under a German locale (a decimal comma) for one test, made from the system's locale
// sources into a folder of the test, so that it does not hang on the locales the machine generated.

#include "platform/ChildProcess.h"
#include "platform/tests/TempDir.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

class CGermanLocale {
public:
    CGermanLocale() = default;
    CGermanLocale(const CGermanLocale&) = delete;
    CGermanLocale& operator=(const CGermanLocale&) = delete;
    ~CGermanLocale() {
        if (!m_bInstalled)
            return;
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }

    // False, with the reason, when the locale cannot be made or does not give a decimal comma.
    bool Install(std::string& strError) {
        CChildProcess localedef;
        const std::string strFolder = m_dir.Path().string();
        if (!localedef.Start("/usr/bin/localedef",
                             {"-i", "de_DE", "-f", "UTF-8", strFolder + "/de_DE.UTF-8"})) {
            strError = "localedef is not installed (Debian package locales)";
            return false;
        }
        while (!localedef.WaitForEnd(1000)) {
        }
        setenv("LOCPATH", strFolder.c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            unsetenv("LOCPATH");
            strError = "localedef made no usable de_DE.UTF-8 in " + strFolder;
            return false;
        }
        m_bInstalled = true;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%f", 20.0);
        if (std::string(buf) != "20,000000") {
            strError = std::string("the German locale formats 20 as ") + buf;
            return false;
        }
        return true;
    }

private:
    CTempDir m_dir;
    bool m_bInstalled = false;
};
