#pragma once
// A design with its editing view, shown at the size the benchmarks measure it in.

#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "view/KELMORNView.h"

#include <QCoreApplication>

struct CBenchDesign {
    CBenchDesign() {
        m_view.resize(1200, 900);
        m_view.show();
        QCoreApplication::processEvents();
        m_view.ResetPageExtents();
    }
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    CKELMORNView m_view{m_doc};
};
