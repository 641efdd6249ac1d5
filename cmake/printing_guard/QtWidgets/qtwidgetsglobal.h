// Every header of Qt Widgets includes <QtWidgets/qtwidgetsglobal.h>. This folder comes before
// Qt's own in the include path of quorrel_printing, quorrel-print and the tests that link them
// without the windows, so a widget header reached from there, by any spelling, stops the
// compilation here. Only Qt PrintSupport's own global header may include this one.
#ifdef QUORREL_GUARD_PRINT_SUPPORT_GLOBAL
#include_next <QtWidgets/qtwidgetsglobal.h>
#else
#error "quorrel_printing, quorrel-print and their tests use no widget: this code belongs in src/gui"
#endif
