/*
 * Returns the content folder path compiled in through PB_CONTENT_DIR.
 */
#include "platform/engine/BuildInfo.hpp"

const char* BuiltInContentDir() { return PB_CONTENT_DIR; }
