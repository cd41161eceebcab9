#pragma once
// Synchronous publish/subscribe keyed by route name. Listeners are called in the order they were
// added, nested inside EmitMessage. Before Init and after Deinit every call is silently ignored.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/IMessageHandler.h"

class MessageManager {
public:
    static MessageManager& GetInstance();

    bool Init();
    void Deinit();

    void AddListener(const std::string& route, IMessageHandler* handler);
    void RemoveListener(const std::string& route, IMessageHandler* handler);
    void RemoveListenerAll(IMessageHandler* handler);
    void EmitMessage(const std::string& route, const MessagePayload& msg = {});

private:
    MessageManager() = default;
    using HandlerLists = std::unordered_map<std::string, std::vector<IMessageHandler*>>;
    std::unique_ptr<HandlerLists> handlerLists;
};
