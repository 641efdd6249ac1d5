#pragma once

namespace quorrel {

// How a drawing lies on the sheet that carries it: as drawn, or turned a quarter
// counter-clockwise (Plus90: the drawing's top edge along the sheet's left edge) or clockwise
// (Minus90: its top edge along the sheet's right edge), as a landscape drawing goes onto a
// sheet that the printer takes in portrait.
enum class PageTurn { None, Plus90, Minus90 };

} // namespace quorrel
