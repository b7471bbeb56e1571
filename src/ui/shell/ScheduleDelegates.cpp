#include "ScheduleDelegates.h"

#include "ScheduleForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

QWidget* ScheduleDaysDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
    auto* editor = new QWidget(parent);
    editor->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(editor);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    const QStringList names = scheduleDayNames();
    for (int d = 0; d < 7; ++d) {
        auto* box = new QCheckBox(names[d], editor);
        box->setObjectName(QStringLiteral("chkDay%1").arg(d + 1));
        row->addWidget(box);
        // Each click is kept at once, as a check box elsewhere would be.
        connect(box, &QCheckBox::toggled, this, &ScheduleDaysDelegate::commitBox);
    }
    return editor;
}

void ScheduleDaysDelegate::commitBox() {
    emit commitData(static_cast<QWidget*>(sender()->parent()));
}

void ScheduleDaysDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QStringList chosen = index.data().toString().split(u',', Qt::SkipEmptyParts);
    const QStringList names = scheduleDayNames();
    for (int d = 0; d < 7; ++d) {
        auto* box = editor->findChild<QCheckBox*>(QStringLiteral("chkDay%1").arg(d + 1));
        const QSignalBlocker quiet(box);
        box->setChecked(chosen.contains(names[d]) || chosen.contains(QString::number(d + 1)));
    }
}

void ScheduleDaysDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    QStringList chosen;
    const QStringList names = scheduleDayNames();
    for (int d = 0; d < 7; ++d) {
        if (editor->findChild<QCheckBox*>(QStringLiteral("chkDay%1").arg(d + 1))->isChecked()) {
            chosen << names[d];
        }
    }
    model->setData(index, chosen.join(u','));
}

void ScheduleDaysDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const {
    // Seven boxes are wider than the column's text: the editor takes the room it needs.
    QRect place = option.rect;
    place.setWidth(std::max(place.width(), editor->sizeHint().width()));
    editor->setGeometry(place);
}

QWidget* ScheduleChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->addItems(m_choices);
    box->setEditable(m_editable);
    connect(box, &QComboBox::activated, this, &ScheduleChoiceDelegate::commitBox);
    return box;
}

void ScheduleChoiceDelegate::commitBox() {
    emit commitData(static_cast<QWidget*>(sender()));
}

void ScheduleChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QString text = index.data().toString();
    const int at = box->findText(text);
    if (at >= 0) {
        box->setCurrentIndex(at);
    } else if (m_editable) {
        box->setEditText(text);
    }
}

void ScheduleChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                          const QModelIndex& index) const {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed());
}
