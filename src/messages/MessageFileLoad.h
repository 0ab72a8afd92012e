#pragma once

#include "core/Failure.h"
#include "messages/CodePage.h"
#include "messages/MessageFileStamp.h"
#include "messages/MessageLines.h"

#include <QString>

#include <functional>
#include <optional>
#include <thread>

// pro_item.msg loaded on a thread of its own, so that the window can be built
// meanwhile. Nothing reads the lines before take() hands them over.
class MessageFileLoad
{
public:
    // Starts loading the file at path as loadMessageFile does.
    MessageFileLoad(const QString &path, const CodePage &codePage);
    // Starts read, whose file is named name.
    using Reader = std::function<Result<MessageLines>(MessageFileStamp *stamp)>;
    MessageFileLoad(const QString &name, Reader read);
    ~MessageFileLoad();
    MessageFileLoad(const MessageFileLoad &) = delete;
    MessageFileLoad &operator=(const MessageFileLoad &) = delete;

    const QString &path() const { return m_path; }

    // Waits for the load and hands over its result. Once.
    Result<MessageLines> take(MessageFileStamp *stamp = nullptr);

private:
    QString m_path;
    std::optional<Result<MessageLines>> m_lines;
    MessageFileStamp m_stamp;
    std::thread m_thread;
};
