/*
 * Finds pro_item.msg through GameFiles once, at construction, and then loads its lines from the
 * loose file or from the archive entry's bytes.
 */
#include "gamefiles/GameMessages.h"

#include "core/FileReport.h"
#include "messages/MessageFile.h"

// m_found must be set before m_readName and m_savePath, which read it; the members' declared order
// keeps that.
GameMessages::GameMessages(std::shared_ptr<const GameFiles> files)
    : m_files(std::move(files)), m_found(m_files->find(relativePath())), m_readName(m_files->displayName(m_found)),
      m_savePath(inArchive() ? m_files->loosePathFor(relativePath()) : m_found.loosePath)
{
}

Result<MessageLines> GameMessages::load(const CodePage &codePage, MessageFileStamp *stamp) const
{
    if (!inArchive())
        return loadMessageFile(m_found.loosePath, codePage, stamp);
    const Result<QByteArray> bytes = m_files->read(m_found, MessageFile::MaxFileSize);
    if (!bytes)
        return bytes.failure();
    // Bytes from an archive carry no file identity, so no stamp is set on this path.
    Result<MessageLines> lines = messageLinesOf(*bytes, codePage, m_readName);
    if (!lines)
        FileReport::report(lines.failure(), FileAction::Load);
    return lines;
}
