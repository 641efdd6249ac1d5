#include "app/frm_main.h"
#include "app/signals.h"
#include "app/translation.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quorrel::InstallJapaneseTranslation(app);

    quorrel::Services services = quorrel::Services::Real();
    quorrel::FrmMain window(services);
    quorrel::CloseWindowOnTerminationSignals(&window);

    // The argument text: everything after the program's own path.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!window.Form_Load(arguments.join(u' ')))
        return 0;
    window.show();
    return app.exec();
}
