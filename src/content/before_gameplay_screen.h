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
class CharactersInsideContainersData;

// Fills the before-gameplay panel (stretched over the screen). A skin's item shows the name its
// data gives (none without the skins).
void BuildBeforeGameplayScreen(engine::World& world, engine::GameObject& panel, const ShopData& shop,
                               const CharactersInsideContainersData* skins = nullptr);
// The upgrade effects on the player object.
void AttachPlayerUpgrades(engine::GameObject& player, const ShopData& shop);
