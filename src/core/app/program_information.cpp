/*
 * Answers the two information switches as text. RequestedInformation finds the switch in the raw
 * arguments, and InformationText builds the answer from the request and the file places the caller
 * has decided.
 */
#include "app/program_information.h"

#include "app/program_names.h"
#include "app/version.h"
#include "platform/system/text_codec.h"

#include <cstring>

namespace quorrel {

std::optional<InformationRequest> RequestedInformation(int argc, char** argv) {
    // The first switch found wins, so "--version --help" asks for the version; argv[0] is skipped.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return InformationRequest::Usage;
        if (std::strcmp(argv[i], "--version") == 0)
            return InformationRequest::Version;
    }
    return std::nullopt;
}

QString InformationText(InformationRequest request, const ProgramFiles& files) {
    if (request == InformationRequest::Version)
        return WindowProgramName() + QStringLiteral(" " QUORREL_VERSION "\n");
    // The three texts go in through one arg call, which replaces all markers in a single pass, so
    // a "%1" inside a folder's name stays as it is.
    return QStringLiteral(
               "使い方: quorrel [/d] [画像ファイル]\n"
               "1枚の画像ファイルを、好きな位置、好きな大きさで印刷します。\n"
               "ウィンドウ「%1」を開き、画像ファイルが指定されていればそれを開きます。\n"
               "\n"
               "  画像ファイル  起動時に開く画像（BMP、DIB、GIF、JPEG と、プラグインの形式）\n"
               "  /d            デバッグモード（大文字でも可）: 印刷の記録をデバッグログに\n"
               "                書きます\n"
               "  --help        この説明を表示して終了します\n"
               "  --version     バージョンを表示して終了します\n"
               "\n"
               "設定ファイル: %2\n"
               "デバッグログ: %3\n")
        .arg(ProgramCaption(), DisplayText(files.settingsFile),
             DisplayText(files.logFolder + QStringLiteral("debug.log")));
}

} // namespace quorrel
