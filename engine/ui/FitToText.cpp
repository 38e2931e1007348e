/*
 * Registers FitToText's authored fields; the fitted height is left out.
 */
#include "engine/ui/FitToText.h"

#include "engine/content/Registration.h"
#include "engine/ui/Graphic.h"

YANDREL_REGISTER_COMPONENT(engine::FitToText, YFIELD(text), YFIELD(minHeight), YFIELD(maxScreenShare))
