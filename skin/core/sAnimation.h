// The skin-change animation: the old look of a form fades into the new one
// in a borderless window laid over the form.
#pragma once

#include "platform/win/Window.h"
#include "skin/core/sGraphUtils.h"

#include <vector>

namespace vorlin::skin {

// Per channel new + (old - new) * weight div 256, limited to 0..255.
void BlendAnimationFrame(Bitmap& out, const Bitmap& older, const Bitmap& newer, int32_t weight);
// The weights of the frames of an animation of `time` milliseconds: none
// up to 7, else n + 1 frames (n = time div 8) from 255 down by 255 div n.
std::vector<int32_t> AnimationWeights(int32_t time);
// Runs the animation over the form, whose drawing is still off so that
// the screen shows its old look; its drawing is on again afterwards.
void AnimateSkinChange(win::HWND form, int32_t time);

} // namespace vorlin::skin
