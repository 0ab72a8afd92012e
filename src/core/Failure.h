#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What went wrong, said once. The core returns it and words no message: the
// window turns it into its message boxes, the command line into its lines,
// and the line on standard error comes from it too.
struct Failure
{
    enum class Step {
        Open,        // the file could not be opened
        Type,        // the path leads to no regular file
        Size,        // the file is larger than its kind of file may be
        Read,        // reading it failed, memory included
        Lines,       // what was read is no message file the editor takes
        Resolve,     // the file a link leads to could not be found
        Permissions, // the file may not be written
        Create,      // the new file beside the old one could not be made
        Write,       // writing the new content failed
        Flush,       // the new content could not be flushed to the disk
        Close,       // closing the new file failed
        Rename,      // the new file could not take the old one's place
        Decode,      // a record field could not be read for showing
        Encode,      // a record field could not take its value
        Directory,   // an archive's directory is broken
        Inflate,     // an archive's packed entry does not unpack to its size
        Picture,     // what was read is no picture or palette the program can show
    };

    QString path; // empty where no file is concerned
    Step step = Step::Read;
    QString reason; // the system's words, or the record's

    // A file's failure.
    static Failure ofFile(QString path, Step step, QString reason)
    {
        return Failure{std::move(path), step, std::move(reason)};
    }

    // "open", "rename", ...: the step as the lines on standard error name it.
    static const char *stepName(Step step);
};

// What the program was doing with the file when it failed: the same failure
// (a file that cannot be opened) is worded by what it stopped.
enum class FileAction { Load, Save };

// A value, or the failure that stopped it.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) { }
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) { }

    explicit operator bool() const { return m_state.index() == 0; }
    T &operator*() { return std::get<0>(m_state); }
    const T &operator*() const { return std::get<0>(m_state); }
    T *operator->() { return &std::get<0>(m_state); }
    const T *operator->() const { return &std::get<0>(m_state); }
    const Failure &failure() const { return std::get<1>(m_state); }

private:
    std::variant<T, Failure> m_state;
};

// Success, or the failure that stopped it.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) { }

    explicit operator bool() const { return !m_failure; }
    const Failure &failure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};
