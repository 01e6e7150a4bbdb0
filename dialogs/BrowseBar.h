#pragma once
// The bar with Open and Cancel under the template browser.

#include <QWidget>
#include <cstdint>
#include <functional>

class QPushButton;

class CBrowseBar : public QWidget {
public:
    static constexpr int kBarId = 2404;
    static constexpr uint32_t ID_BROWSE_OPEN = 42200;
    static constexpr uint32_t ID_BROWSE_CANCEL = 42201;

    // The buttons send their command ids to the handler.
    CBrowseBar(QWidget* pParent, std::function<void(uint32_t)> onCommand);

    void EnableOpen(bool bEnable);
    void EnableCancel(bool bEnable);

private:
    QPushButton* AddButton(uint32_t nID, const QString& strText, int x, int nWidth);

    std::function<void(uint32_t)> m_onCommand;
};
