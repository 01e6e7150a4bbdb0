/*
 * Splits the text at '|' and takes label and pattern list in pairs, turning "Text (*.TXT)|*.TXT||"
 * into "Text (*.TXT *.txt)".
 */
#include "platform/qt/FileDialogFilter.h"

#include <QStringList>

QString FileDialogFilter(std::string_view filter) {
    const QStringList fields =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList entries;
    // The closing "||" leaves an empty label, which ends the list; a label without a pattern field
    // after it is left out.
    for (qsizetype i = 0; i + 1 < fields.size() && !fields[i].isEmpty(); i += 2) {
        QString strLabel = fields[i];
        // The label often shows the patterns already; they are shown once.
        if (const qsizetype open = strLabel.lastIndexOf('('); open > 0 && strLabel.endsWith(')'))
            strLabel = strLabel.left(open).trimmed();
        QStringList patterns;
        for (const QString& strPattern : fields[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << strPattern;
            if (strPattern.toLower() != strPattern)
                patterns << strPattern.toLower();
        }
        entries << strLabel + " (" + patterns.join(' ') + ')';
    }
    return entries.join(";;");
}
