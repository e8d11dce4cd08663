#pragma once
// The record of the texts a run of the program drew (`kovra --texts FILE`), read back for the
// tests: what a player read, when and where, to be compared with the language files' own texts.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::testing {

// One string as a font drew it; text in UTF-8, unescaped.
struct DrawnText {
    std::int64_t frame = 0;
    int x = 0;
    int y = 0;
    std::string font;
    std::string text;
};

// The record's lines in the order drawn; an unreadable line is skipped.
inline std::vector<DrawnText> read_drawn_texts(const std::filesystem::path& file)
{
    std::vector<DrawnText> texts;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (fields.size() != 4)
            continue;
        DrawnText drawn;
        try {
            drawn.frame = std::stoll(fields[0]);
            drawn.x = std::stoi(fields[1]);
            drawn.y = std::stoi(fields[2]);
        } catch (const std::exception&) {
            continue;
        }
        drawn.font = fields[3];
        for (std::size_t i = start; i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                drawn.text += line[i];
                continue;
            }
            const char c = line[++i];
            drawn.text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        texts.push_back(std::move(drawn));
    }
    return texts;
}

// The text as a player reads it: every run of blanks (spaces, tabs, line breaks, no-break spaces)
// one space, none at the ends.
inline std::string plain_words(const std::string& text)
{
    std::string words;
    bool blank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool no_break = text.compare(i, 2, "\xC2\xA0") == 0;
        if (no_break || text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r') {
            blank = true;
            i += no_break ? 1 : 0;
            continue;
        }
        if (blank && !words.empty())
            words += ' ';
        blank = false;
        words += text[i];
    }
    return words;
}

// A record by frames: what was shown whole, and what a place of the screen showed page by page.
class DrawnTextRecord {
public:
    explicit DrawnTextRecord(std::vector<DrawnText> texts) : m_texts(std::move(texts)) {}
    explicit DrawnTextRecord(const std::filesystem::path& file) : DrawnTextRecord(read_drawn_texts(file)) {}

    [[nodiscard]] const std::vector<DrawnText>& texts() const { return m_texts; }

    // The first frame from `from` on that shows the text whole: drawn as one string, or as
    // strings drawn one after another in one frame with one font that give it: the lines of a
    // wrapped box joined by blanks, pieces of one line (a letter still fading in) joined as they
    // stand. A "%name%" in the text stands for any words. -1: never.
    [[nodiscard]] std::int64_t first_shown(const std::string& text, std::int64_t from = 0) const
    {
        const std::string wanted = plain_words(text);
        if (wanted.empty())
            return -1;
        const bool pattern = std::regex_search(wanted, std::regex("%[A-Za-z_]+%"));
        std::regex matcher;
        if (pattern) {
            std::string expression;
            static const std::regex placeholder("%[A-Za-z_]+%");
            std::sregex_token_iterator part(wanted.begin(), wanted.end(), placeholder, {-1, 0});
            for (; part != std::sregex_token_iterator(); ++part) {
                const std::string piece = *part;
                if (std::regex_match(piece, placeholder)) {
                    expression += ".+";
                    continue;
                }
                for (const char c : piece)
                    expression += std::string(std::strchr(".^$|()[]{}*+?\\", c) && c ? "\\" : "") + c;
            }
            matcher = std::regex(expression);
        }
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            if (m_texts[i].frame < from || plain_words(m_texts[i].text).empty())
                continue;
            std::string joined;
            for (std::size_t j = i; j < m_texts.size() && m_texts[j].frame == m_texts[i].frame &&
                                    m_texts[j].font == m_texts[i].font;
                 ++j) {
                joined += (j > i && m_texts[j].y != m_texts[j - 1].y ? " " : "") + m_texts[j].text;
                const std::string words = plain_words(joined);
                if (pattern ? std::regex_match(words, matcher) : words == wanted)
                    return m_texts[i].frame;
                if (words.size() > wanted.size() + (pattern ? 64 : 0))
                    break;
            }
        }
        return -1;
    }

    // The pages a place of the screen showed, in order: in each frame, the strings drawn with the
    // place's font at its x, from its y down to y + height, joined by blanks; a page is listed
    // with its first frame, again only after another page was shown there.
    [[nodiscard]] std::vector<std::pair<std::int64_t, std::string>> pages_at(const DrawnText& place, int height) const
    {
        std::vector<std::pair<std::int64_t, std::string>> pages;
        std::string last;
        for (std::size_t i = 0; i < m_texts.size();) {
            const std::int64_t frame = m_texts[i].frame;
            std::string page;
            int last_y = 0;
            for (; i < m_texts.size() && m_texts[i].frame == frame; ++i) {
                const DrawnText& drawn = m_texts[i];
                if (drawn.font != place.font || drawn.x != place.x || drawn.y < place.y || drawn.y >= place.y + height)
                    continue;
                // A frame may draw its picture twice: the page's first line begins it again.
                if (drawn.y == place.y && !page.empty())
                    break;
                page += (!page.empty() && drawn.y != last_y ? " " : "") + drawn.text;
                last_y = drawn.y;
            }
            page = plain_words(page);
            for (; i < m_texts.size() && m_texts[i].frame == frame; ++i) {
            }
            if (page.empty() || page == last)
                continue;
            pages.emplace_back(frame, page);
            last = page;
        }
        return pages;
    }

private:
    std::vector<DrawnText> m_texts;
};

}  // namespace kovra::game::testing
