#pragma once

#include "layout/picture_layout.h"

namespace quorrel {

// Marks a layout procedure or handler as running, for as long as the object lives.
class PictureLayout::Nesting {
  public:
    explicit Nesting(PictureLayout& layout) : m_layout(layout) { ++m_layout.m_depth; }
    ~Nesting() { --m_layout.m_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

  private:
    PictureLayout& m_layout;
};

} // namespace quorrel
