#include <ped/gui/publish/DrumEnvGraphWidgetSubs.h>

// The holders answer constants only; their meta-objects are compiled here.

#include "moc_DrumEnvGraphWidgetSubs.cpp"
