#pragma once

#include "catalogues/ChoiceEntries.h"
#include "catalogues/GameData.h"
#include "cli/CommandLine.h"
#include "cli/ErrorNotifier.h"
#include "gamefiles/GameFiles.h"
#include "messages/CodePage.h"
#include "messages/MessageFileStamp.h"
#include "messages/MessageLines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

// What showing a record needs beside the record: the lists' entries and,
// when a message file is given, its lines for names and descriptions, whose
// ammunition names also fill the default ammunition list.
class ShowContext
{
public:
    // Without a message file the default ammunition list holds "None" alone
    // and no names are shown. nullopt after the notice when the message file
    // is not named pro_item.msg, cannot be read or its lines break the lists'
    // rules.
    static std::optional<ShowContext> load(const QString &messageFile, ErrorNotifier &notifier,
                                           const CodePage &codePage = CodePage::forLocale());
    // The same with a game's data folder (none when empty): its lists, and
    // its pro_item.msg unless messageFile names another. The notices name
    // the file they concern.
    static std::optional<ShowContext> load(const QString &messageFile, const QString &dataFolder,
                                           ErrorNotifier &notifier, const CodePage &codePage = CodePage::forLocale());
    // The same for what the command line names: --msg, --data, --codepage.
    static std::optional<ShowContext> load(const CommandLine &line, ErrorNotifier &notifier);

    // The item test: with a game, as the game reads the text id.
    ItemTest itemTest() const { return m_game.itemTest(); }

    const ChoiceEntries &lists() const { return m_lists; }
    // An entry's text in UTF-8, as the output writes it.
    const QByteArray &entryText(FieldId list, int position) const { return m_entryTexts[indexOf(list)].at(position); }
    // nullptr without a message file.
    const MessageLines *lines() const { return m_hasLines ? &m_lines : nullptr; }
    // Whether pro_item.msg at path is still the file the lines were read
    // from; a copy from an archive stays so while no loose file is there.
    bool messagesUnchangedAt(const QString &path) const;
    // The code page of the message file and the lists.
    const CodePage &codePage() const { return m_codePage; }
    // The game's files with --data; nullptr without.
    const std::shared_ptr<const GameFiles> &gameFiles() const { return m_files; }
    // The files the names and lists were read from: the message file, and
    // a game's archives and loose lists.
    QStringList sources() const;

private:
    bool readMessages(const QString &messageFile, ErrorNotifier &notifier);
    // The lists from m_game and, when read, the message lines.
    bool fillLists(ErrorNotifier &notifier);

    ChoiceEntries m_lists;
    std::array<QList<QByteArray>, FieldCount> m_entryTexts;
    MessageLines m_lines;
    bool m_hasLines = false;
    QString m_messagesPath;   // as given, or as the game's files name it
    MessageFileStamp m_stamp; // of a loose file read
    bool m_readLoose = false;
    GameData m_game;
    std::shared_ptr<const GameFiles> m_files;
    CodePage m_codePage = CodePage::windows1252(); // of the message file and the lists
};
