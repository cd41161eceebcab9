#pragma once
// Where the element kinds join the child map: each kind registers, for its ElementType, the
// function that makes its controller and the template of its view. A kind with nothing
// registered gets the plain ElementControllerBase on the common element template
// (ElementControllerBase.prefab, whose view carries that behaviour).
//
// The child map uses the controller a template's clone carries (a registered behaviour named in
// the template), else the creator's; so a kind's template either names the kind's registered
// behaviour or names none.
//
//   ElementControllerFactory::GetInstance().Register(ElementType::MONSTER,
//       [] { return std::make_shared<ElementControllerMonster>(); }, "Assets/UI/Prefab/ElementMonster.prefab");
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "map/MapEnums.h"

class ElementControllerBase;

class ElementControllerFactory {
public:
    using Creator = std::function<std::shared_ptr<ElementControllerBase>()>;

    static ElementControllerFactory& GetInstance();

    // Replaces an earlier registration of the same type. A kind brings its own template (the
    // common one carries the plain controller); an empty path is refused with an error. NONE
    // (blocked cells) takes no controller and cannot be registered.
    void Register(ElementType type, Creator creator, std::string templatePath);
    // A new controller for the type: the registered kind, or the plain base.
    std::shared_ptr<ElementControllerBase> Create(ElementType type) const;
    // The view template of the type (the common element template when none was registered).
    // Blocked cells (NONE) take the child map's own block instead.
    const std::string& TemplatePath(ElementType type) const;
    bool IsRegistered(ElementType type) const;

    static constexpr const char* kElementTemplate = "Assets/UI/Prefab/ElementControllerBase.prefab";

private:
    ElementControllerFactory();
    static constexpr size_t kTypeCount = 9;
    struct Entry {
        Creator creator;
        std::string templatePath;
    };
    std::array<Entry, kTypeCount> mEntries;
};
