// Scorvane: scoring software for artistic roller-skating championships.
#include "app/scorvanemain.h"

int main(int argc, char** argv) {
    return ScorvaneMain(argc, argv, RunSettingsFromEnvironment());
}
