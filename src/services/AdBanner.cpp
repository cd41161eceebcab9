/*
 * Asks OverlayLayer on every update to keep the banner's node on top; the elapsed time is unused.
 */
#include "services/AdBanner.h"

#include "services/OverlayLayer.h"

void AdBanner::Update(float) { OverlayLayer::KeepOnTop(GetNode()); }
