// GBK texts of the window data and the program, turned into Qt strings to draw.
#pragma once

#include <QString>

#include "platform/runtime/types.h"

namespace tangxi::kit {

QString FromGbk(const Text& text);
Text ToGbk(const QString& text);

}  // namespace tangxi::kit
