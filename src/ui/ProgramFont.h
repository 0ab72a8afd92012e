#pragma once

#include <QFont>
#include <QString>

// The fonts the windows are drawn in. Their texts are set without OpenType
// shaping where the script needs none: Latin text comes out as the old
// program drew it, and shaping was most of the cost of putting a record on
// screen. Scripts that need shaping (Hebrew, Arabic, Thai) still get it.
class ProgramFont
{
public:
    static QFont timesNewRoman(qreal pointSize)
    {
        return named(QStringLiteral("Times New Roman"), pointSize);
    }

    static QFont msSansSerif(qreal pointSize)
    {
        return named(QStringLiteral("MS Sans Serif"), pointSize);
    }

    // For fonts sized in pixels, such as a picture's.
    static QFont timesNewRomanPixels(int pixelSize)
    {
        QFont font = timesNewRoman(12);
        font.setPixelSize(pixelSize);
        return font;
    }

private:
    static QFont named(const QString &family, qreal pointSize)
    {
        QFont font(family);
        font.setPointSizeF(pointSize);
        font.setStyleStrategy(QFont::PreferNoShaping);
        return font;
    }
};
