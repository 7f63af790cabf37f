#include "platform/ui/Icon.hpp"

#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(Icon) {
    t.Field("shape", &Icon::shape).Field("glyph", &Icon::glyph).Field("color", &Icon::color).Field("background", &Icon::background);
}
