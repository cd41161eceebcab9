#include "platform/StorageSync.h"

#include <emscripten.h>

namespace platform {

void SyncPersistentStorage() {
    // The page's script (web/pre.js) runs FS.syncfs and queues a request that comes during one.
    EM_ASM({ if (Module.tapmarchSyncStorage) Module.tapmarchSyncStorage(); });
}

}  // namespace platform
