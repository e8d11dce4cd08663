/*
 * Plays through the screens for naming, choosing and removing a player, by clicks, keys and typed
 * text. PlayersFixture adds a record, heard, to the menus fixture: it collects the names a box
 * hands over and the session's profile actions in the order they arrive, and the tests compare
 * that list. Clicks and keys act at once, while opening and closing a screen shows at the next
 * tick, so most tests tick before they look at the top screen. Screens speak UTF-16 and the
 * profiles keep 8-bit names, so the expected values change form between the two.
 */
#include "gui/menus/confirm_screens.h"
#include "gui/menus/new_player_screen.h"
#include "gui/menus/select_player_screen.h"
#include "gui/menus/tests/menus_fixture.h"

#include "base/config/config_store.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/list_box.h"
#include "logic/actions/game_action_catalogue.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::MenusFixture;

// "Анна" as the profiles keep it: Windows-1251 bytes.
const std::string anna_1251 = "\xC0\xED\xED\xE0";

// The user configuration is reached through a free function and outlives each fixture, so the
// constructor loads it anew from a file in this fixture's own empty folder.
struct PlayersFixture : MenusFixture {
    PlayersFixture()
    {
        (void)corvel::user_config().load((empty_folder.path() / "config_user.cfg.xml").string());
        auto& sender = *logic::game_packet_sender(session.game_actions());
        // This action arrives while the old player is still current, and profile_selected once the
        // new one is. Going from Anna to Bob therefore records "leaving Anna", then "entered Bob";
        // a first login records only the second.
        sender.subscribe(logic::GameActionId::profile_changing, [this](logic::GameAction&) {
            heard.push_back("leaving " + current_name());
        });
        sender.subscribe(logic::GameActionId::profile_selected, [this](logic::GameAction&) {
            heard.push_back("entered " + current_name());
        });
    }
    std::shared_ptr<NewPlayerScreen> push_name_box(bool may_cancel)
    {
        // The callback only notes the name and does not close the box, so the box is still on top
        // afterwards. A cancelled box hands over an empty name, noted as "name " with nothing
        // after it.
        auto box = std::make_shared<NewPlayerScreen>(&f.system, may_cancel);
        box->set_callback([this](const std::string& name) { heard.push_back("name " + name); });
        push(box);
        return box;
    }
    // Types into the field as the player would: the field reports the change at its next tick.
    static void type(NewPlayerScreen& box, const std::u16string& text)
    {
        box.edit().set_text(text);
        box.edit().Tick();
    }
    // "/new-player" on the list: the name box it opened, or null.
    NewPlayerScreen* open_name_box(const SelectPlayerScreen& list)
    {
        // The click asks for the box and the tick brings it to the top. The result is a plain
        // pointer to a screen the fixture does not own, so do not use it once a tick may have
        // closed the box.
        click(list.new_player_button());
        f.tick();
        return dynamic_cast<NewPlayerScreen*>(f.system.top_screen());
    }
    std::vector<std::u16string> rows(const SelectPlayerScreen& list) const
    {
        // Row texts in list order, so a comparison checks order as well as content.
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.list().row_count(); ++i)
            texts.push_back(list.list().row_text(i));
        return texts;
    }

    platform::testing::TempDir empty_folder;
    std::vector<std::string> heard;
};

