/*
 * Looks up the output name on disk and throws at the first reason not to write there; a normal
 * return is the permission. The checks go from the picture itself to a folder to a file that is
 * not a PDF, and force lifts only the last of them.
 */
#include "cli/output_file_check.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"

#include <QFile>
#include <sys/stat.h>

namespace quorrel::cli {
namespace {

[[noreturn]] void Refuse(const QString& message) {
    throw Error(ErrorNumber::InvalidArgument, QStringLiteral("--output: ") + message);
}

bool StatOf(const QString& path, struct stat& info) {
    return ::stat(FileNameBytes(path).constData(), &info) == 0;
}

bool StartsAsPdf(const QString& path) {
    QFile file;
    // A file that cannot be opened or has fewer than five bytes counts as not a PDF, so even an
    // empty file needs force.
    return OpenForReading(file, path) && file.read(5) == "%PDF-";
}

} // namespace

void CheckOutputFile(const QString& output, const QString& picture, bool force) {
    struct stat target = {};
    if (!StatOf(output, target))
        return; // a new file
    struct stat source = {};
    if (StatOf(picture, source) && source.st_dev == target.st_dev && source.st_ino == target.st_ino)
        Refuse(QStringLiteral("出力先「%1」は印刷する画像のファイルそのものです。"
                              "別のファイル名を指定してください。")
                   .arg(output));
    if (S_ISDIR(target.st_mode))
        Refuse(QStringLiteral("出力先「%1」はフォルダです。PDF ファイルの名前を指定してください。")
                   .arg(output));
    if (S_ISREG(target.st_mode) && !force && !StartsAsPdf(output))
        Refuse(QStringLiteral("出力先「%1」は PDF ではないファイルです。"
                              "置き換えるには --force を指定してください。")
                   .arg(output));
}

} // namespace quorrel::cli
