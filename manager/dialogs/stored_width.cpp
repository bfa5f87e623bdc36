#include "manager/dialogs/stored_width.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "mail/text_limit.h"

namespace manager {

namespace {

qsizetype bytesOf(const QString& text) { return text.toUtf8().size(); }

// The length of the character that ends at `end` (a surrogate pair is one).
int characterBefore(const QString& text, qsizetype end)
{
    return end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate() ? 2 : 1;
}

}  // namespace

StoredWidthValidator::StoredWidthValidator(int width, QObject* parent, Unit unit)
    : QValidator(parent), width_(width), unit_(unit)
{
}

qsizetype StoredWidthValidator::sizeOf(const QString& text) const
{
    if (unit_ == Unit::Bytes)
        return bytesOf(text);
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

QValidator::State StoredWidthValidator::validate(QString& input, int& pos) const
{
    while (!input.isEmpty() && sizeOf(input) > width_) {
        // What was typed or pasted lies before the cursor; a text set whole
        // loses its end.
        const qsizetype end = pos > 0 ? pos : input.size();
        const int length = characterBefore(input, end);
        input.remove(end - length, length);
        if (pos > 0)
            pos -= length;
    }
    return Acceptable;
}

void LimitToStoredWidth(QLineEdit& field, int width) { field.setValidator(new StoredWidthValidator(width, &field)); }

void LimitToMessageText(QLineEdit& field)
{
    field.setValidator(new StoredWidthValidator(static_cast<int>(mail::kShortTextLimit), &field,
                                                StoredWidthValidator::Unit::Characters));
}

void LimitToStoredWidth(QComboBox& box, int width)
{
    if (QLineEdit* field = box.lineEdit())
        LimitToStoredWidth(*field, width);
}

StoredWidthDelegate::StoredWidthDelegate(std::function<int(const QModelIndex&)> widthOf, QObject* parent)
    : QStyledItemDelegate(parent), widthOf_(std::move(widthOf))
{
}

QWidget* StoredWidthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const int width = widthOf_ ? widthOf_(index) : 0;
    if (auto* field = qobject_cast<QLineEdit*>(editor); field && width > 0)
        LimitToStoredWidth(*field, width);
    return editor;
}

}  // namespace manager
