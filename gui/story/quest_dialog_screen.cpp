/*
 * Plays a sub-quest's dialogue through a chain of pages, one for each level of nesting, each
 * stepping through its own dialogue by index. A visit asks the dialogue for the item at that
 * index, and the dialogue calls the page back through fill_phrase or fill_question, which fill the
 * spots and rebuild the item buttons. update_buttons must follow the visit, because it reads the
 * question flag the visit has just set. Pages share the screen's events, image cache and current
 * text key. A chosen answer opens a child page, returns to the parent or finishes the screen.
 */
#include "gui/story/quest_dialog_screen.h"

#include "gui/lib/image_cache.h"
#include "gui/session/game_screen_system.h"

#include "base/config/config_value.h"
#include "base/properties/property_manager_registry.h"
#include "base/log/report.h"
#include "corvel/controls/cell_layout.h"
#include "corvel/controls/image_push_button.h"
#include "corvel/controls/image_spot.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/look/property_text.h"
#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

namespace kovra::dusk_grove {

namespace {

using corvel::quests::QuestDialog;
namespace text_path = corvel::quests::dialog_text_path;

// Root of the skin paths for the page's controls; the base screen is given the same path.
const std::string kQuestDialogPath = "menu/quest_dialog";

// Switches two aids at once: the sub-quest's name drawn by the screen and the frame round the text
// drawn by the page.
const corvel::ConfigValueReadOnly<bool> quest_dialog_debug_out("debug/@debug_out", false);
const corvel::ConfigValueReadOnly<std::string> quest_dialog_name_pos("debug/@dialog_name_pos", "0;20");

// A sub-quest that belongs to no quest is keyed with an empty quest name.
std::string sub_quest_dialog_key(const corvel::quests::SubQuest& sub_quest)
{
    const std::string quest = sub_quest.quest() ? sub_quest.quest()->name() : std::string();
    return corvel::quests::dialog_text_base("menu/dialogs", quest, sub_quest.name());
}

// The skin's two integers "x;y" at the attribute; false when absent or malformed.
bool skin_point(const std::string& path, const std::string& name, math::Point2i& point)
{
    corvel::Skin* skin = corvel::Skin::instance();
    std::string text;
    if (!skin || !skin->try_string_value(path, name, text))
        return false;
    return corvel::parse_point(text, point);
}

}  // namespace

// Opens on the first item of the sub-quest's dialogue. Without a sub-quest or a dialogue m_page
// stays null, which is why drawing tests it.
QuestDialogScreen::QuestDialogScreen(game::gui::ScreenSystem* system, corvel::quests::SubQuest* sub_quest,
                                     const AnswerCallback& on_answer, corvel::quests::QuestsEvents* events)
    : BasicModalScreen(system, kQuestDialogPath), m_events(events),
      m_sub_quest(sub_quest), m_dialog(sub_quest ? sub_quest->dialog() : nullptr), m_on_answer(on_answer)
{
    // Without events no answers are offered and no actions run; the places that do this test the
    // pointer themselves.
    KOVRA_EXPECT(m_events);
    if (m_sub_quest)
        m_base_key = sub_quest_dialog_key(*m_sub_quest);
    m_current_key = m_base_key;
    if (KOVRA_EXPECT(m_dialog)) {
        m_page = std::make_shared<DialogPage>(this, m_dialog, 0, nullptr, m_base_key);
        m_page->visit_current();
        m_page->update_buttons();
    }
    // Kept because drawing replaces the control's background with a phrase's own, and this one has
    // to come back when the page has none.
    m_background_orig = control().background_image();
    KOVRA_EXPECT(m_background_orig);
}

QuestDialogScreen::~QuestDialogScreen() = default;

// Goes on to the child only while the page is hidden. A page that was returned to keeps its old
// child, so having a child does not mean that the child is on show: the loop then stops at the
// parent. Needs a non-null m_page.
QuestDialogScreen::DialogPage& QuestDialogScreen::shown_page() const
{
    DialogPage* page = m_page.get();
    while (page->is_hidden() && page->child())
        page = page->child();
    return *page;
}

void QuestDialogScreen::finish()
{
    // The actions run before the end callback, so the owner is called with their effects already
    // in place.
    if (m_sub_quest && m_events)
        m_sub_quest->run_actions(*m_events);
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->request_pop_screen();
    if (m_on_end)
        m_on_end();
}

void QuestDialogScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicModalScreen::on_screen_control_draw(g);
    if (m_page) {
        const std::shared_ptr<Tulo::Image>& background = m_page->background();
        control().set_background_image(background ? background.get() : m_background_orig);
    }
    // Hidden pages stay in this walk but draw nothing, since their spots are drawn only if
    // visible.
    for (const DialogPage* page = m_page.get(); page; page = page->child())
        page->draw(g);
    if (!quest_dialog_debug_out.value())
        return;
    corvel::Skin* skin = corvel::Skin::instance();
    math::Point2i at{0, 20};
    if (!corvel::parse_point(quest_dialog_name_pos.value(), at))
        report_expectation(("incorrect string for Vector2I: " + quest_dialog_name_pos.value()).c_str());
    // The saved state keeps the debug colour and font out of whatever is drawn next.
    g->PushState();
    g->SetColor(Tulo::Color(255, 255, 255));
    if (skin)
        g->SetFont(skin->try_font("DebugFont"));
    const std::string name = m_sub_quest ? m_sub_quest->name() : std::string();
    // The name is widened character by character without decoding, which suits plain ASCII names:
    // "intro" is drawn as "name: intro".
    g->DrawString(std::u16string(name.begin(), name.end()).insert(0, u"name: "), at.x(), at.y());
    g->PopState();
}

