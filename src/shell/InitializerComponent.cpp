#include "shell/InitializerComponent.h"

#include "platform/CrashReporter.h"
#include "shell/Config.h"
#include "shell/SchedulerManager.h"
#include "shell/WorldTimeManager.h"

void InitializerComponent::Start() {
    // Owned by the game, not by a scene, so it survives the switch to the main scene.
    if (Config::CRASH_REPORT_ENABLE)
        platform::CrashReporter::GetInstance().Attach(Config::CRASH_REPORT_ENDPOINT, Config::VERSION,
                                                      Config::DATA_ROOT + "crash", false);
    schedulerManager = &SchedulerManager::GetInstance();
    schedulerManager->Init();
}

void InitializerComponent::Update(float dt) {
    WorldTimeManager::GetInstance().Update();
    schedulerManager->Update(dt);
}
