#pragma once
// The in-app review as a step sequence: ask the review service for a flow, launch it, and log how
// it ended ("评价完成", or the failure with the error's name). It polls the service's answers
// once per frame; destroying it ends the flow without the closing line.
#include <memory>

class ReviewManager;
class ReviewTask;

class InAppReviewFlow {
public:
    explicit InAppReviewFlow(ReviewManager& manager);
    ~InAppReviewFlow();
    InAppReviewFlow(const InAppReviewFlow&) = delete;
    InAppReviewFlow& operator=(const InAppReviewFlow&) = delete;

    void Start();
    bool IsFinished() const { return mFinished; }

private:
    void Poll();
    void Finish();

    ReviewManager& mManager;
    std::shared_ptr<const ReviewTask> mRequest;
    std::shared_ptr<const ReviewTask> mLaunch;
    bool mFinished = false;
};
