// Reading the quests file and the quest texts of the language file.
#include "corvel/quests/quests_file.h"

#include "corvel/quests/quests.h"

#include "base/xml/xml_node_reader.h"
#include "base/xml/xml_text.h"

namespace kovra::corvel::quests {

namespace {

using xml::Node;

// A missing attribute and an empty one both come out as an empty string, here and in
// wide_attribute, so the callers need no check of their own.
std::string ansi_attribute(const Node& node, std::string_view name)
{
    const xml::Attribute* attribute = node.find_attribute(name);
    // The reader holds Unicode (use_unicode), so 8-bit fields take the Windows-1251 form.
    return attribute ? xml::to_ansi(attribute->value(), Tulo::XMLEncoding::Utf16) : std::string();
}

std::u16string wide_attribute(const Node& node, std::string_view name)
{
    const xml::Attribute* attribute = node.find_attribute(name);
    return attribute ? attribute->value() : std::u16string();
}

// The element's name becomes the kind, and its attributes are taken over under whatever names they
// have, so a new action or condition needs no change here. Children of the element are not read.
QuestElement read_element(const Node& node)
{
    QuestElement element(node.name());
    for (const xml::Attribute& attribute : node.attributes())
        element.set_attribute(attribute.name(), xml::to_ansi(attribute.value(), Tulo::XMLEncoding::Utf16));
    return element;
}

// Hands the child elements to add one by one in file order. Conditions, actions and enable
// conditions share it and differ only in the callback that stores the element.
template <class Add>
void read_elements(const Node& list, Add add)
{
    for (const xml::NodePtr& child : list.children())
        if (child)
            add(read_element(*child));
}

QuestDialogPhrase read_phrase(const Node& node)
{
    return {ansi_attribute(node, "talker"), wide_attribute(node, "text"), ansi_attribute(node, "background")};
}

// Declared ahead because answers and dialogues read each other: an answer may hold a dialogue,
// whose question holds answers again.
std::shared_ptr<QuestDialog> read_dialog(const Node& node, SubQuest* sub_quest);

// The question and the sub-quest are passed down as plain back pointers. The answer hands the
// sub-quest on to its nested dialogue, so questions at any depth point to the same sub-quest.
std::shared_ptr<QuestDialogAnswer> read_answer(const Node& node, QuestDialogQuestion* question, SubQuest* sub_quest)
{
    auto answer = std::make_shared<QuestDialogAnswer>(question, wide_attribute(node, "text"));
    for (const xml::NodePtr& child : node.children()) {
        if (!child)
            continue;
        if (child->name() == "active_if")
            read_elements(*child, [&](QuestElement e) { answer->add_condition(std::move(e)); });
        else if (child->name() == "dialog")
            answer->set_dialog(read_dialog(*child, sub_quest));
        else if (child->name() == "actions")
            read_elements(*child, [&](QuestElement e) { answer->add_action(std::move(e)); });
    }
    return answer;
}

// Phrases and questions go into one sequence in file order, and that order gives the index on
// which the phrase text paths are built. Other child elements are skipped.
std::shared_ptr<QuestDialog> read_dialog(const Node& node, SubQuest* sub_quest)
{
    auto dialog = std::make_shared<QuestDialog>();
    for (const xml::NodePtr& child : node.children()) {
        if (!child)
            continue;
        if (child->name() == "phrase") {
            dialog->add_phrase(read_phrase(*child));
        } else if (child->name() == "question") {
            // The question must exist before its answers are read, since each answer is built with
            // a pointer to it.
            auto question = std::make_shared<QuestDialogQuestion>(sub_quest, read_phrase(*child));
            for (const xml::NodePtr& answer : child->children())
                if (answer && answer->name() == "answer")
                    question->add_answer(read_answer(*answer, question.get(), sub_quest));
            // Moving the shared pointer leaves the question object where it is, so the pointers
            // its answers hold stay valid.
            dialog->add_question(std::move(question));
        }
    }
    return dialog;
}

// The element's own name is the sub-quest's name, so the children of "sub_quests" may have any
// name. The new object is created first because the questions of its dialogue point back to it.
std::shared_ptr<SubQuest> read_sub_quest(const Node& node, Quest* quest)
{
    auto sub_quest = std::make_shared<SubQuest>(quest, node.name());
    sub_quest->set_holder(ansi_attribute(node, "holder"));
    sub_quest->set_header(wide_attribute(node, "header"));
    for (const xml::NodePtr& child : node.children()) {
        if (!child)
            continue;
        if (child->name() == "dialog")
            sub_quest->set_dialog(read_dialog(*child, sub_quest.get()));
        else if (child->name() == "actions")
            read_elements(*child, [&](QuestElement e) { sub_quest->add_action(std::move(e)); });
    }
    return sub_quest;
}

// "a;  b;;c;": blanks after each ";" are skipped, an empty piece between two separators is a
// name too, the text after the last separator only when not empty.
void enable_listed_sub_quests(Quest& quest, const std::string& list)
{
    // For "a;  b;;c;" the names are "a", "b", "" and "c": after the first separator at is 2, the
    // blanks move it to 4, and after the last one it is 9, the length of the list, which ends the
    // loop.
    std::size_t at = 0;
    for (bool first = true;; first = false) {
        // The first name keeps its leading blanks, as only text after a separator is trimmed.
        // Codes up to 32 count as blank; the cast to unsigned keeps Windows-1251 letters, negative
        // where char is signed, from passing as blanks.
        if (!first)
            while (at < list.size() && static_cast<unsigned char>(list[at]) <= 32)
                ++at;
        const std::size_t separator = list.find(';', at);
        if (separator == std::string::npos) {
            // An empty list and a list that ends in a separator both arrive here with at equal to
            // the size, and so add no empty name.
            if (at < list.size())
                quest.enable_sub_quest(list.substr(at));
            return;
        }
        // Blanks before the separator stay part of the name: "a ;b" enables "a " and "b".
        quest.enable_sub_quest(list.substr(at, separator - at));
        at = separator + 1;
    }
}

// Builds the whole quest before the caller puts it into the collection; until then only the back
// pointer links the two.
std::shared_ptr<Quest> read_quest(const Node& node, Quests& quests)
{
    auto quest = std::make_shared<Quest>(&quests, node.name());
    quest->set_header(wide_attribute(node, "header"));
    for (const xml::NodePtr& child : node.children()) {
        if (!child)
            continue;
        if (child->name() == "enable_condition") {
            read_elements(*child, [&](QuestElement e) { quest->add_enable_condition(std::move(e)); });
        } else if (child->name() == "sub_quests") {
            for (const xml::NodePtr& sub : child->children())
                if (sub)
                    quest->add_sub_quest(read_sub_quest(*sub, quest.get()));
        }
    }
    // The names are passed on as listed, without a check here that a sub-quest of that name was
    // read.
    enable_listed_sub_quests(*quest, ansi_attribute(node, "enabled_sub_quests"));
    return quest;
}

// Both readers load through here, so that the values they get are UTF-16, which ansi_attribute
// relies on when it converts them.
bool load_unicode(xml::XmlNodeReader& reader, const std::string& path)
{
    if (!reader.load(path))
        return false;
    reader.use_unicode();
    return true;
}

// Reads into a local value first, so a text absent from the language file leaves the caller's text
// as it was.
void read_text(const xml::XmlNodeReader& reader, const std::string& path, std::u16string& text)
{
    std::u16string value;
    if (xml::get_value(reader, path, "text", value))
        text = std::move(value);
}

// Walks the dialogue already read from the quests file and looks up a text for each item; the
// language file can never add items. The index counts phrases and questions together: a phrase at
// index 2 reads phrase_3 even when a question stands before it.
void read_dialog_texts(const xml::XmlNodeReader& reader, const std::string& base, QuestDialog& dialog)
{
    for (std::size_t i = 0; i < dialog.size(); ++i) {
        if (QuestDialogPhrase* phrase = dialog.phrase(i)) {
            read_text(reader, dialog_text_path::phrase(base, i), phrase->text);
        } else if (QuestDialogQuestion* question = dialog.question(i)) {
            // The phrase is copied, given its new text and set back whole, so the talker and
            // background from the quests file survive.
            QuestDialogPhrase own = question->phrase();
            read_text(reader, dialog_text_path::question(base), own.text);
            question->set_phrase(std::move(own));
            for (std::size_t j = 0; j < question->answer_count(); ++j) {
                QuestDialogAnswer& answer = question->answer(j);
                // One path serves twice: it holds the answer's own text and is the base for the
                // nested dialogue, whose first phrase is then found under
                // .../question/answer_1/phrase_1.
                const std::string path = dialog_text_path::answer(base, j);
                std::u16string text = answer.text();
                read_text(reader, path, text);
                answer.set_text(std::move(text));
                if (QuestDialog* nested = answer.dialog())
                    read_dialog_texts(reader, path, *nested);
            }
        }
    }
}

}  // namespace

// The reader and the writer of texts both build their paths from these three functions, so a
// change here moves both sides together, but not the files already written.
std::string quest_text_path(const std::string& prefix, const std::string& quest)
{
    return (prefix.empty() ? std::string() : prefix + "/") + "quests/" + quest;
}

std::string sub_quest_text_path(const std::string& prefix, const std::string& quest, const std::string& sub_quest)
{
    return quest_text_path(prefix, quest) + "/sub_quests/" + sub_quest;
}

std::string dialog_text_base(const std::string& prefix, const std::string& quest, const std::string& sub_quest)
{
    return sub_quest_text_path(prefix, quest, sub_quest) + "/dialog";
}

bool read_quests_xml(const std::string& path, Quests& quests)
{
    xml::XmlNodeReader reader;
    if (!load_unicode(reader, path))
        return false;
    const xml::NodePtr root = xml::find_node(reader, "quests");
    if (!root)
        return false;
    for (const xml::NodePtr& child : root->children()) {
        if (!child)
            continue;
        // A quest named twice in one file goes the same way as one from an earlier read: the later
        // one takes the state and then the place of the earlier.
        std::shared_ptr<Quest> quest = read_quest(*child, quests);
        // The state must be taken before add_quest, because older points to the quest that the new
        // one replaces.
        if (const Quest* older = quests.find_quest(quest->name()))
            quest->take_state(*older);
        quests.add_quest(std::move(quest));
    }
    return true;
}

bool read_quest_texts(const std::string& path, const std::string& prefix, Quests& quests)
{
    xml::XmlNodeReader reader;
    if (!load_unicode(reader, path))
        return false;
    // Needs the structure in place: only quests and sub-quests already in the collection are
    // looked up, and names found in the language file alone are ignored.
    for (const auto& [quest_name, quest] : quests.quests()) {
        std::u16string header;
        if (xml::get_value(reader, quest_text_path(prefix, quest_name), "header", header))
            quest->set_header(std::move(header));
        for (const auto& [sub_name, sub_quest] : quest->sub_quests()) {
            // The header variable may have been moved from above; it is used again only after
            // get_value has succeeded in filling it.
            if (xml::get_value(reader, sub_quest_text_path(prefix, quest_name, sub_name), "header", header))
                sub_quest->set_header(std::move(header));
            if (QuestDialog* dialog = sub_quest->dialog())
                read_dialog_texts(reader, dialog_text_base(prefix, quest_name, sub_name), *dialog);
        }
    }
    return true;
}

}  // namespace kovra::corvel::quests
