#pragma once
// Terms, names and file contents are one-byte Latin-1 strings; the widgets hold QStrings. These
// are the only crossings between the two, and editors let in only what Latin-1 can hold, so that
// nothing the user types or pastes is changed silently when it is stored.
#include <QString>
#include <QValidator>

#include <string>

inline QString FromLatin1(const std::string& Text) {
  return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
}

inline std::string ToLatin1(const QString& Text) {
  return Text.toLatin1().toStdString();
}

class TLatin1Validator : public QValidator {
public:
  using QValidator::QValidator;

  State validate(QString& Input, int& Pos) const override;
};
