#include "platform/bike/MotorbikeController.h"

namespace platform {

namespace {
MotorbikeController* theController = nullptr;
}

MotorbikeController* MotorbikeController::current() { return theController; }

void MotorbikeController::awake() { theController = this; }

void MotorbikeController::onDestroy() {
    if (theController == this) theController = nullptr;
}

}  // namespace platform
