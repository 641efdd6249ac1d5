#pragma once

#include <QString>

namespace quorrel::cli {

// Refuses a PDF printer's output file that would destroy a file of the user's: the picture
// being printed itself (the same file, however it is named: links are followed), a folder, or
// an existing file that is not a PDF unless force is given. Throws Error(InvalidArgument) with
// a message that names the file and says why, in Japanese. Devices (/dev/stdout) pass.
void CheckOutputFile(const QString& output, const QString& picture, bool force);

} // namespace quorrel::cli
