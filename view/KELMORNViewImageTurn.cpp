// Rotate 90° CCW, Rotate 180° and Rotate 90° CW: the selected images turn about their centres by
// quarter turns, pixels, frame and clip outline together, the frame starting again at its lower
// left.
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "model/ImageObject.h"
#include "model/RotatePointAbout.h"
#include "platform/ProgressSink.h"
#include "platform/Prompter.h"
#include "platform/qt/CmdUI.h"
#include "view/ImageTurnCommands.h"
#include "view/KELMORNView.h"

#include <array>
#include <utility>

namespace {

// The raster turns first: a frame turned round pixels that did not would show them wrong.
bool TurnRaster(CImageObject& image, int nAngle) {
    if (!image.m_pImage)
        return false;
    CProgressSink& progress = CurrentProgressSink();
    progress.Begin(LoadString(kIdsRotating), image.m_pImage->Height());
    const int nTurned = image.m_pImage->RotateQuarter(nAngle, &progress);
    progress.End();
    if (nTurned == 0)
        return false;
    image.m_cache.Reset();
    return true;
}

} // namespace

void CKELMORNView::CreateImageTurnCommands() {
    for (const auto& [nID, nAngle] : {std::pair{ID_EDIT_ROTATE_CCW, 90}, std::pair{ID_EDIT_ROTATE_180, 180},
                                      std::pair{ID_EDIT_ROTATE_CW, 270}}) {
        OnCommand(nID, [this, nAngle] {
            int nDone = 0;
            {
                const CWaitCursor wait(m_doc.GetHost());
                nDone = RotateSelectedImages(nAngle);
            }
            if (nDone != 0) {
                m_doc.m_selection.m_bEditsPending = true;
                if (!m_doc.CommitSelectionEdits(false))
                    EndMouseOperation();
                m_doc.SetModifiedFlag(true);
            }
            InvalidatePage();
        });
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) {
            cmdUI.Enable(m_bSelectionActive && !IsFrameIconic() && m_doc.IsImageSelected());
        });
    }
}

int CKELMORNView::RotateSelectedImages(int nAngle) {
    if (nAngle != 90 && nAngle != 180 && nAngle != 270)
        return 0;
    int nResult = 0;
    for (const auto& pObject : m_doc.m_selection.m_objects) {
        if (pObject->GetType() != otImage)
            continue;
        auto& image = static_cast<CImageObject&>(*pObject);
        if (!TurnRaster(image, nAngle)) {
            m_doc.GetHost().GetPrompter().MessageBoxId(kIdsImageNotRotated, PromptButtons::ok,
                                                       PromptIcon::exclamation);
            return 0;
        }
        const CPointD centre = Midpoint(image.m_ptFrame[0], image.m_ptFrame[2]);
        if (image.m_pTraceResult) {
            // The outline turns as by the image's first corner in rotation mode.
            image.m_nCornerMark = {1, 0, 0, 0};
            image.m_nEdgeMark = {};
            DragImageWithOutline(image, 0, image.m_ptFrame[0],
                                 RotatePointAbout(nAngle, centre, image.m_ptFrame[0]), true);
            image.m_nCornerMark = {};
        }
        // Renumbered so that corner 0 is the lower left again.
        const size_t nShift = static_cast<size_t>(nAngle / 90);
        std::array<CPointD, 4> corners{};
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = RotatePointAbout(nAngle, centre, image.m_ptFrame[(i + 4 - nShift) % 4]);
        image.m_ptFrame = corners;
        image.m_ptPosition = corners[0];
        image.m_dWidth = corners[2].x - corners[0].x;
        image.m_dHeight = corners[2].y - corners[0].y;
        image.m_dRotation = 0.0;
        image.RecalcBounds();
        m_doc.AssignLayer(image);
        m_doc.RegisterObjectColor(image, GetSettingsContext().m_nPlotterModel);
        nResult = 1;
    }
    return nResult;
}
