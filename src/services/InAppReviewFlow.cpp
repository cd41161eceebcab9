/*
 * Runs two review requests one after the other from a scheduler callback. Start registers Poll,
 * which waits for mRequest, then starts mLaunch and waits for that, and Finish unregisters it.
 */
#include "services/InAppReviewFlow.h"

#include "platform/Log.h"
#include "services/ReviewManager.h"
#include "shell/Callback.h"
#include "shell/SchedulerManager.h"

InAppReviewFlow::InAppReviewFlow(ReviewManager& manager) : mManager(manager) {}

// The callback is bound to this object's address, so it must be removed before the object goes.
InAppReviewFlow::~InAppReviewFlow() { SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&InAppReviewFlow::Poll>(this)); }

void InAppReviewFlow::Start() {
    // A second Start, even after the end, does nothing.
    if (mRequest) return;
    mRequest = mManager.RequestReviewFlow();
    SchedulerManager::GetInstance().Scheduler(Callback::Bind<&InAppReviewFlow::Poll>(this), 0, -1);
}

void InAppReviewFlow::Poll() {
    // An empty mLaunch means the first request is still being waited for.
    if (!mLaunch) {
        if (!mRequest->IsComplete()) return;
        if (mRequest->Error() != ReviewErrorCode::NO_ERROR) {
            platform::LogWarning(std::string("请求评价失败:") + ReviewErrorCodeName(mRequest->Error()));
            Finish();
            return;
        }
        mLaunch = mManager.LaunchReviewFlow(mRequest->Result());
        return;
    }
    if (!mLaunch->IsComplete()) return;
    if (mLaunch->Error() != ReviewErrorCode::NO_ERROR)
        platform::LogWarning(std::string("提交评价失败:") + ReviewErrorCodeName(mLaunch->Error()));
    else
        platform::LogInfo("评价完成");
    Finish();
}

void InAppReviewFlow::Finish() {
    mFinished = true;
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&InAppReviewFlow::Poll>(this));
}
