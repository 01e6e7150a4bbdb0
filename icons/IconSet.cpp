/*
 * Turns a command id into a QIcon by way of its table row, with the drawn icon as the fallback for
 * a themed name.
 */
#include "icons/IconSet.h"

#include "icons/CommandIcons.h"
#include "icons/DrawnIconEngine.h"

QString DrawnIconPath(const char* pszName) {
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(pszName));
}

QIcon DrawnIcon(const char* pszName) {
    // The QIcon takes ownership of the engine.
    return QIcon(new CDrawnIconEngine(DrawnIconPath(pszName)));
}

namespace {

QIcon IconOf(const CCommandIcon* pIcon) {
    if (pIcon == nullptr)
        return {};
    // Building this costs little, as nothing is parsed yet.
    QIcon drawn = DrawnIcon(pIcon->m_pszName);
    return pIcon->m_bThemed ? QIcon::fromTheme(QLatin1String(pIcon->m_pszName), drawn) : drawn;
}

} // namespace

QIcon CommandIcon(uint32_t nID) {
    return IconOf(FindCommandIcon(nID));
}

QIcon MarkCommandIcon(uint32_t nID) {
    return IconOf(FindMarkCommandIcon(nID));
}
