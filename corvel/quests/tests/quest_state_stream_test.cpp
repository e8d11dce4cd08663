// The quest state stream: a round trip keeps structure and run-time state, older and longer
// forms read, damaged forms are refused and leave the collection as it was.
#include "corvel/quests/quest_state_stream.h"

#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kovra::corvel::quests {
namespace {

// Quest "q" fills the fields the stream has to carry, including a question nested in an answer;
// "intro" stays bare to cover default values and empty lists.
Quests sample_quests()
{
    Quests quests;
    auto quest = std::make_shared<Quest>(&quests, "q");
    quest->set_header(u"Header \u0414");
    quest->set_detail(u"Detail");
    quest->set_status(Quest::done);
    quest->set_enabled(true);
    QuestElement condition("quest_status");
    condition.set_attribute("name", "intro");
    condition.set_attribute("status", "done");
    quest->add_enable_condition(condition);
    quest->enable_sub_quest("meet");
    quest->enable_sub_quest("gate");
    // Holds only one of the two enabled names, so a load that mixed up the enabled and pending
    // lists would show.
    quest->pending_sub_quests() = {"gate"};

    auto meet = std::make_shared<SubQuest>(quest.get(), "meet");
    meet->set_header(u"Meet");
    meet->set_holder("hermit");
    // Set so that the round trip can prove the flag is not restored: the loaded sub-quest must
    // report false.
    meet->set_opened(true);
    meet->add_action(QuestElement("give_item"));
    auto dialog = std::make_shared<QuestDialog>();
    dialog->add_phrase({"hermit", u"Hello", "Gui/hut.png"});
    // Becomes item 1 of the dialogue, after the phrase at index 0; the round trip test looks it up
    // there.
    auto question = std::make_shared<QuestDialogQuestion>(meet.get(), QuestDialogPhrase{"girl", u"Go?", "bg"});
    auto yes = std::make_shared<QuestDialogAnswer>(question.get(), u"Yes");
    yes->add_condition(condition);
    yes->add_action(QuestElement("next_sub_quest"));
    auto nested = std::make_shared<QuestDialog>();
    nested->add_question(std::make_shared<QuestDialogQuestion>(meet.get(), QuestDialogPhrase{"hermit", u"Sure?", ""}));
    // The question has to be in place first, as the answer is built with a pointer to it.
    nested->question(0)->add_answer(std::make_shared<QuestDialogAnswer>(nested->question(0), u"Sure"));
    yes->set_dialog(nested);
    question->add_answer(yes);
    question->add_answer(std::make_shared<QuestDialogAnswer>(question.get(), u"No"));
    dialog->add_question(question);
    meet->set_dialog(dialog);
    quest->add_sub_quest(meet);
    quest->add_sub_quest(std::make_shared<SubQuest>(quest.get(), "gate"));
    quests.add_quest(quest);
    quests.add_quest(std::make_shared<Quest>(&quests, "intro"));
    return quests;
}

// Gives the raw bytes, so that tests can load them unchanged, cut them short or compare them with
// records made by hand.
std::string saved(const Quests& quests)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    save_quests(out, quests);
    return std::string(buffer.data(), buffer.size());
}

// Loads the bytes into the collection; true when the stream stayed good.
bool load(const std::string& bytes, Quests& quests)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write(bytes.data(), bytes.size());
    io::IStream in(&buffer);
    // With exceptions off, a refused record shows in the stream's state, which the return value
    // reports, instead of ending the test by a throw.
    in.set_exceptions(0);
    load_quests(in, quests);
    return static_cast<bool>(in);
}

// Turns a collection into text, so two of them can be compared in one check that also shows the
// difference. The XML has no status, detail, pending list or opened flag, so tests must check
// those on their own.
std::string structure(const Quests& quests)
{
    std::ostringstream out;
    write_quests_xml(out, quests, true);
    return out.str();
}

