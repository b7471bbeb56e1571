#include "ChannelNamesDialog.h"

#include "ChannelNames.h"
#include "DetachControls.h"
#include "MainModule.h"
#include "Placed.h"
#include "ProjectDocument.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int RowsPerColumn = 8;
constexpr int RowTwips = 390;
constexpr int ColumnTwips = 3600;
constexpr int LabelTwips = 975;
constexpr int FieldTwips = 2400;
constexpr int MarginTwips = 240;
} // namespace

ChannelNamesDialog::ChannelNamesDialog(ProjectDocument& project, QWidget* parent)
    : QDialog(parent), m_project(project) {
    setObjectName(QStringLiteral("ChannelNamesDialog"));
    setWindowTitle(QStringLiteral("Каналы"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const int channels = deviceType(project.state().ProjectType).channels;
    const int columns = (channels + RowsPerColumn - 1) / RowsPerColumn;
    for (int k = 0; k < channels; ++k) {
        const int x = MarginTwips + ColumnTwips * (k / RowsPerColumn);
        const int y = MarginTwips + RowTwips * (k % RowsPerColumn);
        const QByteArray index = QByteArray::number(k);
        lblChannel.push_back(placed(new QLabel(QStringLiteral("Канал %1:").arg(k + 1), this),
                                    ("lblChannel_" + index).constData(), x, y + 30, LabelTwips,
                                    255));
        QLineEdit* field = placed(new QLineEdit(this), ("txtName_" + index).constData(),
                                  x + LabelTwips, y, FieldTwips, 315);
        field->setMaxLength(channel_names::LongestName);
        field->setPlaceholderText(QStringLiteral("без имени"));
        connect(field, &QLineEdit::editingFinished, this, &ChannelNamesDialog::nameFinished);
        txtName.push_back(field);
    }
    const int width = MarginTwips + ColumnTwips * columns;
    const int buttonY = MarginTwips + RowTwips * RowsPerColumn + 120;
    cmdClose = placed(new QPushButton(QStringLiteral("Закрыть"), this), "cmdClose",
                      width - MarginTwips - 1455, buttonY, 1455, 375);
    cmdClose->setAutoDefault(false);
    setFixedSize(twipsSize(width, buttonY + 375 + MarginTwips));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_project, &ProjectDocument::channelNamesChanged, this,
            &ChannelNamesDialog::showNames);
    showNames();
}

ChannelNamesDialog::~ChannelNamesDialog() {
    // A field settles its typed entry as the focus leaves the closing dialog.
    detachControls(*this);
}

void ChannelNamesDialog::nameFinished() {
    // The channels past this type's keep their names: only the fields shown change.
    QStringList names = m_project.channelNames();
    while (names.size() < int(txtName.size())) {
        names << QString();
    }
    for (size_t k = 0; k < txtName.size(); ++k) {
        names[int(k)] = txtName[k]->text();
    }
    m_project.setChannelNames(names);
    showNames();
}

void ChannelNamesDialog::showNames() {
    for (size_t k = 0; k < txtName.size(); ++k) {
        const QString name = channel_names::nameOf(m_project.channelNames(), int(k) + 1);
        if (txtName[k]->text() != name) {
            txtName[k]->setText(name);
        }
    }
}
