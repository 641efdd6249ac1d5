// Every header of Qt Widgets includes <QtWidgets/qtwidgetsglobal.h>. This folder comes before
// Qt's own in the include path of quorrel_core and of the tests that link it alone, so a
// widget header reached from there, by any spelling, stops the compilation here.
#error "quorrel_core and its tests use no widget: this code belongs in src/gui"
