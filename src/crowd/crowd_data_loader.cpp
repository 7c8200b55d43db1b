/*
 * Turns JSON into the colour schemes and skins that the crowd uses, rejecting bad data at the
 * field that caused it. Each reader fills a new container row by row and returns it only after the
 * checks across rows have passed. LoadSkins goes through ReadSkins with assets given, which adds a
 * check of each member's model.
 */
#include "crowd/crowd_data_loader.h"

#include <cstdint>
#include <vector>

#include "crowd/member_template.h"
#include "engine/data_error.h"
#include "engine/model.h"

// Compares with the ToString names exactly, case included. The loop ends at the last enumerator,
// so a colour appended to the enum needs this bound moved, and also the one in
// ReadCharacterColorSchemes.
std::optional<ColorSchemeName> ParseColorSchemeName(const std::string& text) {
    for (int i = 0; i <= static_cast<int>(ColorSchemeName::DarkBlue); ++i)
        if (text == ToString(static_cast<ColorSchemeName>(i))) return static_cast<ColorSchemeName>(i);
    return std::nullopt;
}

// The same scan for skins; its bound also has to name the last enumerator.
std::optional<SkinName> ParseSkinName(const std::string& text) {
    for (int i = 0; i <= static_cast<int>(SkinName::HuggyWuggy); ++i)
        if (text == ToString(static_cast<SkinName>(i))) return static_cast<SkinName>(i);
    return std::nullopt;
}

std::shared_ptr<const CharacterColorSchemeContainer> ReadCharacterColorSchemes(
    const engine::JsonReader& root) {
    auto container = std::make_shared<CharacterColorSchemeContainer>();
    auto rows = root.Array("characterColorSchemes");
    if (rows.empty()) root.FailField("characterColorSchemes", "at least one colour scheme is needed");
    for (const auto& row : rows) {
        CharacterColorScheme scheme;
        std::string name = row.String("schemeName");
        auto parsed = ParseColorSchemeName(name);
        // The code relies on FailField not returning: the next line reads parsed, which is empty
        // here.
        if (!parsed) row.FailField("schemeName", "unknown colour \"" + name + "\"");
        scheme.schemeName = *parsed;
        auto material = row.Object("characterMaterial");
        scheme.characterMaterial.name = material.String("name");
        scheme.characterMaterial.color = material.Color("color");
        material.Finish();
        scheme.indicatorPointerColor = row.Color("indicatorPointerColor");
        // Falls back to the material's own colour, so the material has to be read first.
        scheme.colorVisionColor = row.ColorOr("colorVisionColor", scheme.characterMaterial.color);
        row.Finish();
        // Runs before the push, otherwise the scheme would find itself and count as a duplicate.
        for (const auto& other : container->characterColorSchemes)
            if (other.schemeName == scheme.schemeName)
                row.FailField("schemeName", "colour \"" + name + "\" is listed twice");
        container->characterColorSchemes.push_back(std::move(scheme));
    }
    // Bots are dealt every colour, so each needs its scheme.
    for (int i = 0; i <= static_cast<int>(ColorSchemeName::DarkBlue); ++i) {
        const auto colour = static_cast<ColorSchemeName>(i);
        bool found = false;
        for (const auto& scheme : container->characterColorSchemes)
            found = found || scheme.schemeName == colour;
        if (!found)
            root.FailField("characterColorSchemes",
                           std::string("no scheme for the colour \"") + ToString(colour) + "\"");
    }
    root.Finish();
    return container;
}

