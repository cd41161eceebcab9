#pragma once
// The object that lives for the whole run: it starts the process-wide services once and then
// ticks the scheduler and polls the world clock every frame, across scene switches.
class SchedulerManager;

class InitializerComponent {
public:
    void Start();
    void Update(float dt);

private:
    SchedulerManager* schedulerManager = nullptr;
};
