#include "platform/qt/QtPrompter.h"

#include "common/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <memory>

namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::none:
        return QMessageBox::NoIcon;
    case PromptIcon::exclamation:
        return QMessageBox::Warning;
    case PromptIcon::question:
        return QMessageBox::Question;
    case PromptIcon::information:
        return QMessageBox::Information;
    case PromptIcon::stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The answer of Escape and of closing the box; 0 when the box offers none.
int EscapeAnswer(std::span<const int> ids) {
    for (const int candidate : {IDCANCEL, IDABORT})
        if (std::find(ids.begin(), ids.end(), candidate) != ids.end())
            return candidate;
    return ids.size() == 1 && ids.front() == IDOK ? IDOK : 0;
}

// The window the box stands over. A splash screen goes away on its own (and would take the box
// with it): the box stands over the splash's owner instead.
QWidget* BoxParent() {
    QWidget* pWindow = QApplication::activeWindow();
    while (pWindow && pWindow->windowType() == Qt::SplashScreen)
        pWindow = pWindow->parentWidget() ? pWindow->parentWidget()->window() : nullptr;
    return pWindow;
}

// A lone "\r" breaks the line as the boxes of the original system did; a box of Qt would not.
QString BoxText(const std::string& text) {
    std::string shown = text;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] == '\r' && (i + 1 == shown.size() || shown[i + 1] != '\n'))
            shown[i] = '\n';
    return QString::fromStdString(shown);
}

} // namespace

int CQtPrompter::Prompt(const std::string& text, std::optional<uint32_t>, PromptButtons buttons,
                        PromptIcon icon) {
    return Show(text, m_caption ? *m_caption : LoadString(m_nTitleId), buttons, icon);
}

const std::string& CQtPrompter::ButtonLabel(int nId) const {
    const auto found = m_labels.find(nId);
    return found != m_labels.end() ? found->second : LoadString(ButtonLabelId(nId));
}

int CQtPrompter::PromptCaptioned(const std::string& text, const std::string& caption, PromptButtons buttons,
                                 PromptIcon icon) {
    return Show(text, caption, buttons, icon);
}

int CQtPrompter::Show(const std::string& text, const std::string& title, PromptButtons buttons,
                      PromptIcon icon) {
    // On the heap: should its window still go away, the box goes with it, not a stack object.
    QPointer<QMessageBox> pBox = new QMessageBox(BoxIcon(icon), QString::fromStdString(title), BoxText(text),
                                                 QMessageBox::NoButton, BoxParent());
    QMessageBox& box = *pBox;
    box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    const std::span<const int> ids = ButtonIds(buttons);
    const int escapeAnswer = EscapeAnswer(ids);
    std::map<const QAbstractButton*, int> answers;
    for (const int id : ids) {
        // One role for all keeps the buttons in the order of their ids and leaves Escape to the
        // button chosen here alone.
        QPushButton* pButton =
            box.addButton(QString::fromStdString(ButtonLabel(id)), QMessageBox::ActionRole);
        pButton->setObjectName(QString::number(id));
        answers[pButton] = id;
        if (id == DefaultButtonId(buttons))
            box.setDefaultButton(pButton);
        if (id == escapeAnswer)
            box.setEscapeButton(pButton);
    }
    box.exec();
    const std::unique_ptr<QMessageBox> pOwned(pBox.data());
    if (pOwned)
        if (const auto found = answers.find(pOwned->clickedButton()); found != answers.end())
            return found->second;
    // Ended without an answer (the program quit meanwhile): the box's way out, else its last button.
    return escapeAnswer != 0 ? escapeAnswer : ids.back();
}
