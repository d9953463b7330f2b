// The browser build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose functions emscripten
// links directly, and the GL backend uses only what ES 3.0 has.
#pragma once

#include <GLES3/gl3.h>