// Only builds the controls; the creator must then call visit_current and update_buttons to fill
// them. The main text starts with an empty text path because its key changes with the item and is
// assigned in set_text. The next and previous callbacks hold this page, which owns those buttons.
// Skip goes straight to the screen, so it ends the whole dialogue from any depth.
QuestDialogScreen::DialogPage::DialogPage(QuestDialogScreen* screen, QuestDialog* dialog, int start_index,
                                          DialogPage* parent, std::string base_key)
    : m_parent(parent), m_screen(screen), m_dialog(dialog), m_index(start_index), m_base_key(std::move(base_key)),
      m_portrait(std::make_unique<corvel::ImageSpot>()),
      m_name(std::make_unique<corvel::TextSpotProp>(&screen->control(), kQuestDialogPath + "/talker_name",
                                                    std::string(), corvel::lang_property_manager_id)),
      m_text(std::make_unique<corvel::TextSpotProp>(&screen->control(), kQuestDialogPath + "/text", std::string(),
                                                    corvel::lang_property_manager_id)),
      m_next(std::make_unique<corvel::ImagePushButton>(&screen->control(), kQuestDialogPath + "/next")),
      m_prev(std::make_unique<corvel::ImagePushButton>(&screen->control(), kQuestDialogPath + "/prev")),
      m_skip(std::make_unique<corvel::ImageTextPushButton>(&screen->control(), kQuestDialogPath + "/skip_dialog"))
{
    m_next->set_on_activate([this] { next(); });
    m_prev->set_on_activate([this] { prev(); });
    m_skip->set_on_activate([screen] { screen->finish(); });
}

// Defined here because the unique_ptr members point to control types that the header only
// forward-declares; deleting them needs the full types.
QuestDialogScreen::DialogPage::~DialogPage() = default;

void QuestDialogScreen::DialogPage::visit_current()
{
    if (m_index < 0)
        return;
    // The visit is given a copy, so m_base_key stays the dialogue's own path, from which the
    // question and answer keys are built.
    std::string key = m_base_key;
    m_dialog->visit(static_cast<std::size_t>(m_index), *this, key);
    m_screen->m_current_key = key;
}

// The index is not checked against the size here. The limit is kept by update_buttons, which
// disables the button on the last item and on a question.
void QuestDialogScreen::DialogPage::next()
{
    ++m_index;
    visit_current();
    update_buttons();
}

void QuestDialogScreen::DialogPage::prev()
{
    --m_index;
    visit_current();
    update_buttons();
}

void QuestDialogScreen::DialogPage::update_buttons()
{
    const int count = static_cast<int>(m_dialog->size());
    // With a single item there is nothing to step through, so its ok button or its answers are the
    // way on.
    if (count == 1) {
        m_next->hide();
        m_prev->hide();
        m_skip->hide();
    }
    // With three items, a phrase at index 1 enables both buttons, index 0 only next and index 2
    // only previous. A question at index 1 leaves only previous. The count is a signed int so that
    // it compares directly with m_index.
    m_prev->set_enabled(m_index >= 1);
    // A question is passed by its answers, never stepped over without one.
    m_next->set_enabled(m_index + 1 < count && !m_on_question);
}

