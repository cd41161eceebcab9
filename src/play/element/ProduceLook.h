#pragma once
// The three looks of a producer, chosen from its saved state, and its remaining-time text.
#include <string>

class ElementRuntimeDataBase;
struct ElementDataProduce;
struct ElementDataBase;

enum class ProduceState { IDLE, PRODUCING, PRODUCED };

struct ProduceLook {
    std::string bg;    // image file name; empty keeps the picture shown
    std::string icon;  // empty hides the icon
    bool producing = false;

    static ProduceState StateOf(const ElementRuntimeDataBase& runtime);
    // Producing and produced take their file names from the producer's own fields; idle takes
    // the element's image-table ids resolved to file names.
    static ProduceLook For(ProduceState state, const ElementDataProduce& data);
    // The time text of a state ("点击收取" once produced).
    static std::string Text(ProduceState state, float coolDown);
    static const char* StateName(ProduceState state);
};