TEST(QuestStateStream, RoundTripKeepsStructureAndStateButNotOpenedFlags)
{
    const Quests original = sample_quests();
    Quests loaded;
    // Must stand before the load, since the status lines checked at the end are logged during it.
    const kovra::testing::LogCapture log;
    ASSERT_TRUE(load(saved(original), loaded));
    // Covers names, headers, dialogues, conditions and actions at once; the checks after it are
    // for what the XML cannot show.
    EXPECT_EQ(structure(loaded), structure(original));
    const Quest& q = *loaded.find_quest("q");
    // The back pointers cannot come from the bytes, so the load has to set them. This and the
    // checks below make sure that they lead to the loaded objects at each level, down to the
    // nested question, and not to those of the original.
    EXPECT_EQ(q.owner(), &loaded);
    EXPECT_EQ(q.detail(), u"Detail");
    EXPECT_EQ(q.status(), Quest::done);
    EXPECT_TRUE(q.is_enabled());
    EXPECT_EQ(q.enabled_sub_quests(), (std::vector<std::string>{"meet", "gate"}));
    EXPECT_EQ(q.pending_sub_quests(), std::vector<std::string>{"gate"});
    const SubQuest& meet = *q.find_sub_quest("meet");
    EXPECT_FALSE(meet.is_opened());
    EXPECT_EQ(meet.quest(), &q);
    EXPECT_EQ(meet.dialog()->phrase(0)->background, "Gui/hut.png");
    const QuestDialogQuestion& question = *meet.dialog()->question(1);
    EXPECT_EQ(question.sub_quest(), &meet);
    EXPECT_EQ(question.answer(0).question(), &question);
    EXPECT_EQ(question.answer(0).dialog()->question(0)->sub_quest(), &meet);
    // Loading logs one line for each quest with its status, and a count of exactly 1 also rules
    // out repeated lines.
    EXPECT_EQ(log.count("q done\n"), 1);
    EXPECT_EQ(log.count("intro in progress\n"), 1);
}

// A little-endian byte builder for hand-made records.
struct Bytes {
    // Lowest byte first, whatever the machine's own order: 0x01020304 becomes 04 03 02 01. Returns
    // the builder, as the other methods do, so a record can be written as one chain.
    Bytes& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            text += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& u8(std::uint8_t v)
    {
        text += static_cast<char>(v);
        return *this;
    }
    // The length goes first as four bytes, with no terminator after the text: "q" becomes 01 00 00
    // 00 71.
    Bytes& str(const std::string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        text += s;
        return *this;
    }
    // The length counts UTF-16 units and not bytes: u"Hi" becomes 02 00 00 00 48 00 69 00, so a
    // length of 2 is followed by four bytes.
    Bytes& wide(const std::u16string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        for (char16_t c : s)
            u8(static_cast<std::uint8_t>(c & 0xFF)).u8(static_cast<std::uint8_t>(c >> 8));
        return *this;
    }
    std::string text;
};

// A collection of one quest "q" with one sub-quest "s" whose actions list and dialogue record
// are written as given.
std::string one_dialog_collection(const std::string& actions_list, const std::string& dialog_record)
{
    // The first number of a record is its version, as the "newer" cases below show. The byte 1
    // between the actions and the dialogue says that a dialogue follows; without it the dialogue
    // record would not be read as one.
    return Bytes()
               .u32(0).u32(1)                                            // collection
               .u32(0).str("q").wide(u"").wide(u"").u8(0).u32(0)         // quest
               .u32(0).u32(0).u32(0)                                     // lists
               .u32(1)                                                   // sub-quests
               .u32(0).str("s").wide(u"").str("")                        // sub-quest
               .text +
           actions_list + Bytes().u8(1).text + dialog_record;
}

// The same with a dialogue of one phrase record (as given).
std::string one_phrase_collection(const std::string& phrase_record, const std::string& actions_list)
{
    // A dialogue of one item: the byte 1 announces a phrase, and the byte 0 after the phrase
    // record says that the item has no question.
    return one_dialog_collection(actions_list, Bytes().u32(0).u32(1).u32(0).u8(1).text + phrase_record + Bytes().u8(0).text);
}

// A dialogue of one question whose first answer nests the next one, depth times.
std::string nested_dialog(int depth)
{
    // A current phrase record with all fields empty, used as the own phrase of each question.
    const std::string phrase = Bytes().u32(1).str("").wide(u"").str("").text;
    // Built from the innermost dialogue outwards, since a record contains the nested one in its
    // middle and has to be complete before it is wrapped.
    std::string inner;
    // Runs depth + 1 times: depth 0 gives one dialogue with nothing nested, and depth 64 gives 65
    // dialogues, one inside the other.
    for (int level = 0; level <= depth; ++level) {
        // On the first pass inner is still empty, so the flag is 0 and the innermost answer has no
        // dialogue. The two zero counts at the end are its empty condition and action lists.
        const std::string answer = Bytes().u32(0).wide(u"").u8(inner.empty() ? 0 : 1).text + inner + Bytes().u32(0).u32(0).text;
        // The flags are the reverse of those in one_phrase_collection: 0 for no phrase, 1 for a
        // question, followed by the question's version, its phrase, the answer count of 1 and the
        // answer.
        inner = Bytes().u32(0).u32(1).u32(0).u8(0).u8(1).u32(0).text + phrase + Bytes().u32(1).text + answer;
    }
    return inner;
}

