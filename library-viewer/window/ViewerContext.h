#pragma once
// What the viewer's window parts share: the prompts, the places of the installation, the library
// and whether it may be changed.

#include "library-viewer/DatabaseError.h"
#include "library-viewer/LibraryPlaces.h"
#include "library-viewer/ShapeLibrary.h"
#include "platform/Prompter.h"

#include <memory>

struct CViewerContext {
    CPrompter& m_prompter;
    CLibraryPlaces m_places;
    std::unique_ptr<CShapeDatabase> m_pDb;
    std::unique_ptr<CShapeLibrary> m_pLibrary;
    bool m_bReadOnlyLibrary = true;
};

// The error box of a failed statement, with the routine's caption.
void ShowDatabaseError(CPrompter& prompter, const CDatabaseError& error);

// In a read-only library: the warning, and true, so that the command changes nothing.
bool RefusedAsReadOnly(const CViewerContext& context);
