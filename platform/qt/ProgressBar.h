#pragma once
// A progress control in the main frame's status bar, right of a message in the bar's first pane,
// for the life of the object: a long operation makes one on its stack. Without a main frame none
// is made and every call does nothing. Its end puts the idle message back.

#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <string>

class CMdiFrame;
class QObject;
class QProgressBar;

class CProgressBar {
public:
    // nSizePercent: the share of the pane's width right of the message that the control takes.
    CProgressBar(const std::string& strMessage, int nSizePercent, int nMaximum);
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;
    ~CProgressBar();

    bool IsCreated() const { return !m_pControl.isNull(); }

    void SetRange(int nLower, int nUpper, int nStep);
    // Moves to the position (absolute).
    void SetPos(int nPos);
    // Moves by the amount (relative).
    void OffsetPos(int nDelta);
    void SetStep(int nStep);
    // Moves by the step.
    void StepIt();

    // Places the control in the pane again (the pane changes with the status bar's size).
    void Place();

private:
    void MoveTo(int nPos);

    QPointer<CMdiFrame> m_pFrame;
    QPointer<QProgressBar> m_pControl;
    std::unique_ptr<QObject> m_pPaneWatch;
    QString m_strMessage;
    int m_nSizePercent;
    int m_nStep = 1;
    QRect m_lastRect;
};
