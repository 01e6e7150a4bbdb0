/*
 * Sets up a dialog whose printers, prompts and record are all under the test's control: a test
 * changes the record or adds printers first, then calls Show(), types into controls by id and
 * reads the record back.
 */
#pragma once
// An Output Settings dialog on printers of the fake service: an office printer that is the
// application's, and whatever plotter queues a test adds before it shows the dialog.

#include "dialogs/OutputSettingsDlg.h"
#include "output/AppPrinter.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

struct COutputSettingsRun : CQtAppFirst {
    explicit COutputSettingsRun(int nModel = 101) : dialog(nullptr, prompter, printer) {
        service.AddPrinter(OfficePrinter("office"));
        service.SetDefaultPrinter("office");
        printer.UpdatePrinterSelection(true);
        dialog.m_nModel = nModel;
        COutputSettings& settings = dialog.m_settings;
        // Paper sizes are in hundredths of a millimetre, document sizes in millimetres: 21000 and
        // 210.0 are the same width.
        settings.m_paper = {900, "ISO A4", 21000, 29700};
        settings.m_bLandscape = 0;
        settings.m_dDocWidth = 210.0;
        settings.m_dDocHeight = 297.0;
    }
    void Show() { dialog.show(); }
    QLineEdit& Edit(int nId) const { return *FindControl<QLineEdit>(dialog, nId); }
    QComboBox& Combo(int nId) const { return *FindControl<QComboBox>(dialog, nId); }
    void Type(int nId, const char* pszText) const {
        if (auto* pCombo = FindControl<QComboBox>(dialog, nId))
            pCombo->setEditText(QString::fromUtf8(pszText));
        else
            Edit(nId).setText(QString::fromUtf8(pszText));
    }
    int CurrentTab() const { return dialog.m_nTab; }

    // The order matters: the printer takes the service, and the dialog takes the printer and the
    // prompter, so the dialog is built last and destroyed first.
    CFakePrinterService service;
    CAppPrinter printer{service};
    CScriptedPrompter prompter;
    COutputSettingsDlg dialog;
};
