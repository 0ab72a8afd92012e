#pragma once

#include <QObject>

#include <chrono>

// Watches for the file chooser's first painting, takes the time then and
// closes the chooser, so that the command that opened it returns.
class ChooserPaintWatch : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    explicit ChooserPaintWatch(QObject *parent = nullptr) : QObject(parent) { }

    // Forgets the last painting; the next one is taken.
    void arm()
    {
        m_armed = true;
        m_painted = false;
    }
    bool painted() const { return m_painted; }
    Clock::time_point paintedAt() const { return m_paintedAt; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_armed = false;
    bool m_painted = false;
    Clock::time_point m_paintedAt;
};
