#include "platform/qt/QtPrompter.h"

#include "common/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <map>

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

} // namespace

int CQtPrompter::Prompt(const std::string& text, std::optional<uint32_t>, PromptButtons buttons,
                        PromptIcon icon) {
    QMessageBox box(BoxIcon(icon), QString::fromStdString(LoadString(m_nTitleId)),
                    QString::fromStdString(text), QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    const std::span<const int> ids = ButtonIds(buttons);
    const int escapeAnswer = EscapeAnswer(ids);
    std::map<const QAbstractButton*, int> answers;
    for (const int id : ids) {
        // One role for all keeps the buttons in the order of their ids and leaves Escape to the
        // button chosen here alone.
        QPushButton* pButton =
            box.addButton(QString::fromStdString(LoadString(ButtonLabelId(id))), QMessageBox::ActionRole);
        pButton->setObjectName(QString::number(id));
        answers[pButton] = id;
        if (answers.size() == 1)
            box.setDefaultButton(pButton);
        if (id == escapeAnswer)
            box.setEscapeButton(pButton);
    }
    box.exec();
    if (const auto found = answers.find(box.clickedButton()); found != answers.end())
        return found->second;
    // Ended without an answer (the program quit meanwhile): the box's way out, else its last button.
    return escapeAnswer != 0 ? escapeAnswer : ids.back();
}