TEST(NewPlayerScreen, TheNameRules)
{
    // A name is refused when it is empty or exactly equal to a stored one. Letter case counts, so
    // "ANNA" is free beside "Anna", and spaces are not trimmed.
    const struct {
        const char* name;
        std::u16string typed;
        bool accepted;
        std::string handed;  // the name the owner gets on "/ok" or Enter
    } cases[] = {
        {"empty", u"", false, ""},
        {"a new name", u"Bob", true, "Bob"},
        {"taken", u"Anna", false, ""},
        {"taken in another letter case", u"ANNA", true, "ANNA"},
        {"Cyrillic, kept in 8 bits", u"Анна", true, anna_1251},
        {"Cyrillic and taken", u"Ёлка", false, ""},
        {"spaces only are a name", u"  ", true, "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each name is tried with the button and with Enter. Enter must obey the same rule, so a
        // refused name hands over nothing even though the key needs no enabled button.
        for (const bool by_enter : {false, true}) {
            PlayersFixture p;
            p.add_profile("Anna");
            // Stored as bytes but typed as UTF-16, so the check for a taken name has to compare
            // the two in one encoding.
            p.add_profile("\xA8\xEB\xEA\xE0");  // "Ёлка"
            const auto box = p.push_name_box(true);
            // An untouched field is empty, so the button starts disabled.
            EXPECT_FALSE(box->ok_button().is_enabled());
            PlayersFixture::type(*box, c.typed);
            EXPECT_EQ(box->ok_button().is_enabled(), c.accepted);
            if (by_enter)
                p.key(testing::menus_vk_return);
            else
                p.click(box->ok_button());
            EXPECT_EQ(p.heard, c.accepted ? std::vector<std::string>{"name " + c.handed} : std::vector<std::string>{});
            // A frame in which a requested close would take effect, so the next check is not met
            // too early.
            p.f.tick();
            EXPECT_EQ(p.f.system.top_screen(), box.get());  // the owner pops it
        }
    }
}

TEST(NewPlayerScreen, TheFieldKeepsOnlyWhatTheCodePageCanHoldAndSaysWhatItRefused)
{
    PlayersFixture p;
    const auto box = p.push_name_box(true);
    // The question mark is a character a player may type. It must pass, although conversions often
    // put it in place of what a code page lacks.
    const struct {
        char16_t ch;
        bool kept;
    } chars[] = {{u'a', true}, {u'Ж', true}, {u'ё', true}, {u'?', true}, {u'é', false}, {u'日', false}};
    for (const auto& c : chars)
        EXPECT_EQ(box->edit().filter_char(c.ch), c.kept) << static_cast<int>(c.ch);
    // A whole text is judged as one: a single character outside the code page, here the Latin
    // letter in "Zoë", refuses all of it.
    EXPECT_TRUE(box->edit().filter_text(u"Пётр I"));
    EXPECT_FALSE(box->edit().filter_text(u"Zoë"));

    // Typed one by one: a refused character leaves the name as it was, and the box says so
    // until the name changes.
    const struct {
        char16_t ch;
        const char16_t* name;
        bool said;
    } typed[] = {{u'П', u"П", false}, {u'李', u"П", true}, {u'Æ', u"П", true}, {u'ё', u"Пё", false}, {u'ø', u"Пё", true}};
    for (const auto& t : typed) {
        SCOPED_TRACE(static_cast<int>(t.ch));
        box->edit().OnChar(t.ch);
        // The field reports a change at its tick, so the notice is checked only after it.
        box->edit().Tick();
        EXPECT_EQ(box->edit().text(), t.name);
        EXPECT_EQ(box->refusal().is_visible(), t.said);
    }
    // The name comes out in the 8-bit form the profiles keep, two bytes here, without a trace of
    // the refused characters.
    EXPECT_EQ(box->name(), platform::utf8_to_ansi("Пё"));
}

TEST(NewPlayerScreen, CancellingAsTheBoxAllows)
{
    for (const bool may_cancel : {true, false}) {
        SCOPED_TRACE(may_cancel ? "may cancel" : "may not cancel");
        PlayersFixture p;
        const auto box = p.push_name_box(may_cancel);
        // A valid name is typed first, to show that cancelling hands over an empty name and not
        // the typed one.
        PlayersFixture::type(*box, u"Bob");
        EXPECT_EQ(box->cancel_button().is_visible(), may_cancel);
        // With the cancel button hidden, the ok button moves to x = 487.
        if (!may_cancel) {
            EXPECT_EQ(box->ok_button().position().x(), (1024 - 50) / 2);
        }
        // Where cancelling is not allowed, Escape must not reach the callback at all.
        p.key(testing::menus_vk_escape);
        EXPECT_EQ(p.heard, may_cancel ? std::vector<std::string>{"name "} : std::vector<std::string>{});
    }
}

TEST(SelectPlayerScreen, TheListShowsTheStoreAndSelectsTheLastPlayer)
{
    const struct {
        const char* name;
        std::vector<std::string> players;
        // Null leaves the setting out altogether, while an empty string stores an empty name.
        const char* last_logged;
        // The expected row, or -1 for an empty list. A last player who is missing or unknown gives
        // row 0. The match is exact: with "anna" and "Anna" stored, "Anna" selects row 1.
        int selected;
    } cases[] = {
        {"no player", {}, "", -1},
        {"the last player", {"Anna", "Bob", anna_1251}, "Bob", 1},
        {"the last player gone", {"Anna", "Bob"}, "Carl", 0},
        {"nobody logged in yet", {"Anna", "Bob"}, nullptr, 0},
        {"names differ in case", {"anna", "Anna"}, "Anna", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayersFixture p;
        for (const std::string& name : c.players)
            p.add_profile(name);
        // Set before the list is created, so that the list can find it when it chooses its first
        // selection.
        if (c.last_logged)
            corvel::user_config().set("profiles/@last_logged", std::string(c.last_logged));
        const auto list = std::make_shared<SelectPlayerScreen>(&p.f.system);
        p.push(list);
        std::vector<std::u16string> expected;
        for (const std::string& name : c.players)
            expected.push_back(platform::ansi_to_utf16(name));
        EXPECT_EQ(p.rows(*list), expected);
        EXPECT_EQ(list->list().selection(), c.selected);
        // The buttons are checked after a tick. Both need a selected row, so an empty store leaves
        // them disabled.
        p.f.tick();
        EXPECT_EQ(list->ok_button().is_enabled(), c.selected >= 0);
        EXPECT_EQ(list->remove_player_button().is_enabled(), c.selected >= 0);
    }
}

TEST(SelectPlayerScreen, LoggingInClosesTheListAndChangesThePlayer)
{
    const struct {
        const char* how;
        // What is recorded after the list opened. Empty means that the player does not change.
        std::vector<std::string> heard;
    } cases[] = {
        {"/ok", {"leaving Anna", "entered Bob"}},
        {"enter", {"leaving Anna", "entered Bob"}},
        {"double click", {"leaving Anna", "entered Bob"}},
        {"escape", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        PlayersFixture p;
        p.session.select_profile(p.add_profile("Anna"));
        p.add_profile("Bob");
        // Drops the "entered Anna" that the setup has just recorded.
        p.heard.clear();
        const auto list = std::make_shared<SelectPlayerScreen>(&p.f.system);
        p.push(list);
        // Row 1 is Bob, while Anna is logged in, so each way of confirming has to cause a real
        // change.
        list->list().set_selection(1);
        const std::string how = c.how;
        if (how == "/ok")
            p.click(list->ok_button());
        else if (how == "enter")
            p.key(testing::menus_vk_return);
        else if (how == "escape")
            p.key(testing::menus_vk_escape);
        else
            list->list().on_row_double_clicked(1);
        // Compared before the tick: the login happens during the click or key, and only the
        // closing of the list waits for the next frame.
        EXPECT_EQ(p.heard, c.heard);
        p.f.tick();
        EXPECT_EQ(p.f.system.top_screen(), &p.plain);
        EXPECT_EQ(p.current_name(), c.heard.empty() ? "Anna" : "Bob");
        // A login also stores the name that the list will select next time; after Escape there is
        // nothing to check.
        if (!c.heard.empty()) {
            EXPECT_EQ(corvel::user_config().get("profiles/@last_logged", std::string()), "Bob");
        }
    }
}

TEST(SelectPlayerScreen, ANewNameClosesBothBoxesAndLogsTheNewPlayerIn)
{
    const struct {
        const char* name;
        std::u16string typed;
        // Return accepts the typed name and Escape drops it, though the same text is in the field
        // both times.
        std::uintptr_t key;
        bool both_closed;  // else the list stays
        std::string current;
        std::vector<std::string> heard;
    } cases[] = {
        {"a new name", u"Анна", testing::menus_vk_return, true, anna_1251, {"entered " + anna_1251}},
        {"cancelled", u"Анна", testing::menus_vk_escape, false, "(nobody)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayersFixture p;
        p.add_profile("Anna");
        const auto list = std::make_shared<SelectPlayerScreen>(&p.f.system);
        p.push(list);
        NewPlayerScreen* box = p.open_name_box(*list);
        // Stops here if the box did not open, since the lines below use the pointer.
        ASSERT_NE(box, nullptr);
        PlayersFixture::type(*box, c.typed);
        p.key(c.key);
        p.f.tick();
        // The cast gives both branches one type, because the plain screen and the list are
        // different classes.
        EXPECT_EQ(p.f.system.top_screen(), c.both_closed ? static_cast<screens::Screen*>(&p.plain) : list.get());
        EXPECT_EQ(p.current_name(), c.current);
        // Anna is stored from the start, so an accepted name makes two profiles and a cancelled
        // one leaves one.
        EXPECT_EQ(p.profiles.count(), c.both_closed ? 2u : 1u);
        EXPECT_EQ(p.heard, c.heard);
    }
}

TEST(SelectPlayerScreen, RemovingAPlayerMovesTheLastIntoItsPlace)
{
    const struct {
        const char* name;
        const char* logged_in;
        // The row to remove, which is also the index into players below.
        int removed;
        std::vector<std::u16string> rows;  // after the confirmation closed
        const char* current;
    } cases[] = {
        {"another player", "Anna", 1, {u"Anna", u"Carl"}, "Anna"},
        {"the last one", "Anna", 2, {u"Anna", u"Bob"}, "Anna"},
        // The session does not go on with a player the store no longer has.
        {"the player logged in", "Bob", 1, {u"Anna", u"Carl"}, "(nobody)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayersFixture p;
        // These pointers keep the profiles alive after the store has dropped them, so their names
        // can still be read at the end.
        const std::shared_ptr<core::Profile> players[] = {p.add_profile("Anna"), p.add_profile("Bob"),
                                                          p.add_profile("Carl")};
        for (const auto& player : players)
            if (player->name() == c.logged_in)
                p.session.select_profile(player);
        const auto list = std::make_shared<SelectPlayerScreen>(&p.f.system);
        p.push(list);
        list->list().set_selection(c.removed);
        p.click(list->remove_player_button());
        p.f.tick();
        // Removal asks first: the click only opens this screen, which must name the player of the
        // selected row.
        auto* confirm = dynamic_cast<ConfirmRemovePlayerScreen*>(p.f.system.top_screen());
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->name().text(), platform::ansi_to_utf16(players[c.removed]->name()));
        // Return confirms. The list must then be on top again with its rows already renewed,
        // without being opened a second time.
        p.key(testing::menus_vk_return);
        p.f.tick();
        EXPECT_EQ(p.f.system.top_screen(), list.get());
        EXPECT_EQ(p.rows(*list), c.rows);
        EXPECT_EQ(p.current_name(), c.current);
        EXPECT_FALSE(p.profiles.contains(players[c.removed]->name()));
    }
}

TEST(SelectPlayerScreen, ThePlayersReadBackEqualFromTheProfilesFile)
{
    // Declared outside the block, so the folder is still there when the fixture inside is
    // destroyed.
    platform::testing::TempDir folder;
    const std::string file = (folder.path() / "profiles.dat").string();
    {
        PlayersFixture p;
        // Loading comes before any player is added, which ties the store to this file. The test
        // never asks for a save, yet reads the file back below.
        p.profiles.load(file);
        for (const char* name : {"Anna", "Bob", "Carl"})
            p.add_profile(name);
        const auto list = std::make_shared<SelectPlayerScreen>(&p.f.system);
        p.push(list);
        NewPlayerScreen* box = p.open_name_box(*list);
        ASSERT_NE(box, nullptr);
        PlayersFixture::type(*box, u"Ёлка");
        p.click(box->ok_button());
        p.f.tick();
        // Then Bob goes: the store writes itself at once.
        const auto again = std::make_shared<SelectPlayerScreen>(&p.f.system);
        p.push(again);
        again->list().set_selection(1);
        p.click(again->remove_player_button());
        p.f.tick();
        p.key(testing::menus_vk_return);
        p.f.tick();
        // A second store reads the file while the first is still alive, so nothing depends on a
        // save at shutdown.
        core::Profiles reread;
        reread.load(file);
        // Equal counts are required first, because the loop uses one index for both stores.
        ASSERT_EQ(reread.count(), p.profiles.count());
        for (std::uint32_t i = 0; i < reread.count(); ++i)
            EXPECT_EQ(reread.at(i)->name(), p.profiles.at(i)->name()) << i;
        // Shows how removal fills the gap: Anna, Bob, Carl, Ёлка without row 1 becomes Anna, Ёлка,
        // Carl. The last player takes Bob's place and Carl stays in row 2.
        EXPECT_EQ(reread.at(1)->name(), "\xA8\xEB\xEA\xE0");
    }
}

}  // namespace
}  // namespace kovra::game::gui
