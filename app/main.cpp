#include "engine/base/Log.h"

int main() {
    engine::Log::Info("Yandrel");
    return 0;
}
