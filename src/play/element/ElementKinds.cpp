/*
 * Ties every element type listed here to the controller class that runs it and the prefab that
 * shows it. RegisterElementStartup leads to RegisterElementKinds, which calls RegisterKind once
 * per type. This has to happen before the factory is asked for one of these types.
 */
#include "play/element/ElementKinds.h"

#include <string>

#include "platform/ui/Behaviour.h"
#include "play/ElementControllerFactory.h"
#include "play/element/ElementControllerAdvertising.h"
#include "play/element/ElementControllerCollection.h"
#include "play/element/ElementControllerEmpty.h"
#include "play/element/ElementControllerMonster.h"
#include "play/element/ElementControllerMove.h"
#include "play/element/ElementControllerNPC.h"
#include "play/element/ElementControllerProduce.h"
#include "play/element/ElementControllerProduct.h"

namespace {

// One className serves as both behaviour name and prefab file name: "ElementControllerMove" leads
// to "Assets/UI/Prefab/ElementControllerMove.prefab". Renaming a prefab therefore means changing
// the name here and in the template together.
template <typename Kind>
void RegisterKind(ElementType type, const std::string& className) {
    platform::ui::BehaviourRegistry::GetInstance().Register<Kind>(className);
    ElementControllerFactory::GetInstance().Register(
        type, [] { return std::make_shared<Kind>(); }, "Assets/UI/Prefab/" + className + ".prefab");
}

}  // namespace

void RegisterElementKinds() {
    RegisterKind<ElementControllerMonster>(ElementType::MONSTER, "ElementControllerMonster");
    RegisterKind<ElementControllerCollection>(ElementType::COLLECTION, "ElementControllerCollection");
    RegisterKind<ElementControllerProduct>(ElementType::PRODUCT, "ElementControllerProduct");
    RegisterKind<ElementControllerNPC>(ElementType::NPC, "ElementControllerNPC");
    RegisterKind<ElementControllerEmpty>(ElementType::EMPTY, "ElementControllerEmpty");
    RegisterKind<ElementControllerProduce>(ElementType::PRODUCE, "ElementControllerProduce");
    RegisterKind<ElementControllerMove>(ElementType::MOVE, "ElementControllerMove");
    RegisterKind<ElementControllerAdvertising>(ElementType::ADVERTISING, "ElementControllerAdvertising");
}

void RegisterElementStartup(Game&) { RegisterElementKinds(); }
