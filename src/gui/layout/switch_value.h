#pragma once

#include <cstdint>

class QCheckBox;

namespace quorrel {

// A switch's value as the program stores it: 0 clear, 1 checked, 2 grayed.
std::int16_t SwitchValue(const QCheckBox* box);

// Sets a switch's value; a value outside 0..2 throws Error(InvalidPropertyValue). Like a
// user's click, a real change runs the box's click handling before this returns.
void SetSwitchValue(QCheckBox* box, std::int16_t value);

} // namespace quorrel
