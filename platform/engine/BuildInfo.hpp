#pragma once
// Where this build found its content folder. Kept in one source file so that the path of the
// checkout is compiled into that file alone and the rest of the build is the same everywhere.

const char* BuiltInContentDir();
