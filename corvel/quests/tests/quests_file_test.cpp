// The quests file and the quest texts: reading, the text paths the screens use, writing back.
#include "corvel/quests/quests_file.h"

#include "corvel/quests/quests.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_node_reader.h"
#include "platform/testing/temp_dir.h"

#include "corvel/quests/tests/dialogue_ways.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace kovra::corvel::quests {
namespace {

using platform::testing::TempDir;

// Two quests, q and an empty intro, shaped so that one read meets a condition, actions, a nested
// dialogue, a phrase without text and an unknown element. The key numbers in texts_xml follow the
// item positions here, so adding or moving an item means renumbering them.
constexpr const char* quests_xml = R"(<quests>
  <q header="file header" enabled_sub_quests="meet; gate">
    <enable_condition><quest_status name="intro" status="done"/></enable_condition>
    <sub_quests>
      <meet holder="hermit" header="Meet">
        <dialog>
          <phrase talker="hermit" text="file phrase" background="Gui/hut.png"/>
          <question talker="girl" text="file question">
            <answer text="yes">
              <active_if><quest_status name="intro" status="done"/></active_if>
              <dialog>
                <phrase talker="hermit" text="nested file phrase"/>
                <question talker="hermit" text="nested question">
                  <answer text="deep"/>
                </question>
              </dialog>
              <actions><next_sub_quest name="gate"/></actions>
            </answer>
            <answer text="no"/>
          </question>
          <phrase talker="girl"/>
          <unknown><phrase talker="nobody"/></unknown>
        </dialog>
        <actions><enable_sub_quest name="gate"/><give_item item="lamp" count="1"/></actions>
      </meet>
      <gate/>
    </sub_quests>
  </q>
  <intro/>
</quests>)";

// A key's number is the item's place in its dialogue, counted from 1. The question is the second
// item, so the phrase after it is phrase_3 and there is no phrase_2. A nested dialogue has no
// element of its own: its items stand straight inside answer_1 and start again at phrase_1. The
// gate sub-quest is absent, and a header check relies on that.
constexpr const char* texts_xml = R"(<menu><dialogs><quests><q header="Header">
  <sub_quests><meet header="Meeting"><dialog>
    <phrase_1 text="Hello."/>
    <question text="Shall we go?">
      <answer_1 text="Yes!">
        <phrase_1 text="Then follow me."/>
        <question text="Ready?"><answer_1 text="Always."/></question>
      </answer_1>
      <answer_2 text="No."/>
    </question>
    <phrase_3 text="Bye."/>
  </dialog></meet></sub_quests>
</q></quests></dialogs></menu>)";

// dir must stay the first member: members are initialised in declaration order, and the
// initialisers of both paths call its write.
struct QuestsFiles {
    TempDir dir;
    std::string dialogs = dir.write("levels/dialogs.xml", quests_xml).string();
    std::string texts = dir.write("en.xml", texts_xml).string();
};

// Runs one list through the real reader as an attribute of a single quest. The text goes in
// unescaped, so a case can't hold a quote, & or <. A quest that was not read gives {"?"}, so a
// failed read can't pass for an empty list.
std::vector<std::string> enabled_names(const std::string& list)
{
    TempDir dir;
    const auto path = dir.write("dialogs.xml", "<quests><q enabled_sub_quests=\"" + list + "\"/></quests>");
    Quests quests;
    read_quests_xml(path.string(), quests);
    return quests.find_quest("q") ? quests.find_quest("q")->enabled_sub_quests() : std::vector<std::string>{"?"};
}

