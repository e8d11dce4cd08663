#pragma once
// The classes of the screen layer that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace kovra::corvel {
class AnimationData;
class AnimationSpot;
class App;
class AppHost;
class BasicButton;
class BasicScreen;
class Control;
class EditBox;
class ImageCheckButton;
class ImagePushButton;
class Input;
class PushScreenEffect;
class ResourceManager;
class Skin;
class StaticImage;
class StaticText;
class StringSpot;
class TextSpot;
class TextSpotProp;
class TextTooltip;
}  // namespace kovra::corvel

namespace kovra::corvel::a3d {
class Animation;
class AnimationRender;
}  // namespace kovra::corvel::a3d

namespace kovra::corvel::events {
class Event;
}  // namespace kovra::corvel::events

namespace kovra::corvel::quests {
class QuestsEvents;
class SubQuest;
}  // namespace kovra::corvel::quests

namespace kovra::screens {
class Screen;
class ScreenSystem;
}  // namespace kovra::screens
