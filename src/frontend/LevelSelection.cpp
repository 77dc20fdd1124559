#include "frontend/LevelSelection.h"

int LevelSelection::SelectedLevel = 0;

void LevelSelection::resetProcessState() { SelectedLevel = 0; }
