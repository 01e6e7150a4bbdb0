#pragma once
// mark's scanning on the suite's scanner layer: the program's identity, the driver's source list and
// one image per acquisition as a packed bitmap, with the messages of the two scanner commands. The
// scanner keeps the chosen source for the run; a source object lives for one command and leaves the
// scanner closed.

#include "platform/Prompter.h"
#include "platform/scanner/ScanUi.h"
#include "platform/scanner/Scanner.h"

#include <cstdint>
#include <vector>

namespace mark {

class CTwainSource {
public:
    CTwainSource(CScanner& scanner, CScanUi& ui, CPrompter& prompter)
        : m_scanner(scanner), m_ui(ui), m_prompter(prompter) {}
    CTwainSource(const CTwainSource&) = delete;
    CTwainSource& operator=(const CTwainSource&) = delete;
    ~CTwainSource();

    // Whether the scanner driver's library is there, as the start-up asks it.
    static bool IsAvailable();
    static CScanIdentity Identity();
    // Only one bit (line art) and eight bits a sample are offered.
    static CScanOptionSet OfferedOptions(CScanOptionSet options);

    // The source list, after the driver opened; false, without a message, when it does not open.
    bool OpenManagerAndSelect();
    // One image from the source's window; true with the packed bitmap. Closing the window ends it
    // without an image and without a message.
    bool Acquire(std::vector<uint8_t>& image);

private:
    void Close();
    void Message(const char* pszText);

    CScanner& m_scanner;
    CScanUi& m_ui;
    CPrompter& m_prompter;
};

} // namespace mark
