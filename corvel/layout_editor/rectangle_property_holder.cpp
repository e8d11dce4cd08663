/*
 * Keeps an item's rectangle as text in its property set and reads it back on demand. Construction
 * joins the layout editor and then asks for both properties with their defaults; later reads find
 * a property by name and parse its text, and writes turn the value into text and store it. No copy
 * is kept here, so a change made to the property elsewhere shows in the next read.
 */
#include "corvel/layout_editor/rectangle_property_holder.h"

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/look/property_text.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"

#include <algorithm>

namespace kovra::corvel {

namespace {

constexpr math::Point2i kFallbackPosition{0, 0};
constexpr math::Dimensions2i kFallbackSize{50, 50};

// The two sides are checked apart: 0 x 80 becomes 50 x 80, and -5 x 0 becomes 50 x 50.
math::Dimensions2i at_least_fallback(math::Dimensions2i size)
{
    return {size.width() <= 0 ? kFallbackSize.width() : size.width(),
            size.height() <= 0 ? kFallbackSize.height() : size.height()};
}

}  // namespace

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& id, math::Point2i position,
                                                 math::Dimensions2i size, bool common)
    : RectanglePropertyHolderBase(id, common)
{
    declare(position, at_least_fallback(size));
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& id, std::string manager_id)
    : RectanglePropertyHolderBase(id, std::move(manager_id))
{
    declare(kFallbackPosition, kFallbackSize);
}

RectanglePropertyHolderBase::~RectanglePropertyHolderBase()
{
    // The derived part is already gone here, so remove_holder must not ask the holder for its
    // position or size: those methods are pure virtual at this level.
    if (CorvelVisualHoldersManager* editor = CorvelVisualHoldersManager::instance())
        editor->remove_holder(this);
}

void RectanglePropertyHolderBase::register_with_editor()
{
    if (CorvelVisualHoldersManager* editor = CorvelVisualHoldersManager::instance())
        editor->add_holder(this);
}

void RectanglePropertyHolder::declare(math::Point2i position, math::Dimensions2i size)
{
    // The two reads below are made for declaring the properties with their defaults; the values
    // they return are not needed.
    register_with_editor();
    (void)get_point("position", position);
    (void)get_dimensions("dimensions", size);
}

// The parser writes into fallback, which is this call's own copy, so one return serves the parsed
// and the missing case.
math::Point2i RectanglePropertyHolderBase::stored_point(const std::string& name, math::Point2i fallback) const
{
    if (properties())
        if (const auto property = properties()->find_property(name))
            parse_point(property->value(), fallback);
    return fallback;
}

math::Dimensions2i RectanglePropertyHolderBase::stored_dimensions(const std::string& name,
                                                                  math::Dimensions2i fallback) const
{
    if (properties())
        if (const auto property = properties()->find_property(name))
            parse_dimensions(property->value(), fallback);
    return fallback;
}

// Looks the property up but never adds it.
void RectanglePropertyHolderBase::set_text(const std::string& name, const std::string& text)
{
    if (!properties())
        return;
    if (const auto property = properties()->find_property(name))
        property->set_value(text);
}

math::Point2i RectanglePropertyHolder::position() { return stored_point("position", kFallbackPosition); }

math::Dimensions2i RectanglePropertyHolder::dimensions() { return stored_dimensions("dimensions", kFallbackSize); }

void RectanglePropertyHolder::set_position(math::Point2i position) { set_text("position", to_property_text(position)); }

void RectanglePropertyHolder::set_dimensions(math::Dimensions2i size) { set_text("dimensions", to_property_text(size)); }

}  // namespace kovra::corvel
