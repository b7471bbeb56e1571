#include "FileDialogs.h"

#include "QtPrompts.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTreeView>

#include <iterator>

namespace {
// Qt's usual icons and type names come from a file's contents when its name says nothing, and
// reading some files in /proc (the kernel log, for one) waits for ever, which froze the whole
// program as soon as a dialog showed such a folder. Here a file's icon and type come from its
// name alone.
class NameOnlyIcons : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        // Qt's catalogue leaves its own words here in English.
        if (info.isDir()) {
            return QStringLiteral("Папка");
        }
        if (!info.isFile()) {
            return info.isSymLink() ? QStringLiteral("Ссылка") : QStringLiteral("Особый файл");
        }
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

QLocale russian() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}

// The file system model writes sizes and dates in the machine's own locale, and Qt's Russian
// sizes are «КиБ» or «кБ»; the program speaks Russian everywhere, with the units its users read.
class RussianFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static constexpr int SizeColumn = 1;
    static constexpr int TimeColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != SizeColumn && index.column() != TimeColumn)) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        if (index.column() == SizeColumn) {
            return files->isDir(source) ? QString() : fileSizeText(files->size(source));
        }
        return russian().toString(files->lastModified(source), QLocale::ShortFormat);
    }
};

// The size, kind and date columns as wide as their header and the longest text shown, which in
// Russian is longer than the widths Qt's dialog starts with.
void widenColumns(QFileDialog& dialog) {
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        for (int column = 1; column < 4 && column < view->header()->count(); ++column) {
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
}
} // namespace

QString fileSizeText(qint64 bytes) {
    static const char* const Units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    if (bytes < 1024) {
        return russian().toString(bytes) + QStringLiteral(" Б");
    }
    double amount = double(bytes);
    int unit = -1;
    while (amount >= 1024 && unit + 1 < int(std::size(Units))) {
        amount /= 1024;
        ++unit;
    }
    return russian().toString(amount, 'f', 1) + u' ' + QString::fromUtf8(Units[unit]);
}

void prepareFileDialog(QFileDialog& dialog, const QString& filter, QFileDialog::AcceptMode mode,
                       const DialogMemory::Start& start) {
    // Every dialog's model asks the one provider, which holds nothing and so outlives them all.
    static NameOnlyIcons icons;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The question before an existing file is replaced is the program's own (Prompts), asked
    // after the dialog has given the name, with any extension the program adds.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QtPrompts::qtFilter(filter));
    dialog.setProxyModel(new RussianFileList(&dialog));
    if (!start.folder.isEmpty()) {
        dialog.setDirectory(start.folder);
    }
    if (!start.name.isEmpty()) {
        dialog.selectFile(start.name);
    }
    widenColumns(dialog);
}

QString withChosenExtension(const QString& path, const QString& chosenFilter) {
    if (path.isEmpty() || QFileInfo(path).fileName().contains(u'.')) {
        return path;
    }
    static const QRegularExpression Pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch first = Pattern.match(chosenFilter);
    return first.hasMatch() ? path + u'.' + first.captured(1).toLower() : path;
}
