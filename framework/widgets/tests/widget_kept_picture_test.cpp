// A widget that keeps its picture is painted again only when it changed: its own word, a new
// size or place, or a picture it draws from that changed. Everything else lays the picture it
// recorded last, and the frame shows what painting it again would show.

#include "framework/app/display_modes.h"
#include "framework/display/display_interface.h"
#include "framework/fonts/drawn_text.h"
#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/image/kept_sources.h"
#include "framework/image/memory_image.h"
#include "framework/testing/test_app.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_display_services.h"
#include "platform/testing/scoped_environment.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;

// Fills the screen grey, and marks itself and its children for repaint on every tick, as a
// screen does.
struct Backdrop : Tulo::Widget {
    void Paint(Tulo::Graphics* g) override
    {
        g->SetColor(Tulo::Color(90, 90, 90));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    bool PaintsOpaquely() override { return true; }
};

// Fills itself with its colour, draws its picture at (2, 2) and its labels one under the other.
struct KeepingWidget : Tulo::Widget {
    Tulo::Color colour{200, 40, 20};
    Tulo::Image* picture = nullptr;
    Tulo::Font* font = nullptr;
    std::vector<std::u16string> labels;
    int paints = 0;

    bool KeepsPicture() const override { return true; }
    void Paint(Tulo::Graphics* g) override
    {
        ++paints;
        g->SetColor(colour);
        g->FillRect(0, 0, mWidth, mHeight);
        if (picture)
            g->DrawImage(picture, 2, 2);
        g->SetFont(font);
        for (std::size_t i = 0; i < labels.size(); ++i)
            g->DrawString(labels[i], 4, 14 + 12 * static_cast<int>(i));
    }
};

std::unique_ptr<Tulo::MemoryImage> Solid(int width, int height, std::uint32_t argb)
{
    auto image = std::make_unique<Tulo::MemoryImage>(nullptr);
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb);
    image->AssignBits(pixels.data(), width, height, true);
    return image;
}

// A screen of the backdrop with the widget on it, drawn by the display's device.
struct Scene {
    platform::HeadlessServices host;
    std::unique_ptr<platform::DisplayServices> displayServices = platform::make_headless_display_services(host.windows, host.clock);
    Tulo::testing::TestApp app{host};
    Backdrop backdrop;
    KeepingWidget widget;
    std::unique_ptr<Tulo::MemoryImage> picture = Solid(8, 8, 0xFF20C040u);

    Scene()
    {
        app.Window().SizeDrawingArea(kWidth, kHeight);
        app.DisplayModes().UseDisplayDevices(displayServices.get());
        app.DisplayModes().DrawThroughWidgets();
        app.MakeMainWindow();
        // Drawn by the display's device: the frames are drawn where they changed.
        app.DisplayModes().SetDisplay3D(true, true);
        backdrop.SetBounds(0, 0, kWidth, kHeight);
        backdrop.SetFlagAdjust({Tulo::TREE_REPAINT_EACH_TICK, 0});
        widget.SetBounds(20, 10, 40, 30);
        widget.picture = picture.get();
        backdrop.InsertChild(&widget);
        app.GetWidgetManager()->InsertChild(&backdrop);
    }
    ~Scene()
    {
        backdrop.DetachChild(&widget);
        app.GetWidgetManager()->DetachChild(&backdrop);
    }
    // A tick, the widget pass and a present: what the window shows.
    std::vector<std::uint32_t> Frame()
    {
        (void)app.GetWidgetManager()->TickAll();
        (void)app.GetWidgetManager()->PaintDirty();
        app.PresentFrameOnDisplay(nullptr);
        return static_cast<platform::HeadlessDisplay&>(*displayServices->display).last_frame().argb;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y)
    {
        return frame[static_cast<std::size_t>(y) * kWidth + x] & 0xFFFFFFu;
    }
};

