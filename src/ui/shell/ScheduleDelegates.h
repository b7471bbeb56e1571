#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// The days of a row chosen with seven check boxes; the cell keeps the days' short names.
class ScheduleDaysDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    void commitBox();
};

// A cell chosen from a list; an editable one also takes what is typed (a number of passes).
class ScheduleChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ScheduleChoiceDelegate(QStringList choices, bool editable, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_choices(std::move(choices)), m_editable(editable) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    void commitBox();
    QStringList m_choices;
    bool m_editable;
};
