#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// The program's own state between starts, beside the settings file but never in it: the
// printer settings last chosen in the printer dialogs, one record a printer, the folder the
// open dialog last chose a file in, each printer's calibration for each paper, and the size of
// the paper preview at the last start that opened a picture (at which a picture named on the
// command line is decoded while the next start builds its window). Kept in
// $XDG_STATE_HOME/Quorrel/state.ini (an INI file of Qt's own format); a damaged or unwritable file
// loses only this state, never a setting.
namespace quorrel {

class StateFile {
  public:
    // The file in the user's state folder.
    static QString DefaultPath();

    explicit StateFile(QString path = DefaultPath());

    // The settings record last chosen for the printer; empty when there is none.
    QByteArray PrinterSettings(const QString& printer) const;
    void SetPrinterSettings(const QString& printer, const QByteArray& record);

    // The folder of the file last chosen in the open dialog; empty when there is none.
    QString OpenFolder() const;
    void SetOpenFolder(const QString& folder);

    // The calibration of the printer on the paper as text (print/calibration.h reads and
    // writes it); empty when there is none. Setting an empty text removes it.
    QString CalibrationEntry(const QString& printer, const QString& paperKey) const;
    void SetCalibrationEntry(const QString& printer, const QString& paperKey, const QString& text);

    // The size in device pixels that the paper preview covered when a start-up that opened a
    // picture ended last; empty when none is kept (or the text is not a size). Uses no QObject,
    // so it may be asked before the application object exists.
    QSize PreviewSize() const;
    void SetPreviewSize(QSize size);

    QString path() const { return m_path; }

  private:
    QString Value(const QString& key) const;
    // An empty value removes the key.
    void SetValue(const QString& key, const QString& value);

    QString m_path;
};

} // namespace quorrel
