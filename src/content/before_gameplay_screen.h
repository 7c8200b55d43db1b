// The before-match screen: level number, stage strip, money, the "drag to move" hint, the start
// reward, and the shop (upgrades panel and visual shop), laid out from data/ui/shop.json. The
// full-screen tap-to-start button stays underneath everything, so a press on a shop button buys or
// previews and a press anywhere else starts the match.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine
struct ShopData;

// Fills the before-gameplay panel (stretched over the screen).
void BuildBeforeGameplayScreen(engine::World& world, engine::GameObject& panel, const ShopData& shop);
// The upgrade effects on the player object.
void AttachPlayerUpgrades(engine::GameObject& player, const ShopData& shop);
