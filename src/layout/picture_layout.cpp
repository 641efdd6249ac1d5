#include "layout/picture_layout.h"

#include "platform/error.h"

namespace quorrel {

PictureLayout::PictureLayout(const LayoutControls& controls,
                             std::function<void(const Error&)> switchError, QObject* parent)
    : QObject(parent), m_c(controls), m_switchError(std::move(switchError)) {}

// The layout procedures arrive with the layout work; until then they do nothing.
void PictureLayout::UpdateSizeLimits() {}
void PictureLayout::UpdateLayout(Dimension) {}
void PictureLayout::chkCenter_Click() {}
void PictureLayout::chkKeepRatio_Click() {}
void PictureLayout::chkMaxPrint_Click() {}

} // namespace quorrel
