/*
 * Delivers messages through a map from route name to an ordered list of handler pointers. Emitting
 * calls the handlers directly on the caller's stack, and an exception from one is logged without
 * stopping the rest. The lists own nothing, so a handler has to be removed before it is destroyed.
 */
#include "shell/MessageManager.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

std::string MessagePayloadText(const MessagePayload& msg) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(PlayerPropertyType type) const { return std::string(PlayerPropertyTypeName(type)); }
        std::string operator()(const AddPlayerProperty&) const { return "AddPlayerProperty"; }
    };
    return std::visit(Visitor{}, msg);
}

MessageManager& MessageManager::GetInstance() {
    static MessageManager instance;
    return instance;
}

bool MessageManager::Init() {
    // A repeated Init swaps in an empty map, which drops the earlier registrations.
    handlerLists = std::make_unique<HandlerLists>();
    return true;
}

void MessageManager::Deinit() { handlerLists.reset(); }

void MessageManager::AddListener(const std::string& route, IMessageHandler* handler) {
    if (!handlerLists || !handler) return;
    auto& list = (*handlerLists)[route];
    // A handler is held at most once per route; adding it again keeps its first position and its
    // single call per message.
    if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

void MessageManager::RemoveListener(const std::string& route, IMessageHandler* handler) {
    if (!handlerLists) return;
    auto it = handlerLists->find(route);
    if (it == handlerLists->end()) return;
    auto& list = it->second;
    // The remaining handlers move up in their old order, so the call order survives; an absent
    // handler changes nothing.
    list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

void MessageManager::RemoveListenerAll(IMessageHandler* handler) {
    if (!handlerLists) return;
    for (auto& [route, list] : *handlerLists) list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

void MessageManager::EmitMessage(const std::string& route, const MessagePayload& msg) {
    if (!handlerLists) return;
    auto it = handlerLists->find(route);
    if (it == handlerLists->end()) return;
    // The list is walked in place (no listener changes its own route while it is emitted); the
    // index form keeps that safe even if one does.
    const auto& list = it->second;
    // The size is read anew on each turn, so a handler that a callback appends to this route still
    // gets the current message.
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            list[i]->MessageCallbackHandler(route, msg);
        } catch (const std::exception& e) {
            platform::LogError("EmitMessage err:route=" + route + ",msg=" + MessagePayloadText(msg));
            platform::LogError(e.what());
        } catch (...) {
            // Something thrown that is no standard exception: it has no message of its own.
            platform::LogError("EmitMessage err:route=" + route + ",msg=" + MessagePayloadText(msg));
            platform::LogError("unknown exception");
        }
    }
}
