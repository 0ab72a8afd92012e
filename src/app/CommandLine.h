#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do on its command line:
//   protowright [--msg FILE] [ITEM.pro]
//   protowright --data DIR [--msg FILE] [ITEM.pro]
// With no argument it starts as it always has.
class CommandLine
{
public:
    enum class Action {
        Run,     // start the editor
        Help,    // print the usage on standard output, exit 0
        Version, // print the name and version on standard output, exit 0
        Error,   // print the error and the usage on standard error, exit 2
    };

    static constexpr int usageExitCode = 2;

    // main()'s arguments as text. A path is taken by its bytes, as the
    // chooser takes names: one that is not UTF-8 still reaches its file.
    static QStringList argumentsOf(int argc, const char *const argv[]);

    // arguments as main() gets them, the program's name first. Qt's own
    // options (-platform, -display, -style, ...) are left to the application.
    static CommandLine parse(const QStringList &arguments);

    Action action() const { return m_action; }
    // The pro_item.msg named with --msg, absolute; empty when none was named.
    const QString &messagePath() const { return m_messagePath; }
    // The game's data folder named with --data, absolute; empty when none
    // was named.
    const QString &dataFolder() const { return m_dataFolder; }
    // The code page named with --codepage (one that CodePage::known knows),
    // in place of the locale's; empty when none was named.
    const QString &codePage() const { return m_codePage; }
    // The item file to open after start-up, absolute; empty when none was named.
    const QString &itemPath() const { return m_itemPath; }
    // What to print for Help, Version and Error.
    const QString &text() const { return m_text; }

private:
    Action m_action = Action::Run;
    QString m_messagePath;
    QString m_dataFolder;
    QString m_itemPath;
    QString m_codePage;
    QString m_text;
};
