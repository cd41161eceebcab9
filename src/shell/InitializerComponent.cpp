#include "shell/InitializerComponent.h"

#include "shell/SchedulerManager.h"
#include "shell/WorldTimeManager.h"

void InitializerComponent::Start() {
    schedulerManager = &SchedulerManager::GetInstance();
    schedulerManager->Init();
}

void InitializerComponent::Update(float dt) {
    WorldTimeManager::GetInstance().Update();
    schedulerManager->Update(dt);
}
