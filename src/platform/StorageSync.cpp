#include "platform/StorageSync.h"

namespace platform {

// The desktop's files are durable once flushed: nothing to carry.
void SyncPersistentStorage() {}

}  // namespace platform
