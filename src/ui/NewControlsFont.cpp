/*
 * Makes the window's font the application font for this object's lifetime, and restores the
 * earlier font when the object is destroyed.
 */
#include "ui/NewControlsFont.h"

#include <QApplication>

NewControlsFont::NewControlsFont(const QFont &windowFont) : m_application(QApplication::font())
{
    QApplication::setFont(windowFont);
}

NewControlsFont::~NewControlsFont()
{
    QApplication::setFont(m_application);
}
