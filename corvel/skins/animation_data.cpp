/*
 * Fills the in-memory frame list that both kinds of animation share, either by cutting an image
 * into an even grid or by reading trimmed rectangles and offsets from a binary file. Loading takes
 * the frames one by one, then the frame size, and keeps the result only when all of it arrived.
 * Saving writes the same fields in the same order, so reader and writer must change together. The
 * path helpers derive the frame file's name from the image's.
 */
#include "corvel/skins/animation_data.h"

#include "framework/image/image.h"

#include "base/io/ofstream.h"
#include "base/io/pak_ifstream.h"
#include "base/io/stream_values.h"
#include "base/exception.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/process_paths.h"

#include <cstdint>

namespace kovra::corvel {

namespace {

// A count field holding this value means that the real count follows in the next four bytes.
constexpr std::uint32_t kCountEscape = 0xFFFFFFFE;
// Room reserved up front at most; more frames grow the list as they are actually read.
constexpr std::uint32_t kReserveLimit = 1024;

bool read_int(io::IStream& in, int& value)
{
    std::int32_t v = 0;
    if (!io::read_pod<4>(in, v))
        return false;
    value = v;
    return true;
}

// A record takes 25 bytes: one marker byte, whose value is not checked, then six 32-bit integers.
// The frame is assigned only after all of them were read.
bool read_frame(io::IStream& in, AnimationFrame& frame)
{
    std::uint8_t marker = 0;
    int left = 0, top = 0, right = 0, bottom = 0, x = 0, y = 0;
    if (!io::read_pod<1>(in, marker) || !read_int(in, left) || !read_int(in, top) || !read_int(in, right) ||
        !read_int(in, bottom) || !read_int(in, x) || !read_int(in, y))
        return false;
    frame.source = {left, top, right, bottom};
    frame.offset = {x, y};
    return true;
}

}  // namespace

const AnimationFrame& AnimationFrames::frame(unsigned index) const
{
    if (index < m_frames.size())
        return m_frames[index];
    // One record shared by all out-of-range calls, so that a reference can be returned; it is
    // zeroed again each time.
    static AnimationFrame none;
    none = AnimationFrame();
    return none;
}

AnimationRegularData::AnimationRegularData(const Tulo::Image& image)
    : AnimationRegularData(image, image.GetCelRows())
{
}

AnimationRegularData::AnimationRegularData(const Tulo::Image& image, int rows)
{
    const int columns = image.GetCelColumns();
    // Keeps the division for the height below from dividing by zero.
    rows = std::max(rows, 1);
    // Whole-number division: an image 100 wide in 3 columns gives cels 33 wide, and the last pixel
    // column lies in no frame.
    const int width = image.GetWidth() / columns;
    const int height = image.GetHeight() / rows;
    m_frame_size = {width, height};
    m_frames.reserve(static_cast<std::size_t>(columns) * rows);
    // Rows run inside columns, which fixes the numbering: with 2 rows, frame 5 is column 2, row 1.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            m_frames.push_back({{0, 0}, {c * width, r * height, c * width + width, r * height + height}});
}

bool AnimationOptimizedData::load(const std::string& path)
{
    if (!anim_file_exists(path))
        return false;
    try {
        return read_file(path);
    } catch (const Exception& e) {
        // A damaged stream header; the image's cels stand in.
        error_log << "The frame animation file \"" << path << "\" cannot be read: " << e.what() << std::endl;
        // Frames read before the exception would otherwise remain as a partial animation.
        m_frames.clear();
        return false;
    }
}

bool AnimationOptimizedData::read_file(const std::string& path)
{
    PakIFStream in(path.c_str());
    if (!in.is_open())
        return false;
    in.set_exceptions(0);  // a short read only sets the state; the end is checked below
    std::uint8_t marker = 0;
    std::uint32_t count = 0;
    bool complete = io::read_pod<1>(in, marker) && io::read_pod<4>(in, count);
    if (complete && count == kCountEscape)
        complete = static_cast<bool>(io::read_pod<4>(in, count));
    // Start empty, so that loading into a used object does not append to its old frames.
    m_frames.clear();
    m_frame_size = {};
    m_frames.reserve(std::min(count, kReserveLimit));
    for (std::uint32_t i = 0; complete && i < count; ++i) {
        AnimationFrame frame;
        complete = read_frame(in, frame);
        if (complete)
            m_frames.push_back(frame);
    }
    // The frame size lies behind the last frame, so a file cut off there is rejected too.
    int width = 0, height = 0;
    complete = complete && read_int(in, width) && read_int(in, height);
    if (!complete) {
        error_log << "The frame animation file \"" << path << "\" ends early; the image's cels are used" << std::endl;
        m_frames.clear();
        return false;
    }
    m_frame_size = {width, height};
    return true;
}

bool AnimationOptimizedData::save(const std::string& path) const
{
    io::OFStream out(path.c_str(), AbstractFile::out | AbstractFile::truncate, io::Stream::default_exceptions);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, static_cast<std::uint32_t>(m_frames.size()));
    for (const AnimationFrame& frame : m_frames) {
        io::write_pod<1>(out, std::uint8_t{0});
        for (const int value : {frame.source.left(), frame.source.top(), frame.source.right(), frame.source.bottom(),
                                frame.offset.x(), frame.offset.y()})
            io::write_pod<4>(out, static_cast<std::int32_t>(value));
    }
    io::write_pod<4>(out, static_cast<std::int32_t>(m_frame_size.width()));
    io::write_pod<4>(out, static_cast<std::int32_t>(m_frame_size.height()));
    return true;
}

bool anim_file_exists(const std::string& path) { return pak_interface().file_exists(path.c_str()); }

std::string path_folder(const std::string& path)
{
    const std::ptrdiff_t separator = find_last_of(path, "/\\");
    return separator < 0 ? std::string() : path.substr(0, static_cast<std::size_t>(separator) + 1);
}

std::string path_file_name(const std::string& path) { return path.substr(path_folder(path).size()); }

std::string path_stem(const std::string& path)
{
    // Only the name is searched, so a dot in a folder does no harm: "a.b/c" gives "c". The last
    // dot counts: "x.y.png" gives "x.y".
    const std::string name = path_file_name(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string anim_file_path(const std::string& image_path)
{
    return path_folder(image_path) + path_stem(image_path) + "_anim.dat";
}

}  // namespace kovra::corvel
