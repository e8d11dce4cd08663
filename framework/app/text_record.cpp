/*
 * Writes the strings the fonts draw to a tab-separated file for as long as the record is the
 * registered watcher: a successful Open registers it, the destructor takes it off.
 */
#include "framework/app/text_record.h"

#include "platform/text.h"

namespace Tulo {

TextRecord::~TextRecord()
{
    // Another record may have taken over, as when RecordDrawnTexts opens a new one before the old
    // is destroyed; that one must stay registered.
    if (GetDrawnTextWatcher() == this)
        SetDrawnTextWatcher(nullptr);
}

bool TextRecord::Open(const std::string& path)
{
    mOut.open(path, std::ios::binary | std::ios::trunc);
    mOut << "# frame\tx\ty\tfont\ttext\n";
    mOut.flush();
    mGood = static_cast<bool>(mOut);
    if (mGood)
        SetDrawnTextWatcher(this);
    return mGood;
}

void TextRecord::TextDrawn(const DrawnText& text)
{
    const std::lock_guard<std::mutex> hold(mLock);
    const std::int64_t frame = mFrame ? mFrame() : 0;
    // A frame's lines go out together: a run that is killed loses at most the frame it was in.
    if (frame != mLastFrame && mLastFrame >= 0)
        mOut.flush();
    mLastFrame = frame;
    mOut << frame << '\t' << text.x << '\t' << text.y << '\t' << text.font << '\t' << Escaped(text.text) << '\n';
    if (!mOut)
        mGood = false;
}

std::string TextRecord::Escaped(const std::u16string& text)
{
    std::string out;
    // Going byte by byte cannot split a character: in UTF-8 the bytes of a multi-byte sequence are
    // all 0x80 or above.
    for (const char c : platform::utf16_to_utf8(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace Tulo
