#pragma once
// Easing curves of the tweens: progress 0..1 in, eased progress out.
namespace platform::tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

// What a tween uses when its caller names no ease (the engine the game was made for used an
// out-quad curve by default).
constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace platform::tween
