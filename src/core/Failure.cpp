#include "core/Failure.h"

const char *Failure::stepName(Step step)
{
    switch (step) {
    case Step::Open:
        return "open";
    case Step::Read:
        return "read";
    case Step::Create:
        return "create";
    case Step::Write:
        return "write";
    case Step::Rename:
        return "rename";
    case Step::KeepOwner:
        return "owner";
    case Step::KeepMode:
        return "permissions";
    case Step::Decode:
        return "decode";
    case Step::Encode:
        return "encode";
    }
    return "save";
}
