/*
 * Reads edit fields into variables after checking them; each reader writes its target only on
 * success, so a caller can stop at the first false and keep the old value.
 */
#include "dialogs/DataExchange.h"

#include <QLineEdit>

namespace {

constexpr uint32_t kNotAnIntegerId = 61712;
constexpr uint32_t kIntegerRangeId = 61713;
constexpr uint32_t kTooManyCharsId = 61714;

} // namespace

void FocusField(QLineEdit& field) {
    field.setFocus();
    field.selectAll();
}

bool ExchangeInt(CPrompter& prompter, QLineEdit& field, int& nValue) {
    bool bNumber = false;
    // A number too large for an int fails here too and gets the same message as a text that is no
    // number.
    const int nRead = field.text().trimmed().toInt(&bNumber, 10);
    if (!bNumber) {
        prompter.MessageBoxId(kNotAnIntegerId, PromptButtons::ok, PromptIcon::exclamation);
        FocusField(field);
        return false;
    }
    nValue = nRead;
    return true;
}

bool ExchangeIntRange(CPrompter& prompter, QLineEdit& field, int& nValue, int nMin, int nMax) {
    // Read into a local first, so that a number outside the range does not reach the caller's
    // variable.
    int nRead = 0;
    if (!ExchangeInt(prompter, field, nRead))
        return false;
    if (nRead < nMin || nRead > nMax) {
        prompter.MessageBoxIdArgs(kIntegerRangeId, {std::to_string(nMin), std::to_string(nMax)},
                                  PromptButtons::ok, PromptIcon::exclamation);
        FocusField(field);
        return false;
    }
    nValue = nRead;
    return true;
}

bool ExchangeText(CPrompter& prompter, QLineEdit& field, std::string& strValue, int nMaxChars) {
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    if (field.text().size() > nMaxChars) {
        prompter.MessageBoxIdArgs(kTooManyCharsId, {std::to_string(nMaxChars)}, PromptButtons::ok,
                                  PromptIcon::exclamation);
        FocusField(field);
        return false;
    }
    strValue = field.text().toStdString();
    return true;
}
