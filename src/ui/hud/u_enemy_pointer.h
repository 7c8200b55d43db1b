// One off-screen bot pointer on the HUD: while its bot is active and out of view it stands on the
// edge of a rectangle a little inside the screen, in the bot's direction, its arrow turned toward
// the bot, tinted with the bot's colour and labelled with the bot's power. It hides while the bot is
// in view or inactive and destroys itself when the bot dies or is gone. In a world nobody draws it
// still shows, hides and turns, but neither moves on screen nor writes its label.
#pragma once

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui.h"

class Enemy;
struct CharacterColorScheme;

class UEnemyPointer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rootObj;        // the visible part (the pointer's first child)
    engine::Ref<engine::Transform> arrowTransform;  // turned toward the bot
    engine::Ref<engine::Image> arrowImage;          // tinted with the bot's colour
    engine::Ref<engine::Label> enemyPowerText;      // the bot's current power
    float screenBoundOffset = 0.9f;                 // fraction of the half screen the pointer keeps to

    void Init(Enemy* targetEnemy);

    Enemy* TargetEnemy() const;
    engine::Vector3 ScreenCentre() const { return screenCentre_; }
    engine::Vector3 ScreenBounds() const { return screenBounds_; }
    // Where the pointer stands on its rectangle's edge before the layer stacks the markers.
    engine::Vector2 EdgePoint() const { return edgePoint_; }
    bool IsShown() const;

    // Called by the layer from its late step, after every Update (and the camera's follow), so the
    // pointer uses this frame's final positions and a bot killed anywhere in this frame loses its
    // pointer in the same frame; the layer then stacks the shown markers.
    void Refresh();

protected:
    void Awake() override;

private:
    void SetShown(bool shown);
    void ApplyTint(const Enemy& enemy);
    engine::Camera* Camera();

    engine::Ref<engine::Camera> mainCamera_;
    engine::Ref<Enemy> targetEnemy_;
    engine::Vector3 screenCentre_{};
    engine::Vector3 screenBounds_{};
    engine::Vector2 edgePoint_{};
    const CharacterColorScheme* tintedWith_ = nullptr;
    bool tintedForColorVision_ = false;
};
