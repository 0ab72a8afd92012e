#pragma once

#include <QString>

// What the chooser is shown for: a file to open, or a name to save under.
enum class ChooserMode { Open, Save };

// "Open" or "Save": the window's caption and the OK button are built from it.
inline QString chooserModeName(ChooserMode mode)
{
    return mode == ChooserMode::Save ? QStringLiteral("Save") : QStringLiteral("Open");
}
