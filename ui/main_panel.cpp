#include "ui/main_panel.h"

#include <fmt/format.h>

void MainPanel::DisplayLevel(int level) {
  if (txtLevel) txtLevel->text = fmt::format("LEVEL {0}", level);
}
