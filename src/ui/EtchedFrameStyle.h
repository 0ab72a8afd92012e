#pragma once

#include <QProxyStyle>

// The application's style, with the frames of group boxes drawn as an etched
// line, as the old program's frames were. Fusion draws that frame from a
// picture, and reading the first picture loads every image format plugin:
// a cost at start-up that the drawn line does not have.
class EtchedFrameStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // One instance for the program's frames; it outlives them.
    static EtchedFrameStyle *instance();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    EtchedFrameStyle();
};
