// Writing the quests file's XML and the quest texts of the language file (authoring tools).
#include "corvel/quests/quests_file.h"

#include "corvel/quests/quest_text.h"
#include "corvel/quests/quests.h"

#include "base/xml/xml_node_reader.h"
#include "base/xml/xml_text.h"

#include <filesystem>
#include <ostream>

namespace kovra::corvel::quests {

namespace {

constexpr char quests_nl = '\n';

std::string quest_indent(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Escapes first and converts last, so the result can go straight to the stream. Element names pass
// through it as well as attribute values.
std::string ansi_value(const std::string& text)
{
    return ansi_to_utf8(xml::escape(text));
}

// The counterpart for UTF-16 fields: the headers and the texts of phrases, questions and answers.
std::string wide_value(const std::u16string& text)
{
    return wide_to_utf8(xml::escape(text));
}

// name="value", without the leading space.
std::string quest_attribute_text(const std::string& name, const std::string& utf8_value)
{
    return name + "=\"" + utf8_value + "\"";
}

// Writes one element on the open line, such as <give_item item="lamp" />, without indentation or
// line end; both are added by write_quest_elements.
void write_quest_element(std::ostream& out, const QuestElement& element)
{
    out << '<' << ansi_value(element.kind());
    for (const auto& [name, value] : element.attributes())
        out << ' ' << quest_attribute_text(ansi_value(name), ansi_value(value));
    out << " />";
}

void write_quest_elements(std::ostream& out, const std::vector<QuestElement>& elements, int n)
{
    for (const QuestElement& element : elements) {
        out << quest_indent(n);
        write_quest_element(out, element);
        out << quests_nl;
    }
}

// Declared ahead because the flusher below calls it for nested dialogues, while it creates a
// flusher itself.
void write_quest_dialog(std::ostream& out, const QuestDialog& dialog, int n, bool with_texts);

// Writes each visited item of a dialogue at its indentation.
class DialogFlusher : public QuestDialogEvents {
public:
    // The indentation is that of the items themselves and stays fixed for the flusher's life; a
    // nested dialogue gets a flusher of its own with a deeper one.
    DialogFlusher(std::ostream& out, int indentation, bool with_texts)
        : m_out(out), m_indent(indentation), m_with_texts(with_texts) {}

    // The text key is ignored, since the XML carries the text itself. The last line is left open,
    // and write_quest_dialog ends it after each item.
    void fill_phrase(const QuestDialogPhrase& phrase, const std::string& /*key*/) override
    {
        const int m = m_indent;
        m_out << quest_indent(m) << "<phrase" << quests_nl;
        write_own_phrase(phrase);
        m_out << quest_indent(m) << "/>";
    }

    // The question's talker and text stand as attributes, so the opening tag is closed only after
    // write_own_phrase, on a line of its own; the answers follow as children.
    void fill_question(const QuestDialogQuestion& question) override
    {
        const int m = m_indent;
        m_out << quest_indent(m) << "<question" << quests_nl;
        write_own_phrase(question.phrase());
        m_out << quest_indent(m) << '>' << quests_nl;
        for (std::size_t j = 0; j < question.answer_count(); ++j)
            write_answer(question.answer(j));
        m_out << quest_indent(m) << "</question>";
    }

private:
    // Shared by phrases and questions, with one attribute to a line. When texts are left out, a
    // later read gives empty ones until read_quest_texts fills them.
    void write_own_phrase(const QuestDialogPhrase& phrase)
    {
        m_out << quest_indent(m_indent + 2) << quest_attribute_text("talker", ansi_value(phrase.talker)) << quests_nl;
        if (m_with_texts)
            m_out << quest_indent(m_indent + 2) << quest_attribute_text("text", wide_value(phrase.text)) << quests_nl;
    }

    // Conditions, nested dialogue and actions are written in this order, each only when present.
    // The reader tells them apart by element name, so the order matters only to people reading the
    // file.
    void write_answer(const QuestDialogAnswer& answer)
    {
        const int m = m_indent;
        m_out << quest_indent(m + 2) << "<answer";
        if (m_with_texts)
            m_out << ' ' << quest_attribute_text("text", wide_value(answer.text()));
        // An answer with nothing inside becomes a single line such as <answer text="No" />.
        if (answer.conditions().empty() && !answer.dialog() && answer.actions().empty()) {
            m_out << " />" << quests_nl;
            return;
        }
        m_out << '>';
        if (!answer.conditions().empty()) {
            // Each of the three blocks begins with a line end and leaves its last line open. Any
            // combination of them therefore joins without blank lines, and the closing tag below
            // can begin with a line end in every case.
            m_out << quests_nl << quest_indent(m + 4) << "<active_if>" << quests_nl;
            write_quest_elements(m_out, answer.conditions(), m + 6);
            m_out << quest_indent(m + 4) << "</active_if>";
        }
        if (const QuestDialog* nested = answer.dialog()) {
            m_out << quests_nl;
            // Each nesting adds six blanks: with a question at 10, the answer stands at 12, the
            // nested dialogue at 14 and its items at 16.
            write_quest_dialog(m_out, *nested, m + 4, m_with_texts);
        }
        if (!answer.actions().empty()) {
            m_out << quests_nl << quest_indent(m + 4) << "<actions>" << quests_nl;
            write_quest_elements(m_out, answer.actions(), m + 6);
            m_out << quest_indent(m + 4) << "</actions>";
        }
        m_out << quests_nl << quest_indent(m + 2) << "</answer>" << quests_nl;
    }

    std::ostream& m_out;
    int m_indent;
    bool m_with_texts;
};

// Goes through the items in order and lets visit call the flusher's method for the item's type.
// Like the items, it leaves its last line open, and the callers rely on that.
void write_quest_dialog(std::ostream& out, const QuestDialog& dialog, int n, bool with_texts)
{
    out << quest_indent(n) << "<dialog>" << quests_nl;
    DialogFlusher flusher(out, n + 2, with_texts);
    for (std::size_t i = 0; i < dialog.size(); ++i) {
        // The key is required by visit but stays empty, because the flusher makes no use of it.
        std::string key;
        dialog.visit(i, flusher, key);
        // Ends the line that the phrase or question left open.
        out << quests_nl;
    }
    out << quest_indent(n) << "</dialog>";
}

// The escaped name serves as comment, opening tag and closing tag. The actions element is written
// even when the list is empty, while a dialogue element appears only when there is a dialogue.
void write_sub_quest(std::ostream& out, const SubQuest& sub_quest, int n, bool with_texts)
{
    const std::string name = ansi_value(sub_quest.name());
    out << quests_nl << quest_indent(n) << "<!-- " << name << " -->" << quests_nl;
    out << quest_indent(n) << '<' << name << ' ' << quest_attribute_text("holder", ansi_value(sub_quest.holder()));
    if (with_texts)
        out << ' ' << quest_attribute_text("header", wide_value(sub_quest.header()));
    out << '>' << quests_nl;
    if (const QuestDialog* dialog = sub_quest.dialog())
        write_quest_dialog(out, *dialog, n + 2, with_texts);
    // The leading line end closes the dialogue's last line; for a sub-quest without a dialogue it
    // leaves a blank line instead.
    out << quests_nl << quest_indent(n + 2) << "<actions>" << quests_nl;
    write_quest_elements(out, sub_quest.actions(), n + 4);
    out << quest_indent(n + 2) << "</actions>" << quests_nl;
    out << quest_indent(n) << "</" << name << '>' << quests_nl;
}

// Writes the enabled list and the enable conditions even when they are empty, so every quest in
// the file has the same frame. Status and other progress are not part of this XML.
void write_quest(std::ostream& out, const Quest& quest, int n, bool with_texts)
{
    const std::string name = ansi_value(quest.name());
    out << quest_indent(n) << "<!-- //////////////////// " << name << " //////////////////// -->" << quests_nl;
    out << quest_indent(n) << '<' << name;
    if (with_texts)
        out << ' ' << quest_attribute_text("header", wide_value(quest.header()));
    std::string enabled;
    // Joins the names in their order, for example "meet; gate". The reader skips the blank after
    // each separator, so the names come back without it.
    for (const std::string& sub_name : quest.enabled_sub_quests())
        enabled += (enabled.empty() ? "" : "; ") + sub_name;
    out << ' ' << quest_attribute_text("enabled_sub_quests", ansi_value(enabled)) << '>' << quests_nl << quests_nl;
    out << quest_indent(n + 2) << "<enable_condition>" << quests_nl;
    write_quest_elements(out, quest.enable_conditions(), n + 4);
    out << quest_indent(n + 2) << "</enable_condition>" << quests_nl << quests_nl;
    out << quest_indent(n + 2) << "<sub_quests>" << quests_nl;
    for (const auto& [sub_name, sub_quest] : quest.sub_quests())
        write_sub_quest(out, *sub_quest, n + 4, with_texts);
    out << quests_nl << quest_indent(n + 2) << "</sub_quests>" << quests_nl;
    // The two blanks are fixed and match the n of 2 that write_quests_xml passes; with another n
    // the closing tag would no longer line up with the opening one.
    out << quests_nl << "  </" << name << '>' << quests_nl << quests_nl;
}

// Goes through create_node, so elements missing on the way to the path need no preparation by the
// callers. A path that yields no node is passed over.
void set_quest_text(xml::XmlNodeReader& document, const std::string& path, const char* attribute,
              const std::u16string& value)
{
    if (const xml::NodePtr node = xml::create_node(document, path))
        node->set_attribute(xml::Attribute(attribute, value));
}

// Mirrors read_dialog_texts step by step, with the same index and the same dialog_text_path
// functions. A change to the walk on one side must be made on the other, or texts would be looked
// up where they were not written.
void set_dialog_texts(xml::XmlNodeReader& document, const std::string& base, const QuestDialog& dialog)
{
    for (std::size_t i = 0; i < dialog.size(); ++i) {
        if (const QuestDialogPhrase* phrase = dialog.phrase(i)) {
            set_quest_text(document, dialog_text_path::phrase(base, i), "text", phrase->text);
        } else if (const QuestDialogQuestion* question = dialog.question(i)) {
            set_quest_text(document, dialog_text_path::question(base), "text", question->phrase().text);
            for (std::size_t j = 0; j < question->answer_count(); ++j) {
                const QuestDialogAnswer& answer = question->answer(j);
                const std::string path = dialog_text_path::answer(base, j);
                set_quest_text(document, path, "text", answer.text());
                if (const QuestDialog* nested = answer.dialog())
                    set_dialog_texts(document, path, *nested);
            }
        }
    }
}

}  // namespace

void write_quests_xml(std::ostream& out, const Quests& quests, bool with_texts)
{
    if (quests.empty())
        return;
    // The mark tells the reader the file is UTF-8, so no text is lost to the 8-bit code page.
    out << "\xEF\xBB\xBF" << "<quests>" << quests_nl << quests_nl;
    for (const auto& [name, quest] : quests.quests())
        write_quest(out, *quest, 2, with_texts);
    out << quests_nl << "</quests>";
}

bool write_quest_texts(const std::string& path, const std::string& prefix, const Quests& quests)
{
    xml::XmlNodeReader document;
    // A file that does not exist is no failure: the document starts empty and is created by the
    // write at the end. The error code form of exists keeps a failed check from throwing.
    std::error_code error;
    // An existing file that cannot be read is never replaced by a document of our texts alone.
    if (!document.load(path) && std::filesystem::exists(path, error))
        return false;
    // The values set below are UTF-16, so the document must hold Unicode before the first of them
    // is stored.
    document.use_unicode();
    // Replacing the node by a bare one of the same name drops the texts of quests, phrases and
    // answers that are gone from the collection. With an empty prefix nothing is dropped, since
    // the texts then share the top level with the rest of the language file.
    if (!prefix.empty())
        if (const xml::NodePtr node = xml::find_node(document, prefix))
            *node = xml::Node(node->name());
    for (const auto& [quest_name, quest] : quests.quests()) {
        set_quest_text(document, quest_text_path(prefix, quest_name), "header", quest->header());
        for (const auto& [sub_name, sub_quest] : quest->sub_quests()) {
            set_quest_text(document, sub_quest_text_path(prefix, quest_name, sub_name), "header", sub_quest->header());
            if (const QuestDialog* dialog = sub_quest->dialog())
                set_dialog_texts(document, dialog_text_base(prefix, quest_name, sub_name), *dialog);
        }
    }
    return document.write_document(path);
}

}  // namespace kovra::corvel::quests
