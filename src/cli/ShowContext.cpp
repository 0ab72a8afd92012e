#include "cli/ShowContext.h"

#include "catalogues/DefaultAmmo.h"
#include "catalogues/FrameCatalogues.h"
#include "core/FileReport.h"
#include "gamefiles/GameMessages.h"
#include "messages/MessageFile.h"

#include <QFileInfo>

#include <memory>

std::optional<ShowContext> ShowContext::load(const QString &messageFile, ErrorNotifier &notifier,
                                             const CodePage &codePage)
{
    ShowContext context;
    context.m_codePage = codePage;
    if (!messageFile.isEmpty() && !context.readMessages(messageFile, notifier))
        return std::nullopt;
    context.m_game = GameData::builtIn();
    if (!context.fillLists(notifier))
        return std::nullopt;
    return context;
}

std::optional<ShowContext> ShowContext::load(const CommandLine &line, ErrorNotifier &notifier)
{
    return load(line.messageFile, line.dataFolder, notifier,
                line.codePage.isEmpty() ? CodePage::forLocale() : CodePage::named(line.codePage));
}

std::optional<ShowContext> ShowContext::load(const QString &messageFile, const QString &dataFolder,
                                             ErrorNotifier &notifier, const CodePage &codePage)
{
    if (dataFolder.isEmpty()) {
        notifier.setFile(messageFile);
        return load(messageFile, notifier, codePage);
    }
    // A --data that names no folder was refused before (main), so that
    // a missing folder is not said as a pro_item.msg under it.
    // As in the window: the message file first, then the lists.
    ShowContext context;
    context.m_codePage = codePage;
    const auto files = std::make_shared<const GameFiles>(GameFiles::open(dataFolder));
    QString messages = messageFile;
    if (messages.isEmpty()) {
        const GameMessages game(files);
        messages = game.readName();
        notifier.setFile(messages);
        Result<MessageLines> read = game.load(codePage, &context.m_stamp);
        if (!read) {
            notifier.failed(Failure::ofFile(messages, read.failure().step, read.failure().reason), FileAction::Load);
            return std::nullopt;
        }
        context.m_lines = std::move(*read);
        context.m_hasLines = true;
        context.m_messagesPath = messages;
        context.m_readLoose = !game.inArchive();
    } else {
        notifier.setFile(messages);
        if (!context.readMessages(messages, notifier))
            return std::nullopt;
    }
    Result<GameData> game = GameData::load(*files, codePage);
    if (!game) {
        notifier.setFile(game.failure().path);
        notifier.notice(ChoiceEntries::loadError());
        return std::nullopt;
    }
    context.m_game = std::move(*game);
    context.m_files = files;
    notifier.setFile(messages);
    if (!context.fillLists(notifier))
        return std::nullopt;
    return context;
}

bool ShowContext::readMessages(const QString &messageFile, ErrorNotifier &notifier)
{
    // Read with the window's rules and code page.
    const Result<void> read = ReadMessageFile(QFileInfo(messageFile).absoluteFilePath(), m_codePage, m_lines, &m_stamp);
    if (!read) {
        notifier.failed(read.failure(), FileAction::Load);
        return false;
    }
    m_hasLines = true;
    m_readLoose = true;
    m_messagesPath = messageFile;
    return true;
}

bool ShowContext::fillLists(ErrorNotifier &notifier)
{
    const FrameCatalogues &frames = m_game.frames();
    std::optional<ChoiceEntries> lists =
        m_hasLines ? ChoiceEntries::build(frames, m_lines) : ChoiceEntries::buildWithoutMessages(frames);
    if (!lists) {
        // Read without failure, but lines the lists cannot take: the line
        // on standard error says which.
        if (QString why; m_hasLines && !defaultAmmoEntries(m_lines, &why))
            FileReport::report(Failure::ofFile(m_messagesPath, Failure::Step::Lines, why), FileAction::Load);
        notifier.notice(ChoiceEntries::loadError());
        return false;
    }
    lists->setShowsUnlistedValues(m_game.showsUnlistedValues());
    m_lists = std::move(*lists);
    for (FieldId list : ChoiceEntries::fillOrder) {
        QList<QByteArray> &texts = m_entryTexts[indexOf(list)];
        for (const QString &text : m_lists.list(list).texts)
            texts.append(text.toUtf8());
    }
    return true;
}

bool ShowContext::messagesUnchangedAt(const QString &path) const
{
    return m_readLoose ? isMessageFileUnchanged(path, m_stamp) : !QFileInfo::exists(path);
}

QStringList ShowContext::sources() const
{
    QStringList paths;
    if (m_readLoose)
        paths.append(m_messagesPath);
    if (!m_files)
        return paths;
    for (const GameArchive &archive : m_files->archives())
        paths.append(archive.path());
    for (const QString &list : {GameData::groundList(), GameData::invenList(), GameData::itemList()}) {
        if (const GameFiles::Found found = m_files->find(list); found.where == GameFiles::Found::Where::Loose)
            paths.append(found.loosePath);
    }
    return paths;
}
