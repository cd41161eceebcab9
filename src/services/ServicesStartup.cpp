/*
 * Wires the services into the game and exposes them to the automation channel. Start-up registers
 * the overlay behaviours, names the screen layer, sets the browser switch, starts the services and
 * then registers state fields and commands. State fields build a JSON snapshot from the live
 * services when asked. Commands that show something call the services directly, while those that
 * close or rate an overlay send pointer events to its buttons.
 */
#include "services/ServicesStartup.h"

#include <vector>

#include "platform/AutomationChannel.h"
#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "services/AdBanner.h"
#include "services/AdManager.h"
#include "services/AdNetworkController.h"
#include "services/AdOverlay.h"
#include "services/DataAnalyticsManager.h"
#include "services/InAppReviewFlow.h"
#include "services/LocalAd.h"
#include "services/LocalAdNetwork.h"
#include "services/MobileServices.h"
#include "services/OverlayLayer.h"
#include "services/PlatformHelper.h"
#include "services/ReviewManager.h"
#include "services/ReviewOverlay.h"
#include "shell/Game.h"

using platform::AutomationError;
using platform::Json;

namespace {

const char* StateName(LocalAd::State state) {
    switch (state) {
        case LocalAd::State::Created: return "created";
        case LocalAd::State::Loading: return "loading";
        case LocalAd::State::Loaded: return "loaded";
        case LocalAd::State::LoadFailed: return "load_failed";
        case LocalAd::State::Showing: return "showing";
        case LocalAd::State::Closed: return "closed";
        case LocalAd::State::Destroyed: return "destroyed";
    }
    return "?";
}

Json AdJson(const LocalAd* ad) {
    if (!ad) return nullptr;
    return Json{{"state", StateName(ad->GetState())}, {"unit", ad->UnitId()}, {"test_device", ad->Request().testDeviceId}};
}

// Covers an advertisement from any network, as OnScreen is shared by them. ad_watch waits on the
// "countdown" field by name, so the two have to change together.
Json OverlayJson() {
    const LocalAd* ad = LocalAd::OnScreen();
    if (!ad) return nullptr;
    return Json{{"kind", ad->Format() == LocalAdFormat::Rewarded ? "REWARD" : "INTERSTITIAL"},
                {"unit", ad->UnitId()},
                {"countdown", ad->Countdown()},
                {"can_close", ad->CanClose()},
                {"earned", ad->Earned()}};
}

// The outcomes of the showings started through automation, in order.
Json& AdOutcomes() {
    static Json outcomes = Json::array();
    return outcomes;
}

// Holds the flow between commands, since dropping it would end it.
std::unique_ptr<InAppReviewFlow>& AutomationReviewFlow() {
    static std::unique_ptr<InAppReviewFlow> flow;
    return flow;
}

// A tap on the centre of the node through the real pointer path; false when something else
// would take the tap there (the node is hidden, blocked or not a live button).
bool TapNode(Game& game, platform::ui::Node* node) {
    if (!node) return false;
    platform::RectF rect = node->ScreenRect();
    float x = rect.x + rect.w / 2, y = rect.y + rect.h / 2;
    // Asked before the tap, because the tap itself may close the screen and remove the node. Both
    // events are sent even when another button is in the way, and the result tells whether the
    // node was hit, not what its handler did.
    bool onTarget = game.Ui().ButtonAt({x, y}) == node;
    game.Pointer({platform::PointerEvent::Kind::Down, x, y});
    game.Pointer({platform::PointerEvent::Kind::Up, x, y});
    return onTarget;
}

AdOverlay* ShownAdOverlay(Game& game) {
    // Searches direct children of the root, the node that RegisterServicesStartup names as the
    // overlay layer. A destroyed node can still be listed, so it is skipped.
    for (const auto& child : game.Ui().Root().Children())
        if (auto* overlay = child->GetBehaviour<AdOverlay>(); overlay && !child->IsDestroyed()) return overlay;
    return nullptr;
}

ReviewOverlay* ShownReviewOverlay() {
    platform::ui::Node* node = PlatformHelper::GetReviewInstance().OverlayNode();
    return node ? node->GetBehaviour<ReviewOverlay>() : nullptr;
}

Json AdsState() {
    AdNetworkController* controller = AdManager::GetInstance().Controller();
    Json state{{"overlay", OverlayJson()}, {"outcomes", AdOutcomes()}};
    if (!controller) return state;
    state["initialized"] = controller->Network().IsInitialized();
    state["rewarded"] = AdJson(controller->RewardedAd());
    state["interstitial"] = AdJson(controller->InterstitialAd());
    state["banner"] = AdJson(controller->BannerView());
    state["callback"] = AdTypeName(controller->CallbackType());
    state["load_requests"] = controller->Network().LoadRequests();
    state["retry"] = {{"scheduled", controller->RetryScheduled()}, {"delay_s", controller->RetryDelay()}};
    return state;
}

void RegisterAutomation(Game& game) {
    auto& automation = game.App().Automation();
    automation.AddStateField("ads", AdsState);
    automation.AddStateField("mobile_services", [] {
        MobileServices& services = MobileServices::GetInstance();
        return Json{{"interstitial_ready", services.IsInterstitialReady()}, {"interstitial", AdJson(services.Interstitial())}};
    });
    automation.AddStateField("review", [] {
        ReviewManager& review = PlatformHelper::GetReviewInstance();
        Json state{{"requests", review.Requests()}, {"overlay", nullptr}};
        // Present once review_start has run, so its absence differs from an unfinished flow.
        if (const auto& flow = AutomationReviewFlow()) state["flow_finished"] = flow->IsFinished();
        if (ReviewOverlay* overlay = ShownReviewOverlay())
            state["overlay"] = {{"stars", overlay->Stars()}, {"can_submit", overlay->CanSubmit()}};
        return state;
    });

    automation.AddCommand("ad_show", [](const Json& request) {
        std::string kind = platform::RequireString(request, "kind");
        // Passed to the facade's two showings; a mobile_interstitial takes no handler and leaves
        // no entry in the outcomes.
        auto record = [](AdType type, AdCloseType close) {
            AdOutcomes().push_back({{"type", AdTypeName(type)}, {"close", AdCloseTypeName(close)}});
        };
        if (kind == "reward") AdManager::GetInstance().ShowRewardAd(record);
        else if (kind == "interstitial") AdManager::GetInstance().ShowInterstitialAd(record);
        else if (kind == "mobile_interstitial") MobileServices::GetInstance().ShowInterstitial();
        else throw AutomationError("kind is reward, interstitial or mobile_interstitial, not " + kind);
        return Json::object();
    });
    automation.AddCommand("ad_banner", [](const Json& request) {
        if (!request.contains("show") || !request["show"].is_boolean()) throw AutomationError("show (bool) is required");
        if (request["show"].get<bool>()) AdManager::GetInstance().ShowBannerAd();
        else AdManager::GetInstance().ClearBannerAd();
        return Json::object();
    });
    automation.AddCommand("ad_watch", [&game](const Json& request) {
        const LocalAd* ad = LocalAd::OnScreen();
        if (!ad) throw AutomationError("no advertisement on screen");
        double dt = request.value("dt", 1.0 / 60);
        // Written as a negation so that NaN is refused too.
        if (!(dt > 0)) throw AutomationError("dt must be positive");
        // An upper limit with room to spare: a countdown of 10 at dt 0.5 gives 11 / 0.5 + 2 = 24
        // frames, where 20 cover ten seconds. The until condition is there to stop the run
        // earlier, at countdown 0.
        int frames = static_cast<int>((ad->Countdown() + 1) / dt) + 2;
        Json step{{"cmd", "step"}, {"frames", frames}, {"dt", dt}, {"until", {{"field", "ads.overlay.countdown"}, {"equals", 0}}}};
        Json stepped = game.App().Automation().Handle(step.dump());
        // Looked up after the stepping, since frames have run and the overlay may have gone; ad is
        // not used past that point for the same reason.
        AdOverlay* overlay = ShownAdOverlay(game);
        bool closed = overlay && TapNode(game, overlay->CloseButton());
        return Json{{"frames", stepped.value("frames", 0)}, {"closed", closed}};
    });
    automation.AddCommand("ad_close", [&game](const Json&) {
        AdOverlay* overlay = ShownAdOverlay(game);
        if (!overlay) throw AutomationError("no advertisement on screen");
        return Json{{"closed", TapNode(game, overlay->CloseButton())}};
    });
    automation.AddCommand("review_start", [](const Json&) {
        // The new flow is started before the assignment drops an earlier one.
        AutomationReviewFlow() = PlatformHelper::InAppReviews();
        return Json::object();
    });
    automation.AddCommand("review_rate", [&game](const Json& request) {
        ReviewOverlay* overlay = ShownReviewOverlay();
        if (!overlay) throw AutomationError("no review overlay on screen");
        int stars = static_cast<int>(platform::RequireInteger(request, "stars", 1, ReviewOverlay::kMaxStars));
        if (stars < 1 || stars > ReviewOverlay::kMaxStars) throw AutomationError("stars is 1 to 5");
        // The star goes first because submit stays disabled until a rating is chosen. Both taps
        // are sent in any case, and success needs both to hit.
        bool starTapped = TapNode(game, overlay->ButtonNode("star" + std::to_string(stars)));
        bool submitted = TapNode(game, overlay->ButtonNode("submit"));
        return Json{{"submitted", starTapped && submitted}};
    });
    automation.AddCommand("review_dismiss", [&game](const Json&) {
        ReviewOverlay* overlay = ShownReviewOverlay();
        if (!overlay) throw AutomationError("no review overlay on screen");
        return Json{{"dismissed", TapNode(game, overlay->ButtonNode("later"))}};
    });
    automation.AddCommand("open_url", [](const Json& request) {
        // True also when the browser is switched off and the address was just logged.
        return Json{{"opened", PlatformHelper::OpenURL(platform::RequireString(request, "url"))}};
    });
}

}  // namespace

void RegisterServicesBehaviours() {
    auto& registry = platform::ui::BehaviourRegistry::GetInstance();
    registry.Register<AdOverlay>("AdOverlay");
    registry.Register<AdBanner>("AdBanner");
    registry.Register<ReviewOverlay>("ReviewOverlay");
}

void RegisterServicesStartup(Game& game) {
    // Comes before any overlay is opened: OpenOverlay in the review manager looks for a
    // ReviewOverlay on the new node and ends the launch with INTERNAL_ERROR when it finds none.
    RegisterServicesBehaviours();
    // Their screens go over everything the scenes show.
    OverlayLayer::Set([&game] { return &game.Ui().Root(); });
    const platform::AppOptions& options = game.App().Options();
    // Any one of headless mode, a control setting or a demo directory keeps links from leaving the
    // program.
    PlatformHelper::SetBrowserEnabled(!options.headless && options.control.empty() && options.demoDir.empty());

    // Started after the layer is set, because opening an overlay without one fails. The layer's
    // provider refers to game, so game must outlive its use.
    MobileServices::GetInstance().Init();
    AdManager::GetInstance().Init();
    DataAnalyticsManager::GetInstance().Init();
    RegisterAutomation(game);
}
