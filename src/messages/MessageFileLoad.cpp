/*
 * Runs one load on a std::thread started in the constructor. The thread is joined either in take()
 * or in the destructor, so it never outlives the object whose members it writes.
 */
#include "messages/MessageFileLoad.h"

#include "messages/MessageFile.h"

MessageFileLoad::MessageFileLoad(const QString &path, const CodePage &codePage)
    : MessageFileLoad(path, [threadPath = QString(path), threadCodePage = CodePage(codePage)](MessageFileStamp *stamp) {
          return loadMessageFile(threadPath, threadCodePage, stamp);
      })
{
}

MessageFileLoad::MessageFileLoad(const QString &name, Reader read) : m_path(name)
{
    // The thread works on its own copies; the members it writes are read only
    // after the join.
    m_thread = std::thread([this, threadRead = std::move(read)] { m_lines.emplace(threadRead(&m_stamp)); });
}

MessageFileLoad::~MessageFileLoad()
{
    if (m_thread.joinable())
        m_thread.join();
}

Result<MessageLines> MessageFileLoad::take(MessageFileStamp *stamp)
{
    if (m_thread.joinable())
        m_thread.join();
    Q_ASSERT(m_lines);
    Result<MessageLines> lines = std::move(*m_lines);
    m_lines.reset();
    if (stamp && lines)
        *stamp = m_stamp;
    return lines;
}
