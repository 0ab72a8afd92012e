#include "gamefiles/GameMessages.h"

#include "messages/MessageFile.h"

GameMessages::GameMessages(std::shared_ptr<const GameFiles> files)
    : m_files(std::move(files)), m_found(m_files->find(relativePath())), m_readName(m_files->displayName(m_found)),
      m_savePath(inArchive() ? m_files->loosePathFor(relativePath()) : m_found.loosePath)
{
}

std::optional<MessageLines> GameMessages::load(const CodePage &codePage, MessageFileStamp *stamp) const
{
    if (!inArchive())
        return LoadMessageFile(m_found.loosePath, codePage, stamp);
    const std::optional<QByteArray> bytes = m_files->read(m_found, MessageFile::MaxFileSize);
    if (!bytes)
        return std::nullopt;
    return MessageLinesOf(*bytes, codePage, m_readName);
}
