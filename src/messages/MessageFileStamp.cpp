#include "messages/MessageFileStamp.h"

#include <QHash>

std::size_t MessageFileStamp::hashOf(QByteArrayView bytes)
{
    // A fixed seed: the stamp is compared with hashes taken later.
    return qHash(bytes, std::size_t(0));
}
