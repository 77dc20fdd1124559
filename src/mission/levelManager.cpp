#include "mission/levelManager.h"

int levelManager::levelCompCount = 0;

void levelManager::resetProcessState() { levelCompCount = 0; }
