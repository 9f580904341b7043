#pragma once
// The program directory and the path rules for the files beside the program.
#include <string>

// Determines the program's own file from the running executable (/proc/self/exe). Called once at
// start, before anything reads a file beside the program.
void InitAppPaths();

// Makes FullName the program's own file: its directory becomes AppDir and its name the base of
// AppFileWithExt. The command-line program uses it so that both programs share kreuzform.ini, and
// tests use it to put the program directory into a temporary folder.
void SetAppFileName(const std::string& FullName);

// Forgets the program's file again (program end).
void ClearAppPaths();

// Dir, a "/" unless Dir already ends with one, then Name.
std::string CombinePath(const std::string& Dir, const std::string& Name);

// The program directory with a trailing "/".
std::string AppDir();

// FileName unchanged when it has a directory part (a "/" or a drive colon anywhere in it);
// otherwise the name in the program directory.
std::string ExpandAppPath(const std::string& FileName);

// The full name of the program's file with its extension replaced by Ext (".ini"), or Ext
// appended when the name has none.
std::string AppFileWithExt(const std::string& Ext);

// The program's own INI file, the rule file. It is the file beside the program when one is there:
// the portable layout, as in the build folder. An installed program has its shipped copy in
// ../share/kreuzform/ instead and cannot write beside itself; it uses the user's own copy in
// $XDG_CONFIG_HOME/kreuzform/ (else ~/.config/kreuzform/), made from the shipped one the first
// time. Without a shipped copy the name beside the program is kept, so that the file is made
// there with its defaults as before. Throws a German message when the user's copy cannot be made.
std::string AppIniFile();
