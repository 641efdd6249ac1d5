#pragma once

#include <cstdint>

// The number rules of the picture rectangle, free of widgets: how tenths of a millimetre
// become millimetres, how keep-ratio derives one size from the other, where a centred picture
// lands. Which values are single precision follows the layout's design; each function says so.
namespace quorrel {

// The size dimension whose slider has just changed.
enum class Dimension { Width, Height };

// a / b in double precision. A division by zero is a run-time error, not an infinity:
// x / 0 throws Error(DivisionByZero) and 0 / 0 throws Error(Overflow).
double Divide(double a, double b);

// Stores a double in a 32-bit float; a value beyond the float range throws Error(Overflow)
// instead of becoming infinite.
float ToSingleChecked(double value);

// Tenths of a millimetre to millimetres: the division in double precision, the result
// stored in a 32-bit float.
float TenthsToMm(double tenths);

// Keep-ratio: the height in tenths for a width in tenths (w / R) and the width for a height
// (h * R), each stored in a 32-bit float.
float HeightForWidth(float widthTenths, float pictureRatio);
float WidthForHeight(float heightTenths, float pictureRatio);

// The margin that centres a size on a paper dimension, (paper - size) / 2, as a 32-bit float.
// Negative when the picture is larger than the paper.
float CentredMargin(float paperMm, float sizeMm);

} // namespace quorrel