TEST(KeptPictures, AWidgetIsPaintedAgainOnlyWhenItChangedAndTheFrameShowsItAsPainted)
{
    Scene t;
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
        bool painted;
        Tulo::Rect body;         // where the widget's colour shows
        std::uint32_t colour;    // its colour there
        std::uint32_t at_picture;  // what shows at the widget's (3, 3)
    } cases[] = {
        {"nothing", [](Scene&) {}, false, {20, 10, 40, 30}, 0xC82814u, 0x20C040u},
        {"its colour, said", [](Scene& t) { t.widget.colour = Tulo::Color(20, 40, 200); t.widget.MarkPictureChanged(); },
         true, {20, 10, 40, 30}, 0x1428C8u, 0x20C040u},
        {"its place", [](Scene& t) { t.widget.SetBounds(60, 50, 40, 30); }, true, {60, 50, 40, 30}, 0x1428C8u, 0x20C040u},
        {"its size", [](Scene& t) { t.widget.SetBounds(60, 50, 50, 40); }, true, {60, 50, 50, 40}, 0x1428C8u, 0x20C040u},
        {"its parent's place", [](Scene& t) { t.backdrop.SetBounds(-10, 0, kWidth + 10, kHeight); }, true,
         {50, 50, 50, 40}, 0x1428C8u, 0x20C040u},
        {"the picture it draws from",
         [](Scene& t) {
             Tulo::Graphics g(t.picture.get());
             g.SetColor(Tulo::Color(250, 250, 0));
             g.FillRect(0, 0, 8, 8);
         },
         true, {50, 50, 50, 40}, 0x1428C8u, 0xFAFA00u},
        {"the picture it draws from, gone and another in its place",
         [](Scene& t) {
             t.picture = Solid(8, 8, 0xFF00FFFFu);
             t.widget.picture = t.picture.get();
             t.widget.MarkPictureChanged();
         },
         true, {50, 50, 50, 40}, 0x1428C8u, 0x00FFFFu},
        {"nothing again", [](Scene&) {}, false, {50, 50, 50, 40}, 0x1428C8u, 0x00FFFFu},
    };
    (void)t.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(t);
        const int paints = t.widget.paints;
        const std::vector<std::uint32_t> frame = t.Frame();
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_EQ(t.widget.paints != paints, c.painted);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= c.body.x && x < c.body.x + c.body.width && y >= c.body.y && y < c.body.y + c.body.height;
                const bool on_picture = inside && x >= c.body.x + 2 && x < c.body.x + 10 && y >= c.body.y + 2 && y < c.body.y + 10;
                ASSERT_EQ(Scene::At(frame, x, y), on_picture ? c.at_picture : inside ? c.colour : 0x5A5A5Au) << x << ", " << y;
            }
    }
}

// The check of the frames drawn where they changed paints every such widget again and tells
// where one drew another picture without saying so.
TEST(KeptPictures, UnderTheCheckAWidgetThatChangedWithoutSayingSoIsReported)
{
    const platform::testing::ScopedEnvironment check("KOVRA_CHECK_CHANGED_FRAMES", "1");
    Scene t;
    (void)t.Frame();
    kovra::testing::LogCapture log;
    (void)t.Frame();
    EXPECT_EQ(log.text(), "");
    t.widget.colour = Tulo::Color(20, 40, 200);
    const std::vector<std::uint32_t> frame = t.Frame();
    EXPECT_NE(log.text().find("drew another one without saying it changed"), std::string::npos) << log.text();
    // Painted again, so the frame is right all the same.
    EXPECT_EQ(Scene::At(frame, 30, 30), 0x1428C8u);
}

// Keeps the texts drawn while it is the watcher.
struct TextsSeen : Tulo::DrawnTextWatcher {
    std::vector<Tulo::DrawnText> texts;
    TextsSeen() { Tulo::SetDrawnTextWatcher(this); }
    ~TextsSeen() override { Tulo::SetDrawnTextWatcher(nullptr); }
    void TextDrawn(const Tulo::DrawnText& text) override { texts.push_back(text); }
};

