#pragma once

#include <QFont>

// QLineEdit and QPlainTextEdit lay out their empty text in the application's
// font before they take the font they are given, and so load that face even
// where nothing is ever drawn in it: at start-up a font match and a face of
// its own, more than the rest of the window's line edits cost. While a
// window's controls are made, the window's own font stands in for the
// application's; the application's comes back afterwards, so message boxes
// and tooltips keep the system's font. Setting the application's font costs
// a little every time, so this is for controls made once in a run.
class NewControlsFont
{
public:
    explicit NewControlsFont(const QFont &windowFont);
    ~NewControlsFont();
    NewControlsFont(const NewControlsFont &) = delete;
    NewControlsFont &operator=(const NewControlsFont &) = delete;

private:
    QFont m_application;
};
