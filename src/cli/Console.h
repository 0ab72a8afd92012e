#pragma once

#include <QByteArrayView>
#include <QString>

// Standard output and standard error. Output goes out as UTF-8 bytes,
// buffered; every error line goes out at once. The first write to standard
// output that fails ends all output: what follows is dropped, and finish()
// says so.
class Console
{
public:
    // Before anything else: a closed standard stream is held by a file that
    // refuses writes, so that no file the program opens takes its place, and
    // a closed pipe fails the write instead of ending the program.
    static void guardStandardStreams();

    static void out(QByteArrayView bytes);
    static void error(const QString &line);
    // Whether standard output is a terminal.
    static bool outputIsTerminal();
    static bool errorIsTerminal();
    // Whether a write to standard output has failed.
    static bool outputFailed();
    // Flushes standard output. False when it could not take everything
    // written to it; the line "protowright-cli: standard output: REASON"
    // has then been said, except for a closed pipe, which ends quietly as
    // other tools do.
    static bool finish();
};
