#include "cli/print_rectangle.h"

#include "common/error_numbers.h"
#include "layout/layout_model.h"
#include "layout/layout_text.h"
#include "platform/system/error.h"

#include <QLocale>

namespace quorrel::cli {
namespace {

using Field = LayoutModel::Field;

// A number as the command line gave it back in a message.
QString Given(double mm) {
    return QLocale::c().toString(mm, 'g', 10);
}

void EnterMargin(LayoutModel& model, Field field, const std::optional<double>& mm,
                 const char* option) {
    if (!mm)
        return;
    // 0 is the slider's left end, where the user can drag it; the text box takes what lies
    // beyond it up to the paper's edge.
    if (*mm == 0) {
        model.SetSlider(field, 0);
        return;
    }
    if (!model.Commit(field, *mm))
        throw Error(ErrorNumber::InvalidArgument,
                    QStringLiteral("--%1 には 0 以上 %2 以下の値を指定してください（%3 mm）。")
                        .arg(QString::fromLatin1(option),
                             FormatFixed(TenthsToMm(model.slider(field).maximum)), Given(*mm)));
}

void EnterSize(LayoutModel& model, Field field, double mm, const char* option) {
    if (!model.Commit(field, mm))
        throw Error(
            ErrorNumber::InvalidArgument,
            QStringLiteral("--%1 には 0 より大きく %2 以下の値を指定してください（%3 mm）。")
                .arg(QString::fromLatin1(option),
                     FormatFixed(TenthsToMm(model.slider(field).maximum)), Given(mm)));
}

} // namespace

PrintRectangle LayOut(const PrintOptions& o, std::int16_t paperWidthMm, std::int16_t paperHeightMm,
                      float naturalWidthMm, float naturalHeightMm) {
    using Switch = LayoutModel::Switch;
    LayoutModel model;
    PaperFacts paper;
    paper.width = paperWidthMm;
    paper.height = paperHeightMm;
    model.ShowPaper(paper);
    model.PictureLoaded(naturalWidthMm, naturalHeightMm);
    model.SetSwitch(Switch::KeepRatio, o.keepRatio ? 1 : 0);
    model.SetSwitch(Switch::MaxPrint, o.fill ? 1 : 0);
    model.SetSwitch(Switch::Center, o.center ? 1 : 0);
    EnterMargin(model, Field::X, o.left, "left");
    EnterMargin(model, Field::Y, o.top, "top");
    if (o.width)
        EnterSize(model, Field::W, *o.width, "width");
    if (o.height)
        EnterSize(model, Field::H, *o.height, "height");
    if (o.fill && !o.width && !o.height) {
        // The size whose maximum is the paper's own, at that maximum: the other one follows
        // and covers the paper.
        const bool byWidth = model.slider(Field::W).maximum == paperWidthMm * 10;
        const Field field = byWidth ? Field::W : Field::H;
        EnterSize(model, field, TenthsToMm(model.slider(field).maximum),
                  byWidth ? "width" : "height");
    }
    return {model.text(Field::X), model.text(Field::Y), model.text(Field::W), model.text(Field::H)};
}

} // namespace quorrel::cli
