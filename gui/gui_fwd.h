#pragma once
// The classes of the game's GUI that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace kovra::game {
class CampaignManager;
class CursorManager;
class CursorSystem;
class LevelFiles;
class Tutor;
}  // namespace kovra::game

namespace kovra::game::gui {
class BasicScreen;
class CampaignScreen;
class DesktopContext;
class EmptyScreen;
class FairyRenderer;
class GameApplication;
struct GameDesktop;
class GameScreen;
class Interface;
class MiniGameScreen;
class PresentationRain;
class ScreenSystem;
class SessionControllerBase;
class TrophyScreen;
class TutorTooltip;
}  // namespace kovra::game::gui

namespace kovra::game::lib {
struct BrushMask;
struct BrushParams;
class ImageFromParts;
class Tooltip_Text_Button;
class TriangleGrid;
}  // namespace kovra::game::lib

namespace kovra::game::lib::objs_from_images {
class ObjsFromImages;
}  // namespace kovra::game::lib::objs_from_images
