// Sound items: the background music and sound effects, by resource path.
#include "events/EventItemHandlers.h"
#include "services/AudioManager.h"

namespace {

void OperationBgm(EventItemRun& run) {
    const auto& item = run.As<EventItemOperationBGM>();
    if (AudioManager* audio = AudioManager::GetInstance()) {
        // Only an absent resId stops the music; an empty one is a path the audio ignores.
        if (item.resId)
            audio->PlayBgMusic(*item.resId, false, 1.0f);
        else
            audio->StopBgMusic();
    }
    run.Continue();
}

void PlaySound(EventItemRun& run) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySound(MapText(run.As<EventItemPlaySound>().resId), 1.0f);
    run.Continue();
}

}  // namespace

void EventItemHandlers::RegisterSound(Table& table) {
    table[static_cast<size_t>(EventType::OPERATION_BGM)] = &OperationBgm;
    table[static_cast<size_t>(EventType::PLAY_SOUND)] = &PlaySound;
}
