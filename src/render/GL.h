#pragma once
// The OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so we link it
// directly and take the prototypes from the core profile header; no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
