#pragma once
// The process-wide settings that the core reads and the window program fills from the profile at
// start-up. Tests set the members directly.

#include <filesystem>
#include <string>

class CSettingsContext {
public:
    static constexpr int kJapaneseLanguageId = 1041;

    bool IsJapaneseInterface() const { return m_nLanguageId == kJapaneseLanguageId; }

    int m_nLanguageId = 1033;      // user-interface language
    bool m_bLetterPlotter = false; // installation of the letter type: letter sizes replace A4 rules
    int m_nPlotterModel = 101;     // the plotter model chosen in the main frame
    int m_nStepSize = 100;         // plotter step in micrometres, -1 when the chosen pair is unknown
    int m_nSettingUnit = 0;        // the interface's length unit: 0 millimetres, 1 inches
    // The cut paths keep page order.
    bool m_bSortNoneDisable = false;
    // The user's texts sent after the plot header and before the trailer; they may hold backslash
    // escapes.
    std::string m_strPlotHeader;
    std::string m_strPlotTrailer;
    // The folder of the running program, which holds the factory data; empty when unknown.
    std::filesystem::path m_programFolder;
    // The folder of the data the program writes for the user ($XDG_DATA_HOME/<maker>/<program>);
    // empty until the window program sets it.
    std::filesystem::path m_userDataFolder;
    // What the image readers pass to an image's Create as its shrink mode and cell previews.
    int m_nPromote = 0;
    int m_nRapidView = 0;
    // The resolution of imported image files that state none (dots per inch).
    int m_nDefaultResolution = 400;
};

CSettingsContext& GetSettingsContext();

// Sizes go by the inch: always on the letter plotters 104 and 106, never on 103 and 105, and on the
// others when the installation is of the letter type.
bool IsLetterMode(const CSettingsContext& context);
