// Every header of Qt PrintSupport includes <QtPrintSupport/qtprintsupportglobal.h>. This folder
// comes before Qt's own in the include path of quorrel_core and of the tests that link it
// alone, so a print-support header reached from there stops the compilation here.
#error "quorrel_core and its tests use no Qt PrintSupport: this code belongs in src/printing"
