/*
 * Log lines are dropped unless debugging is on and the output form exists.
 */
#include "win32/ProcessGlobals.h"
#include "log/OutPut.h"
#include "plugins/SpiFunc.h"

void LogLine(const std::string& text) {
  if (DebugEnabled && OutputForm) OutputForm->OutputListBox.Add(text);
}