TEST(QuestsFile, SplitsTheEnabledSubQuestsList)
{
    // Blanks are dropped after a separator but not before one, so "a ;b " keeps both of its
    // trailing blanks. Two separators in a row give an empty name, while one at the end gives
    // nothing. A repeated name keeps only its last place: "a;b;a" becomes b, a.
    const struct {
        const char* list;
        std::vector<std::string> names;
    } cases[] = {
        {"a;  b;;c;", {"a", "b", "", "c"}},
        {" a", {" a"}},  // the first piece keeps its leading blanks
        {"a ;b ", {"a ", "b "}},
        {"a;\t\n b", {"a", "b"}},
        {"a; ", {"a"}},
        {"", {}},
        {"a;b;a", {"b", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(enabled_names(c.list), c.names);
    }
}

TEST(QuestsFile, ReadsTheStructure)
{
    const QuestsFiles files;
    Quests quests;
    read_quests_xml(files.dialogs, quests);
    ASSERT_EQ(quests.quests().size(), 2u);
    const Quest& q = *quests.find_quest("q");
    EXPECT_EQ(q.header(), u"file header");
    EXPECT_EQ(q.enabled_sub_quests(), (std::vector<std::string>{"meet", "gate"}));
    ASSERT_EQ(q.enable_conditions().size(), 1u);
    EXPECT_EQ(q.enable_conditions()[0].kind(), "quest_status");
    const SubQuest& meet = *q.find_sub_quest("meet");
    EXPECT_EQ(meet.holder(), "hermit");
    ASSERT_EQ(meet.actions().size(), 2u);
    EXPECT_EQ(meet.actions()[1].attributes().at("item"), "lamp");
    const QuestDialog& dialog = *meet.dialog();
    // Phrases and questions share one numbering, and the phrase without text still takes a place.
    // If it were dropped, phrase_3 in the language file would have no item to fill.
    ASSERT_EQ(dialog.size(), 3u);  // the unknown element is skipped with its content
    EXPECT_EQ(dialog.phrase(0)->background, "Gui/hut.png");
    const QuestDialogQuestion& question = *dialog.question(1);
    ASSERT_EQ(question.answer_count(), 2u);
    const QuestDialogAnswer& yes = question.answer(0);
    EXPECT_EQ(yes.question(), &question);
    EXPECT_EQ(yes.conditions().size(), 1u);
    EXPECT_EQ(yes.actions().size(), 1u);
    ASSERT_NE(yes.dialog(), nullptr);
    // Questions of nested dialogues belong to the sub-quest of the outermost one.
    EXPECT_EQ(yes.dialog()->question(1)->sub_quest(), q.find_sub_quest("meet"));
    EXPECT_EQ(question.sub_quest(), q.find_sub_quest("meet"));
    // A sub-quest without a dialog element has a null dialogue, so callers have to check the
    // pointer.
    EXPECT_EQ(q.find_sub_quest("gate")->dialog(), nullptr);
}

TEST(QuestsFile, TextsComeFromThePathsTheDialogueKeysName)
{
    const QuestsFiles files;
    Quests quests;
    read_quests_xml(files.dialogs, quests);
    ASSERT_TRUE(read_quest_texts(files.texts, "menu/dialogs", quests));
    const Quest& q = *quests.find_quest("q");
    EXPECT_EQ(q.header(), u"Header");
    EXPECT_EQ(q.find_sub_quest("meet")->header(), u"Meeting");
    EXPECT_EQ(q.find_sub_quest("gate")->header(), u"");  // absent: the file's value stays
    const QuestDialog& dialog = *q.find_sub_quest("meet")->dialog();
    EXPECT_EQ(dialog.phrase(2)->text, u"Bye.");  // the third item: "phrase_3"
    EXPECT_EQ(dialog.question(1)->answer(1).text(), u"No.");

    // Every key a screen gets from visiting, at any depth, names the text the reader took.
    xml::XmlNodeReader language(files.texts);
    // Counts the items compared, so that a walk which visits nothing can't pass unnoticed.
    int checked = 0;
    // A std::function, as the lambda calls itself for nested dialogues. A failed ASSERT_ inside
    // returns from that one call, not from the test.
    std::function<void(const QuestDialog&, const std::string&)> check = [&](const QuestDialog& d, const std::string& base) {
        struct Keys : QuestDialogEvents {
            void fill_phrase(const QuestDialogPhrase& p, const std::string& k) override { text = &p.text, key = k; }
            // A question arrives without a key, so its key can only be taken from visit's last
            // argument, which is filled for both kinds of item.
            void fill_question(const QuestDialogQuestion& question) override { text = &question.phrase().text; }
            const std::u16string* text = nullptr;
            std::string key;
        };
        for (std::size_t i = 0; i < d.size(); ++i) {
            Keys keys;
            keys.key = base;
            // visit replaces this string with the item's key, so each item needs a fresh copy of
            // the base.
            std::string key = base;
            d.visit(i, keys, key);
            SCOPED_TRACE(key);
            // The suffix is six characters long. From
            // menu/dialogs/quests/q/sub_quests/meet/dialog/phrase_1/@text the cut leaves the
            // element's path, as get_value takes the attribute name separately.
            ASSERT_EQ(key.substr(key.size() - 6), "/@text");
            std::u16string stored;
            ASSERT_TRUE(xml::get_value(language, key.substr(0, key.size() - 6), "text", stored));
            EXPECT_EQ(stored, *keys.text);
            ++checked;
            // question(i) is null for a phrase. The answer's path serves as the base of its nested
            // dialogue, so answer_1 leads on to answer_1/phrase_1.
            if (const QuestDialogQuestion* question = d.question(i))
                for (std::size_t j = 0; j < question->answer_count(); ++j)
                    if (const QuestDialog* nested = question->answer(j).dialog())
                        check(*nested, dialog_text_path::answer(base, j));
        }
    };
    check(dialog, dialog_text_base("menu/dialogs", "q", "meet"));
    // Three items in the outer dialogue and two in the one under its first answer. Answers aren't
    // items and aren't counted, so the nested answer's text needs its own check below.
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(dialog.question(1)->answer(0).dialog()->question(1)->answer(0).text(), u"Always.");
    EXPECT_FALSE(read_quest_texts((files.dir / "missing.xml").string(), "menu/dialogs", quests));
}

TEST(QuestsFile, AQuestNamedAgainReplacesTheEarlierAndTakesItsState)
{
    TempDir dir;
    const auto path = dir.write("dialogs.xml", R"(<quests>
      <q enabled_sub_quests="a"><sub_quests><a/></sub_quests></q>
      <q enabled_sub_quests="b"><sub_quests><b/></sub_quests></q></quests>)");
    Quests quests;
    // Stands for a quest that already has a state when the file is read. The file gives no status,
    // so done can only come from this object, even though two entries called q follow it.
    auto older = std::make_shared<Quest>(&quests, "q");
    older->set_status(Quest::done);
    quests.add_quest(older);
    read_quests_xml(path.string(), quests);
    const Quest& q = *quests.find_quest("q");
    // Sub-quests of the earlier entry aren't merged into the later one; only the state passes
    // over.
    EXPECT_EQ(q.find_sub_quest("a"), nullptr);
    EXPECT_NE(q.find_sub_quest("b"), nullptr);
    EXPECT_EQ(q.status(), Quest::done);
}

TEST(QuestsFile, ABrokenEntryIsReportedWithFileAndLineAndTheQuestsBeforeItStay)
{
    TempDir dir;
    // The break is on the third line, where a second < stands inside the tag of second. The
    // element before it is complete.
    const auto path = dir.write("dialogs.xml", "<quests>\n  <first/>\n  <second a=\"1\" <b>\n  </second>\n</quests>\n");
    Quests quests;
    const kovra::testing::LogCapture log;
    read_quests_xml(path.string(), quests);
    // Reading isn't all or nothing: the complete entry stays, while the one with the error leaves
    // nothing behind.
    EXPECT_NE(quests.find_quest("first"), nullptr);
    EXPECT_EQ(quests.find_quest("second"), nullptr);
    EXPECT_NE(log.text().find(path.string()), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("3"), std::string::npos) << log.text();

    Quests untouched;
    untouched.add_quest(std::make_shared<Quest>(&untouched, "kept"));
    // Neither a missing file nor a root element other than quests counts as read, even though the
    // second holds a q. Both leave the quests passed in as they were.
    EXPECT_FALSE(read_quests_xml((dir / "missing.xml").string(), untouched));
    EXPECT_FALSE(read_quests_xml(dir.write("other.xml", "<stories><q/></stories>").string(), untouched));
    EXPECT_EQ(untouched.quests().size(), 1u);
}

// The result of the read is dropped, so a failure shows up as missing quests in the caller's
// checks. The directory lives only for this call: the model must hold all it needs once the read
// returns.
Quests quests_from(const std::string& xml_text)
{
    TempDir dir;
    Quests quests;
    read_quests_xml(dir.write("dialogs.xml", xml_text).string(), quests);
    return quests;
}

std::string written(const Quests& quests, bool with_texts)
{
    std::ostringstream out;
    write_quests_xml(out, quests, with_texts);
    return out.str();
}

TEST(QuestsFile, WritesTheLayoutAuthorsKnow)
{
    // In the input status stands before name, in the expected text after it. The writer sets its
    // own attribute order and indentation rather than repeating the file's.
    const Quests quests = quests_from(R"(<quests><q header="H" enabled_sub_quests="s; t">
      <enable_condition><quest_status status="done" name="x"/></enable_condition>
      <sub_quests><s holder="h" header="S"><dialog><phrase talker="a" text="P"/>
        <question talker="b" text="Q"><answer text="A1"/>
          <answer text="A2"><active_if><c/></active_if><dialog><phrase talker="c" text="N"/></dialog>
            <actions><d name="t"/></actions></answer></question></dialog>
        <actions><e/></actions></s></sub_quests></q></quests>)");
    // The three leading bytes are the UTF-8 byte order mark. A hex escape in a literal runs on
    // over any hex digits that follow; here the < ends the last one. An empty background is left
    // out, so no phrase has a line for it, and an element without children closes itself. Nothing
    // follows the closing tag, not even a line break.
    const std::string expected =
        "\xEF\xBB\xBF<quests>\n\n"
        "  <!-- //////////////////// q //////////////////// -->\n"
        "  <q header=\"H\" enabled_sub_quests=\"s; t\">\n\n"
        "    <enable_condition>\n"
        "      <quest_status name=\"x\" status=\"done\" />\n"
        "    </enable_condition>\n\n"
        "    <sub_quests>\n"
        "\n"
        "      <!-- s -->\n"
        "      <s holder=\"h\" header=\"S\">\n"
        "        <dialog>\n"
        "          <phrase\n"
        "            talker=\"a\"\n"
        "            text=\"P\"\n"
        "          />\n"
        "          <question\n"
        "            talker=\"b\"\n"
        "            text=\"Q\"\n"
        "          >\n"
        "            <answer text=\"A1\" />\n"
        "            <answer text=\"A2\">\n"
        "              <active_if>\n"
        "                <c />\n"
        "              </active_if>\n"
        "              <dialog>\n"
        "                <phrase\n"
        "                  talker=\"c\"\n"
        "                  text=\"N\"\n"
        "                />\n"
        "              </dialog>\n"
        "              <actions>\n"
        "                <d name=\"t\" />\n"
        "              </actions>\n"
        "            </answer>\n"
        "          </question>\n"
        "        </dialog>\n"
        "        <actions>\n"
        "          <e />\n"
        "        </actions>\n"
        "      </s>\n"
        "\n"
        "    </sub_quests>\n"
        "\n"
        "  </q>\n\n"
        "\n</quests>";
    EXPECT_EQ(written(quests, true), expected);

    // Without texts the output keeps what links it together: names, holders and talkers stay,
    // while headers and the texts of phrases, questions and answers go.
    const std::string bare = written(quests, false);
    for (const char* gone : {"header=", "text="})
        EXPECT_EQ(bare.find(gone), std::string::npos) << gone;
    for (const char* kept : {"holder=\"h\"", "talker=\"c\"", "enabled_sub_quests=\"s; t\""})
        EXPECT_NE(bare.find(kept), std::string::npos) << kept;
    // No quests means no output at all, not even the byte order mark or an empty root.
    EXPECT_EQ(written(Quests(), true), "");
}

TEST(QuestsFile, WrittenXmlReadsBackWithEveryCharacter)
{
    Quests quests;
    auto quest = std::make_shared<Quest>(&quests, "q");
    // Quotes, angle brackets and & need escaping in XML. The line break is the subtle one: a
    // conforming parser turns a bare line break inside an attribute value into a space, so it has
    // to be written as a character reference to come back.
    quest->set_header(u"Say \"<hi>\" & 'bye'\nnext line");
    quest->enable_sub_quest("\xC4\xEE\xEC");  // Windows-1251 letters in a name
    auto sub_quest = std::make_shared<SubQuest>(quest.get(), "s");
    sub_quest->set_holder("a&b");
    auto dialog = std::make_shared<QuestDialog>();
    // Texts mustn't pass through the single-byte encoding the names use, or the last two
    // characters would be lost. The empty third value is the background.
    dialog->add_phrase({"t<1>", u"\u0414\u043E\u043C \u2713 \u00E9", ""});  // outside Windows-1251 too
    sub_quest->set_dialog(dialog);
    QuestElement action("give");
    action.set_attribute("what", "\"x\"");
    sub_quest->add_action(action);
    quest->add_sub_quest(sub_quest);
    quests.add_quest(quest);

    const Quests back = quests_from(written(quests, true));
    const Quest& q = *back.find_quest("q");
    EXPECT_EQ(q.header(), quest->header());
    EXPECT_EQ(q.enabled_sub_quests(), quest->enabled_sub_quests());
    const SubQuest& s = *q.find_sub_quest("s");
    EXPECT_EQ(s.holder(), "a&b");
    EXPECT_EQ(s.dialog()->phrase(0)->talker, "t<1>");
    EXPECT_EQ(s.dialog()->phrase(0)->text, dialog->phrase(0)->text);
    EXPECT_EQ(s.actions(), sub_quest->actions());
}

TEST(QuestsFile, TextsWrittenUnderThePrefixReadBackAndLeaveTheRestAlone)
{
    const QuestsFiles files;
    Quests quests;
    read_quests_xml(files.dialogs, quests);
    ASSERT_TRUE(read_quest_texts(files.texts, "menu/dialogs", quests));
    // This text stands in neither source file, so finding it after the round trip proves that it
    // came from the file written here.
    quests.find_quest("q")->find_sub_quest("meet")->dialog()->phrase(0)->text = u"Changed \u2713";

    TempDir dir;
    // other stands outside the prefix and has to survive; stale stands under it and has to go.
    const auto language = dir.write("ru.xml", "<menu><other text=\"keep\"/><dialogs><stale text=\"x\"/></dialogs></menu>");
    ASSERT_TRUE(write_quest_texts(language.string(), "menu/dialogs", quests));
    xml::XmlNodeReader document(language.string());
    std::u16string value;
    EXPECT_TRUE(xml::get_value(document, "menu/other", "text", value));
    EXPECT_FALSE(xml::get_value(document, "menu/dialogs/stale", "text", value));
    EXPECT_TRUE(xml::get_value(document, "menu/dialogs/quests/q/sub_quests/gate", "header", value));
    EXPECT_EQ(value, u"");  // empty texts are written too

    // The second model starts from the same structure file but gets its texts from the file just
    // written. Comparing the two written forms checks all headers and texts at once, without
    // walking the models.
    Quests again;
    read_quests_xml(files.dialogs, again);
    ASSERT_TRUE(read_quest_texts(language.string(), "menu/dialogs", again));
    EXPECT_EQ(written(again, true), written(quests, true));
}

}  // namespace
}  // namespace kovra::corvel::quests

