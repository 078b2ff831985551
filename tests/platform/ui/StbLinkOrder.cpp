// Debian's libimgui.a is built against the shared libstb, and the link line lists stb before
// imgui; with the toolchain's --as-needed, nothing has asked for stb yet when the linker reaches
// it, so it is dropped and ImGui's font atlas fails to link. One reference from a test object,
// which comes first on the line, keeps stb in. (The lasting fix is imgui_system carrying stb.)
#include <stb/stb_truetype.h>

[[maybe_unused]] int (*volatile keepStbLinked)(stbtt_fontinfo*, const unsigned char*, int) = &stbtt_InitFont;
