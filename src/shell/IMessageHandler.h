#pragma once
#include <string>

#include "shell/MessagePayload.h"

// A listener of the message bus; one object may listen to several routes.
class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    virtual void MessageCallbackHandler(const std::string& route, const MessagePayload& msg) = 0;
};
