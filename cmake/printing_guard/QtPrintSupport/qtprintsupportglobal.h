// Qt PrintSupport rests on Qt Widgets: its global header includes the widgets' global header.
// quorrel_printing and quorrel-print use Qt PrintSupport but no widget, so the guard beside
// this file lets that one inclusion through and stops every other.
#define QUORREL_GUARD_PRINT_SUPPORT_GLOBAL
#include_next <QtPrintSupport/qtprintsupportglobal.h>
#undef QUORREL_GUARD_PRINT_SUPPORT_GLOBAL
