/*
 * Parse reduces a setting's text to one number, and NextFails counts requests against it.
 */
#include "services/FailurePlan.h"

#include <cctype>

#include "platform/Log.h"

FailurePlan FailurePlan::Parse(const std::string& settingName, const std::string& text) {
    if (text.empty() || text == "never") return FailurePlan(0);
    if (text == "always") return FailurePlan(1);
    const std::string prefix = "every ";
    // At most six digits are accepted, so n stays at or below 999999 and cannot overflow.
    if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size() && text.size() <= prefix.size() + 6) {
        int n = 0;
        bool digits = true;
        for (size_t i = prefix.size(); i < text.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) digits = false;
            else n = n * 10 + (text[i] - '0');
        }
        // "every 0" falls through to the warning and means never.
        if (digits && n > 0) return FailurePlan(n);
    }
    platform::LogWarning("setting " + settingName + " = \"" + text + "\" is not never, always or \"every N\"; read as never");
    return FailurePlan(0);
}

bool FailurePlan::NextFails() {
    if (mEvery == 0) return false;
    ++mCount;
    // With "every 3" requests 1 and 2 pass and 3 fails, then 6; with 1 every request fails.
    return mCount % mEvery == 0;
}

std::string FailurePlan::Describe() const {
    if (mEvery == 0) return "never";
    if (mEvery == 1) return "always";
    return "every " + std::to_string(mEvery);
}
