#pragma once
// The local stand-in of the store's in-app review service. Asking for a review flow answers
// after a moment of game time; launching it shows the review overlay (ReviewOverlay.prefab),
// and the launch ends when the player submits a rating or puts it off. Like a store, it tells
// the game nothing about the rating. Either step fails on purpose as its failure plans say.
#include <memory>
#include <vector>

#include "services/FailurePlan.h"

namespace platform::ui {
class Node;
}

enum class ReviewErrorCode { NO_ERROR, SERVICE_UNAVAILABLE, INVALID_REQUEST, INTERNAL_ERROR };
const char* ReviewErrorCodeName(ReviewErrorCode code);

// What a granted request hands to the launch; each one launches once.
struct ReviewInfo {
    int token = 0;
};

// One answer of the service; complete some frames after the question.
class ReviewTask {
public:
    bool IsComplete() const { return mComplete; }
    ReviewErrorCode Error() const { return mError; }
    const ReviewInfo& Result() const { return mResult; }

private:
    friend class ReviewManager;
    void Finish();
    bool mComplete = false;
    bool mOpensOverlay = false;
    ReviewErrorCode mError = ReviewErrorCode::NO_ERROR;
    ReviewInfo mResult;
    class ReviewManager* mOwner = nullptr;
};

class ReviewManager {
public:
    ReviewManager(FailurePlan requestFailures, FailurePlan launchFailures);
    ~ReviewManager();
    ReviewManager(const ReviewManager&) = delete;
    ReviewManager& operator=(const ReviewManager&) = delete;

    std::shared_ptr<const ReviewTask> RequestReviewFlow();
    std::shared_ptr<const ReviewTask> LaunchReviewFlow(const ReviewInfo& info);

    // The review overlay on screen, or nullptr.
    platform::ui::Node* OverlayNode() const;
    // Called by the overlay when the player submitted or put the review off.
    void OnOverlayEnded(int stars);
    int Requests() const { return mRequests; }

    static constexpr float kAnswerSeconds = 0.5f;

private:
    friend class ReviewTask;
    std::shared_ptr<ReviewTask> Answer(ReviewErrorCode error, float delay);
    void OpenOverlay(ReviewTask& task);

    FailurePlan mRequestFailures;
    FailurePlan mLaunchFailures;
    int mRequests = 0;
    int mNextToken = 1;
    std::vector<int> mGranted;  // tokens not yet launched
    std::vector<std::shared_ptr<ReviewTask>> mPending;
    std::shared_ptr<ReviewTask> mShowing;  // the launch waiting for the overlay to end
    std::weak_ptr<platform::ui::Node> mOverlay;
};
