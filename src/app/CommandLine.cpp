/*
 * Turns main()'s arguments into one CommandLine value. argumentsOf decodes each argv entry from
 * its bytes. parse removes Qt's own options, runs QCommandLineParser over what is left and settles
 * on a single Action. Help, Version and Error stop at the first case that applies and carry the
 * text to print. Run carries absolute paths for --msg, --data and the item file, plus the code
 * page under its own name. The usage text is built only on the paths that print it, because
 * building it asks GameFolder for the settings path.
 */
#include "app/CommandLine.h"

#include "app/GameFolder.h"
#include "core/FileNameBytes.h"
#include "messages/CodePage.h"
#include "ui/ProgramInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// Resolves a relative path against the current working directory and gives it native separators;
// the file need not exist yet.
QString absolute(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Qt's own options, which the application takes from the same command line
// (the platform plugin, the display, the style, ...), with their values,
// with one dash or two, and with "=" where Qt takes it.
QStringList withoutQtOptions(const QStringList &arguments)
{
    // Qt options that take a value: the next argument is their value unless the value was joined
    // on with "=".
    static const QStringList withValue = {
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
        QStringLiteral("style"),           QStringLiteral("stylesheet"),
        QStringLiteral("display"),         QStringLiteral("name"),
        QStringLiteral("visual"),          QStringLiteral("ncols"),
        QStringLiteral("geometry"),        QStringLiteral("title"),
        QStringLiteral("qmljsdebugger"),
    };
    // Qt options without a value, dropped only when no "=" follows; a form such as "-sync=x" is
    // kept and reaches the parser as it stands.
    static const QStringList alone = {
        QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
        QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("cmap"),
    };
    // The program's name stays first; an empty list still gets an empty first entry, because
    // value(0) yields an empty string.
    QStringList kept{arguments.value(0)};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Everything from "--" on, the "--" included, passes untouched, so a file whose name
        // starts with a dash still reaches the parser as an item.
        if (argument == QLatin1String("--")) {
            kept.append(arguments.mid(i));
            break;
        }
        if (!argument.startsWith(u'-')) {
            kept.append(argument);
            continue;
        }
        // One dash or two give the same word, for example "--style=fusion" and "-style=fusion"
        // both give the word "style=fusion" and the name "style", and both are dropped.
        const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString name = word.section(u'=', 0, 0);
        if (alone.contains(name) && !word.contains(u'='))
            continue;
        if (withValue.contains(name)) {
            // "-display :0" drops ":0" as well; a value option that is the last argument drops
            // only itself.
            if (!word.contains(u'=') && i + 1 < arguments.size())
                ++i;
            continue;
        }
        kept.append(argument);
    }
    return kept;
}

} // namespace

QStringList CommandLine::argumentsOf(int argc, const char *const argv[])
{
    QStringList arguments;
    // Every argument, the program's name included, goes through FileNameBytes::decodePath.
    for (int i = 0; i < argc; ++i)
        arguments.append(FileNameBytes::decodePath(argv[i]));
    return arguments;
}

