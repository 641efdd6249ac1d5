#pragma once

#include "print/print_job.h"

#include <QWidget>

namespace quorrel {

// picPicture: the hidden picture box that holds a copy of the picture while a print runs,
// with a memory device context on it (pixel units, the picture's own size).
class PrintedPictureBox : public QWidget {
  public:
    explicit PrintedPictureBox(QWidget* parent = nullptr) : QWidget(parent) {}

    PictureHolder holder;
};

} // namespace quorrel
