/*
 * Draws one fixed picture that exercises the font code. All three image fonts are loaded and
 * checked before a picture exists, so a failure returns null with a reason and no half-drawn
 * image. The lines are then laid out from top to bottom, the later positions following from the
 * fonts' own metrics, except for the system font line, which is placed from the bottom edge.
 */
#include "framework/tools/font_demo_scene.h"

#include "framework/fonts/image_font.h"
#include "framework/fonts/memory_font_host.h"
#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

namespace Tulo {

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 250;

void FillBackground(Graphics& g)
{
    for (int y = 0; y < kHeight; ++y) {
        // A vertical gradient in integer steps: from (20, 24, 60) in the top row to (69, 24, 122)
        // in row 249, since 249 / 5 is 49 and 249 / 4 is 62.
        g.SetColor(Color(20 + y / 5, 24, 60 + y / 4, 255));
        g.FillRect(0, y, kWidth, 1);
    }
}

}  // namespace

std::unique_ptr<MemoryImage> DrawFontDemoScene(const std::string& dataFolder, std::string& error)
{
    MemoryFontHost host;
    ImageFont title(&host, dataFolder + "/fonts/title.txt");
    ImageFont main(&host, dataFolder + "/fonts/main.txt");
    ImageFont small(&host, dataFolder + "/fonts/small.txt");
    // The fonts share one host, so the text added to the message is the first entry in the host's
    // list, if it has one.
    for (const ImageFont* font : {&title, &main, &small}) {
        if (!font->fontData->loaded) {
            error = "cannot load the font \"" + font->fontData->descriptorPath + "\"" +
                    (host.errors.empty() ? std::string() : ": " + host.errors.front());
            return nullptr;
        }
    }
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->SetSize(kWidth, kHeight);
    Graphics g(image.get());
    FillBackground(g);

    // Two layers (the shadow drawn first) and kerning: "AV" closes up, the spaced pair does not.
    g.SetColor(Color(255, 230, 160, 255));
    g.SetFont(&title);
    // The y given to the text calls is the baseline, so adding the ascent puts the top of the line
    // at 10.
    g.DrawString(u"AVATAR  AV A V", 12, 10 + title.GetAscent());

    g.SetFont(&main);
    g.SetColor(Color(255, 255, 255, 255));
    int y = 50 + main.GetAscent();
    g.WriteString(u"Colour ^FFC040^codes^oldclr^ and ^60FF60^back^oldclr^ again.", 12, y);
    y += main.GetLineSpacing();

    // The same font without its shadow layer, wrapped into a box.
    ImageFont flat(main);
    // The tag matches the 'flat' that fontmaker excludes from the Shadow layer when it writes a
    // font with --shadow.
    flat.AddFontTag("flat");
    g.SetFont(&flat);
    g.SetColor(Color(200, 220, 255, 255));
    const Rect box{12, y, 300, 88};
    // A faint white panel that shows the box's extent. It changes the current colour, so the text
    // colour has to be set after it.
    g.SetColor(Color(255, 255, 255, 40));
    g.FillRect(box);
    g.SetColor(Color(200, 220, 255, 255));
    g.WriteWordWrapped(box,
                       u"A word-wrapped paragraph breaks at spaces to fit its box, keeps ^FF8080^colour codes^oldclr^ "
                       u"and honours line feeds.\nПривет, мир: кириллица тоже есть.",
                       -1, -1);

    g.SetFont(&small);
    g.SetColor(Color(255, 255, 255, 255));
    // Starts 6 pixels below the box, whose height is fixed, so this line doesn't move with the
    // number of wrapped lines.
    g.WriteString(u"A small image font, 8 pt: 0123456789 ^FFFF00^(kerned pairs: To Yo Va)", 12,
                  box.y + box.height + 6 + small.GetAscent());

    SysFont system("DejaVu Sans", 12, false, false, false);
    g.SetFont(&system);
    g.SetColor(Color(255, 120, 90, 255));
    g.DrawString(u"System font, 12 pt: Hello, мир!", 12, kHeight - 12);
    return image;
}

}  // namespace Tulo
