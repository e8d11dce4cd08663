#pragma once
// The record of the texts a run draws (the program's --texts option): one line per string a
// font draws, as it draws it, so that a test reads what a player read, in order and in place.
//   FRAME <tab> X <tab> Y <tab> FONT <tab> TEXT
// FRAME is the application's update count (the count demo markers use), (X, Y) the pen on the
// baseline in the destination's pixels, TEXT UTF-8 with "\\", "\t", "\n" and "\r" escaped.
// Lines starting with # are comments.

#include "framework/fonts/drawn_text.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Tulo {

class TextRecord final : public DrawnTextWatcher {
public:
    // frame gives the update count of each line. Open before use.
    explicit TextRecord(std::function<std::int64_t()> frame) : mFrame(std::move(frame)) {}
    ~TextRecord() override;
    TextRecord(const TextRecord&) = delete;
    TextRecord& operator=(const TextRecord&) = delete;

    // Creates or empties the file and becomes the fonts' watcher; false (and no watch) when the
    // file cannot be written.
    [[nodiscard]] bool Open(const std::string& path);
    void TextDrawn(const DrawnText& text) override;
    // False once a line could not be written.
    [[nodiscard]] bool Good() const { return mGood; }

    // TEXT as the record writes it.
    [[nodiscard]] static std::string Escaped(const std::u16string& text);

private:
    std::function<std::int64_t()> mFrame;
    std::mutex mLock;  // a text drawn off the main thread (the loading picture) keeps its line whole
    std::ofstream mOut;
    std::int64_t mLastFrame = -1;
    bool mGood = true;
};

}  // namespace Tulo
