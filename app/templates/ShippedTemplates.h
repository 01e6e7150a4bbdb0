#pragma once
// The table of the templates (.zvt) and shapes (.con) that ship in the factory data's Templates/:
// the file's name, its figures, whether they form one group, and the box they fill.

#include "app/templates/TemplateFigure.h"
#include "common/RectD.h"

#include <string>
#include <vector>

struct CTemplateEntry {
    std::string m_strFileName;
    std::vector<CTemplateFigure> m_figures;
    bool m_bGrouped = false;
    CRectD m_rcBox; // the union of the figures' bounding boxes, mm
};

const std::vector<CTemplateEntry>& ShippedTemplates();
