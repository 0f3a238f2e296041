#pragma once

// The ids of the two icon groups. The resource script includes this header
// too, and the resource compiler reads nothing but preprocessor lines, so
// the ids are macros.
#define FW_APPLICATION_ICON_ID 1   // window, class and header band
#define FW_TRAY_ICON_ID 2          // notification area
