#pragma once

namespace quorrel::test {

// What every test executable sets in its own environment before Qt starts, for itself and the
// programs its tests start; see the definition for each setting's reason.
void SetUpTestProcess();

} // namespace quorrel::test
