#include "mission/Timer.h"

float Timer::timeRemaining = 0.0f;
bool Timer::timerIsRunning = false;

void Timer::resetProcessState() {
    timeRemaining = 0.0f;
    timerIsRunning = false;
}
