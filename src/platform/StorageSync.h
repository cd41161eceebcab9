#pragma once
// Carries what is committed on disk to the storage that outlives the program. On the desktop the
// commit's own fsync has done that; in the browser the save folder lives in memory and is copied
// to the page's IndexedDB (one copy at a time, the last request never lost).
namespace platform {

void SyncPersistentStorage();

}  // namespace platform
