#include <ped/gui/publish/ToneEnvGraphWidgetSubs.h>

// The holders answer constants only; their meta-objects are compiled here.

#include "moc_ToneEnvGraphWidgetSubs.cpp"
