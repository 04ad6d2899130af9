#pragma once

namespace vorn {

// A colour role of the glass design, named where the view logic has no display: the views turn it
// into the design's colour token or the host's accent colour.
enum class VornTone { textPrimary, textSecondary, textMuted, success, warning, danger, accent, accentCyan };

}  // namespace vorn
