/*
 * Makes test pictures and their reference colours by running ImageMagick and Ghostscript as child
 * processes. Run starts every one of them and records a test failure when a program fails, so
 * callers only need to return something harmless. WriteProfiledPicture lays the patches out in one
 * row and ReferencePatchColours samples that row by position, so both must be given the same
 * ColourPatches. WithinLevels then compares a measured colour with a reference.
 */
#include "support/colour_pictures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

namespace quorrel::test {
namespace {

// Runs a program to its end; its standard output, or nothing when it fails.
QByteArray Run(const QString& program, const QStringList& arguments, bool* ok = nullptr) {
    QProcess process;
    process.start(program, arguments);
    // The order matters: exit status and code mean something only once the process has ended. The
    // wait also returns false when the program could not be started or is still running after 60
    // seconds.
    const bool done = process.waitForFinished(60000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = done;
    if (!done)
        ADD_FAILURE() << program.toStdString() << ' ' << arguments.join(u' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
    return done ? process.readAllStandardOutput() : QByteArray();
}

} // namespace

QString ShippedProfile(const char* relativePath) {
    return QStringLiteral("/usr/share/color/icc/") + QString::fromLatin1(relativePath);
}

bool WriteProfiledPicture(const QString& path, const ColourPatches& patches, const QString& profile,
                          const QStringList& extra) {
    // Both places of %1 take the same number, so a patch of 32 becomes "32x32"; +append then joins
    // three such patches from left to right into a 96 by 32 picture.
    QStringList args{QStringLiteral("-size"), QStringLiteral("%1x%1").arg(patches.patch)};
    for (const QString& colour : patches.colours)
        args << QStringLiteral("xc:") + colour;
    args << QStringLiteral("+append");
    // The space is a plain char pointer, so it is wrapped in string views to compare the text and
    // not the addresses.
    if (QLatin1StringView(patches.space) != QLatin1StringView("sRGB"))
        args << QStringLiteral("-colorspace") << QString::fromLatin1(patches.space);
    // The first profile given to a picture without one is assigned, not converted to.
    args << QStringLiteral("-profile") << profile << extra << path;
    bool ok = false;
    Run(QStringLiteral("convert"), args, &ok);
    return ok;
}

std::vector<QRgb> ReferencePatchColours(const QString& path, const ColourPatches& patches,
                                        const QString& screenProfile, bool tagged) {
    // The first profile that ImageMagick gives a picture without one is assigned (sRGB); the
    // next is converted to.
    QStringList conversion;
    if (!tagged)
        conversion << QStringLiteral("-profile") << ShippedProfile("colord/sRGB.icc");
    conversion << QStringLiteral("-profile")
               << (screenProfile.isEmpty() ? ShippedProfile("colord/sRGB.icc") : screenProfile);
    std::vector<QRgb> colours;
    for (int i = 0; i < int(patches.colours.size()); ++i) {
        // The middle of patch i, clear of its neighbours: with 32-pixel patches the third one is
        // sampled at x = 2 x 32 + 16 = 80, y = 16.
        const int x = i * patches.patch + patches.patch / 2, y = patches.patch / 2;
        // Channel values run from 0 to 1 in these expressions; adding 0.5 before int() rounds to
        // the nearest level, so 0.5 gives 127.5 + 0.5 = 128.
        const QByteArray text = Run(
            QStringLiteral("convert"),
            QStringList{path} + conversion +
                QStringList{
                    QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-format"),
                    QStringLiteral("%[fx:int(255*p{%1,%2}.r+0.5)] %[fx:int(255*p{%1,%2}.g+0.5)] "
                                   "%[fx:int(255*p{%1,%2}.b+0.5)]")
                        .arg(x)
                        .arg(y),
                    QStringLiteral("info:")});
        const QList<QByteArray> rgb = text.trimmed().split(' ');
        // Output without exactly three numbers, as after a failed run, counts as black, so the
        // list keeps one colour per patch and its indexes still match.
        colours.push_back(rgb.size() == 3 ? qRgb(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt())
                                          : qRgb(0, 0, 0));
    }
    return colours;
}

QImage RenderPdfWithGhostscript(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.png"));
    Run(QStringLiteral("gs"),
        {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
         QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=png16m"),
         QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
         QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + page, pdf});
    // The page is loaded into memory before the temporary folder is removed on return; if nothing
    // was rendered, the image stays null through the conversion.
    return QImage(page).convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult WithinLevels(QRgb actual, QRgb expected, int levels) {
    // The limit is inclusive and holds for each channel by itself: with 3 levels, 100 against 103
    // passes and 100 against 104 fails, however close the other channels are.
    const bool near = std::abs(qRed(actual) - qRed(expected)) <= levels &&
                      std::abs(qGreen(actual) - qGreen(expected)) <= levels &&
                      std::abs(qBlue(actual) - qBlue(expected)) <= levels;
    auto text = [](QRgb c) {
        return QStringLiteral("(%1, %2, %3)")
            .arg(qRed(c))
            .arg(qGreen(c))
            .arg(qBlue(c))
            .toStdString();
    };
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << text(actual) << " is more than " << levels << " levels from " << text(expected);
}

} // namespace quorrel::test