void QuestDialogScreen::DialogPage::set_portrait(const std::string& talker)
{
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Image* image = skin ? skin->try_image("root/quests/talkers/" + talker) : nullptr;
    KOVRA_EXPECT(image);
    m_portrait->set_image(image);
    // The image must be set before this, as the size is taken from it.
    m_portrait->set_dimensions(m_portrait->image_size());
    m_portrait->set_position(skin ? skin->position(kQuestDialogPath + "/talker") : math::Point2i{});
}

void QuestDialogScreen::DialogPage::set_talker(const std::string& talker)
{
    set_portrait(talker);
    corvel::Skin* skin = corvel::Skin::instance();
    const std::string name_path = "menu/dialogs/talkers/" + talker;
    // A talker without an entry in the skin gets an empty name, which also clears the previous
    // talker's.
    m_name->text_spot()->set_text(skin && skin->exists(name_path) ? skin->text(name_path) : std::u16string());
}

void QuestDialogScreen::DialogPage::set_text(const std::u16string& text, const std::string& key)
{
    corvel::Skin* skin = corvel::Skin::instance();
    corvel::TextSpot* spot = m_text->text_spot();
    if (skin) {
        spot->set_font(skin->try_font("root/quests/font"));
        spot->set_color(skin->color(kQuestDialogPath + "/text"));
    }
    // The key ties later edits to the language text; the spot shows the dialogue's own text.
    m_text->assign_text_path(key);
    spot->set_text(text);
}

void QuestDialogScreen::DialogPage::clear_item_buttons() { m_item_buttons.clear(); }

void QuestDialogScreen::DialogPage::fill_phrase(const corvel::quests::QuestDialogPhrase& phrase,
                                                const std::string& key)
{
    m_screen->m_current_key = key;
    m_on_question = false;
    set_talker(phrase.talker);
    corvel::Skin* skin = corvel::Skin::instance();
    set_text(phrase.text, key);
    math::Point2i offset;
    // When the skin has no valid offset, the spot keeps the one it had.
    if (skin_point(kQuestDialogPath + "/text", "paragraph_offset", offset))
        m_text->text_spot()->set_paragraph_offset(offset);
    // An empty name drops the background of an earlier phrase. fill_question does not touch
    // m_background, so a question keeps the one last set on its page.
    if (phrase.background.empty())
        m_background.reset();
    else
        m_background = game::lib::get_image(m_screen->m_images, phrase.background, true);

    clear_item_buttons();
    auto ok = std::make_shared<corvel::ImageTextPushButton>(&m_screen->control(), kQuestDialogPath + "/ok");
    if (skin)
        ok->set_text(skin->text("menu/buttons/ok"));
    QuestDialogScreen* screen = m_screen;
    // Ok finishes the whole screen, even from a child page; only a chosen answer leads back to a
    // parent.
    ok->set_on_activate([screen] { screen->finish(); });
    // The button is made for each phrase but shown on the last item only: of three items, at index
    // 2, where 2 + 1 equals the size.
    ok->set_visible(m_index + 1 == static_cast<int>(m_dialog->size()));
    m_item_buttons.push_back(std::move(ok));
}

void QuestDialogScreen::DialogPage::fill_question(const corvel::quests::QuestDialogQuestion& question)
{
    m_on_question = true;
    // The name goes with the portrait: a question reached back from a later phrase must not
    // keep that phrase's talker's name.
    set_talker(question.phrase().talker);
    // The question's own text path, as the quests reader stores it, at any depth.
    set_text(question.phrase().text, text_path::text_key(text_path::question(m_base_key)));

    corvel::Skin* skin = corvel::Skin::instance();
    {
        const std::string skin_file = skin ? skin->skin_file() : std::string();
        corvel::CellLayout table(skin_file, kQuestDialogPath + "/talk_table");
        table.bind_spot(m_text->text_spot(), "text");
    }

    clear_item_buttons();
    const math::Point2i first = skin ? skin->position(kQuestDialogPath + "/answers") : math::Point2i{};
    const math::Point2i step = skin ? skin->offset(kQuestDialogPath + "/answers") : math::Point2i{};
    // Counts only the offered answers, so inactive ones leave no gap. With the first place at
    // (100, 400), a step of (0, 30) and answer 1 of 0 to 2 inactive, answer 2 stands at (100, 430)
    // but still reports number 2.
    int shown = 0;
    for (std::size_t j = 0; j < question.answer_count(); ++j) {
        const corvel::quests::QuestDialogAnswer* answer = &question.answer(j);
        if (!m_screen->m_events || !answer->is_active(*m_screen->m_events))
            continue;
        auto button =
            std::make_shared<corvel::ImageTextPushButton>(&m_screen->control(), kQuestDialogPath + "/answer");
        button->set_text(answer->text());
        const int number = static_cast<int>(j);
        // The callback keeps a pointer into the question, so the dialogue's data must outlive the
        // button. The number is the index among all answers, because the nested text path is built
        // from it.
        button->set_on_activate([this, answer, number] { on_answer_chosen(answer, number); });
        button->set_position({first.x() + step.x() * shown, first.y() + step.y() * shown});
        m_item_buttons.push_back(std::move(button));
        ++shown;
    }
}