TEST(QuestStateStream, ReadsOlderPhrasesAndLongCounts)
{
    const std::string no_actions = Bytes().u32(0).text;
    // Version 0 of a phrase ends after the text, so the background must come out empty and the
    // bytes that follow must still be read from the right place.
    const std::string phrase_v0 = Bytes().u32(0).str("t").wide(u"Hi").text;
    Quests quests;
    ASSERT_TRUE(load(one_phrase_collection(phrase_v0, no_actions), quests));
    const QuestDialogPhrase* phrase = quests.find_quest("q")->find_sub_quest("s")->dialog()->phrase(0);
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(phrase->talker, "t");
    EXPECT_EQ(phrase->text, u"Hi");
    EXPECT_EQ(phrase->background, "");

    const std::string element = Bytes().u32(0).str("give").u32(1).str("item").str("lamp").text;
    // A count of 0xFFFFFFFE is a mark and no amount: the real count, here 2, stands in the next
    // four bytes.
    const std::string two_actions = Bytes().u32(0xFFFFFFFE).u32(2).text + element + element;
    ASSERT_TRUE(load(one_phrase_collection(phrase_v0, two_actions), quests));
    // Looked up again after the second load, because that load replaced the quest and with it the
    // objects the earlier pointer led to.
    const auto& actions = quests.find_quest("q")->find_sub_quest("s")->actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].attributes().at("item"), "lamp");

    // The deepest nesting that is accepted; the next test refuses 65, so the two together fix the
    // limit exactly.
    ASSERT_TRUE(load(one_dialog_collection(Bytes().u32(0).text, nested_dialog(64)), quests));
    const QuestDialog* dialog = quests.find_quest("q")->find_sub_quest("s")->dialog();
    int depth = 0;
    // Follows the first answer down until one has no dialogue; the innermost dialogue is reached
    // after 64 steps, which shows that no level was lost.
    while (dialog->question(0)->answer(0).dialog()) {
        dialog = dialog->question(0)->answer(0).dialog();
        ++depth;
    }
    EXPECT_EQ(depth, 64);
}

TEST(QuestStateStream, DamagedStreamsAreRefusedAndChangeNothing)
{
    const std::string good = saved(sample_quests());
    // A valid record, so that in the cases using it only the count named in the case can be the
    // reason for the refusal.
    const std::string phrase_v1 = Bytes().u32(1).str("t").wide(u"Hi").str("").text;
    // The oversized counts and lengths are followed by far fewer bytes than they promise. They
    // must be refused as a failed read, without a collection or string of that size being built
    // first.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"newer collection", Bytes().u32(1).u32(0).text},
        {"quest count beyond the bytes", Bytes().u32(0).u32(0xFFFFFFF0).text},
        {"action count beyond the bytes", one_phrase_collection(phrase_v1, Bytes().u32(0xFFFFFFF0).text)},
        {"long count beyond the bytes", one_phrase_collection(phrase_v1, Bytes().u32(0xFFFFFFFE).u32(0x7FFFFFFF).text)},
        {"newer phrase", one_phrase_collection(Bytes().u32(2).str("t").wide(u"Hi").str("").text, Bytes().u32(0).text)},
        {"string longer than the bytes", one_phrase_collection(Bytes().u32(1).u32(0x10000000).text, Bytes().u32(0).text)},
        {"dialogues nested too deep", one_dialog_collection(Bytes().u32(0).text, nested_dialog(65))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts afresh for each case, so a change made by one damaged record cannot hide in the
        // next comparison.
        Quests quests = sample_quests();
        // Taken before the load, so the comparison shows whether a record that fails halfway has
        // left quests behind or removed any.
        const std::string before = structure(quests);
        EXPECT_FALSE(load(c.bytes, quests));
        EXPECT_EQ(structure(quests), before);
    }
    // Cut anywhere, the stream is refused.
    for (std::size_t length = 0; length < good.size(); ++length) {
        // The loop stops one byte short of the full length, the only length that is valid. Length
        // 0 is the empty stream.
        Quests quests;
        quests.add_quest(std::make_shared<Quest>(&quests, "kept"));
        // Stops at the first failing length and prints it, which points to the field where the cut
        // went unnoticed.
        ASSERT_FALSE(load(good.substr(0, length), quests)) << length;
        // The quest is in none of the saved bytes, so it can be found only if the refused load
        // left the collection alone.
        ASSERT_NE(quests.find_quest("kept"), nullptr) << length;
    }
}

}  // namespace
}  // namespace kovra::corvel::quests