namespace kovra::corvel::quests {
namespace {

// The demo data's story: every dialogue text a screen asks for stands in both language files, and
// every answer of a talk's first level leads to a dialogue of its own, which ends on a last line
// with its OK: an answer without one there ends the talk at once, before anything is read. In a
// nested dialogue an answer without one puts the question above it again, on purpose (the intro's
// "Not now" waits for the player to be ready); every way a player can go still ends on a line.
TEST(QuestsFile, DemoStoryHasEveryTextInBothLanguages)
{
    // The directory comes from a macro the build defines, so the test reads the project's own data
    // rather than a temporary copy, and a change to the story can fail it.
    const std::string data = std::string(KOVRA_CORVEL_SOURCE_DIR) + "/../data/";
    Quests quests;
    read_quests_xml(data + "logic/levels/dialogs.xml", quests);
    const Quest* q = quests.find_quest("q");
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->find_sub_quest("intro"), nullptr);
    ASSERT_NE(q->find_sub_quest("cave_entry"), nullptr);  // the campaign's scenario actions
    ASSERT_NE(q->find_sub_quest("forest_edge"), nullptr);
    ASSERT_NE(q->find_sub_quest("miller"), nullptr);  // a person's dialogues on a level
    ASSERT_NE(q->find_sub_quest("miller_thanks"), nullptr);
    const QuestDialog& intro = *q->find_sub_quest("intro")->dialog();
    ASSERT_NE(intro.question(1), nullptr);
    ASSERT_NE(intro.question(1)->answer(0).dialog(), nullptr);  // a nested answer dialogue

