/*
 * Puts one randomly picked sprite on the image at creation; with no image or no sprites it changes
 * nothing.
 */
#include "ui/results/u_result_sticker.h"

#include "engine/random.h"
#include "engine/ui.h"

void UResultSticker::Awake() {
    engine::Image* img = stickerImg.Get();
    if (!img || stickerSprites.empty()) return;
    img->sprite = stickerSprites[static_cast<size_t>(
        engine::EffectsRng().Range(0, static_cast<int>(stickerSprites.size())))];
}
