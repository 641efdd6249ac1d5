/*
 * Turns failures into exceptions with a number and a text. An errno passes through FileErrorNumber
 * to a program number, which the one-argument constructor hands to DescribeError for its text;
 * ENOSPC, for example, ends as DiskFull with the disk space message.
 */
#include "platform/system/error.h"

#include "common/error_numbers.h"

#include <cerrno>

namespace quorrel {

// The text for what() is built from the member, since the parameter has already been moved from;
// this relies on m_description being declared before m_what. Number 7 with "x" gives "7: x". The
// description is inserted last, so a "%1" inside it stays as it is.
Error::Error(std::int32_t number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8()) {}

Error::Error(std::int32_t number) : Error(number, DescribeError(number)) {}

QString DescribeError(std::int32_t number) {
    switch (number) {
    case ErrorNumber::InvalidArgument:
        return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case ErrorNumber::Overflow:
        return QStringLiteral("オーバーフローしました。");
    case ErrorNumber::SubscriptOutOfRange:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case ErrorNumber::DivisionByZero:
        return QStringLiteral("0 で除算しました。");
    case ErrorNumber::TypeMismatch:
        return QStringLiteral("型が一致しません。");
    case ErrorNumber::LibraryLoadFailed:
        return QStringLiteral("ライブラリの読み込み時にエラーが発生しました。");
    case ErrorNumber::FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case ErrorNumber::DeviceIoError:
        return QStringLiteral("デバイス I/O エラーです。");
    case ErrorNumber::DiskFull:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case ErrorNumber::TooManyFiles:
        return QStringLiteral("ファイルが多すぎます。");
    case ErrorNumber::PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    case ErrorNumber::FileAlreadyExists:
        return QStringLiteral("既に同名のファイルが存在しています。");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("書き込みできません。");
    case ErrorNumber::PathFileAccess:
        return QStringLiteral("パス名が無効です。");
    case ErrorNumber::ObjectNotSet:
        return QStringLiteral("オブジェクト変数が設定されていません。");
    case ErrorNumber::InvalidPropertyValue:
        return QStringLiteral("プロパティの値が不正です。");
    case ErrorNumber::EntryPointNotFound:
        return QStringLiteral("ライブラリのエントリ ポイントが見つかりません。");
    case ErrorNumber::InvalidPicture:
        return QStringLiteral("ピクチャが不正です。");
    case ErrorNumber::Cancelled:
        return QStringLiteral("キャンセルされました。");
    // An unlisted number still gets a general text.
    default:
        return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

std::int32_t FileErrorNumber(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    // EFBIG, a file beyond the size limit, is reported like a full disk.
    case EFBIG:
        return ErrorNumber::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrorNumber::PermissionDenied;
    // A missing file also gives PathNotFound here; RenameFile and DeleteFile test for the file
    // first and throw FileNotFound themselves.
    case ENOENT:
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case EEXIST:
        return ErrorNumber::FileAlreadyExists;
    case EIO:
        return ErrorNumber::DeviceIoError;
    // EMFILE is the limit of the process, ENFILE that of the whole system.
    case EMFILE:
    case ENFILE:
        return ErrorNumber::TooManyFiles;
    default:
        return ErrorNumber::PathFileAccess;
    }
}

} // namespace quorrel
