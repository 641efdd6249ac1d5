#include "app/state_file.h"

#include "platform/system/file_system.h"
#include "platform/system/xdg_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QUrl>

#include <fstream>
#include <string>

namespace quorrel {
namespace {

// A name as one key: Qt's INI format takes "/" and "\" for group separators.
QString KeyPart(const QString& name) {
    return QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArray(), "/\\"));
}

QString PrinterKey(const QString& printer) {
    return QStringLiteral("printers/") + KeyPart(printer);
}

QString CalibrationKey(const QString& printer, const QString& paperKey) {
    return QStringLiteral("calibration/") + KeyPart(printer + u'|' + paperKey);
}

} // namespace

QString StateFile::DefaultPath() {
    return StateHome() + QStringLiteral("/Quorrel/state.ini");
}

StateFile::StateFile(QString path) : m_path(std::move(path)) {}

QString StateFile::Value(const QString& key) const {
    if (!QFileInfo(m_path).isFile())
        return {};
    const QSettings file(m_path, QSettings::IniFormat);
    return file.value(key).toString();
}

void StateFile::SetValue(const QString& key, const QString& value) {
    // The folder is the program's own; it is made when there is first something to keep.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings file(m_path, QSettings::IniFormat);
    if (value.isEmpty())
        file.remove(key);
    else
        file.setValue(key, value);
    file.sync();
}

QSize StateFile::PreviewSize() const {
    // Read line by line with the standard library, not QSettings (a QObject): the start-up asks
    // for it before the application object exists. The file is in Qt's INI format, which writes
    // this key as "previewSize=<width>x<height>" in the "[window]" group.
    std::ifstream file(FileNameBytes(m_path).toStdString());
    std::string line, group, value;
    while (value.empty() && std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            group = line.substr(1, line.size() - 2);
        else if (group == "window" && line.starts_with("previewSize="))
            value = line.substr(line.find('=') + 1);
    }
    const QStringList parts = QString::fromStdString(value).split(u'x');
    bool wide = false, high = false;
    const QSize size(parts.value(0).toInt(&wide), parts.value(1).toInt(&high));
    return parts.size() == 2 && wide && high && !size.isEmpty() ? size : QSize();
}

void StateFile::SetPreviewSize(QSize size) {
    SetValue(QStringLiteral("window/previewSize"),
             size.isEmpty() ? QString()
                            : QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

QByteArray StateFile::PrinterSettings(const QString& printer) const {
    return QByteArray::fromBase64(Value(PrinterKey(printer)).toLatin1());
}

void StateFile::SetPrinterSettings(const QString& printer, const QByteArray& record) {
    SetValue(PrinterKey(printer), QString::fromLatin1(record.toBase64()));
}

QString StateFile::OpenFolder() const {
    return Value(QStringLiteral("open/folder"));
}

void StateFile::SetOpenFolder(const QString& folder) {
    SetValue(QStringLiteral("open/folder"), folder);
}

QString StateFile::CalibrationEntry(const QString& printer, const QString& paperKey) const {
    return Value(CalibrationKey(printer, paperKey));
}

void StateFile::SetCalibrationEntry(const QString& printer, const QString& paperKey,
                                    const QString& text) {
    SetValue(CalibrationKey(printer, paperKey), text);
}

} // namespace quorrel