CommandLine CommandLine::parse(const QStringList &givenArguments)
{
    // Qt's options are removed first so that the parser does not refuse them as unknown.
    const QStringList arguments = withoutQtOptions(givenArguments);
    QCommandLineParser parser;
    // Qt's own help option would offer --help-all and Qt's options, which a
    // command line read before the application exists does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    // Help and version are added by hand rather than with addHelpOption and addVersionOption.
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption msg(
        QStringLiteral("msg"),
        QStringLiteral("The pro_item.msg to read and write, in place of the one in the program's folder."),
        QStringLiteral("FILE"));
    parser.addOption(msg);
    const QCommandLineOption data(
        QStringLiteral("data"),
        QStringLiteral("The game's folder (it holds master.dat) or a data folder: its frame lists, item list and"
                       " text/english/game/pro_item.msg, read as the game reads them (loose files, then"
                       " patch000.dat, then master.dat, letter case aside), in place of the built-in ones."),
        QStringLiteral("DIR"));
    parser.addOption(data);
    const QCommandLineOption codePage(
        QStringLiteral("codepage"),
        QStringLiteral("The code page of pro_item.msg and the game's lists in place of the locale's: ")
            + CodePage::knownNames().join(QStringLiteral(", ")) + QStringLiteral("."),
        QStringLiteral("NAME"));
    parser.addOption(codePage);
    parser.addPositionalArgument(QStringLiteral("ITEM.pro"), QStringLiteral("An item file to open after start-up."),
                                 QStringLiteral("[ITEM.pro]"));
    // One dash, one option: "-msg" is not "-m -s -g".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // A result that no branch below changes stays Action::Run.
    CommandLine result;
    // Made only to be printed: it names where the settings are, and a start
    // that needs no game folder reads no settings.
    const auto usage = [&parser] {
        parser.setApplicationDescription(
            QStringLiteral("Edits item prototype files (.pro) and the item names and descriptions in pro_item.msg.\n\n"
                           "Started with neither --data nor --msg from a folder without pro_item.msg (as from the"
                           " desktop menu), it asks once for the game's folder and remembers it (gameFolder in ")
            + GameFolder::settingsPath()
            + QStringLiteral("); it asks again when that folder no longer works. Delete the setting to choose"
                             " another; --data DIR overrides it for one start. The About window names the folder in"
                             " use."));
        // Qt's usage line names the program by how it was started and hides
        // the options behind "[options]"; the usage says both plainly.
        const QString text = parser.helpText();
        // Qt's help text is kept from its first line break on, so its own usage line gives way to
        // the two written here.
        return QStringLiteral("Usage: protowright [--msg FILE] [ITEM.pro]\n"
                              "       protowright --data DIR [--msg FILE] [ITEM.pro]")
            + text.mid(text.indexOf(QLatin1Char('\n')));
    };
    // Error lines begin with the program's name, as other tools' do.
    const QString program = QStringLiteral("protowright: ");
    // An unknown option, or a value option with nothing after it, ends here.
    if (!parser.parse(arguments)) {
        result.m_action = Action::Error;
        result.m_text = program + parser.errorText() + QLatin1Char('\n') + usage();
        return result;
    }
    // Help is checked before version, so "-h -v" prints the usage.
    if (parser.isSet(help)) {
        result.m_action = Action::Help;
        result.m_text = usage();
        return result;
    }
    if (parser.isSet(version)) {
        result.m_action = Action::Version;
        result.m_text = QStringLiteral("protowright " PW_VERSION_TEXT "\n");
        return result;
    }
    const QStringList items = parser.positionalArguments();
    // The parser accepts repeated options, so repeats are refused here. Only the first problem is
    // named: "a.pro b.pro --msg x --msg y" reports too many arguments, not the repeated --msg.
    if (items.size() > 1 || parser.values(msg).size() > 1 || parser.values(data).size() > 1) {
        result.m_action = Action::Error;
        result.m_text = program
            + (items.size() > 1                    ? QStringLiteral("Too many arguments.\n")
                   : parser.values(msg).size() > 1 ? QStringLiteral("--msg given more than once.\n")
                                                   : QStringLiteral("--data given more than once.\n"))
            + usage();
        return result;
    }
    // An option that names a path: made absolute, and never empty.
    const auto takePath = [&](const QCommandLineOption &option, const QString &missing, QString &into) {
        // Returns false only after it has turned result into an Error; an option that was not
        // given leaves into untouched.
        if (!parser.isSet(option))
            return true;
        const QString value = parser.value(option);
        // "--msg=" or "--msg """ gives an empty value, which is refused rather than resolved to
        // the current folder.
        if (value.isEmpty()) {
            result.m_action = Action::Error;
            result.m_text = program + missing + usage();
            return false;
        }
        into = absolute(value);
        return true;
    };
    // --msg is checked first, and the short circuit reports only its error when both options are
    // empty.
    if (!takePath(msg, QStringLiteral("--msg needs a file name.\n"), result.m_messagePath)
        || !takePath(data, QStringLiteral("--data needs a folder.\n"), result.m_dataFolder))
        return result;
    if (parser.isSet(codePage)) {
        // --codepage may be repeated, and the last one counts.
        const QString name = parser.values(codePage).constLast();
        const std::optional<CodePage> page = CodePage::known(name);
        if (!page) {
            result.m_action = Action::Error;
            result.m_text = program + QStringLiteral("--codepage takes ")
                + CodePage::knownNames().join(QStringLiteral(", ")) + QStringLiteral(" (or cp1251, 1251, ...).\n")
                + usage();
            return result;
        }
        // The page's own name is stored, not the spelling typed, so any alias that CodePage::known
        // accepts comes out under its known name.
        result.m_codePage = page->name();
    }
    // An empty item argument, such as "", opens nothing rather than the current folder.
    if (!items.isEmpty() && !items.first().isEmpty())
        result.m_itemPath = absolute(items.first());
    return result;
}
