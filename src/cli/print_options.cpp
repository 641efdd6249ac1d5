/*
 * Turns the program's arguments into a ParsedCommandLine, or throws Error(InvalidArgument) at the
 * first thing it cannot accept. One table of options feeds the parser, the help text and the check
 * for repeated values; ParsePrintCommandLine then reads the parsed values by name. Help and
 * version return before a value is looked at, the printer list after the values are checked. The
 * rules on combinations and on the single picture come last.
 */
#include "cli/print_options.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace quorrel::cli {
namespace {

[[noreturn]] void Refuse(const QString& message) {
    throw Error(ErrorNumber::InvalidArgument, message);
}

QString OptionName(const QString& name) {
    return QStringLiteral("--") + name;
}

// A number as scripts write it: digits with "." as the decimal separator, whatever the
// locale.
double ReadNumber(const QString& name, const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        Refuse(QStringLiteral("%1 の値「%2」は数値ではありません。ミリメートルで数値を指定してく"
                              "ださい（例: %1 25.5）。")
                   .arg(OptionName(name), text));
    return value;
}

// With size the value must be above 0, as for a width; without it 0 is allowed, as for a margin.
// An option that was not given returns empty, which later checks can tell from a given 0.
std::optional<double> Millimetres(const QCommandLineParser& parser, const QString& name,
                                  bool size) {
    if (!parser.isSet(name))
        return std::nullopt;
    const double value = ReadNumber(name, parser.value(name));
    if (size && !(value > 0))
        Refuse(QStringLiteral("%1 には 0 より大きい値を指定してください（%2 mm）。")
                   .arg(OptionName(name), parser.value(name)));
    if (!size && value < 0)
        Refuse(QStringLiteral("%1 には 0 以上の値を指定してください（%2 mm）。")
                   .arg(OptionName(name), parser.value(name)));
    return value;
}

std::optional<int> Copies(const QCommandLineParser& parser) {
    const QString name = QStringLiteral("copies");
    if (!parser.isSet(name))
        return std::nullopt;
    bool ok = false;
    // toInt reads base 10 and clears ok for 2.5, an empty text or a number too large for an int,
    // so these get the same message as 0 or a count above MaximumCopies.
    const int copies = parser.value(name).trimmed().toInt(&ok);
    if (!ok || copies < 1 || copies > MaximumCopies)
        Refuse(QStringLiteral("--copies には 1 から %1 までの整数を指定してください（%2）。")
                   .arg(MaximumCopies)
                   .arg(parser.value(name)));
    return copies;
}

// The parser's own complaint, in the program's language.
QString ParseErrorText(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.front();
        return QStringLiteral("不明なオプションです: %1\n--help で使い方を表示できます。")
            .arg(name.size() == 1 ? QStringLiteral("-") + name : OptionName(name));
    }
    // Qt's message quotes the argument as it was typed, so '--left' yields --left with its dashes,
    // and OptionName is not needed. A message without quotes goes out in Qt's own words.
    static const QRegularExpression missingValue(QStringLiteral("'(.+)'"));
    const QRegularExpressionMatch match = missingValue.match(parser.errorText());
    if (match.hasMatch())
        return QStringLiteral("%1 には値が必要です。").arg(match.captured(1));
    return parser.errorText();
}

// The options, each described once: the parser takes them from here and --help shows them in
// this order, under the headings. valueName: nullptr for a switch. A "\n" in a description
// continues it on the next line, under its first line.
struct OptionText {
    const char* heading; // the heading above this option, or nullptr
    const char* name;
    const char* valueName;
    const char* description; // UTF-8
};

