#pragma once
#include <QString>

// The program directory: $TAVRIK_HOME when set, else the executable's folder.
// Every file the program keeps beside itself (options, log, dumps, flags,
// service settings) is located through this function.
QString appDir();

// A file the build ships beside the executable (the device folder's key
// tables and pictures), by its path relative to the program directory: the
// program directory's copy when it has one, else the one beside the
// executable. When neither exists, the program directory's path. Only for
// reading: what the program writes goes to appDir().
QString shippedFile(const QString& relativePath);