// Tells the owner first, then runs the answer's actions, then moves on in one of three ways: into
// a nested dialogue, back to the parent's question, or to the end.
void QuestDialogScreen::DialogPage::on_answer_chosen(const corvel::quests::QuestDialogAnswer* answer, int j)
{
    // The button that called us may be destroyed below: work on copies only.
    QuestDialogScreen* screen = m_screen;
    if (screen->m_on_answer && screen->m_sub_quest) {
        const corvel::quests::QuestDialogQuestion* question = answer->question();
        const int index = question ? question->answer_index(answer) : -1;
        // The second answer of sub-quest "intro" is reported as "intro-1"; an answer that knows no
        // question is reported with -1.
        screen->m_on_answer(screen->m_sub_quest->name() + "-" + std::to_string(index));
    }
    // Must come before the parent is visited again below, so that its answers are tested for
    // activity after these actions.
    if (screen->m_events)
        answer->run_actions(*screen->m_events);
    if (QuestDialog* nested = answer->dialog()) {
        hide();
        // This replaces the child left by an earlier answer. The clicked button belongs to this
        // page, not to that child, so it is not lost with it.
        m_child = std::make_shared<DialogPage>(screen, nested, 0, this,
                                               text_path::answer(m_base_key, static_cast<std::size_t>(j)));
        m_child->visit_current();
        m_child->update_buttons();
        return;
    }
    // The parent's visit rebuilds its question, so the offered answers can differ from last time.
    // The parent's m_child is left alone on purpose of lifetime: it owns this page, whose button
    // callback is still running.
    if (m_parent) {
        DialogPage* parent = m_parent;
        hide();
        parent->show();
        parent->visit_current();
        parent->update_buttons();
        return;
    }
    // On the outer page, an answer without a nested dialogue ends the screen even if more items
    // follow the question.
    screen->finish();
}

// The buttons are attached to the screen's control rather than to the page, so each one has to be
// hidden by itself. The flag is what shown_page follows to reach the child.
void QuestDialogScreen::DialogPage::hide()
{
    m_hidden = true;
    m_next->hide();
    m_prev->hide();
    m_skip->hide();
    m_text->text_spot()->hide();
    m_portrait->hide();
    // The child draws its own talker's name at the same place.
    m_name->text_spot()->hide();
    for (const auto& button : m_item_buttons)
        button->hide();
}

void QuestDialogScreen::DialogPage::show()
{
    m_hidden = false;
    update_buttons();
    m_text->text_spot()->set_visible(true);
    m_portrait->set_visible(true);
    m_name->text_spot()->set_visible(true);
    for (const auto& button : m_item_buttons)
        button->set_visible(true);
}

// Draws only the portrait, the name and the text; the buttons are not drawn from here.
void QuestDialogScreen::DialogPage::draw(Tulo::Graphics* g) const
{
    m_portrait->draw_if_visible(g);
    m_name->text_spot()->draw_if_visible(g);
    m_text->text_spot()->draw_if_visible(g);
    if (!quest_dialog_debug_out.value() || !m_text->text_spot()->is_visible())
        return;
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return;
    // The frame is the skin's rectangle for the text, not the spot's current one.
    const math::Point2i at = skin->position(kQuestDialogPath + "/text");
    const math::Dimensions2i size = skin->dimensions(kQuestDialogPath + "/text");
    g->PushState();
    g->SetColor(Tulo::Color(255, 0, 0));
    g->DrawRect(at.x(), at.y(), size.width(), size.height());
    g->PopState();
}

}  // namespace kovra::dusk_grove