// These names and the literals read in ParsePrintCommandLine have to agree: an option that is
// missing here is unknown to the parser and is refused when a user gives it.
constexpr OptionText Options[] = {
    {"プリンタと用紙:", "printer", "NAME",
     "印刷するプリンタ（既定: 設定ファイルのプリンタ、なければ\n"
     "システムの既定のプリンタ、なければ内蔵の PDF プリンタ）"},
    {nullptr, "list-printers", nullptr, "プリンタの一覧（名前、既定の印、既定の用紙）を表示します"},
    {nullptr, "paper", "NAME", "用紙（A4、Letter、L などプリンタが持つ用紙の名前）"},
    {nullptr, "landscape", nullptr, "用紙を横向きにします"},
    {nullptr, "copies", "N", "部数（1〜9999、部数はプリンタドライバが作ります）"},
    {nullptr, "output", "FILE", "内蔵の PDF プリンタの出力ファイル（FILE.pdf）"},
    {nullptr, "force", nullptr, "--output で PDF ではないファイルも置き換えます"},
    {nullptr, "no-wait", nullptr,
     "プリンタの待ち行列にジョブが入ったら終わります（既定では印刷が\n"
     "終わるか失敗するまで、最大 300 秒待ちます）"},
    {nullptr, "no-calibration", nullptr,
     "ウィンドウで入力したプリンタの較正（ずれと倍率）を使いません"},
    {"位置と大きさ（ミリメートル、印刷可能範囲の左上から）:", "left", "MM", "左の余白"},
    {nullptr, "top", "MM", "上の余白"},
    {nullptr, "width", "MM", "幅"},
    {nullptr, "height", "MM", "高さ"},
    {nullptr, "center", nullptr, "紙の中央で印刷します（--left、--top とは一緒に使えません）"},
    {nullptr, "keep-ratio", nullptr,
     "比率を維持します（--width か --height の一方で大きさを決めます）"},
    {nullptr, "fill", nullptr, "紙いっぱいに印刷します（比率を維持し、紙を覆う大きさにします）"},
    {"その他:", "dry-run", nullptr,
     "印刷せずに、プリンタ、用紙、印刷可能範囲と印刷する位置と\n"
     "大きさ（X、Y、W、H、mm。較正があれば較正後の値も）を表示します"},
    {nullptr, "help", nullptr, "この説明を表示します"},
    {nullptr, "version", nullptr, "バージョンを表示します"},
};

bool TakesValue(const QString& name) {
    return std::ranges::any_of(Options, [&name](const OptionText& option) {
        return option.valueName && name == QLatin1StringView(option.name);
    });
}

// The width of an option's column in --help, its indent included.
constexpr qsizetype OptionColumn = 19;

QString HelpText() {
    QString help =
        QStringLiteral("使い方: quorrel-print [オプション] 画像ファイル\n"
                       "1枚の画像を1枚の紙に、ミリメートルで指定した位置と大きさで印刷します。\n"
                       "位置と大きさは Quorrel のウィンドウと同じ規則で決まります。\n");
    for (const OptionText& option : Options) {
        if (option.heading)
            help += u'\n' + QString::fromUtf8(option.heading) + u'\n';
        QString left = QStringLiteral("  ") + OptionName(QString::fromLatin1(option.name));
        if (option.valueName)
            left += u' ' + QString::fromLatin1(option.valueName);
        const QStringList lines = QString::fromUtf8(option.description).split(u'\n');
        // The left part is padded to 18 characters and a space follows: "  --paper NAME" has 14
        // and gets 4 more. leftJustified does not cut, so a left part longer than 18, which
        // --no-calibration just reaches, would push its description out of line.
        help += left.leftJustified(OptionColumn - 1) + u' ' + lines.front() + u'\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            help += QString(OptionColumn, u' ') + lines[i] + u'\n';
    }
    help += QStringLiteral(
        "\n"
        "終了コード: 0 印刷した（--no-wait では待ち行列に入った）、1 引数の誤り、\n"
        "2 画像を読み込めない、3 印刷に失敗した、4 待つあいだにジョブが終わらなかった\n");
    return help;
}

} // namespace

