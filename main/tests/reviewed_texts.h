#pragma once
// The texts of a language as they were read and approved, by their path in the language file,
// kept beside the tests (reference/reviewed_texts_<language>.txt, one "path<TAB>text" a line, a
// line break in a text written "\n"). A test that compares what the program draws with the
// language file holds the file's text to the reviewed one first: a misspelt or wrong line in the
// file is then a failure naming its path, not a text the program draws faithfully. Rewritten on
// purpose only, when the texts changed on purpose (then read the difference):
//   KOVRA_UPDATE_REFERENCE_TEXTS=1 build/main/main_run_tests --gtest_filter='Language/DrawnTexts.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace kovra::game::testing {

class ReviewedTexts {
public:
    explicit ReviewedTexts(const std::string& language)
        : m_file(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference/reviewed_texts_" + language + ".txt"),
          m_updating(std::getenv("KOVRA_UPDATE_REFERENCE_TEXTS") != nullptr)
    {
        std::ifstream in(m_file);
        for (std::string line; std::getline(in, line);) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos)
                m_texts[line.substr(0, tab)] = unescaped(line.substr(tab + 1));
        }
    }

    // The language file's text at the path is the reviewed one (kept as it is when updating).
    void expect(const std::string& path, const std::string& text)
    {
        if (m_updating) {
            if (const auto kept = m_texts.find(path); kept == m_texts.end() || kept->second != text) {
                m_texts[path] = text;
                save();
            }
            return;
        }
        const auto found = m_texts.find(path);
        EXPECT_TRUE(found != m_texts.end())
            << path << ": \"" << text << "\" was never reviewed (" << m_file
            << "); read it, then KOVRA_UPDATE_REFERENCE_TEXTS=1 keeps it";
        if (found != m_texts.end()) {
            EXPECT_EQ(text, found->second) << path << ": the language file's text is not the reviewed one (" << m_file << ")";
        }
    }

private:
    static std::string unescaped(const std::string& text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                const char next = text[++i];
                out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
            } else {
                out += text[i];
            }
        }
        return out;
    }
    static std::string escaped(const std::string& text)
    {
        std::string out;
        for (const char c : text)
            out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : c == '\\' ? std::string("\\\\")
                                                                                              : std::string(1, c);
        return out;
    }
    void save() const
    {
        std::ofstream out(m_file, std::ios::binary);
        for (const auto& [path, text] : m_texts)
            out << path << '\t' << escaped(text) << '\n';
    }

    std::string m_file;
    bool m_updating;
    std::map<std::string, std::string> m_texts;
};

}  // namespace kovra::game::testing
