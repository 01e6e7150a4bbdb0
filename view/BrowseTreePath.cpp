/*
 * Joins item texts into one escaped string and splits it back: "A|B" and "C" become "A\|B|C".
 */
#include "view/BrowseTreePath.h"

std::string JoinTreePath(const std::vector<QString>& texts) {
    QString strPath;
    for (const QString& strText : texts) {
        // Compared by address, not by value, so a later text equal to the first still gets its
        // separator.
        if (&strText != &texts.front())
            strPath += u'|';
        for (const QChar c : strText) {
            if (c == u'\\' || c == u'|')
                strPath += u'\\';
            strPath += c;
        }
    }
    return strPath.toStdString();
}

std::vector<QString> SplitTreePath(const std::string& strTreePath) {
    const QString strPath = QString::fromStdString(strTreePath);
    // Starting with one empty text makes an empty path yield one empty text.
    std::vector<QString> texts(1);
    for (qsizetype i = 0; i < strPath.size(); ++i) {
        const QChar c = strPath[i];
        if (c == u'\\' && i + 1 < strPath.size())
            texts.back() += strPath[++i];
        else if (c == u'|')
            texts.emplace_back();
        else
            texts.back() += c;
    }
    return texts;
}
