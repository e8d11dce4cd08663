#pragma once
// The classes of the application framework that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace ImageLib {
class ByteSource;
class Image;
}  // namespace ImageLib

namespace Tulo {
class AppSoundLevels;
class Color;
class DDImage;
class DDInterface;
class FlashWidget;
class Font;
class FontHost;
class Graphics;
class Image;
class ImageFont;
class ListWidget;
class MemoryImage;
class ResourceManager;
class SoundManager;
class TuloAppBase;
class Widget;
class WidgetContainer;
class WidgetHost;
class WidgetManager;
}  // namespace Tulo
