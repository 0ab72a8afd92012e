/*
 * Maps each failure step to the lowercase word that the lines on standard error use.
 */
#include "core/Failure.h"

const char *Failure::stepName(Step step)
{
    switch (step) {
    case Step::Open:
        return "open";
    case Step::Type:
        return "type";
    case Step::Size:
        return "size";
    case Step::Read:
        return "read";
    case Step::Lines:
        return "lines";
    case Step::Resolve:
        return "resolve";
    case Step::Permissions:
        return "permissions";
    case Step::Create:
        return "create";
    case Step::Write:
        return "write";
    case Step::Flush:
        return "flush";
    case Step::Close:
        return "close";
    case Step::Rename:
        return "rename";
    case Step::Decode:
        return "decode";
    case Step::Encode:
        return "encode";
    case Step::Directory:
        return "directory";
    case Step::Inflate:
        return "inflate";
    case Step::Picture:
        return "picture";
    }
    // Reached only for a value outside the named steps, such as one made by a cast.
    return "unknown";
}
