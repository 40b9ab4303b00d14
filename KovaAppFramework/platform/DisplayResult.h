#pragma once
// Result codes of a display set-up, shared by the platform, the display and
// the application's fallbacks.

namespace Kova {

/// Outcome of creating the window and drawing surface (0 = success).
enum DisplayResult : int {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7, ///< the 3D interface did not start (named "RESULT_UNKNOWN")
    RESULT_DISPLAY_SCALE_FAIL = 8
};

} // namespace Kova
