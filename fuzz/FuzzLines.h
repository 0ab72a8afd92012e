#pragma once

#include <QByteArray>
#include <QList>

// The lines of a text file as the editor reads them: CR LF, a lone CR and a
// lone LF each end a line, and a last line without a line end still counts.
inline QList<QByteArray> SplitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') {
            line.append(c);
            continue;
        }
        lines.append(line);
        line.clear();
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}