// A kept picture laid again tells the texts it drew, in their order and places, so that every
// frame's record of drawn texts lists them as if the widget were painted: a test reading a
// later frame's texts sees its labels. A picture recorded before the watch began has no texts
// to tell and is painted again; without a watcher nothing is told and nothing is painted again.
TEST(KeptPictures, ALaidPictureTellsTheTextsItDrewInEveryFrame)
{
    Scene t;
    Tulo::SysFont font("DejaVu Sans", 12, false, false, false);
    t.widget.font = &font;
    t.widget.labels = {u"Play", u"Options"};
    (void)t.Frame();  // recorded while nobody watches
    auto seen = std::make_unique<TextsSeen>();
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
        bool painted;
        int x, y;  // the widget's place on the screen
    } cases[] = {
        {"the first frame watched", [](Scene&) {}, true, 20, 10},
        {"nothing", [](Scene&) {}, false, 20, 10},
        {"nothing again", [](Scene&) {}, false, 20, 10},
        {"its place", [](Scene& t) { t.widget.SetBounds(60, 50, 40, 30); }, true, 60, 50},
        {"nothing after its move", [](Scene&) {}, false, 60, 50},
        {"a label, said", [](Scene& t) { t.widget.labels[1] = u"Exit"; t.widget.MarkPictureChanged(); }, true, 60, 50},
        {"nothing after its new label", [](Scene&) {}, false, 60, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(t);
        const int paints = t.widget.paints;
        seen->texts.clear();
        (void)t.Frame();
        EXPECT_EQ(t.widget.paints != paints, c.painted);
        ASSERT_EQ(seen->texts.size(), t.widget.labels.size());
        for (std::size_t i = 0; i < t.widget.labels.size(); ++i) {
            EXPECT_EQ(seen->texts[i].text, t.widget.labels[i]);
            EXPECT_EQ(seen->texts[i].font, "DejaVu Sans 12");
            EXPECT_EQ(seen->texts[i].x, c.x + 4);
            EXPECT_EQ(seen->texts[i].y, c.y + 14 + 12 * static_cast<int>(i));
        }
    }
    const Tulo::DrawnText kept = seen->texts.front();
    seen.reset();
    const int paints = t.widget.paints;
    (void)t.Frame();
    EXPECT_EQ(t.widget.paints, paints) << "painted again when nobody watches";
    // A watch begun again finds the texts kept from the last painting.
    TextsSeen again;
    (void)t.Frame();
    ASSERT_FALSE(again.texts.empty());
    EXPECT_EQ(again.texts.front().text, kept.text);
    EXPECT_EQ(t.widget.paints, paints);
}

// Every widget manager watches the pictures its widgets draw from; they come and go in any order.
TEST(KeptPictures, ThePicturesDrawnFromAreWatchedByEveryManagerWhateverOrderTheyGoIn)
{
    const auto picture = Solid(4, 4, 0xFF102030u);
    const auto change = [&picture] {
        Tulo::Graphics g(picture.get());
        g.SetColor(Tulo::Color(1, 2, 3));
        g.FillRect(0, 0, 2, 2);
    };
    auto first = std::make_unique<Tulo::KeptSources>();
    auto second = std::make_unique<Tulo::KeptSources>();
    first->Keep(picture.get());
    second->Keep(picture.get());
    const std::uint64_t version = picture->GetContentVersion();
    first.reset();  // the first made goes first
    EXPECT_TRUE(second->Holds(picture.get(), version));
    change();
    EXPECT_FALSE(second->Holds(picture.get(), version));
    second->Keep(picture.get());
    EXPECT_TRUE(second->Holds(picture.get(), picture->GetContentVersion()));
    second.reset();
    change();  // nobody watches: nothing is told
}

}  // namespace
