/*
 * Keeps the stage's shared record: the level, the player, the living bots, the player's tallies,
 * and the names and colours still free for new bots. Bots enter through AddEnemy and leave through
 * RemoveEnemy, which wins the game when none remain. SetPlayer hooks the tallies to the crowd's
 * events. Ranking prunes dead bots, sorts the rest by power and then finds the player's place
 * among them. InitEnemyColorList reads the player's colour, so it has to run after SetPlayer and
 * before colours are handed out.
 */
#include "arena/stage_progress_manager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "arena/battle_circle.h"
#include "arena/enemy.h"
#include "arena/level.h"
#include "arena/player.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "engine/log.h"
#include "engine/random.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

namespace {
// Shared by all managers and split in Awake, so a new text reaches only those that wake after it
// is set.
std::shared_ptr<const std::string> gBotNamesText;
bool gWarnedAboutBotNames = false;

int32_t SaturatingAdd(int32_t a, int64_t b) {
    // Adding in 64 bits keeps the sum itself from overflowing before the clamp: 2147483647 + 1
    // stays 2147483647 instead of turning negative.
    int64_t s = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void StageProgressManager::SetBotNamesText(std::shared_ptr<const std::string> text) {
    gBotNamesText = std::move(text);
    // A new text may be missing too, so it earns its own warning.
    gWarnedAboutBotNames = false;
}

std::vector<std::string> StageProgressManager::SplitBotNames(const std::string* text) {
    std::vector<std::string> names;
    // The result is never empty: a missing text yields the single fallback name, and the warning
    // is logged once per text set.
    if (!text || text->empty()) {
        if (!gWarnedAboutBotNames) {
            engine::Log::Warning(std::string("The \"") + kBotNamesResource +
                                 "\" resource is missing or empty: bots are called \"" + kFallbackBotName +
                                 "\"");
            gWarnedAboutBotNames = true;
        }
        names.emplace_back(kFallbackBotName);
        return names;
    }
    size_t start = 0;
    for (;;) {
        size_t lf = text->find('\n', start);
        if (lf == std::string::npos) {
            // The last piece has no line feed after it and is added here, so "A\nB" gives A and B.
            names.push_back(text->substr(start));
            break;
        }
        names.push_back(text->substr(start, lf - start));
        start = lf + 1;
    }
    return names;
}

void StageProgressManager::Awake() {
    botNames_ = SplitBotNames(gBotNamesText.get());
}

void StageProgressManager::SetLevel(::Level* level) {
    level_ = level;
}
void StageProgressManager::SetBattleCircle(::BattleCircle* battleCircle) {
    battleCircle_ = battleCircle;
}

std::string StageProgressManager::GetRandomBotName() {
    if (botNames_.empty()) return kFallbackBotName;
    // Indexes are dealt like a deck of cards: no name returns until every distinct one has been
    // used, then the deck is refilled. The names A, B, A refill it with 0 and 1 only, so a
    // repeated name is not drawn more often.
    if (unusedBotNames_.empty()) {
        std::unordered_set<std::string_view> seen;
        for (size_t i = 0; i < botNames_.size(); ++i)
            if (seen.insert(botNames_[i]).second) unusedBotNames_.push_back(i);
    }
    const size_t pick = static_cast<size_t>(engine::Rng().Range(0, static_cast<int>(unusedBotNames_.size())));
    const size_t index = unusedBotNames_[pick];
    // The last index fills the gap, which removes the pick without shifting the others; the order
    // does not matter because picks are random.
    unusedBotNames_[pick] = unusedBotNames_.back();
    unusedBotNames_.pop_back();
    return botNames_[index];
}

void StageProgressManager::SetPlayer(::Player* player) {
    // Null just clears the handle. Every call with a player adds listeners, so it should be made
    // once per player, or that player's kills and recruits count twice.
    player_ = player;
    if (!player) return;
    if (engine::Event<CrowdOwner*>* kills = player->OnKilledEnemyEvent())
        kills->AddListener(*this,
                           [this](CrowdOwner* owner) { OnKilledEnemy(dynamic_cast<CharacterBase*>(owner)); });
    if (::CharactersInsideController* crowd = player->CharactersInsideController())
        crowd->OnNeutralsAddedEvent().AddListener(*this, [this](int amount) {
            addedNeutralsToPlayer_ = SaturatingAdd(addedNeutralsToPlayer_, amount);
        });
}

void StageProgressManager::OnKilledEnemy(CharacterBase* character) {
    // The character is null when the destroyed crowd's owner is not a CharacterBase. The kill
    // still counts, and listeners must cope with the null.
    killedEnemiesByPlayer_ = SaturatingAdd(killedEnemiesByPlayer_, 1);
    onKilledEnemyEvent_.Invoke(character);
}

void StageProgressManager::AddEnemy(Enemy* enemy) {
    enemies_.emplace_back(enemy);
    // Counts every bot ever added; removals do not lower it.
    maxEnemyAmount_ = SaturatingAdd(maxEnemyAmount_, 1);
    onEnemyAddedEvent_.Invoke(enemy);
}

void StageProgressManager::RemoveEnemy(Enemy* enemy) {
    // Compare by pointer, not by handle: a bot removes itself while its object is being destroyed.
    auto it = std::find_if(enemies_.begin(), enemies_.end(),
                           [enemy](const engine::Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != enemies_.end()) enemies_.erase(it);
    // Runs after the erase, and also when the bot was not in the list.
    if (CurrentEnemyAmount() == 0) {
        if (StageManager* sm = GameManager::StageManager()) sm->WinGame();
    }
}

void StageProgressManager::TryRemoveDeletedEnemies() {
    // Walks backwards so that an erase shifts only entries already visited.
    for (size_t i = enemies_.size(); i-- > 0;) {
        Enemy* e = enemies_[i].Get();
        if (!e || e->IsDead()) enemies_.erase(enemies_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::vector<Enemy*> StageProgressManager::GetSortedEnemiesByPower() {
    // Pruning first is what lets the comparison below use every pointer without a null check.
    TryRemoveDeletedEnemies();
    std::vector<Enemy*> sorted;
    sorted.reserve(enemies_.size());
    for (const auto& e : enemies_) sorted.push_back(e.Get());
    // Strongest first; bots of equal power keep the order in which they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Enemy* a, const Enemy* b) { return a->CurrentPower() > b->CurrentPower(); });
    return sorted;
}

int StageProgressManager::GetPlayerPlace(const std::vector<Enemy*>& sortedEnemies) const {
    ::Player* player = player_.Get();
    // Without a player the place is the last one.
    if (!player) return static_cast<int>(sortedEnemies.size());
    // The place counts from 0 and needs the list in descending power. With bots at 9, 5, 5 and 2
    // and a player at 5 the result is 1, because the player wins ties.
    const int32_t playerPower = player->CurrentPower();
    for (size_t i = 0; i < sortedEnemies.size(); ++i)
        if (sortedEnemies[i] && sortedEnemies[i]->CurrentPower() <= playerPower) return static_cast<int>(i);
    return static_cast<int>(sortedEnemies.size());
}

int StageProgressManager::GetPlayerPlace() {
    return GetPlayerPlace(GetSortedEnemiesByPower());
}

void StageProgressManager::InitEnemyColorList() {
    static constexpr ColorSchemeName kAll[] = {
        ColorSchemeName::Blue,      ColorSchemeName::Brown,  ColorSchemeName::Green,
        ColorSchemeName::GreenBlue, ColorSchemeName::Orange, ColorSchemeName::Purple,
        ColorSchemeName::Red,       ColorSchemeName::Yellow, ColorSchemeName::DarkBlue};
    // Refills the whole list, so colours handed out earlier become available again.
    colorSchemeNames_.assign(std::begin(kAll), std::end(kAll));
    ::Player* player = player_.Get();
    if (!player) return;
    const ColorSchemeName own = player->BaseColorSchemeName();
    std::erase(colorSchemeNames_, own);
    // Nothing the player could mistake for their own crowd, whatever colour they wear.
    const CharacterColorSchemeContainer* schemes = CrowdColorSchemes();
    const CharacterColorScheme* mine = schemes ? schemes->GetColorScheme(own) : nullptr;
    // Without the player's scheme there is no colour to measure against, so only their own name is
    // left out.
    if (!mine) return;
    std::erase_if(colorSchemeNames_, [&](ColorSchemeName name) {
        const CharacterColorScheme* other = schemes->GetColorScheme(name);
        // A name the scheme table lacks cannot be compared and stays in the list.
        return other && ColorDistance(other->characterMaterial.color, mine->characterMaterial.color) <
                            kMinCrowdColorDistance;
    });
}

ColorSchemeName StageProgressManager::GetEnemyColorName() {
    // Colours leave from the front in the table's order, each once per refill. Red is the answer
    // when the list is used up or was never filled.
    if (colorSchemeNames_.empty()) return ColorSchemeName::Red;
    ColorSchemeName c = colorSchemeNames_.front();
    colorSchemeNames_.erase(colorSchemeNames_.begin());
    return c;
}
