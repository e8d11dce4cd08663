#pragma once
// What the tests of the artwork import share: full-screen pictures painted as PNG files, and
// message boxes answered by a script.

#include "framework/image_files/image_lib.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kovra::game::gui::editor_testing {

// A picture of width x height, transparent but for the painted box [left, right] x [top, bottom].
struct Art {
    int width = 1024;
    int height = 768;
    int left = 100;
    int top = 200;
    int right = 149;
    int bottom = 219;
};

// Writes the art as a PNG file (its folders made) and returns the path.
inline std::string paint_art(const std::filesystem::path& path, const Art& art, std::uint32_t ink = 0xFF336699u)
{
    ImageLib::Image image(art.width, art.height);
    for (int y = art.top; y <= art.bottom; ++y)
        for (int x = art.left; x <= art.right; ++x)
            image.Row(y)[x] = ink;
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(ImageLib::SavePng(path.string(), image));
    return path.string();
}

// Answers the message boxes with the answers given, in order (the last one repeats; none: No),
// and keeps "caption: text" of each, in UTF-8.
class ScriptedBoxes {
public:
    explicit ScriptedBoxes(std::vector<int> answers)
        : m_answers(std::move(answers)),
          m_previous(platform::set_message_box_handler([this](const char* text, const char* caption, std::uint32_t,
                                                              void*) {
              asked.emplace_back(platform::ansi_to_utf8(caption) + ": " + platform::ansi_to_utf8(text));
              if (m_answers.empty())
                  return static_cast<int>(platform::id_no);
              return m_answers[std::min(asked.size(), m_answers.size()) - 1];
          }))
    {
    }
    ~ScriptedBoxes() { platform::set_message_box_handler(m_previous); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    std::vector<std::string> asked;

private:
    std::vector<int> m_answers;
    platform::MessageBoxHandler m_previous;
};

}  // namespace kovra::game::gui::editor_testing
