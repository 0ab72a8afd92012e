#pragma once

#include <QFont>
#include <QString>

// The fonts the windows are drawn in. The program's own texts (captions,
// numbers, the fixed lists) are set without OpenType shaping: they are Latin
// and need none, they come out unkerned as the old program drew them, and
// shaping was most of the cost of putting a record on screen. Text from
// pro_item.msg is shaped where its code page's script needs it.
class ProgramFont
{
public:
    static QFont timesNewRoman(qreal pointSize) { return named(QStringLiteral("Times New Roman"), pointSize); }

    static QFont msSansSerif(qreal pointSize) { return named(QStringLiteral("MS Sans Serif"), pointSize); }

    // For fonts sized in pixels, such as a picture's.
    static QFont timesNewRomanPixels(int pixelSize)
    {
        QFont font = timesNewRoman(12);
        font.setPixelSize(pixelSize);
        return font;
    }

    // How text in the code page is to be drawn: Hebrew, Arabic, Thai and
    // Vietnamese letters join or carry marks that only shaping places.
    static QFont::StyleStrategy messageTextStrategy(const QString &codePageName)
    {
        for (const char *plain :
             {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1257"}) {
            if (codePageName == QLatin1StringView(plain))
                return QFont::PreferNoShaping;
        }
        return QFont::PreferDefault;
    }

    // The design's fonts are Windows fonts. Fontconfig maps Times New Roman
    // to its metric twin, but not MS Sans Serif, whose stand-in would then be
    // a wider face that cuts design texts short: Liberation Sans has the
    // widths of Arial, which MS Sans Serif texts fit. Done once, before the
    // first font is made.
    static void insertSubstitutes()
    {
        static const bool inserted = [] {
            QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
            return true;
        }();
        Q_UNUSED(inserted);
    }

private:
    static QFont named(const QString &family, qreal pointSize)
    {
        insertSubstitutes();
        QFont font(family);
        font.setPointSizeF(pointSize);
        font.setStyleStrategy(QFont::PreferNoShaping);
        return font;
    }
};
