/*
 * Builds file dialogs that take a file's icon from whether it is a folder and its type from its
 * extension, so showing a folder opens none of its files. The caller owns the dialog it gets.
 */
#include "FileDialog.h"

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>

namespace {

class NameOnlyIcons : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        if (!info.isFile()) {
            return QAbstractFileIconProvider::type(info);
        }
        // MatchExtension keeps Qt from looking into the contents when the extension is unknown.
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& start,
                                            const QString& filter, QFileDialog::AcceptMode mode) {
    // Every dialog's model asks the one provider, which holds nothing and so outlives them all.
    static NameOnlyIcons icons;
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), start, filter);
    dialog->setIconProvider(&icons);
    dialog->setAcceptMode(mode);
    // Opening needs a file that exists; saving must also accept a new name.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    return dialog;
}
