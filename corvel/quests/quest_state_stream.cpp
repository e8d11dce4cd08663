/*
 * Writes the quest collection to an object stream and reads it back, through save and load
 * functions paired by record. Both sides of a pair must handle the fields in the same order, since
 * nothing in the stream names them. Loading builds a separate collection and swaps it in only
 * after the whole list was read, so a failure leaves the caller's quests alone. Failure travels in
 * the stream's state, which the list loop tests before each item. Dialogues recurse through their
 * questions and answers, with the depth passed along.
 */
#include "corvel/quests/quest_state_stream.h"

#include "corvel/quests/quests.h"

#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"

namespace kovra::corvel::quests {

namespace {

// The smallest records a count can stand for, so that a count is checked against the bytes left.
constexpr std::size_t min_string_size = 4;
// Version, kind and attribute count: 4 + 4 + 4 = 12 bytes, so 120 bytes left can hold at most 10
// elements. A minimum set above the shortest valid record would refuse good streams.
constexpr std::size_t min_element_size = 4 + min_string_size + 4;
// Version, name, header, holder, action count and dialogue flag: 21 bytes for a sub-quest with
// empty texts, no actions and no dialogue.
constexpr std::size_t min_sub_quest_size = 4 + min_string_size + 4 + min_string_size + 4 + 1;
// Version, name, header, detail, enabled flag, status, then four counts (conditions, enabled
// names, pending names, sub-quests): 37 bytes.
constexpr std::size_t min_quest_size = 4 + min_string_size + 4 + 4 + 1 + 4 + 4 + 4 + 4 + 4;
// Version and the flags for phrase and question: 6 bytes when both are absent.
constexpr std::size_t min_item_size = 4 + 1 + 1;
// Version, text, nested dialogue flag, action count and condition count: 17 bytes.
constexpr std::size_t min_answer_size = 4 + 4 + 1 + 4 + 4;

constexpr std::uint32_t phrase_version = 1;
// Answers nest dialogues; a stream nesting deeper than this is taken as damaged rather than
// read by a recursion as deep as the stream is long.
constexpr int max_dialog_depth = 64;

// A record of a later version than this program writes: the stream is refused.
bool read_version(io::IStream& in, std::uint32_t newest, std::uint32_t& version)
{
    version = 0;
    if (!io::read_u32(in, version))
        return false;
    if (version > newest) {
        in.set_state(io::Stream::failed);
        return false;
    }
    return true;
}

bool read_version(io::IStream& in, std::uint32_t newest = 0)
{
    std::uint32_t version = 0;
    return read_version(in, newest, version);
}

// Any non-zero byte counts as set. A failed read also gives false, so callers must test the stream
// to tell it from an absent part.
bool read_flag(io::IStream& in)
{
    std::uint8_t flag = 0;
    io::read_pod<1>(in, flag);
    return in && flag != 0;
}

void write_flag(io::OStream& out, bool flag)
{
    io::write_pod<1>(out, static_cast<std::uint8_t>(flag ? 1 : 0));
}

// Reads a count and then that many items through read_item(in), which appends; stops at a
// failure. Nothing is reserved for what the count claims.
template <class ReadItem>
bool read_list(io::IStream& in, std::size_t min_item_bytes, ReadItem read_item)
{
    std::uint32_t count = 0;
    if (!in.read_count(count, min_item_bytes))
        return false;
    // An item reports failure through the stream's state, as the result of read_item is not looked
    // at; items appended before it stay in the target.
    for (std::uint32_t i = 0; i < count && in; ++i)
        read_item(in);
    return static_cast<bool>(in);
}

void save_element(io::OStream& out, const QuestElement& element)
{
    io::write_u32(out, 0);
    io::write_string(out, element.kind());
    out.write_count(element.attributes().size());
    for (const auto& [name, value] : element.attributes()) {
        io::write_string(out, name);
        io::write_string(out, value);
    }
}

bool load_element(io::IStream& in, QuestElement& element)
{
    if (!read_version(in))
        return false;
    std::string kind;
    in.read_string(kind);
    element = QuestElement(std::move(kind));
    // Each attribute is two strings, hence at least 8 bytes. A name that occurs twice keeps its
    // last value, as set_attribute overwrites.
    return read_list(in, 2 * min_string_size, [&](io::IStream& i) {
        std::string name, value;
        i.read_string(name);
        i.read_string(value);
        if (i)
            element.set_attribute(name, std::move(value));
    });
}

void save_elements(io::OStream& out, const std::vector<QuestElement>& elements)
{
    out.write_count(elements.size());
    for (const QuestElement& element : elements)
        save_element(out, element);
}

bool load_elements(io::IStream& in, std::vector<QuestElement>& elements)
{
    elements.clear();
    return read_list(in, min_element_size, [&](io::IStream& i) {
        QuestElement element;
        if (load_element(i, element))
            elements.push_back(std::move(element));
    });
}

void save_names(io::OStream& out, const std::vector<std::string>& names)
{
    out.write_count(names.size());
    for (const std::string& name : names)
        io::write_string(out, name);
}

bool load_names(io::IStream& in, std::vector<std::string>& names)
{
    names.clear();
    return read_list(in, min_string_size, [&](io::IStream& i) {
        std::string name;
        if (i.read_string(name))
            names.push_back(std::move(name));
    });
}

void save_phrase(io::OStream& out, const QuestDialogPhrase& phrase)
{
    io::write_u32(out, phrase_version);
    io::write_string(out, phrase.talker);
    io::write_wstring(out, phrase.text);
    io::write_string(out, phrase.background);
}

bool load_phrase(io::IStream& in, QuestDialogPhrase& phrase)
{
    std::uint32_t version = 0;
    if (!read_version(in, phrase_version, version))
        return false;
    phrase = {};
    in.read_string(phrase.talker);
    in.read_wstring(phrase.text);
    // A version 0 phrase ends after the text, and its background stays empty from the reset above.
    // Reading the field regardless would take bytes of whatever follows as a string.
    if (version >= 1)
        in.read_string(phrase.background);
    return static_cast<bool>(in);
}

// Declared ahead because an answer may hold a dialogue, whose questions hold answers again.
void save_dialog(io::OStream& out, const QuestDialog& dialog);
bool load_dialog(io::IStream& in, QuestDialog& dialog, SubQuest* sub_quest, int depth);

void save_answer(io::OStream& out, const QuestDialogAnswer& answer)
{
    io::write_u32(out, 0);
    io::write_wstring(out, answer.text());
    // The flag tells the reader whether a dialogue record comes next or the action list starts at
    // once.
    write_flag(out, answer.dialog() != nullptr);
    if (const QuestDialog* nested = answer.dialog())
        save_dialog(out, *nested);
    save_elements(out, answer.actions());
    save_elements(out, answer.conditions());
}

bool load_answer(io::IStream& in, QuestDialogAnswer& answer, SubQuest* sub_quest, int depth)
{
    if (!read_version(in))
        return false;
    std::u16string text;
    in.read_wstring(text);
    answer.set_text(std::move(text));
    if (read_flag(in)) {
        auto nested = std::make_shared<QuestDialog>();
        // Only this step raises the depth: the sub-quest's own dialogue has depth 0, one nested in
        // its answer 1, and so on; depth 64 is still read and 65 fails the stream.
        if (!load_dialog(in, *nested, sub_quest, depth + 1))
            return false;
        answer.set_dialog(std::move(nested));
    }
    return load_elements(in, answer.actions()) && load_elements(in, answer.conditions());
}

void save_question(io::OStream& out, const QuestDialogQuestion& question)
{
    io::write_u32(out, 0);
    save_phrase(out, question.phrase());
    io::write_u32(out, static_cast<std::uint32_t>(question.answer_count()));
    for (std::size_t j = 0; j < question.answer_count(); ++j)
        save_answer(out, question.answer(j));
}

bool load_question(io::IStream& in, QuestDialogQuestion& question, SubQuest* sub_quest, int depth)
{
    if (!read_version(in))
        return false;
    QuestDialogPhrase phrase;
    if (!load_phrase(in, phrase))
        return false;
    question.set_phrase(std::move(phrase));
    question.clear_answers();
    // A plain count here, checked against the bytes left like the lists.
    return read_list(in, min_answer_size, [&](io::IStream& i) {
        // The answer is given the question's address, so the question must already sit where it
        // will stay; load_dialog creates it on the heap and moves only the pointer.
        auto answer = std::make_shared<QuestDialogAnswer>(&question);
        if (load_answer(i, *answer, sub_quest, depth))
            question.add_answer(std::move(answer));
    });
}

void save_dialog(io::OStream& out, const QuestDialog& dialog)
{
    io::write_u32(out, 0);
    io::write_u32(out, static_cast<std::uint32_t>(dialog.size()));
    for (const QuestDialog::Item& item : dialog.items()) {
        io::write_u32(out, 0);
        write_flag(out, item.phrase != nullptr);
        if (item.phrase)
            save_phrase(out, *item.phrase);
        write_flag(out, item.question != nullptr);
        if (item.question)
            save_question(out, *item.question);
    }
}

bool load_dialog(io::IStream& in, QuestDialog& dialog, SubQuest* sub_quest, int depth)
{
    if (depth > max_dialog_depth) {
        in.set_state(io::Stream::failed);
        return false;
    }
    if (!read_version(in))
        return false;
    dialog.clear();
    return read_list(in, min_item_size, [&](io::IStream& i) {
        if (!read_version(i))
            return;
        QuestDialogPhrase phrase;
        // A phrase that fails to load leaves has_phrase false and the stream failed, so the test
        // below skips the question flag.
        const bool has_phrase = read_flag(i) && load_phrase(i, phrase);
        std::shared_ptr<QuestDialogQuestion> question;
        if (i && read_flag(i)) {
            question = std::make_shared<QuestDialogQuestion>(sub_quest);
            if (!load_question(i, *question, sub_quest, depth))
                return;
        }
        // Tested before anything is added, so an item cut short does not enter the dialogue.
        if (!i)
            return;
        // Both would break the rule of one per item; keep them in order rather than drop one.
        if (has_phrase)
            dialog.add_phrase(phrase);
        if (question)
            dialog.add_question(std::move(question));
    });
}

void save_sub_quest(io::OStream& out, const SubQuest& sub_quest)
{
    io::write_u32(out, 0);
    io::write_string(out, sub_quest.name());
    io::write_wstring(out, sub_quest.header());
    io::write_string(out, sub_quest.holder());
    save_elements(out, sub_quest.actions());
    write_flag(out, sub_quest.dialog() != nullptr);
    if (const QuestDialog* dialog = sub_quest.dialog())
        save_dialog(out, *dialog);
}

std::shared_ptr<SubQuest> load_sub_quest(io::IStream& in, Quest& quest)
{
    if (!read_version(in))
        return nullptr;
    std::string name;
    in.read_string(name);
    // Created before its dialogue is read because the questions in it are given its address; later
    // only the shared pointer moves, not the object.
    auto sub_quest = std::make_shared<SubQuest>(&quest, std::move(name));
    std::u16string header;
    in.read_wstring(header);
    sub_quest->set_header(std::move(header));
    std::string holder;
    in.read_string(holder);
    sub_quest->set_holder(std::move(holder));
    if (!load_elements(in, sub_quest->actions()))
        return nullptr;
    if (read_flag(in)) {
        auto dialog = std::make_shared<QuestDialog>();
        if (!load_dialog(in, *dialog, sub_quest.get(), 0))
            return nullptr;
        sub_quest->set_dialog(std::move(dialog));
    }
    // A failed read of the dialogue flag looks like "no dialogue" above; this test turns it into
    // null, which load_quest does not add.
    return in ? sub_quest : nullptr;
}

void save_quest(io::OStream& out, const Quest& quest)
{
    io::write_u32(out, 0);
    io::write_string(out, quest.name());
    io::write_wstring(out, quest.header());
    io::write_wstring(out, quest.detail());
    write_flag(out, quest.is_enabled());
    io::write_u32(out, quest.status());
    save_elements(out, quest.enable_conditions());
    save_names(out, quest.enabled_sub_quests());
    save_names(out, quest.pending_sub_quests());
    // The map key is not written, since each record carries its own name; the map's order puts the
    // records out sorted by name.
    io::write_u32(out, static_cast<std::uint32_t>(quest.sub_quests().size()));
    for (const auto& [name, sub_quest] : quest.sub_quests())
        save_sub_quest(out, *sub_quest);
}

bool load_quest(io::IStream& in, Quest& quest)
{
    if (!read_version(in))
        return false;
    std::string name;
    in.read_string(name);
    // Replacing the whole object resets what it held and keeps the owner. It must come before the
    // sub-quests are read: they store this quest's address, and the assignment would drop them.
    quest = Quest(quest.owner(), std::move(name));
    std::u16string text;
    in.read_wstring(text);
    // Passed as a copy, because text is read into again for the detail.
    quest.set_header(text);
    in.read_wstring(text);
    quest.set_detail(text);
    quest.set_enabled(read_flag(in));
    std::uint32_t status = 0;
    io::read_u32(in, status);
    quest.set_status(status);
    // The order must match save_quest. The two name lists have the same layout, so swapping them
    // would load without an error and mix up enabled and pending names.
    if (!in || !load_elements(in, quest.enable_conditions()) || !load_names(in, quest.enabled_sub_quests()) ||
        !load_names(in, quest.pending_sub_quests()))
        return false;
    return read_list(in, min_sub_quest_size, [&](io::IStream& i) {
        if (auto sub_quest = load_sub_quest(i, quest))
            quest.add_sub_quest(std::move(sub_quest));
    });
}

}  // namespace

void save_quests(io::OStream& out, const Quests& quests)
{
    io::write_u32(out, 0);
    io::write_u32(out, static_cast<std::uint32_t>(quests.quests().size()));
    for (const auto& [name, quest] : quests.quests())
        save_quest(out, *quest);
}

void load_quests(io::IStream& in, Quests& quests)
{
    if (!read_version(in))
        return;
    Quests loaded;
    std::vector<std::string> lines;
    const bool read = read_list(in, min_quest_size, [&](io::IStream& i) {
        // The owner is the temporary collection until the swap below sets it to quests.
        auto quest = std::make_shared<Quest>(&loaded);
        if (!load_quest(i, *quest))
            return;
        // Built before the move empties the pointer. Only status 1 gives " done"; 0 or 7 gives "
        // in progress". The lines are held back so that a failed load logs no quest.
        lines.push_back(quest->name() + (quest->status() == Quest::done ? " done" : " in progress"));
        loaded.add_quest(std::move(quest));
    });
    if (!read)
        return;
    // The old quests now sit in loaded and are released with it on return, so a raw Quest pointer
    // taken before the load dangles unless something else shares that quest.
    quests.swap(loaded);
    for (const std::string& line : lines)
        info_log << line << std::endl;
}

}  // namespace kovra::corvel::quests
