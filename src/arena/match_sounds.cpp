/*
 * Subscribes once, in Start, to the events of the interface, the stage and the player's crowd, and
 * maps each one to a SoundEvent that Play sends to both audio and haptics. The listeners are bound
 * to this object, and the class keeps no state of its own.
 */
#include "arena/match_sounds.h"

#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/audio_player.h"
#include "frame/game_manager.h"
#include "frame/haptics_player.h"
#include "frame/stage_manager.h"

void MatchSounds::Play(SoundEvent e) {
    // Either output may be absent; the other still gets the event.
    if (AudioPlayer* audio = GameManager::AudioPlayer()) audio->PlayEvent(e);
    if (HapticsPlayer* haptics = GameManager::HapticsPlayer()) haptics->PlayEvent(e);
}

void MatchSounds::Start() {
    GetWorld().Ui().onAnyClick.AddListener(*this, [this] { Play(SoundEvent::Button); });
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndEvent.AddListener(
            *this, [this](bool won) { Play(won ? SoundEvent::Win : SoundEvent::Lose); });
    // The player enters the registry in its Awake, so it has to be created before this Start runs.
    // There is no later retry.
    StageProgressManager* registry = GameManager::StageProgressManager();
    Player* player = registry ? registry->Player() : nullptr;
    CharactersInsideController* crowd = player ? player->CharactersInsideController() : nullptr;
    // Without a crowd, the button and level end sounds above still work.
    if (!crowd) return;
    // A gain of 1 member plays Pickup, a gain of 5 plays Recruit.
    crowd->OnNeutralsAddedEvent().AddListener(
        *this, [this](int amount) { Play(amount > 1 ? SoundEvent::Recruit : SoundEvent::Pickup); });
    crowd->OnMergedEvent().AddListener(*this, [this] { Play(SoundEvent::Merge); });
    crowd->OnHitOtherGroupEvent().AddListener(*this, [this](int) { Play(SoundEvent::Hit); });
    crowd->OnKilledOtherGroupEvent().AddListener(*this, [this](CrowdOwner*) { Play(SoundEvent::Kill); });
    crowd->Health().OnDamagedEvent().AddListener(*this, [this](int) { Play(SoundEvent::MemberLost); });
    player->OnCharacterEnteredOutsideZoneEvent().AddListener(*this,
                                                             [this] { Play(SoundEvent::ZoneWarning); });
}
