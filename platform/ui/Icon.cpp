/*
 * Registers Icon's four fields, each with its description, so that data can set the shape, the
 * glyph and the two colours.
 */
#include "platform/ui/Icon.hpp"

#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(Icon) {
    t.Field("shape", &Icon::shape)
        .Doc("The outline the icon's background fills.")
        .Field("glyph", &Icon::glyph)
        .Doc("The letters or symbol drawn over the background.")
        .Field("color", &Icon::color)
        .Doc("Colour of the glyph.")
        .Field("background", &Icon::background)
        .Doc("Colour the shape is filled with.");
}
