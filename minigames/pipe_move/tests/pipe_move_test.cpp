/*
 * Checks that a PipeMove whose create fails reports it once and then takes updates, clicks, water
 * and drawing without becoming complete.
 */
#include "minigames/pipe_move/pipe_move.h"

#include "minigames/pipe_move/pipe_board.h"
#include "minigames/pipe_move/pipe_move_settings.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

namespace kovra::pipe_move {
namespace {

TEST(PipeMove, WithoutItsPicturesOrItsSettingsTheGameStaysEmptyAndHarmless)
{
    // A real surface, so that draw is given a working Graphics.
    Tulo::MemoryImage screen;
    screen.SetSize(64, 48);
    Tulo::Graphics g(&screen);
    // The first row fails on the type of the settings. The second has the right type but no
    // attributes, so there are no pictures to load. The report column is the text of the failed
    // expectation.
    const struct { const char* what; std::shared_ptr<corvel::MiniGameSettingsBase> settings; const char* report; } cases[] = {
        {"other settings", std::make_shared<corvel::MiniGameSettingsBase>(), "own"},
        {"no pictures", std::make_shared<PipeMoveSettings>(corvel::XmlAttributesReader(), "p", nullptr),
         "pipe && cutting_mask && marking_mask"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::LogCapture log;
        PipeMove game;
        game.create(c.settings);
        EXPECT_EQ(log.expectations(c.report), 1);
        game.update(0.1f);
        game.lbutton_down();
        game.lbutton_up();
        game.set_water_running(true);
        game.draw(&g);
        EXPECT_FALSE(game.is_complete());
    }
}

}  // namespace
}  // namespace kovra::pipe_move