    for (const char* language : {"en.xml", "ru.xml"}) {
        SCOPED_TRACE(language);
        const xml::XmlNodeReader texts(data + language);
        int found = 0;
        // The flag says whether the dialogue hangs under an answer: false for a sub-quest's own
        // dialogue, true for those below it.
        std::function<void(const QuestDialog&, const std::string&, bool)> walk = [&](const QuestDialog& d,
                                                                                  const std::string& base, bool nested_talk) {
            for (std::size_t i = 0; i < d.size(); ++i) {
                std::u16string text;
                // A question's path carries no number, since a dialogue has one question key,
                // while a phrase's path is numbered by its place among all items.
                const std::string path = d.phrase(i) ? dialog_text_path::phrase(base, i) : dialog_text_path::question(base);
                EXPECT_TRUE(xml::get_value(texts, path, "text", text) && !text.empty()) << path;
                ++found;
                if (const QuestDialogQuestion* question = d.question(i))
                    for (std::size_t j = 0; j < question->answer_count(); ++j) {
                        const std::string answer = dialog_text_path::answer(base, j);
                        EXPECT_TRUE(xml::get_value(texts, answer, "text", text) && !text.empty()) << answer;
                        const QuestDialog* nested = question->answer(j).dialog();
                        EXPECT_TRUE(nested || nested_talk) << answer << ": no last line of its own";
                        if (nested)
                            walk(*nested, answer, true);
                    }
            }
        };
        for (const auto& [name, sub_quest] : q->sub_quests()) {
            walk(*sub_quest->dialog(), dialog_text_base("menu/dialogs", "q", name), false);
            // The ways a player can go (the program's runs go each of them): each ends on a line.
            for (const testing::DialogueWay& way : testing::dialogue_ways(*sub_quest->dialog(),
                                                                         dialog_text_base("menu/dialogs", "q", name)))
                EXPECT_TRUE(!way.lines.empty() && way.lines.back().answers.empty()) << name << ": a way ends on a question";
        }
        // Phrases and questions at all depths over all sub-quests, without the answers. The number
        // has to change along with the demo story when one is added or removed there.
        EXPECT_EQ(found, 16);
        EXPECT_TRUE(read_quest_texts(data + language, "menu/dialogs", quests));
        EXPECT_FALSE(q->header().empty());
    }
}

}  // namespace
}  // namespace kovra::corvel::quests
