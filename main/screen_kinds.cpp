/*
 * Gives a screen a short kind name by testing its dynamic type, and tells whether a summary entry
 * already covers such a kind. The types are tried one after another and the first match wins, so
 * the table's order is part of the result.
 */
#include "main/screen_kinds.h"

#include "gui/campaign_map/campaign_screen.h"
#include "gui/campaign_map/gallery_screen.h"
#include "gui/campaign_map/trophy_screen.h"
#include "gui/menus/credits_screen.h"
#include "gui/menus/level_complete_screen.h"
#include "gui/menus/new_player_screen.h"
#include "gui/menus/options_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/menus/results_screens.h"
#include "gui/menus/select_player_screen.h"
#include "gui/minigame_host/minigame_complete_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/play/game_screen.h"
#include "gui/story/animation_a3d_screen.h"
#include "gui/story/comics_screen.h"
#include "gui/story/quest_dialog_screen.h"
#include "gui/story/scaling_game_screen.h"
#include "gui/story/scenario_action_screen.h"

namespace kovra::game {

namespace {

// Each instantiation is a plain function with the same signature, which lets one constexpr table
// test unrelated screen types. The cast is made on a pointer because it then yields null for
// another type, where a reference cast would throw.
template <class T>
bool shown_is(const screens::Screen& screen)
{
    return dynamic_cast<const T*>(&screen) != nullptr;
}

struct ShownKind {
    bool (*is)(const screens::Screen&);
    const char* name;
};

// In the order asked: a derived screen before its base.
constexpr ShownKind shown_kinds[] = {
    {shown_is<gui::NewPlayerScreen>, "new player"},
    {shown_is<gui::SelectPlayerScreen>, "players"},
    {shown_is<gui::OptionsScreen>, "options"},
    {shown_is<gui::BestResultsScreen>, "best results"},
    {shown_is<gui::LevelRecordsScreen>, "level records"},
    {shown_is<gui::CreditsScreen>, "credits"},
    {shown_is<gui::ComicsScreen>, "comic"},
    {shown_is<dusk_grove::QuestDialogScreen>, "dialogue"},
    {shown_is<dusk_grove::ScenarioActionScreen>, "scenario"},
    {shown_is<gui::AnimationA3D_Screen>, "cut-scene"},
    {shown_is<gui::CampaignScreen>, "map"},
    {shown_is<gui::GameScreen>, "level"},
    {shown_is<gui::LevelCompleteScreen>, "level complete"},
    {shown_is<gui::ScalingGameScreen>, "level end"},
    {shown_is<gui::MiniGameCompleteScreen>, "mini-game complete"},
    {shown_is<gui::TrophyBuyScreen>, "trophy purchase"},
    {shown_is<gui::TrophyScreen>, "trophy room"},
    {shown_is<gui::GalleriesManagerScreen>, "galleries"},
    {shown_is<gui::GalleryScreen>, "gallery"},
};

}  // namespace

std::string shown_screen_kind(const screens::Screen& screen)
{
    // Asked apart from the table because the name depends on the object: a host whose type() is
    // "pipe" gives "mini-game pipe", which a fixed string cannot hold.
    if (const auto* host = dynamic_cast<const gui::MiniGameScreen*>(&screen))
        return "mini-game " + host->type();
    for (const ShownKind& kind : shown_kinds)
        if (kind.is(screen))
            return kind.name;
    return {};
}

bool names_kind(const std::string& listed, const std::string& kind)
{
    if (!listed.starts_with(kind))
        return false;
    // The kind must end where the entry ends or be followed by a space or colon: "level forest"
    // names "level", but "comics" does not name "comic". The size test comes first, so the index
    // stays inside the string.
    return listed.size() == kind.size() || listed[kind.size()] == ' ' || listed[kind.size()] == ':';
}

}  // namespace kovra::game
