#include "app/translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorrel {
namespace {

const QLocale Japanese(QLocale::Japanese, QLocale::Japan);

// Installs the catalogue of that name from the folder; false when there is none.
bool Install(QApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(Japanese, name, QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

bool InstallJapaneseTranslation(QApplication& app) {
    // "qt" names every catalogue of Qt's modules (the dialogs' texts are in qtbase); a system
    // that ships qtbase alone still has that one.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const bool qt = Install(app, QStringLiteral("qt"), folder) ||
                    Install(app, QStringLiteral("qtbase"), folder);
    // Installed last, so looked in first: the texts Qt's catalogues leave in English.
    Install(app, QStringLiteral("quorrel"), QStringLiteral(":/translations"));
    return qt;
}

} // namespace quorrel
