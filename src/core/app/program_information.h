#pragma once

#include "app/file_places.h"

#include <QString>
#include <optional>

namespace quorrel {

// What the window's program answers without opening a window: "--help" (its usage) and
// "--version", each as an argument of its own; any other argument keeps its meaning.
enum class InformationRequest { Usage, Version };
std::optional<InformationRequest> RequestedInformation(int argc, char** argv);

// The text of the answer; the usage names the settings file and debug log of this program
// folder.
QString InformationText(InformationRequest request, const ProgramFiles& files);

} // namespace quorrel
