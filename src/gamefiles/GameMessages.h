#pragma once

#include "gamefiles/GameFiles.h"
#include "messages/CodePage.h"
#include "messages/MessageFileStamp.h"
#include "messages/MessageLines.h"

#include <QString>

#include <memory>
#include <optional>

// pro_item.msg of a game: read where the game reads it (the loose file, else
// an archive's entry), and saved to the loose copy, where the game reads first.
class GameMessages
{
public:
    static QString relativePath() { return QStringLiteral("text/english/game/pro_item.msg"); }

    explicit GameMessages(std::shared_ptr<const GameFiles> files);

    // What the message boxes name: the loose file, or "ENTRY in ARCHIVE".
    const QString &readName() const { return m_readName; }
    // Where saves go; the file that is read when it exists.
    const QString &savePath() const { return m_savePath; }
    // Read from an archive, with no loose copy yet.
    bool inArchive() const { return m_found.where == GameFiles::Found::Where::Archive; }

    // The lines as loadMessageFile reads them, from wherever they are; the
    // stamp is set for a loose file only. Safe on any thread.
    Result<MessageLines> load(const CodePage &codePage, MessageFileStamp *stamp = nullptr) const;

private:
    std::shared_ptr<const GameFiles> m_files;
    GameFiles::Found m_found;
    QString m_readName;
    QString m_savePath;
};
