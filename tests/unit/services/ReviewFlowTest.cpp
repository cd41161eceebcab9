// The in-app review flow over the local store review service, with its overlay on a UI root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../data/DataTestSupport.h"
#include "ServicesTestSupport.h"
#include "services/InAppReviewFlow.h"
#include "services/ReviewManager.h"
#include "services/ReviewOverlay.h"

namespace {

class ReviewFlowTest : public ::testing::Test {
protected:
    // Builds a new service and flow from the two failure plans, "never" meaning that the step
    // succeeds, and starts the flow at once. The answer comes only as the world's time advances.
    void Start(const std::string& requestFailures = "never", const std::string& launchFailures = "never") {
        review = std::make_unique<ReviewManager>(FailurePlan::Parse("request", requestFailures),
                                                 FailurePlan::Parse("launch", launchFailures));
        flow = std::make_unique<InAppReviewFlow>(*review);
        flow->Start();
    }
    // Null while no overlay is up. The pointer belongs to the overlay's node, so ask again after a
    // step that may close it.
    ReviewOverlay* Overlay() {
        platform::ui::Node* node = review->OverlayNode();
        return node ? node->GetBehaviour<ReviewOverlay>() : nullptr;
    }
    std::vector<std::string> Lines(platform::LogLevel level) const { return log.Texts(level); }

    testsupport::ServicesWorld world;
    testsupport::LogCapture log;
    // Declared before flow: members are destroyed in reverse order, so at the end of a test the
    // flow goes before the service it refers to.
    std::unique_ptr<ReviewManager> review;
    std::unique_ptr<InAppReviewFlow> flow;
};

TEST_F(ReviewFlowTest, ARatingSubmittedOnTheOverlayEndsTheFlowWithItsLine) {
    Start();
    world.Frames(5);
    EXPECT_EQ(Overlay(), nullptr) << "the store answers after a moment";
    world.Seconds(ReviewManager::kAnswerSeconds + 0.1f);
    ReviewOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    world.Tap(overlay->ButtonNode("submit"));  // no star chosen yet: nothing happens
    world.Frames(2);
    ASSERT_NE(Overlay(), nullptr);
    world.Tap(overlay->ButtonNode("star4"));
    EXPECT_EQ(overlay->Stars(), 4);
    // The same button that did nothing before now closes the overlay, because a star has been
    // chosen.
    world.Tap(overlay->ButtonNode("submit"));
    world.Frames(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(flow->IsFinished());
    EXPECT_EQ(Lines(platform::LogLevel::Log).back(), "评价完成");
    EXPECT_TRUE(Lines(platform::LogLevel::Warning).empty());
}

TEST_F(ReviewFlowTest, TheCardAsksAboutTheGameByTheTitleTheTitleScreenShows) {
    Start();
    world.Seconds(ReviewManager::kAnswerSeconds + 0.1f);
    ASSERT_NE(Overlay(), nullptr);
    platform::ui::Node* title = review->OverlayNode()->Find("Card/Title");
    // Covers both a missing node and a node without text, since the next line dereferences both.
    ASSERT_TRUE(title && title->GetText());
    EXPECT_EQ(title->GetText()->GetText(), "喜欢点点进军吗？");
}

TEST_F(ReviewFlowTest, PuttingTheReviewOffIsAlsoACompletedFlow) {
    Start();
    world.Seconds(ReviewManager::kAnswerSeconds + 0.1f);
    ASSERT_NE(Overlay(), nullptr);
    world.Tap(Overlay()->ButtonNode("later"));
    world.Frames(2);
    EXPECT_TRUE(flow->IsFinished());
    // The same closing line as after a rating, so the log does not tell whether the player rated
    // or put it off.
    EXPECT_EQ(Lines(platform::LogLevel::Log).back(), "评价完成");
}

TEST_F(ReviewFlowTest, EachFailingStepLogsItsErrorAndShowsNothing) {
    struct Case {
        const char* request;
        const char* launch;
        std::string warning;
    };
    // In the first case the request fails and no launch follows; in the second the request
    // succeeds and the launch fails. Each step has its own message and error name.
    const Case cases[] = {
        {"always", "never", "请求评价失败:SERVICE_UNAVAILABLE"},
        {"never", "always", "提交评价失败:INTERNAL_ERROR"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        Start(c.request, c.launch);
        bool overlaySeen = false;
        // Stops as soon as the flow ends; the limit of 120 frames keeps a flow that hangs from
        // blocking the run and lets the check below report it.
        for (int i = 0; i < 120 && !flow->IsFinished(); ++i) {
            world.Frames(1);
            // Looked at on each frame, because an overlay that opened and closed again would not
            // show in a single check at the end.
            overlaySeen |= Overlay() != nullptr;
        }
        EXPECT_TRUE(flow->IsFinished()) << c.warning;
        EXPECT_FALSE(overlaySeen) << c.warning;
        // Compares the whole list, so a second warning fails as well as a wrong one.
        EXPECT_EQ(Lines(platform::LogLevel::Warning), std::vector<std::string>{c.warning});
        for (const std::string& line : Lines(platform::LogLevel::Log)) EXPECT_NE(line, "评价完成") << c.warning;
    }
}

TEST_F(ReviewFlowTest, ARequestThatFailsNeverLaunches) {
    Start("always");
    world.Seconds(2.0f);
    // Two seconds later the count is still one: a failed request is not repeated.
    EXPECT_EQ(review->Requests(), 1);
    // A launch with an answer that was never granted is refused by the service itself.
    auto launch = review->LaunchReviewFlow(ReviewInfo{});
    world.Frames(1);
    ASSERT_TRUE(launch->IsComplete());
    // The launch plan here is "never", so the refusal comes from the empty ReviewInfo and not from
    // a planned failure.
    EXPECT_EQ(launch->Error(), ReviewErrorCode::INVALID_REQUEST);
}

TEST_F(ReviewFlowTest, EndingTheFlowWhileItWaitsDropsItsClosingLine) {
    Start();
    world.Frames(3);
    flow.reset();  // the settings dialog closed while the store was asked
    world.Seconds(ReviewManager::kAnswerSeconds + 0.5f);
    // The service lives on and may still answer, but it is the flow that would launch the review
    // on that answer, so no overlay appears.
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(Lines(platform::LogLevel::Warning).empty());
    for (const std::string& line : Lines(platform::LogLevel::Log)) EXPECT_NE(line, "评价完成");
}

TEST_F(ReviewFlowTest, EveryNthRequestFails) {
    // No flow is built here; the test asks the service directly. With Every(2), requests 1 and 3
    // succeed and 2 and 4 fail.
    review = std::make_unique<ReviewManager>(FailurePlan::Every(2), FailurePlan());
    std::vector<ReviewErrorCode> errors;
    for (int i = 0; i < 4; ++i) {
        auto answer = review->RequestReviewFlow();
        // Each request gets its answer before the next is made, so the errors are collected in
        // request order.
        world.Seconds(ReviewManager::kAnswerSeconds + 0.1f);
        ASSERT_TRUE(answer->IsComplete());
        errors.push_back(answer->Error());
    }
    EXPECT_EQ(errors, (std::vector<ReviewErrorCode>{ReviewErrorCode::NO_ERROR, ReviewErrorCode::SERVICE_UNAVAILABLE,
                                                    ReviewErrorCode::NO_ERROR, ReviewErrorCode::SERVICE_UNAVAILABLE}));
}

}  // namespace
