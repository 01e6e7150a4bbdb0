/*
 * Builds the whole About box in its constructor: an icon, three lines of text and an OK button in
 * one grid. The labels and the button are children of the dialog, which deletes them with itself.
 */
#include "tracer/window/AboutDlg.h"

#include "platform/PromptStyle.h"
#include "platform/qt/ControlId.h"
#include "tracer/window/MarkIds.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace mark {

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent) {
    // The object name carries the dialog's numeric id as text.
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(QStringLiteral("Über Lintora"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    auto* pLayout = new QGridLayout(this);
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
    // The icon spans the three text rows, so its height does not stretch the first one.
    pLayout->addWidget(pIcon, 0, 0, 3, 1, Qt::AlignTop);
    pLayout->addWidget(new QLabel(QStringLiteral("Lintora für Windows"), this), 0, 1);
    pLayout->addWidget(new QLabel(QStringLiteral("Version 2.0"), this), 1, 1);
    pLayout->addWidget(new QLabel(QStringLiteral("Umrisse aus Rasterbildern"), this), 2, 1);
    auto* pOk = WithControlId(new QPushButton(QStringLiteral("OK"), this), IDOK);
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
    pLayout->addWidget(pOk, 0, 2, Qt::AlignTop);
}

} // namespace mark
