// Built with the math library's include roots only: Graphics is above Math, so this must not build.
#include <Graphics/cMesh.h>
