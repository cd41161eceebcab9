/*
 * Keeps a table with one slot per element type, holding the creator and the view template a kind
 * registered. Lookups use the type's number as index, so a kind has to register before the child
 * map builds its elements.
 */
#include "play/ElementControllerFactory.h"

#include "platform/Log.h"
#include "play/ElementControllerBase.h"

ElementControllerFactory& ElementControllerFactory::GetInstance() {
    static ElementControllerFactory instance;
    return instance;
}

ElementControllerFactory::ElementControllerFactory() {
    for (Entry& entry : mEntries) entry.templatePath = kElementTemplate;
}

void ElementControllerFactory::Register(ElementType type, Creator creator, std::string templatePath) {
    auto index = static_cast<size_t>(type);
    // A negative type becomes a huge index, so the upper bound refuses it too. A refused call
    // leaves the slot's earlier entry in place.
    if (type == ElementType::NONE || index >= kTypeCount || templatePath.empty()) {
        platform::LogError("元素类型不能注册:" + std::to_string(static_cast<int32_t>(type)));
        return;
    }
    mEntries[index].creator = std::move(creator);
    mEntries[index].templatePath = std::move(templatePath);
}

std::shared_ptr<ElementControllerBase> ElementControllerFactory::Create(ElementType type) const {
    auto index = static_cast<size_t>(type);
    // A creator that returns null also ends at the plain controller, so callers get an object in
    // either case.
    if (index < kTypeCount && mEntries[index].creator)
        if (std::shared_ptr<ElementControllerBase> controller = mEntries[index].creator()) return controller;
    return std::make_shared<ElementControllerBase>();
}

const std::string& ElementControllerFactory::TemplatePath(ElementType type) const {
    auto index = static_cast<size_t>(type);
    return mEntries[index < kTypeCount ? index : 0].templatePath;
}

bool ElementControllerFactory::IsRegistered(ElementType type) const {
    auto index = static_cast<size_t>(type);
    return index < kTypeCount && static_cast<bool>(mEntries[index].creator);
}
