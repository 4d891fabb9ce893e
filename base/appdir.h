#pragma once
#include <QString>

// The program directory: $TAVRIK_HOME when set, else the executable's folder.
// Every file the program keeps beside itself (options, log, dumps, flags,
// service settings) is located through this function.
QString appDir();
