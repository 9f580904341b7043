#pragma once
// File names are the system's bytes, not Latin-1 text like the puzzle: these are the crossings
// between the engine's file names and the widgets' QStrings.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

inline QString FromFileName(const std::string& Name) {
  return QFile::decodeName(QByteArray::fromStdString(Name));
}

inline std::string ToFileName(const QString& Name) {
  return QFile::encodeName(Name).toStdString();
}
