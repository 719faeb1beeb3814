// The session window: the session's text as the console writes it (lines that became final,
// then the prompt line) above a line where commands are typed; Enter submits the typed line.
#pragma once
#include "host/front/front_end.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace host::qt {

class SessionWidget : public QWidget {
public:
    explicit SessionWidget(front::WindowModelAccess& model, QWidget* parent = nullptr);
    void refresh();
    QString text() const { return output_->toPlainText(); }
    QLineEdit* input() const { return input_; }

private:
    front::WindowModelAccess& model_;
    QPlainTextEdit* output_ = nullptr;
    QLineEdit* input_ = nullptr;
    std::size_t shownBytes_ = 0; // of the model's final text
    int finalChars_ = 0;         // characters of the document before the current line
    QString currentLine_;
};

} // namespace host::qt