namespace {
// A member's model must be there, whole, with every clip a member plays.
void CheckMemberModel(const engine::JsonReader& row, const engine::Assets& assets, const std::string& mesh) {
    try {
        engine::ModelLibrary::Shared().LoadWithClips(assets, mesh, engine::ModelLibrary::MemberClips());
    } catch (const engine::DataError& e) {
        // Reports the model error again as an error of this row's mesh field, so the message leads
        // to the data to correct.
        row.FailField("mesh", e.what());
    }
}

// The roster's merging needs: templates present, the first of HP 1, HP increasing, and each HP at
// least twice the one before (a smaller ratio makes groups of one, which merge for ever).
void CheckTemplateHPs(const engine::JsonReader& skin, const std::vector<engine::JsonReader>& rows,
                      const std::vector<int>& hps) {
    // Has to come first, because the next check reads hps[0].
    if (hps.empty()) skin.FailField("charactersInside", "a skin needs at least one member template");
    if (hps[0] != 1)
        rows[0].FailField("hp", "the first member template must have HP 1, not " + std::to_string(hps[0]));
    for (size_t i = 1; i < hps.size(); ++i) {
        // HPs start at 1, so the doubling rule below already implies an increase; this check gives
        // falling or equal values their own message.
        if (hps[i] <= hps[i - 1])
            rows[i].FailField("hp", "HP must increase from template to template (" + std::to_string(hps[i]) +
                                        " after " + std::to_string(hps[i - 1]) + ")");
        // HPs 1, 3, 6 pass, while 1, 3, 5 fail because 5 is less than 6. The product is taken in
        // 64 bits, since doubling an HP above 1073741823 overflows an int.
        if (static_cast<int64_t>(hps[i]) < 2 * static_cast<int64_t>(hps[i - 1]))
            rows[i].FailField("hp", "HP must be at least twice the HP before it (" + std::to_string(hps[i]) +
                                        " after " + std::to_string(hps[i - 1]) + ")");
    }
}
}  // namespace

// With null assets the models are not checked and the rest of the validation still runs.
std::shared_ptr<const CharactersInsideContainersData> ReadSkins(const engine::JsonReader& root,
                                                                const engine::Assets* assets) {
    auto data = std::make_shared<CharactersInsideContainersData>();
    auto skins = root.Array("charactersInsideContainers");
    if (skins.empty()) root.FailField("charactersInsideContainers", "at least one skin is needed");
    for (const auto& skin : skins) {
        auto container = std::make_shared<Velmora::CharactersInsideContainer>();
        std::string name = skin.String("skinName");
        auto parsed = ParseSkinName(name);
        if (!parsed) skin.FailField("skinName", "unknown skin \"" + name + "\"");
        for (const auto& other : data->charactersInsideContainers)
            if (other->SkinName() == *parsed)
                skin.FailField("skinName", "skin \"" + name + "\" is listed twice");
        container->skinName = *parsed;
        container->displayName = skin.String("displayName");
        if (container->displayName.empty()) skin.FailField("displayName", "expected a non-empty text key");
        auto rows = skin.Array("charactersInside");
        // Filled in step with rows, one entry per row, so that CheckTemplateHPs can blame the row
        // whose HP is wrong.
        std::vector<int> hps;
        std::vector<MemberTemplateDesc> descs;
        for (const auto& row : rows) {
            MemberTemplateDesc desc;
            desc.skin = *parsed;
            desc.hp = row.Int("hp", 1);
            desc.scale = row.Float("scale", 0.01f, 100.0f);
            desc.mesh = row.StringOr("mesh", "plain");
            if (assets) CheckMemberModel(row, *assets, desc.mesh);
            desc.gear = row.IntOr("gear", 0, 0, 16);
            desc.materialSlots = row.IntOr("materialSlots", 1, 1, 16);
            // The upper limit depends on the slot count just read: three slots allow 0 to 2, and
            // the default single slot allows only 0.
            desc.colorSlot = row.IntOr("colorSlot", 0, 0, desc.materialSlots - 1);
            row.Finish();
            hps.push_back(desc.hp);
            descs.push_back(desc);
        }
        CheckTemplateHPs(skin, rows, hps);
        // Templates are made in a second pass, after the HP order is known to hold. They keep the
        // row order, which the roster's merging relies on.
        for (const auto& desc : descs) container->charactersInside.push_back(MakeMemberTemplate(desc));
        skin.Finish();
        data->charactersInsideContainers.push_back(std::move(container));
    }
    root.Finish();
    return data;
}

std::shared_ptr<const CharactersInsideContainersData> LoadSkins(const engine::Assets& assets) {
    return ReadSkins(assets.LoadJson(kSkinsFile), &assets);
}
