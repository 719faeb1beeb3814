#include "host/qt/qt_session_widget.h"

#include "host/qt/qt_fonts.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace host::qt {

SessionWidget::SessionWidget(front::WindowModelAccess& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    output_ = new QPlainTextEdit(this);
    output_->setObjectName("sessionText");
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setFont(systemFont("Courier New", 10));
    input_ = new QLineEdit(this);
    input_->setObjectName("sessionInput");
    input_->setFont(systemFont("Courier New", 10));
    layout->addWidget(output_, 1);
    layout->addWidget(input_);
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        const QString typed = input_->text();
        input_->clear();
        model_.typeSessionLine(typed.toStdString());
    });
    setFocusProxy(input_);
}

void SessionWidget::refresh() {
    const std::size_t size = model_.sessionTextSize();
    const QString current = QString::fromStdString(model_.sessionCurrentLine());
    if (size == shownBytes_ && current == currentLine_)
        return;
    const QString added = QString::fromStdString(model_.sessionTextFrom(shownBytes_));
    shownBytes_ = size;
    currentLine_ = current;
    // The current line is the document's tail: it is replaced, and the new final lines go
    // before it.
    QTextCursor cursor(output_->document());
    cursor.setPosition(finalChars_);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(added + current);
    finalChars_ += static_cast<int>(added.size());
    output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

} // namespace host::qt
