#include "game/app/ui/notification_panel_presenter.h"
