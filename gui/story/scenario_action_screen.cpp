/*
 * Shows one picture and one caption for a sub-quest, then hands control back to whoever opened it.
 * The constructor works out the text key, creates the single page and lets the dialogue visit item
 * 0, which calls back into the page to load the picture and set the caption. That makes the order
 * strict: the key and the page must exist before the visit. Drawing runs the base screen first and
 * then the page. Pressing the button leads to finish(), which ends the screen's work in a fixed
 * order.
 */
#include "gui/story/scenario_action_screen.h"

#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"

#include "core/game_lib_strings.h"
#include "corvel/controls/image_push_button.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/image/image.h"

#include "base/log/log.h"
#include "base/properties/property_manager_registry.h"

namespace kovra::dusk_grove {

namespace {

constexpr float scenario_fade_time = 0.25f;

// A null application yields a null screen system, which the constructor passes on to its base
// class as it is.
game::gui::ScreenSystem* system_of(game::gui::GameApplication* app) { return app ? app->screen_system() : nullptr; }

std::string scenario_path(const char* tail) { return std::string(ScenarioActionScreen::skin_path) + tail; }

}  // namespace

ScenarioActionScreen::DialogPage::DialogPage(ScenarioActionScreen* screen, corvel::quests::QuestDialog* dialog,
                                             int index, DialogPage* parent, const std::string& picture_path)
    : m_picture_path(picture_path), m_parent(parent), m_screen(screen), m_dialog(dialog), m_index(index),
      m_caption(std::make_unique<corvel::TextSpotProp>(&screen->control(), scenario_path("/text"), std::string(),
                                                       corvel::lang_property_manager_id)),
      m_next(std::make_unique<corvel::ImagePushButton>(&screen->control(), scenario_path("/next")))
{
}

ScenarioActionScreen::DialogPage::~DialogPage() = default;

void ScenarioActionScreen::DialogPage::fill_phrase(const corvel::quests::QuestDialogPhrase& phrase,
                                                   const std::string& /*key*/)
{
    // The phrase's talker and background are not shown here: the scenario has its own picture.
    const std::shared_ptr<Tulo::Image> picture = game::lib::get_image(m_images, m_picture_path);
    // The spot gets the picture's own size at the origin, so its rectangle follows the image file
    // and not the skin.
    if (picture) {
        m_image_spot.set_image(picture.get());
        m_image_spot.set_position({0, 0});
        m_image_spot.set_dimensions({picture->GetWidth(), picture->GetHeight()});
    } else {
        // The story goes on without its picture rather than stopping the campaign.
        error_log << "Can not load image: " << m_picture_path << std::endl;
    }

    // The path comes from the screen and not from the unnamed key argument, so the screen's
    // current key has to be right by the time this runs.
    corvel::TextSpot* caption = m_caption->text_spot();
    corvel::Skin* skin = corvel::Skin::instance();
    m_caption->assign_text_path(m_screen->current_text_key());
    // Its colour, font and place are the look of S + "/text", which the text spot keeps itself.
    caption->set_text(phrase.text);
    // The offset is optional. With no skin, no such attribute or a value that does not parse as
    // two integers, set_paragraph_offset is not called and the caption keeps the offset it had.
    std::string offset;
    math::Vector2<int> parsed;
    if (skin && skin->try_string_value(scenario_path("/text"), "paragraph_offset", offset) &&
        game::lib::try_str_to_vector2i(offset, parsed))
        caption->set_paragraph_offset({parsed.x(), parsed.y()});
}

void ScenarioActionScreen::DialogPage::draw(Tulo::Graphics* g)
{
    // The picture goes first so that the caption lies on top of it.
    m_image_spot.draw_if_visible(g);
    m_caption->text_spot()->draw_if_visible(g);
    if (m_child)
        m_child->draw(g);
}

ScenarioActionScreen::ScenarioActionScreen(game::gui::GameApplication* app, corvel::quests::SubQuest* sub_quest,
                                           const std::string& picture_path, corvel::quests::QuestsEvents* events)
    : BasicScreen(system_of(app), skin_path), m_events(events), m_sub_quest(sub_quest),
      m_dialog(sub_quest ? sub_quest->dialog() : nullptr),
      m_push_effect(this, game::gui::PushEffectStage::of(app ? app->app_host() : nullptr), scenario_fade_time)
{
    // Without a sub-quest, or with one that has no quest, both keys stay empty strings.
    if (m_sub_quest && m_sub_quest->quest())
        m_base_text_key = corvel::quests::dialog_text_base("menu/dialogs", m_sub_quest->quest()->name(),
                                                           m_sub_quest->name());
    m_current_text_key = m_base_text_key;
    m_page = std::make_shared<DialogPage>(this, m_dialog, 0, nullptr, picture_path);
    // The handler holds a plain pointer to this screen, which is also what keeps the page and its
    // button.
    m_page->next_button().set_on_activate([this] { finish(); });
    m_page->next_button().set_visible(true);
    // The picture is loaded in fill_phrase and not in the page's constructor, so skipping the
    // visit leaves the page without picture and caption alike.
    if (m_dialog)
        m_dialog->visit(0, *m_page, m_current_text_key);
}

ScenarioActionScreen::~ScenarioActionScreen() = default;

void ScenarioActionScreen::finish()
{
    if (m_sub_quest) {
        // Actions need an events object by reference. When the caller gave none, this local one
        // stands in, so the actions still run.
        corvel::quests::QuestsEvents no_events;
        m_sub_quest->run_actions(m_events ? *m_events : no_events);
    }
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->request_pop_screen();
    // Called last, so the callback finds the actions already run and the pop already requested.
    if (m_end_callback)
        m_end_callback();
}

void ScenarioActionScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicScreen::on_screen_control_draw(g);
    if (g)
        m_page->draw(g);
}

}  // namespace kovra::dusk_grove
