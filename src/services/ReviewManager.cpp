/*
 * Answers review requests and launches with tasks that the scheduler finishes later. A request
 * that succeeds grants a token, a launch spends it, and the launch's task stays incomplete until
 * the overlay reports its end through OnOverlayEnded. mPending keeps unfinished tasks alive for
 * the scheduler, and mShowing marks the launch that owns the screen.
 */
#include "services/ReviewManager.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "services/OverlayLayer.h"
#include "services/ReviewOverlay.h"
#include "shell/Callback.h"
#include "shell/SchedulerManager.h"

namespace {
constexpr const char* kServiceName = "store review stand-in";
}

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NO_ERROR: return "NO_ERROR";
        case ReviewErrorCode::SERVICE_UNAVAILABLE: return "SERVICE_UNAVAILABLE";
        case ReviewErrorCode::INVALID_REQUEST: return "INVALID_REQUEST";
        case ReviewErrorCode::INTERNAL_ERROR: return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

void ReviewTask::Finish() {
    // For a launch the first run just opens the overlay; the task is completed later by
    // OnOverlayEnded, or by OpenOverlay when the screen cannot be made.
    if (mOpensOverlay) {
        mOpensOverlay = false;
        mOwner->OpenOverlay(*this);
        return;
    }
    mComplete = true;
}

ReviewManager::ReviewManager(FailurePlan requestFailures, FailurePlan launchFailures)
    : mRequestFailures(requestFailures), mLaunchFailures(launchFailures) {}

ReviewManager::~ReviewManager() {
    // The callbacks are bound to plain task addresses, and the overlay holds a plain pointer to
    // this manager, so both are cut off here.
    for (const auto& task : mPending) SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&ReviewTask::Finish>(task.get()));
    if (auto node = mOverlay.lock()) node->Destroy();
}

std::shared_ptr<ReviewTask> ReviewManager::Answer(ReviewErrorCode error, float delay) {
    // Finished tasks are dropped here rather than in Finish, which runs on a task that may have no
    // other owner.
    std::erase_if(mPending, [](const std::shared_ptr<ReviewTask>& task) { return task->IsComplete(); });
    auto task = std::make_shared<ReviewTask>();
    task->mError = error;
    task->mOwner = this;
    mPending.push_back(task);
    SchedulerManager::GetInstance().SchedulerOnce(Callback::Bind<&ReviewTask::Finish>(task.get()), delay);
    return task;
}

std::shared_ptr<const ReviewTask> ReviewManager::RequestReviewFlow() {
    ++mRequests;
    if (mRequestFailures.NextFails()) return Answer(ReviewErrorCode::SERVICE_UNAVAILABLE, kAnswerSeconds);
    auto task = Answer(ReviewErrorCode::NO_ERROR, kAnswerSeconds);
    task->mResult.token = mNextToken++;
    mGranted.push_back(task->mResult.token);
    return task;
}

std::shared_ptr<const ReviewTask> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    // Tokens start at 1, so a default ReviewInfo with token 0 is answered INVALID_REQUEST.
    auto granted = std::find(mGranted.begin(), mGranted.end(), info.token);
    if (granted == mGranted.end()) return Answer(ReviewErrorCode::INVALID_REQUEST, 0);
    // Spent before the failure check: a launch that fails needs a new request too.
    mGranted.erase(granted);
    if (mLaunchFailures.NextFails() || mShowing) return Answer(ReviewErrorCode::INTERNAL_ERROR, kAnswerSeconds);
    auto task = Answer(ReviewErrorCode::NO_ERROR, 0);
    task->mOpensOverlay = true;
    // Set at launch, not when the overlay opens, so a second launch in between gets
    // INTERNAL_ERROR.
    mShowing = task;
    return task;
}

void ReviewManager::OpenOverlay(ReviewTask& task) {
    platform::ui::Node* node = OverlayLayer::Open("ReviewOverlay.prefab", kServiceName);
    auto* overlay = node ? node->GetBehaviour<ReviewOverlay>() : nullptr;
    if (!overlay) {
        if (node) node->Destroy();
        task.mError = ReviewErrorCode::INTERNAL_ERROR;
        task.mComplete = true;
        mShowing.reset();
        return;
    }
    overlay->Bind(this);
    mOverlay = node->Shared();
}

platform::ui::Node* ReviewManager::OverlayNode() const {
    auto node = mOverlay.lock();
    return node && !node->IsDestroyed() ? node.get() : nullptr;
}

void ReviewManager::OnOverlayEnded(int stars) {
    platform::LogInfo(std::string(kServiceName) + (stars > 0 ? ": rating submitted" : ": review put off"));
    if (auto node = mOverlay.lock()) node->Destroy();
    mOverlay.reset();
    if (!mShowing) return;
    mShowing->mComplete = true;
    mShowing.reset();
}
