#pragma once
// The drop-down list of the six line styles, each drawn as its sample.

#include <QComboBox>

class CLineStyleCombo : public QComboBox {
public:
    static constexpr int kItemHeight = 16;

    explicit CLineStyleCombo(QWidget* pParent = nullptr);

    // Empties the list; switched on, lists the six styles with the current one selected.
    void Fill(bool bOn);
    // Reselects only on a change, and only while the list is filled.
    void SetStyle(int nStyle);
    // 0 while the list is empty.
    int GetStyle() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nStyle = 0;
};
