#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QImage;

// The colour space that a picture's numbers are in: an ICC profile that came with the picture,
// or none, which means sRGB (the colour space of a picture without colour information).
namespace quorrel {

enum class ColourModel { Grey, Rgb, Cmyk };

class ColourProfile {
  public:
    // No profile: sRGB.
    ColourProfile() = default;

    // The profile in these ICC bytes, as Little CMS reads it. A profile it cannot read, one
    // that is not a grey, RGB or CMYK input or display profile, or one that cannot be turned
    // into sRGB gives no profile, and `problem` (when given) says why.
    static ColourProfile FromIcc(QByteArrayView icc, QString* problem = nullptr);

    bool isNull() const { return m_icc.isEmpty(); }
    // The profile's bytes as they came (empty for sRGB).
    const QByteArray& icc() const { return m_icc; }
    ColourModel model() const { return m_model; }
    // Colour components a pixel has in this space: 1, 3 or 4.
    int components() const;

    friend bool operator==(const ColourProfile& a, const ColourProfile& b) {
        return a.m_icc == b.m_icc;
    }

  private:
    QByteArray m_icc;
    ColourModel m_model = ColourModel::Rgb;
};

// The same colour space: no profile on both sides, or the same profile, though perhaps built
// at another time (Little CMS stamps a profile it builds, such as the one a PNG's gAMA and cHRM
// chunks stand for, with the time of building: bytes 24 to 35 of its header).
bool SameColourSpace(const ColourProfile& a, const ColourProfile& b);

// A picture's colour profile together with what became of one that had to be ignored: the
// text for the debug log (empty when nothing was ignored).
struct PictureColour {
    ColourProfile profile;
    QString ignored;
};

// The profile in these ICC bytes for samples of `components` components (1, 3 or 4): ignored,
// with the reason, when Little CMS cannot use it or it has another number of components.
PictureColour ColourOfSamples(QByteArrayView icc, int components);

// The colour as it fits pixels held as RGB: a grey profile fits only pixels that are all grey,
// a CMYK profile none; a profile that does not fit is ignored.
PictureColour FitToPixels(PictureColour colour, const QImage& pixels);

} // namespace quorrel
