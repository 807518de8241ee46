/*
 * Hashes a string key to bucket 0..16: "AB" gives 65 * 33 + 66 = 2211, bucket 1.
 */
#include "platform/objectmap.h"

namespace kal::platform {

int stringMapBucket(QByteArrayView key)
{
    quint32 h = 0;
    for (char c : key)
        h = h * 33 + quint32(qint32(static_cast<signed char>(c)));
    return int(h % kMapBuckets);
}

} // namespace kal::platform
