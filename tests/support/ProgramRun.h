#pragma once

// Runs a program as a user would from a shell, for the command-line tests.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun
{
    int exitCode = -1; // -1: it did not end by itself in time
    QByteArray out;
    QByteArray err;     // the tool's own lines
    QByteArray reasons; // the core's lines on why a file failed ("protowright: ...")
};

inline QProcessEnvironment environmentWithLocale(const QString &locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

// Runs program in folder with input on its standard input. The core says why
// each load or save failed on a line of its own; the tool's lines are kept
// apart from those.
inline ProgramRun runProgram(const QString &program, const QStringList &arguments, const QString &folder,
                             const QProcessEnvironment &environment = environmentWithLocale(QStringLiteral("C.UTF-8")),
                             const QByteArray &input = QByteArray())
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start();
    process.write(input);
    process.closeWriteChannel();
    ProgramRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (!line.isEmpty())
            (line.startsWith("protowright: ") ? run.reasons : run.err) += line + '\n';
    }
    return run;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
