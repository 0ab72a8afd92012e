#include "cli/ShowContext.h"

#include "catalogues/FrameCatalogues.h"
#include "messages/CodePage.h"
#include "messages/MessageFile.h"

#include <QFileInfo>

std::optional<ShowContext> ShowContext::load(const QString &messageFile, Notifier &notifier)
{
    ShowContext context;
    const FrameCatalogues frames = BuildFrameCatalogues();
    if (messageFile.isEmpty()) {
        context.setLists(ChoiceEntries::buildWithoutMessages(frames));
        return context;
    }
    // Read with the window's rules and code page.
    if (!ReadMessageFile(QFileInfo(messageFile).absoluteFilePath(), CodePage::forLocale(), context.m_lines, notifier))
        return std::nullopt;
    std::optional<ChoiceEntries> lists = ChoiceEntries::build(frames, context.m_lines);
    if (!lists) {
        notifier.notice(ChoiceEntries::loadError());
        return std::nullopt;
    }
    context.setLists(std::move(*lists));
    context.m_hasLines = true;
    return context;
}

void ShowContext::setLists(ChoiceEntries lists)
{
    m_lists = std::move(lists);
    for (ControlId list : ChoiceEntries::fillOrder) {
        QList<QByteArray> &texts = m_entryTexts[indexOf(list)];
        for (const QString &text : m_lists.list(list).texts)
            texts.append(text.toUtf8());
    }
}
