#include "platform/file_dialog_columns.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QXmlStreamReader>

namespace quorrel {
namespace {

// The columns of the file dialog's model.
enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3 };

const QLocale& Japanese() {
    static const QLocale locale(QLocale::Japanese, QLocale::Japan);
    return locale;
}

// A date as the date column shows it, one with the widest digits for sizing the column.
QString DateText(const QDateTime& time) {
    return Japanese().toString(time, QLocale::ShortFormat);
}
const QDateTime WidestDate(QDate(2088, 12, 28), QTime(20, 58));

// The width a file dialog opens with, where the screen has room.
constexpr int OpeningWidth = 800;

// The Japanese name of a MIME type, from the type's own file in the system's MIME database
// (Qt names a type in the language of the default locale only, which follows the system's).
// A type without a Japanese name is named by the file's extension.
QString JapaneseTypeName(const QMimeType& type, const QString& suffix) {
    static QHash<QString, QString> names;
    const auto known = names.constFind(type.name());
    if (known != names.cend())
        return known->isEmpty() ? suffix.toUpper() + QStringLiteral(" ファイル") : *known;
    QString name;
    QFile file(
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("mime/") + type.name() + QStringLiteral(".xml")));
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        while (name.isEmpty() && !xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QStringLiteral("comment") &&
                xml.attributes().value(QStringLiteral("xml:lang")) == QStringLiteral("ja"))
                name = xml.readElementText().trimmed();
    }
    names.insert(type.name(), name);
    return name.isEmpty() ? suffix.toUpper() + QStringLiteral(" ファイル") : name;
}

// The dialog's file model as shown: size, type and date in Japanese.
class JapaneseColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || index.column() == NameColumn || !files)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (info.filePath().isEmpty() || info.isRoot())
            return QIdentityProxyModel::data(index, role);
        switch (index.column()) {
        case SizeColumn:
            // KB and MB of 1024, as the desktops of the program's users write them.
            return info.isDir() ? QString()
                                : Japanese().formattedDataSize(info.size(), 2,
                                                               QLocale::DataSizeTraditionalFormat);
        case TypeColumn:
            return info.isFile() ? TypeName(info) : QIdentityProxyModel::data(index, role);
        case DateColumn:
            return DateText(info.lastModified());
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

  private:
    QString TypeName(const QFileInfo& info) const {
        auto known = m_types.constFind(info.filePath());
        if (known == m_types.cend())
            known =
                m_types.insert(info.filePath(),
                               JapaneseTypeName(m_mimeTypes.mimeTypeForFile(info), info.suffix()));
        return *known;
    }

    QMimeDatabase m_mimeTypes;
    mutable QHash<QString, QString> m_types; // by file path
};

// Widens a column that is narrower than its header or its widest text; never narrows one.
void Widen(QTreeView& view, int column, int least = 0) {
    QHeaderView& header = *view.header();
    // The widest text of the rows shown (public as the item view's, protected as the tree's).
    const int texts = static_cast<QAbstractItemView&>(view).sizeHintForColumn(column);
    const int wanted = std::max({least, header.sectionSizeHint(column), texts});
    if (header.sectionSize(column) < wanted)
        header.resizeSection(column, wanted);
}

void FitColumns(QFileDialog& dialog) {
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        Widen(*details, SizeColumn);
        Widen(*details, TypeColumn);
        const int margin =
            2 * details->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, details->header());
        Widen(*details, DateColumn,
              details->fontMetrics().horizontalAdvance(DateText(WidestDate)) + 2 * margin);
    }
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                           places->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QList<int> sizes = splitter->sizes();
        if (sizes[0] < wanted && sizes[0] + sizes[1] > wanted) {
            sizes[1] -= wanted - sizes[0];
            sizes[0] = wanted;
            splitter->setSizes(sizes);
        }
    }
}

} // namespace

void UseJapaneseColumns(QFileDialog& dialog) {
    auto* columns = new JapaneseColumns(&dialog);
    dialog.setProxyModel(columns);
    // Wide enough from the start for the names beside size, type and date (but never wider
    // than the screen); the names take what the other columns leave.
    const QScreen* screen = dialog.screen();
    const int width = std::max(dialog.sizeHint().width(), OpeningWidth);
    dialog.resize(screen ? std::min(width, screen->availableGeometry().width()) : width,
                  dialog.sizeHint().height());
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        details->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // The model fills the columns as it reads the folder: each change refits them, once the
    // changes of the moment have come in.
    auto* refit = new QTimer(&dialog);
    refit->setSingleShot(true);
    refit->setInterval(0);
    QObject::connect(refit, &QTimer::timeout, &dialog, [&dialog] { FitColumns(dialog); });
    auto start = [refit] { refit->start(); };
    QObject::connect(columns, &QAbstractItemModel::rowsInserted, refit, start);
    QObject::connect(columns, &QAbstractItemModel::dataChanged, refit, start);
    QObject::connect(columns, &QAbstractItemModel::layoutChanged, refit, start);
    QObject::connect(columns, &QAbstractItemModel::modelReset, refit, start);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, refit, start);
    refit->start();
}

} // namespace quorrel