ParsedCommandLine ParsePrintCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // -left 10 is then read as --left 10; in Qt's default mode the same word would be taken as the
    // short options l, e, f and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionText& option : Options)
        parser.addOption(option.valueName
                             ? QCommandLineOption(QString::fromLatin1(option.name), QString(),
                                                  QString::fromLatin1(option.valueName))
                             : QCommandLineOption(QString::fromLatin1(option.name)));
    // The program's name first, as the parser expects it.
    if (!parser.parse(QStringList{QStringLiteral("quorrel-print")} + arguments))
        Refuse(ParseErrorText(parser));

    ParsedCommandLine result;
    // Reached only once the whole line has parsed, so an unknown option next to --help is still
    // refused. Values are not checked yet: --help --copies 0 shows the help.
    if (parser.isSet(QStringLiteral("help"))) {
        result.action = ParsedCommandLine::Action::Help;
        result.helpText = HelpText();
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.action = ParsedCommandLine::Action::Version;
        return result;
    }

    PrintOptions& o = result.options;
    // Only an option that takes a value can be given twice with a different one; a switch is
    // not asked for values (Qt warns when it is).
    for (const QString& name : parser.optionNames())
        if (TakesValue(name) && parser.values(name).size() > 1)
            Refuse(QStringLiteral("%1 は一度だけ指定してください。").arg(OptionName(name)));
    // Keeps an option that was not given, which returns empty, apart from one given as an empty
    // text, which is refused, as in --paper "".
    auto text = [&parser](const char* name) -> std::optional<QString> {
        const QString key = QString::fromLatin1(name);
        if (!parser.isSet(key))
            return std::nullopt;
        if (parser.value(key).isEmpty())
            Refuse(QStringLiteral("%1 には値が必要です。").arg(OptionName(key)));
        return parser.value(key);
    };
    o.printer = text("printer");
    o.paper = text("paper");
    o.output = text("output");
    o.copies = Copies(parser);
    o.left = Millimetres(parser, QStringLiteral("left"), false);
    o.top = Millimetres(parser, QStringLiteral("top"), false);
    o.width = Millimetres(parser, QStringLiteral("width"), true);
    o.height = Millimetres(parser, QStringLiteral("height"), true);
    o.landscape = parser.isSet(QStringLiteral("landscape"));
    o.center = parser.isSet(QStringLiteral("center"));
    o.fill = parser.isSet(QStringLiteral("fill"));
    // fill implies keepRatio, so the rule below on width and height covers it too: --fill --width
    // 100 --height 50 is refused, and the message names --fill.
    o.keepRatio = parser.isSet(QStringLiteral("keep-ratio")) || o.fill;
    o.dryRun = parser.isSet(QStringLiteral("dry-run"));
    o.force = parser.isSet(QStringLiteral("force"));
    o.noWait = parser.isSet(QStringLiteral("no-wait"));
    o.noCalibration = parser.isSet(QStringLiteral("no-calibration"));
    o.listPrinters = parser.isSet(QStringLiteral("list-printers"));

    // The values are already checked at this point, so --list-printers --copies 0 is refused. The
    // rules below are skipped: a listing needs no picture.
    if (o.listPrinters) {
        result.action = ParsedCommandLine::Action::ListPrinters;
        return result;
    }
    // Tests whether a margin was given, not its value: --center --left 0 is refused.
    if (o.center && (o.left || o.top))
        Refuse(QStringLiteral("--center のときは --left と --top を指定できません"
                              "（位置は紙の中央で決まります）。"));
    if (o.keepRatio && o.width && o.height)
        Refuse(QStringLiteral("%1 のときは --width と --height のどちらか一方だけを指定してくだ"
                              "さい（もう一方は比率で決まります）。")
                   .arg(o.fill ? QStringLiteral("--fill") : QStringLiteral("--keep-ratio")));
    // What is left once the options are taken out has to be exactly one name. A file name with an
    // unquoted space arrives from the shell as two. The file itself is not looked at here.
    const QStringList pictures = parser.positionalArguments();
    if (pictures.isEmpty())
        Refuse(QStringLiteral("印刷する画像ファイルを指定してください。\n"
                              "使い方: quorrel-print [オプション] 画像ファイル"));
    if (pictures.size() > 1)
        Refuse(QStringLiteral("画像ファイルは1つだけ指定してください（%1）。")
                   .arg(pictures.join(QStringLiteral(", "))));
    o.picture = pictures.front();
    return result;
}

} // namespace quorrel::cli
