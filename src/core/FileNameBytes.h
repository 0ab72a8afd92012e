#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names as the system holds them (bytes) and as the program carries them
// (QString). On Linux a name need not be valid UTF-8, and QFile::decodeName
// turns each invalid byte into U+FFFD, so such a file could be neither listed
// nor opened. Here each byte that is not part of valid UTF-8 becomes a
// private-use character of its own, U+F780 + (byte − 0x80), and encodePath
// turns it back: every name round-trips byte for byte. A valid character in
// that range is itself carried as escaped bytes, so nothing is ambiguous.
class FileNameBytes
{
public:
    static constexpr char16_t FirstEscape = 0xF780;
    static constexpr char16_t LastEscape = 0xF7FF;

    // The bytes to hand to the system for a path or name carried as text.
    static QByteArray encodePath(const QString &path);
    // The text that carries the bytes of a path or name losslessly.
    static QString decodePath(QByteArrayView bytes);
    // The text to show for a carried name: each escaped byte as U+FFFD.
    static QString displayText(const QString &path);
    // Whether a carried name holds escaped bytes.
    static bool hasEscapes(const QString &path);
};
